/*
 * Turns the model's colours, fonts, pictures and windowless controls into GDI objects and draws
 * them. PaintGraphicControl picks a painter by the control's dynamic type; the painter works in
 * device pixels from TScale or the shape's figure, and the image painter gets its bitmap or icon
 * from TGdiCache. The cache owns the objects it makes, so callers must not delete a handle they
 * get from it. Brushes and original bitmaps are kept whatever the dpi, while fonts, scaled
 * pictures and icons are grouped by dpi for KeepDpis to drop.
 */
#include "platform/win32/Win32Gdi.h"

#include "platform/ui/Forms.h"

#include "platform/win32/Win32Text.h"

#include <algorithm>

// A system colour carries its index in the low byte and is looked up on each call, so a changed
// colour scheme shows at the next paint.
COLORREF ColorRef(TColor color) {
    if (color & clSystemColor) return GetSysColor(static_cast<int>(color & 0xFF));
    return static_cast<COLORREF>(color & 0xFFFFFF);
}

namespace {
HFONT MakeFont(const TFont& font, int dpi) {
    LOGFONTW lf{};
    // GDI reads a negative height as the character height and a positive one as the cell height,
    // so the sign matters here.
    lf.lfHeight = TDpiScale{dpi}.Length(font.Height());
    lf.lfWeight = (font.Style() & fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (font.Style() & fsItalic) ? TRUE : FALSE;
    lf.lfUnderline = (font.Style() & fsUnderline) ? TRUE : FALSE;
    lf.lfStrikeOut = (font.Style() & fsStrikeOut) ? TRUE : FALSE;
    // The program's texts are Japanese whatever the system's code page, so Default is Shift-JIS too.
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::wstring face = WideFrom932(font.Name());
    // LF_FACESIZE counts the terminating null, which the zeroed structure supplies after at most
    // 31 copied characters.
    face.resize(std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    return CreateFontIndirectW(&lf);
}
} // namespace

HFONT TGdiCache::Font(const TFont& font, int dpi) {
    // Every font property that MakeFont reads must be in this key, or two different fonts would
    // share one handle.
    const TFontKey key{font.Name(), font.Height(), font.Style(), font.Charset()};
    HFONT made = fonts_.Get(dpi, key, [&] { return TFontHandle(MakeFont(font, dpi)); }).get();
    // The stand-by is a stock object, which the cache does not own.
    return made ? made : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The list must name each dpi still in use, since handles of the others are deleted. Brushes and
// original bitmaps do not depend on the dpi and stay.
void TGdiCache::KeepDpis(std::span<const int> dpis) {
    fonts_.Keep(dpis);
    scaled_.Keep(dpis);
    icons_.Keep(dpis);
}

HBRUSH TGdiCache::Brush(TColor color) {
    // Keyed by the resolved RGB value, not by the TColor: a system colour that changes gets a new
    // brush, and two names for one value share a brush.
    COLORREF rgb = ColorRef(color);
    auto it = brushes_.find(rgb);
    if (it != brushes_.end()) return it->second.get();
    HBRUSH brush = CreateSolidBrush(rgb);
    // The white brush is not stored, so the next call tries to create the real one again.
    if (!brush) return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    return brushes_.emplace(rgb, TBrushHandle(brush)).first->second.get();
}

HBITMAP TGdiCache::Bitmap(const AnsiString& name) {
    auto it = bitmaps_.find(name);
    if (it != bitmaps_.end()) return it->second.get();
    std::wstring wide = WideFrom932(name);
    // A device bitmap: the system decodes compressed (RLE) resources only into those.
    auto* bitmap = static_cast<HBITMAP>(LoadImageW(instance_, wide.c_str(), IMAGE_BITMAP, 0, 0, 0));
    // A failed load is stored as null too, so a missing name is looked up in the resources only
    // once.
    return bitmaps_.emplace(name, TBitmapHandle(bitmap)).first->second.get();
}

HBITMAP TGdiCache::ScaledBitmap(const AnsiString& name, const TScale& scale, int left, int top) {
    // The place is part of the key because the scaling depends on it: one picture at two places
    // may need two scaled copies.
    return scaled_
        .Get(scale.Dpi, {name, left, top}, [&] { return TBitmapHandle(MakeScaled(name, scale, left, top)); })
        .get();
}

// Reads the original's pixels, scales them in memory and writes them to a new bitmap the caller
// must own. Null if any step fails.
HBITMAP TGdiCache::MakeScaled(const AnsiString& name, const TScale& scale, int left, int top) {
    HBITMAP scaled = nullptr;
    BITMAP info{};
    HBITMAP original = Bitmap(name);
    if (original && GetObjectW(original, sizeof info, &info) && info.bmWidth > 0 && info.bmHeight > 0) {
        // The pixels as 32-bit values top row first, scaled by our own rule rather than StretchBlt's,
        // whose rounding is the system's.
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = info.bmWidth;
        // A negative height means top row first. At 32 bits a pixel the rows need no padding, so
        // width times height values hold the whole picture.
        format.bmiHeader.biHeight = -info.bmHeight;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        TPixels pixels;
        pixels.Width = info.bmWidth;
        pixels.Height = info.bmHeight;
        pixels.Data.resize(static_cast<std::size_t>(info.bmWidth) * info.bmHeight);
        HDC screen = GetDC(nullptr);
        // GetDIBits returns the number of rows read, so anything short of the full height is a
        // failure. It also needs the bitmap not to be selected into a DC, which is why PaintImage
        // selects it for one scope only.
        const bool read = screen && GetDIBits(screen, original, 0, static_cast<UINT>(info.bmHeight),
                                              pixels.Data.data(), &format, DIB_RGB_COLORS) == info.bmHeight;
        if (read) {
            const TPixels shown = ScalePicture(pixels, scale, left, top);
            format.bmiHeader.biWidth = shown.Width;
            format.bmiHeader.biHeight = -shown.Height;
            void* bits = nullptr;
            // The header is reused with only the size changed, so the new bitmap has the same
            // layout as the pixels and a plain copy fills it. Its memory belongs to the bitmap and
            // goes with it.
            if (shown.Width > 0 && shown.Height > 0)
                scaled = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
            if (scaled && bits)
                std::copy(shown.Data.begin(), shown.Data.end(), static_cast<std::uint32_t*>(bits));
        }
        if (screen) ReleaseDC(nullptr, screen);
    }
    return scaled;
}

// Width and height are already device pixels; the dpi only decides with which group KeepDpis drops
// the icon.
HICON TGdiCache::Icon(const AnsiString& name, int width, int height, int dpi) {
    return icons_.Get(dpi, {name, width, height}, [&] { return TIconHandle(MakeIcon(name, width, height)); })
        .get();
}

HICON TGdiCache::MakeIcon(const AnsiString& name, int width, int height) {
    std::wstring wide = WideFrom932(name);
    // Shrinks the next larger image of the icon where none has the size; LoadImage may enlarge a
    // smaller one. Only the common controls of version 6 have it.
    using TLoadIconWithScaleDown = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
    // GetModuleHandleW loads nothing and the answer is kept for the whole run, so comctl32.dll
    // must be loaded before the first icon is made; otherwise each icon comes from LoadImageW.
    static const auto loadScaledDown = [] {
        HMODULE controls = GetModuleHandleW(L"comctl32.dll");
        return controls ? reinterpret_cast<TLoadIconWithScaleDown>(
                              reinterpret_cast<void*>(GetProcAddress(controls, "LoadIconWithScaleDown")))
                        : nullptr;
    }();
    HICON icon = nullptr;
    // Both ways give an icon of our own, without LR_SHARED, so the cache's owner may destroy it.
    if (!loadScaledDown || FAILED(loadScaledDown(instance_, wide.c_str(), width, height, &icon)))
        icon = static_cast<HICON>(LoadImageW(instance_, wide.c_str(), IMAGE_ICON, width, height, 0));
    return icon;
}

namespace {
// Fills with the stock DC brush, so no brush is created. The right and bottom edges are excluded,
// an empty area draws nothing, and the DC keeps the new brush colour.
void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
    if (right <= left || bottom <= top) return;
    SetDCBrushColor(dc, color);
    RECT r{left, top, right, bottom};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void PaintShape(HDC dc, const TShape& shape, const TScale& scale) {
    const TShapeFigure figure = shape.Figure(scale.Dpi);
    if (figure.Box.Empty()) return;
    // Under high contrast the fill keeps its meaning and the outline takes the scheme's text colour.
    const COLORREF penColor = ColorRef(Realisation().HighContrast() ? clWindowText : shape.Pen().Color);
    // Declared before the selections so that it is destroyed after them: the old pen must be back
    // in the DC before this one is deleted.
    TPenHandle ownPen;
    HGDIOBJ penObject = GetStockObject(NULL_PEN);
    if (figure.Pen == 1) {
        penObject = GetStockObject(DC_PEN);
        SetDCPenColor(dc, penColor);
    } else if (figure.Pen > 1) {
        // An inside-frame pen keeps its whole width within the box; a plain solid one would be
        // centred on the edge and spill out.
        ownPen.reset(CreatePen(PS_INSIDEFRAME, figure.Pen, penColor));
        penObject = ownPen.get();
    }
    HGDIOBJ brushObject = GetStockObject(NULL_BRUSH);
    if (figure.Filled) {
        brushObject = GetStockObject(DC_BRUSH);
        SetDCBrushColor(dc, ColorRef(shape.Brush().Color));
    }
    TSelection selectPen(dc, penObject);
    TSelection selectBrush(dc, brushObject);
    // What the model counts on as painted is painted here, whatever the system's curves cover.
    if (figure.Filled && figure.PaintsSolid())
        for (const TArea& part : figure.Solid.Parts) {
            const int w = static_cast<int>(part.Right - part.Left),
                      h = static_cast<int>(part.Bottom - part.Top);
            // PATCOPY uses the brush selected above. This runs before the figure is drawn, so the
            // outline ends up on top.
            if (w > 0 && h > 0)
                PatBlt(dc, static_cast<int>(part.Left), static_cast<int>(part.Top), w, h, PATCOPY);
        }
    // Only a shape that meets the painted area is painted: its device places fit GDI's coordinates.
    const int l = static_cast<int>(figure.Box.Left), t = static_cast<int>(figure.Box.Top),
              r = static_cast<int>(figure.Box.Right), b = static_cast<int>(figure.Box.Bottom);
    switch (figure.Type) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare:
        Rectangle(dc, l, t, r, b);
        break;
    case TShapeType::stRoundRect:
    case TShapeType::stRoundSquare: {
        // RoundRect takes the corner ellipse's width and height, not its radius: a box of 100 by
        // 40 gives 10, a radius of 5.
        int corner = std::min(r - l, b - t) / 4;
        RoundRect(dc, l, t, r, b, corner, corner);
        break;
    }
    case TShapeType::stEllipse:
    case TShapeType::stCircle:
        Ellipse(dc, l, t, r, b);
        break;
    }
}

void PaintImage(HDC dc, const TImage& image, const TScale& scale, TGdiCache& cache) {
    const TPicture& picture = image.Picture();
    const RECT bounds = scale.Device(image);
    if (picture.Kind == TPicture::TKind::Icon) {
        // An unknown size counts as 32 logical pixels, which is 48 at 144 dpi.
        int w = scale.Length(picture.Width > 0 ? picture.Width : 32);
        int h = scale.Length(picture.Height > 0 ? picture.Height : 32);
        if (HICON icon = cache.Icon(picture.ResourceName, w, h, scale.Dpi)) {
            // Drawn at its own size from the top-left corner, cut off at the image's bounds.
            SaveDC(dc);
            IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
            DrawIconEx(dc, bounds.left, bounds.top, icon, w, h, 0, nullptr, DI_NORMAL);
            // Takes back the narrowed clip region, which would otherwise cut off whatever is
            // painted next into this DC.
            RestoreDC(dc, -1);
        }
        return;
    }
    if (picture.Kind != TPicture::TKind::Bitmap) return;
    // Drawn from the top-left corner; whatever the picture does not cover keeps the parent's colour.
    const bool unscaled = scale.Dpi == kPixelsPerInch;
    HBITMAP bitmap = unscaled ? cache.Bitmap(picture.ResourceName)
                              : cache.ScaledBitmap(picture.ResourceName, scale, image.Left(), image.Top());
    if (!bitmap) return;
    BITMAP info{};
    if (!GetObjectW(bitmap, sizeof info, &info)) return;
    TMemoryDc source(CreateCompatibleDC(dc));
    if (!source) return;
    // A bitmap can be in only one DC at a time. Declared after the memory DC, the selection ends
    // first and frees the cached bitmap for the next paint.
    TSelection select(source.get(), bitmap);
    // Copies the smaller of picture and bounds: 150 columns of a picture 200 wide in bounds 150
    // wide.
    const int w = std::min<long>(info.bmWidth, bounds.right - bounds.left);
    const int h = std::min<long>(info.bmHeight, bounds.bottom - bounds.top);
    if (w > 0 && h > 0) BitBlt(dc, bounds.left, bounds.top, w, h, source.get(), 0, 0, SRCCOPY);
}

void PaintBevel(HDC dc, const TBevel& bevel, const TScale& scale) {
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // The first colour goes to the top and left, so shadow there makes the bevel look sunken and
    // light makes it look raised.
    const COLORREF first = bevel.Style == TBevelStyle::bsLowered ? shadow : light;
    const COLORREF second = bevel.Style == TBevelStyle::bsLowered ? light : shadow;
    RECT r = scale.Device(bevel);
    // A line's width is no place on the grid: one pixel at 120 dpi, two at 144 and 192.
    const int line = std::max(scale.Length(1), 1);
    switch (bevel.Shape) {
    case TBevelShape::bsBox: {
        RECT box = r;
        Frame3D(dc, box, first, second, line);
        break;
    }
    case TBevelShape::bsFrame: {
        // An etched frame: two rings, the second one pixel further in and to the right.
        RECT outer{r.left, r.top, r.right - line, r.bottom - line};
        Frame3D(dc, outer, first, first, line);
        RECT inner{r.left + line, r.top + line, r.right, r.bottom};
        Frame3D(dc, inner, second, second, line);
        break;
    }
    case TBevelShape::bsTopLine:
        FillSolid(dc, r.left, r.top, r.right, r.top + line, first);
        FillSolid(dc, r.left, r.top + line, r.right, r.top + 2 * line, second);
        break;
    case TBevelShape::bsBottomLine:
        // Measured from the far edge: with bottom 50 and a line of 2, the first colour fills rows
        // 46 and 47, the second rows 48 and 49.
        FillSolid(dc, r.left, r.bottom - 2 * line, r.right, r.bottom - line, first);
        FillSolid(dc, r.left, r.bottom - line, r.right, r.bottom, second);
        break;
    case TBevelShape::bsLeftLine:
        FillSolid(dc, r.left, r.top, r.left + line, r.bottom, first);
        FillSolid(dc, r.left + line, r.top, r.left + 2 * line, r.bottom, second);
        break;
    case TBevelShape::bsRightLine:
        FillSolid(dc, r.right - 2 * line, r.top, r.right - line, r.bottom, first);
        FillSolid(dc, r.right - line, r.top, r.right, r.bottom, second);
        break;
    }
}
} // namespace

// Draws one ring per pixel of width and shrinks r after each. It stops early when nothing is left;
// a rectangle 3 wide with width 2 ends with right one less than left.
void Frame3D(HDC dc, RECT& r, COLORREF topLeft, COLORREF bottomRight, int width) {
    for (int i = 0; i < width && r.right > r.left && r.bottom > r.top; ++i) {
        // The four strips never overlap. The top-right and bottom-left corners go to the
        // bottom-right colour: a 4 by 4 ring has 3 and 2 pixels in the first colour, 4 and 3 in
        // the second.
        FillSolid(dc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
        FillSolid(dc, r.left, r.top + 1, r.left + 1, r.bottom - 1, topLeft);
        FillSolid(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
        FillSolid(dc, r.left, r.bottom - 1, r.right - 1, r.bottom, bottomRight);
        InflateRect(&r, -1, -1);
    }
}

// A control of any other type paints nothing here.
void PaintGraphicControl(HDC dc, const TControl& control, const TScale& scale, TGdiCache& cache) {
    if (auto* shape = dynamic_cast<const TShape*>(&control)) {
        PaintShape(dc, *shape, scale);
    } else if (auto* image = dynamic_cast<const TImage*>(&control)) {
        PaintImage(dc, *image, scale, cache);
    } else if (auto* bevel = dynamic_cast<const TBevel*>(&control)) {
        PaintBevel(dc, *bevel, scale);
    }
}
