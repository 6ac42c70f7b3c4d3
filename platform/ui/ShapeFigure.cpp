#include "platform/ui/ShapeFigure.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Whether device pixel (x, y) of an ellipse's w x h device box has its centre inside the ellipse
// through that box shrunk by `shrink` sixteenths of a pixel all round; in sixteenths. Unsigned 32
// bits suffice for boxes of up to 24 pixels (64-bit arithmetic is library calls on a 32-bit target).
bool InsideEllipse(int x, int y, int w, int h, int shrink) {
    const unsigned u = static_cast<unsigned>(std::abs(16 * x + 8 - 8 * w)),
                   v = static_cast<unsigned>(std::abs(16 * y + 8 - 8 * h)),
                   a = static_cast<unsigned>(8 * w - shrink), b = static_cast<unsigned>(8 * h - shrink);
    return u * u * b * b + v * v * a * a <= a * a * b * b;
}

// A small circle's pixels inside InsideEllipse, as bands of rows about the middle one, each as wide
// as it can be. Those are pixels Wine's Ellipse paints too, outline and fill together, for every
// box of 4 to 24 device pixels a side (the two sides at most one apart) with an outline of at most
// 3 device pixels and a side of at least 4 outline widths (tests/unit/data/gdi-ellipses.txt): there
// the pixels painted first change nothing of what the system shows. The shrink is the least that
// keeps them so (3/16 with outlines of 1 and 2 pixels, a quarter with 3): the markers' boxes at 96,
// 120 and 144 dpi then claim every pixel Wine paints, and the markers along the map's edges cover
// each other's rims; a quarter left 8 of an 8-pixel box's unclaimed. A smaller box of those
// measured gets none; false for a larger one.
bool CircleBands(const TArea& box, long long pen, TOpaque& cover) {
    const long long bw = box.Right - box.Left, bh = box.Bottom - box.Top;
    if (pen > 3 || std::max(bw, bh) > 24) return false;
    if (std::min(bw, bh) < std::max(4LL, 4 * pen)) return true;
    const int w = static_cast<int>(bw), h = static_cast<int>(bh), shrink = pen < 3 ? 3 : 4;
    // Each row's pixels inside, as a run (the ellipse is convex).
    int first[24], end[24];
    for (int j = 0; j < h; ++j) {
        first[j] = 0;
        while (first[j] < w && !InsideEllipse(first[j], j, w, h, shrink))
            ++first[j];
        end[j] = w;
        while (end[j] > first[j] && !InsideEllipse(end[j] - 1, j, w, h, shrink))
            --end[j];
    }
    // The rows about the middle one whose runs hold columns [lo, hi).
    auto band = [&](int lo, int hi) {
        int j0 = h / 2, j1 = h / 2;
        while (j0 > 0 && first[j0 - 1] <= lo && end[j0 - 1] >= hi)
            --j0;
        while (j1 < h && first[j1] <= lo && end[j1] >= hi)
            ++j1;
        return TArea{box.Left + lo, box.Top + j0, box.Left + hi, box.Top + j1};
    };
    // The first band the middle row's run wide, each next one the run of the row above the last.
    int lo = first[h / 2], hi = end[h / 2];
    for (TArea& part : cover.Parts) {
        part = band(lo, hi);
        const int above = static_cast<int>(part.Top - box.Top) - 1;
        if (above < 0) break;
        lo = first[above];
        hi = end[above];
    }
    return true;
}

// The pixels whose centres lie in the square inscribed in the ellipse through the centres of its
// outermost pixels (2 (d - 2k)^2 < d^2 for d pixels across), k of them in from each end.
int Inset(int size) {
    const int d = size - 1;
    int k = 0;
    while (2 * (d - 2 * k) * (d - 2 * k) >= d * d && 2 * k < size)
        ++k;
    return k;
}
} // namespace

TShapeFigure ShapeFigure(TShapeType type, long long left, long long top, long long width, long long height,
                         const TPen& pen, const TBrush& brush, int dpi) {
    TShapeFigure f;
    f.Type = type;
    f.Filled = brush.Style == TBrushStyle::bsSolid;
    // The outline lies inside the bounds: the figure shrinks by the pen's width.
    const long long penWidth = pen.Style == TPenStyle::psClear ? 0 : std::max(pen.Width, 1);
    long long x = left + penWidth / 2, y = top + penWidth / 2;
    long long w = width - penWidth + (penWidth > 0 ? 1 : 0), h = height - penWidth + (penWidth > 0 ? 1 : 0);
    if (type == TShapeType::stSquare || type == TShapeType::stRoundSquare || type == TShapeType::stCircle) {
        const long long side = std::min(w, h);
        x += (w - side) / 2;
        y += (h - side) / 2;
        w = h = side;
    }
    if (w <= 0 || h <= 0) return f;
    f.Box = DeviceArea({x, y, x + w, y + h}, dpi);
    // Outlines thicken by whole factors only: at 144 dpi a two-pixel pen leaves a marker little fill.
    if (penWidth > 0) f.Pen = static_cast<int>(std::max<long long>(penWidth * dpi / kPixelsPerInch, 1));
    if (!f.Filled) return f;
    // Without an outline the fill stops a pixel short on the right and at the bottom.
    if (penWidth == 0) --w, --h;
    if (w <= 0 || h <= 0) return f;
    switch (type) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare:
        f.Solid.Parts[0] = DeviceArea({x, y, x + w, y + h}, dpi);
        break;
    case TShapeType::stEllipse:
    case TShapeType::stCircle: {
        if (type == TShapeType::stCircle && f.Pen > 0 && dpi >= kPixelsPerInch && dpi <= 8 * kPixelsPerInch &&
            CircleBands(f.Box, f.Pen, f.Solid))
            break;
        if (w > 4096 || h > 4096) break; // not worth it
        const int ix = Inset(static_cast<int>(w)), iy = Inset(static_cast<int>(h));
        if (2 * ix < w && 2 * iy < h)
            f.Solid.Parts[0] = DeviceArea({x + ix, y + iy, x + w - ix, y + h - iy}, dpi);
        break;
    }
    default:
        break; // round corners: not worth the arithmetic
    }
    return f;
}
