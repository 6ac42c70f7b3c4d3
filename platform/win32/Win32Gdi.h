#pragma once
// Colours, fonts, pictures and the painting of the windowless controls (shapes, images, bevels).
#include "platform/ui/DpiScale.h"
#include "platform/win32/Win32Handles.h"

#include <map>
#include <span>
#include <tuple>

// The layout is in 96-dpi pixels; a window at another dpi scales it (platform/ui/DpiScale.h).
struct TScale : TDpiScale {
    using TDpiScale::Device;
    RECT Device(const TControl& c) const {
        const TRect r = DeviceBounds(c);
        return {r.Left, r.Top, r.Right, r.Bottom};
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
    // That bitmap as it shows at logical (left, top) of its parent at this scale (DpiScale.h's
    // ScalePicture), made once and kept; null when there is none.
    HBITMAP ScaledBitmap(const AnsiString& name, const TScale& scale, int left, int top);
    // An icon at the given size, for a window at `dpi`.
    HICON Icon(const AnsiString& name, int width, int height, int dpi);
    // Drops the fonts, scaled pictures and icons made for any other dpi: a window at a dpi once
    // gone would keep them (megabytes for a scaled map) to the end.
    void KeepDpis(std::span<const int> dpis);

private:
    HBITMAP MakeScaled(const AnsiString& name, const TScale& scale, int left, int top);
    HICON MakeIcon(const AnsiString& name, int width, int height);

    using TFontKey = std::tuple<AnsiString, int, TFontStyles, TFontCharset>;
    using TPictureKey = std::tuple<AnsiString, int, int>;
    HINSTANCE instance_;
    TDpiCache<TFontKey, TFontHandle> fonts_;
    std::map<COLORREF, TBrushHandle> brushes_;
    std::map<AnsiString, TBitmapHandle> bitmaps_;
    TDpiCache<TPictureKey, TBitmapHandle> scaled_;
    TDpiCache<TPictureKey, TIconHandle> icons_;
};

// A 3D frame `width` pixels wide just inside rect: top and left in one colour, bottom and right in
// the other; rect shrinks by the width.
void Frame3D(HDC dc, RECT& rect, COLORREF topLeft, COLORREF bottomRight, int width);

// Paints a shape, image or bevel at its bounds; dc's origin is the parent's client origin.
void PaintGraphicControl(HDC dc, const TControl& control, const TScale& scale, TGdiCache& cache);
