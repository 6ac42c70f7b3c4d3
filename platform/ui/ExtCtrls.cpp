#include "platform/ui/ExtCtrls.h"

#include <algorithm>
#include <optional>

TPanel::TPanel(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }

TImage::TImage(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 105, 105); }

void TImage::SetPicture(TPicture p) {
    if (p == picture_) return;
    picture_ = std::move(p);
    Changed(TChange::Content);
}

TShape::TShape(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 65, 65); }

void TShape::SetShape(TShapeType s) {
    if (s == shape_) return;
    shape_ = s;
    Changed(TChange::Content);
}

void TShape::SetBrushColor(TColor c) {
    TBrush b = brush_;
    b.Color = c;
    SetBrush(b);
}

void TShape::SetPenColor(TColor c) {
    TPen p = pen_;
    p.Color = c;
    SetPen(p);
}

void TShape::SetBrush(TBrush b) {
    if (b == brush_) return;
    brush_ = b;
    Changed(TChange::Content);
}

void TShape::SetPen(TPen p) {
    if (p == pen_) return;
    pen_ = p;
    Changed(TChange::Content);
}

namespace {
// Whether device pixel (x, y) of an ellipse's w x h device box has its centre inside the ellipse
// through that box shrunk by a quarter pixel all round; in quarter pixels.
bool InsideEllipse(long long x, long long y, long long w, long long h) {
    const long long u = 4 * x + 2 - 2 * w, v = 4 * y + 2 - 2 * h, a = 2 * w - 1, b = 2 * h - 1;
    return u * u * b * b + v * v * a * a <= a * a * b * b;
}

// The device pixels of a circle (side `side` at x, y, its outline `penWidth` wide) that the
// system's Ellipse paints, outline and fill together, at `dpi`: those inside InsideEllipse. That
// holds, pixel by pixel under Wine, for every box of 4 to 24 device pixels a side (the two sides at
// most one apart, as a circle's are at every scale) with an outline of at most 3 device pixels and
// a side of at least 4 outline widths (tests/unit/data/gdi-ellipses.txt); a smaller box of those
// measured gets no claim, and a larger one no answer. Given as bands of rows about the middle one.
std::optional<TOpaque> CircleCover(long long x, long long y, long long side, int penWidth, int dpi) {
    if (dpi < kPixelsPerInch || dpi > 8 * kPixelsPerInch) return std::nullopt;
    // The outline as the realisation draws it: whole factors of the width, at least one pixel.
    const long long pen = std::max(static_cast<long long>(penWidth) * dpi / kPixelsPerInch, 1LL);
    const TArea box = DeviceArea({x, y, x + side, y + side}, dpi);
    const long long w = box.Right - box.Left, h = box.Bottom - box.Top;
    if (pen > 3 || std::max(w, h) > 24) return std::nullopt;
    if (std::min(w, h) < std::max(4LL, 4 * pen)) return TOpaque{};
    // Each row's pixels inside, as a run (the ellipse is convex).
    long long first[24], end[24];
    for (long long j = 0; j < h; ++j) {
        first[j] = 0;
        while (first[j] < w && !InsideEllipse(first[j], j, w, h))
            ++first[j];
        end[j] = w;
        while (end[j] > first[j] && !InsideEllipse(end[j] - 1, j, w, h))
            --end[j];
    }
    // The rows about the middle one whose runs hold columns [lo, hi).
    auto band = [&](long long lo, long long hi) {
        long long j0 = h / 2, j1 = h / 2;
        while (j0 > 0 && first[j0 - 1] <= lo && end[j0 - 1] >= hi)
            --j0;
        while (j1 < h && first[j1] <= lo && end[j1] >= hi)
            ++j1;
        return TArea{box.Left + lo, box.Top + j0, box.Left + hi, box.Top + j1};
    };
    // The first band the middle row's run wide, each next one the run of the row above the last.
    TOpaque cover;
    long long lo = first[h / 2], hi = end[h / 2];
    for (TArea& part : cover.Parts) {
        part = band(lo, hi);
        const long long above = part.Top - box.Top - 1;
        if (above < 0) break;
        lo = first[above];
        hi = end[above];
    }
    return cover;
}
} // namespace

TOpaque TShape::OpaqueArea(int dpi) const {
    if (brush_.Style != TBrushStyle::bsSolid) return {};
    // The figure as it is drawn: the outline inside the bounds, squares and circles centred.
    const int penWidth = pen_.Style == TPenStyle::psClear ? 0 : std::max(pen_.Width, 1);
    long long x = Left() + penWidth / 2, y = Top() + penWidth / 2;
    long long w = static_cast<long long>(Width()) - penWidth + (penWidth > 0 ? 1 : 0);
    long long h = static_cast<long long>(Height()) - penWidth + (penWidth > 0 ? 1 : 0);
    if (shape_ == TShapeType::stSquare || shape_ == TShapeType::stRoundSquare ||
        shape_ == TShapeType::stCircle) {
        const long long side = std::min(w, h);
        x += (w - side) / 2;
        y += (h - side) / 2;
        w = h = side;
    }
    // Without an outline the fill stops a pixel short on the right and at the bottom.
    if (penWidth == 0) --w, --h;
    if (w <= 0 || h <= 0) return {};
    switch (shape_) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare:
        return {{DeviceArea({x, y, x + w, y + h}, dpi)}};
    case TShapeType::stEllipse:
    case TShapeType::stCircle: {
        if (shape_ == TShapeType::stCircle && penWidth > 0)
            if (std::optional<TOpaque> cover = CircleCover(x, y, w, penWidth, dpi)) return *cover;
        // The pixels whose centres lie in the square inscribed in the ellipse through the centres
        // of its outermost pixels (2 (d - 2k)^2 < d^2 for d pixels across): well inside the figure
        // at any scale.
        auto inset = [](long long size) {
            const long long d = size - 1;
            long long k = 0;
            while (2 * (d - 2 * k) * (d - 2 * k) >= d * d && 2 * k < size)
                ++k;
            return k;
        };
        if (w > 4096 || h > 4096) return {}; // not worth it
        const long long ix = inset(w), iy = inset(h);
        if (2 * ix >= w || 2 * iy >= h) return {};
        return {{DeviceArea({x + ix, y + iy, x + w - ix, y + h - iy}, dpi)}};
    }
    default:
        return {}; // round corners: not worth the arithmetic
    }
}

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 50, 50); }

TTimer::TTimer(TComponent* owner) : TComponent(owner) { Realisation().TimerChanged(*this); }

TTimer::~TTimer() { Realisation().TimerDestroyed(*this); }

void TTimer::SetInterval(unsigned ms) {
    if (ms == interval_) return;
    interval_ = ms;
    Realisation().TimerChanged(*this);
}

void TTimer::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    Realisation().TimerChanged(*this);
}

void TTimer::Tick() {
    if (enabled_ && OnTimer) GuardedCall(this, [this] { OnTimer(this); });
}
