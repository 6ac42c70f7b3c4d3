#include "platform/ui/ExtCtrls.h"

#include <algorithm>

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

TArea TShape::OpaqueArea() const {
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
        return {x, y, x + w, y + h};
    case TShapeType::stEllipse:
    case TShapeType::stCircle: {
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
        return {x + ix, y + iy, x + w - ix, y + h - iy};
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
