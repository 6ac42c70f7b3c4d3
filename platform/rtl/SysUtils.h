#pragma once
// The run-time library's exceptions and message formatting.
#include "AnsiString.h"

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string_view>
#include <variant>

class Exception : public std::exception {
public:
    explicit Exception(AnsiString message) : message_(std::move(message)) {}
    const AnsiString& Message() const { return message_; }
    // The name of the kind of error, as error reports show it.
    virtual const char* ClassName() const { return "Exception"; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    AnsiString message_;
};

#define QUILLMERE_EXCEPTION(Name, Base)                                                                      \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        const char* ClassName() const override { return #Name; }                                             \
    }

QUILLMERE_EXCEPTION(EConvertError, Exception);
QUILLMERE_EXCEPTION(EListError, Exception);
QUILLMERE_EXCEPTION(EStringListError, Exception);
QUILLMERE_EXCEPTION(EStreamError, Exception);
QUILLMERE_EXCEPTION(EFileStreamError, EStreamError);
QUILLMERE_EXCEPTION(EFOpenError, EFileStreamError);
QUILLMERE_EXCEPTION(EFCreateError, EFileStreamError);
QUILLMERE_EXCEPTION(EWriteError, EStreamError);
QUILLMERE_EXCEPTION(EAssertionFailed, Exception);
QUILLMERE_EXCEPTION(EInvalidCast, Exception);
QUILLMERE_EXCEPTION(EOutOfMemory, Exception);

// One argument of Format: a text for %s, a number for %d, an address for %p.
using TFormatArg = std::variant<std::string_view, std::int64_t, const void*>;

// Replaces %s, %d and %p in a fixed format by the arguments in order; "%%" is a percent sign.
// Arguments are never read as formats, so outside texts cannot change what is written.
AnsiString Format(std::string_view format, std::initializer_list<TFormatArg> args);

// The ordinary error box's text: the message, and a full stop when its last byte sorts after '.'.
AnsiString ErrorBoxText(const AnsiString& message);

// The message texts of the run-time library's errors.
namespace Msg {
inline constexpr const char* kNotInteger = "'%s' は整数ではありません";
inline constexpr const char* kNotFloat = "'%s' は正しい浮動小数点数ではありません";
inline constexpr const char* kFOpen = "ファイル %s は開けません";
inline constexpr const char* kFCreate = "ファイル %s を作成できません";
inline constexpr const char* kWriteError = "ストリームへの書き込みエラー";
// A file written in place that could be put back neither to the new bytes nor to the old ones:
// the file, then where the complete new bytes are.
inline constexpr const char* kRewriteNotUndone =
    "ファイル %s の書き換えに失敗し，元の内容にも戻せませんでした。ファイルが壊れているおそれがあります。"
    "保存しようとしたデータは %s に残っています";
inline constexpr const char* kListIndex = "リストのインデックスが範囲を超えています (%d)";
inline constexpr const char* kInvalidCast = "無効なクラスキャストです";
inline constexpr const char* kOutOfMemory = "メモリが足りません";
inline constexpr const char* kAssertion = "%s (%s、%d 行目)";
inline constexpr const char* kErrorReport = "%sがモジュール %s の %p で発生しました。";
} // namespace Msg
