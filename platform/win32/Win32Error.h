#pragma once
// A Win32 call that failed, as an exception the application's handler shows like any other.
#include "platform/rtl/SysUtils.h"

QUILLMERE_EXCEPTION(EWin32Error, Exception);

namespace Msg {
inline constexpr const char* kRegisterClass = "ウィンドウ クラス %s を登録できません";
// The control's name, then the window class.
inline constexpr const char* kCreateWindow = "%s のウィンドウ (%s) を作成できません";
} // namespace Msg

// Raises what failed, followed by the system's error code (GetLastError's, taken right after the
// failed call) and its words for it.
[[noreturn]] void RaiseWin32Error(const AnsiString& what, unsigned long code);
