/*
 * Changes a font's values and tells its owner. Setters do nothing for an equal value, so the
 * change handler runs only on a real difference.
 */
#include "platform/ui/Graphics.h"

#include <cstdlib>

int TFont::Size() const {
    int h = std::abs(height_);
    // Rounds to the nearest point: a height of -12 gives (864 + 48) / 96 = 9.
    return (h * 72 + kPixelsPerInch / 2) / kPixelsPerInch;
}

void TFont::SetName(AnsiString name) {
    if (name == name_) return;
    name_ = std::move(name);
    Changed();
}

void TFont::SetHeight(int height) {
    if (height == height_) return;
    height_ = height;
    Changed();
}

void TFont::SetSize(int points) {
    // Stored negative, as a character height: 9 points give (864 + 36) / 72 = 12, so -12.
    SetHeight(-((points * kPixelsPerInch + 36) / 72));
}

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TFont::SetCharset(TFontCharset charset) {
    if (charset == charset_) return;
    charset_ = charset;
    Changed();
}

// Sets the fields directly so that one notice covers them all; this font keeps its own handler and
// context.
void TFont::Assign(const TFont& other) {
    if (*this == other) return;
    name_ = other.name_;
    height_ = other.height_;
    color_ = other.color_;
    style_ = other.style_;
    charset_ = other.charset_;
    Changed();
}
