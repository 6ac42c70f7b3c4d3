#pragma once
// Colours, fonts, pens, brushes and pictures: plain values; the realisation draws them.
#include "platform/rtl/AnsiString.h"

#include <cstdint>

// 0x00BBGGRR; values with the top bit set name a system colour by its index.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clSystemColor = 0x80000000;
inline constexpr TColor clInactiveCaption = clSystemColor | 3;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowFrame = clSystemColor | 6;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor clHotLight = clSystemColor | 26;

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// The character set a font is asked for; Default leaves it to the realisation.
enum class TFontCharset { Default, ShiftJis };
inline constexpr int kPixelsPerInch = 96;

class TFont {
public:
    const AnsiString& Name() const { return name_; }
    // Negative: character height in pixels; positive: cell height (character plus leading).
    int Height() const { return height_; }
    int Size() const;
    TColor Color() const { return color_; }
    TFontStyles Style() const { return style_; }
    TFontCharset Charset() const { return charset_; }

    void SetName(AnsiString name);
    void SetHeight(int height);
    void SetSize(int points);
    void SetColor(TColor color);
    void SetStyle(TFontStyles style);
    void SetCharset(TFontCharset charset);
    // Copies the face, size, colour, style and character set without firing the change twice.
    void Assign(const TFont& other);

    bool operator==(const TFont& o) const {
        return name_ == o.name_ && height_ == o.height_ && color_ == o.color_ && style_ == o.style_ &&
               charset_ == o.charset_;
    }

    // Called after every change, with context: the control the font belongs to. A plain function,
    // so that no control needs a handler object of its own for it.
    void SetChangeHandler(void (*handler)(void* context), void* context) {
        changeHandler_ = handler;
        changeContext_ = context;
    }

private:
    void Changed() {
        if (changeHandler_) changeHandler_(changeContext_);
    }
    void (*changeHandler_)(void*) = nullptr;
    void* changeContext_ = nullptr;
    AnsiString name_ = "ＭＳ Ｐゴシック";
    int height_ = -12;
    TColor color_ = clWindowText;
    TFontStyles style_ = 0;
    TFontCharset charset_ = TFontCharset::Default;
};

enum class TPenStyle { psSolid, psClear };
enum class TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
    bool operator==(const TPen&) const = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
    bool operator==(const TBrush&) const = default;
};

// A picture from the program's resources, drawn unscaled from its top-left corner.
struct TPicture {
    enum class TKind { None, Bitmap, Icon };
    TKind Kind = TKind::None;
    AnsiString ResourceName;
    int Width = 0;
    int Height = 0;
    bool operator==(const TPicture&) const = default;
};
