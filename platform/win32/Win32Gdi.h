#pragma once
// Colours, fonts, pictures and the painting of the windowless controls (shapes, images, bevels).
#include "platform/win32/Win32Handles.h"

#include <map>
#include <tuple>

// The layout is in 96-dpi pixels; a window at another dpi scales it.
struct TScale {
    int Dpi = 96;
    int Device(int logical) const { return MulDiv(logical, Dpi, 96); }
    // Rounds toward minus infinity, so positions left of the origin stay left of it.
    int Logical(int device) const {
        long long v = static_cast<long long>(device) * 96;
        long long q = v / Dpi;
        if (v % Dpi != 0 && v < 0) --q;
        return static_cast<int>(q);
    }
    // Pictures grow by a whole factor only, so each picture pixel stays one block of device pixels.
    int PictureFactor() const { return Dpi >= 192 ? Dpi / 96 : 1; }
    RECT Device(const TControl& c) const {
        return {Device(c.Left()), Device(c.Top()), Device(c.Left() + c.Width()),
                Device(c.Top() + c.Height())};
    }
};

COLORREF ColorRef(TColor color);

// Fonts, brushes and pictures made once per distinct value and kept while the realisation lives,
// so forms created and destroyed again and again allocate nothing new.
class TGdiCache {
public:
    explicit TGdiCache(HINSTANCE instance) : instance_(instance) {}
    HFONT Font(const TFont& font, int dpi);
    HBRUSH Brush(TColor color);
    // A bitmap or icon resource of the executable by name; null when there is none.
    HBITMAP Bitmap(const AnsiString& name);
    HICON Icon(const AnsiString& name, int width, int height);

private:
    using TFontKey = std::tuple<AnsiString, int, TFontStyles, int, int>;
    HINSTANCE instance_;
    std::map<TFontKey, TFontHandle> fonts_;
    std::map<COLORREF, TBrushHandle> brushes_;
    std::map<AnsiString, TBitmapHandle> bitmaps_;
    std::map<std::tuple<AnsiString, int, int>, TIconHandle> icons_;
};

// A 3D frame `width` pixels wide just inside rect: top and left in one colour, bottom and right in
// the other; rect shrinks by the width.
void Frame3D(HDC dc, RECT& rect, COLORREF topLeft, COLORREF bottomRight, int width);

// Paints a shape, image or bevel at its bounds; dc's origin is the parent's client origin.
void PaintGraphicControl(HDC dc, const TControl& control, const TScale& scale, TGdiCache& cache);
