#include "platform/ui/ExtCtrls.h"

#include "platform/ui/DpiScale.h"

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

// The logical pixels of a circle (side `side` at x, y, its outline `penWidth` wide) whose every
// device pixel the system's Ellipse paints, outline and fill together, at `dpi`: those inside
// InsideEllipse. That holds, pixel by pixel under Wine, for every box of 4 to 24 device pixels a
// side (the two sides at most one apart, as a circle's are at every scale) with an outline of at
// most 3 device pixels and a side of at least 4 outline widths (tests/unit/data/gdi-ellipses.txt);
// a smaller box of those measured gets no claim, and a larger one no answer. Given as the largest
// band across and the largest down.
std::optional<TOpaque> CircleCover(long long x, long long y, long long side, int penWidth, int dpi) {
    constexpr long long kFar = 1 << 20;
    if (dpi < kPixelsPerInch || dpi > 8 * kPixelsPerInch || x < -kFar || y < -kFar || x + side > kFar ||
        y + side > kFar)
        return std::nullopt;
    const TDpiScale scale{dpi};
    const int n = static_cast<int>(side);
    // The outline as the realisation draws it: whole factors of the width, at least one pixel.
    const long long pen = std::max(static_cast<long long>(penWidth) * dpi / kPixelsPerInch, 1LL);
    const int l = scale.Device(static_cast<int>(x)), t = scale.Device(static_cast<int>(y));
    const long long w = scale.Device(static_cast<int>(x) + n) - l,
                    h = scale.Device(static_cast<int>(y) + n) - t;
    if (pen > 3 || std::max(w, h) > 24) return std::nullopt;
    if (std::min(w, h) < std::max(4LL, 4 * pen)) return TOpaque{};
    // Row by row the run of logical pixels covered; a logical pixel's device pixels lie inside
    // the (convex) ellipse when its corner ones do.
    int first[24], end[24];
    for (int j = 0; j < n; ++j) {
        const long long y0 = scale.Device(static_cast<int>(y) + j) - t,
                        y1 = scale.Device(static_cast<int>(y) + j + 1) - t - 1;
        first[j] = n;
        end[j] = 0;
        for (int i = 0; i < n; ++i) {
            const long long x0 = scale.Device(static_cast<int>(x) + i) - l,
                            x1 = scale.Device(static_cast<int>(x) + i + 1) - l - 1;
            if (InsideEllipse(x0, y0, w, h) && InsideEllipse(x1, y0, w, h) && InsideEllipse(x0, y1, w, h) &&
                InsideEllipse(x1, y1, w, h)) {
                first[j] = std::min(first[j], i);
                end[j] = i + 1;
            }
        }
    }
    // Every largest rectangle within: rows [j0, j1) across the columns all of them cover. The
    // band across is the largest (the widest of those), the band down the one that adds most to
    // it (the tallest of those).
    auto bands = [&](auto&& take) {
        for (int j0 = 0; j0 < n; ++j0) {
            int lo = 0, hi = n;
            for (int j1 = j0 + 1; j1 <= n; ++j1) {
                lo = std::max(lo, first[j1 - 1]);
                hi = std::min(hi, end[j1 - 1]);
                if (hi <= lo) break;
                take(TArea{x + lo, y + j0, x + hi, y + j1});
            }
        }
    };
    auto area = [](const TArea& r) { return r.Empty() ? 0 : (r.Right - r.Left) * (r.Bottom - r.Top); };
    TOpaque cover;
    bands([&](const TArea& r) {
        const long long more = area(r) - area(cover.Across);
        if (more > 0 || (more == 0 && r.Right - r.Left > cover.Across.Right - cover.Across.Left))
            cover.Across = r;
    });
    long long best = 0;
    bands([&](const TArea& r) {
        const TArea& a = cover.Across;
        const long long gain = area(r) - area({std::max(r.Left, a.Left), std::max(r.Top, a.Top),
                                               std::min(r.Right, a.Right), std::min(r.Bottom, a.Bottom)});
        if (gain > best ||
            (gain == best && gain > 0 && r.Bottom - r.Top > cover.Down.Bottom - cover.Down.Top)) {
            best = gain;
            cover.Down = r;
        }
    });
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
        return {{x, y, x + w, y + h}, {}};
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
        return {{x + ix, y + iy, x + w - ix, y + h - iy}, {}};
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
    if (enabled_ && OnTimer) GuardedCall([this] { OnTimer(this); });
}
