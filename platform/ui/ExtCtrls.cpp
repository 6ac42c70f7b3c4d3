/*
 * Sets the default bounds of these controls and passes on their property changes. An image or
 * shape setter returns early on an equal value, otherwise stores it and calls Changed. A timer
 * reports its construction, real changes and destruction to the realisation, so one must be set
 * before a timer exists; ticks come back through Tick.
 */
#include "platform/ui/ExtCtrls.h"

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 185, 41);
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 105, 105);
}

void TImage::SetPicture(TPicture p) {
    if (p == picture_) return;
    picture_ = std::move(p);
    Changed(TChange::Content);
}

TShape::TShape(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 65);
}

void TShape::SetShape(TShapeType s) {
    if (s == shape_) return;
    shape_ = s;
    Changed(TChange::Content);
}

// Edits a copy and hands it to SetBrush, which keeps the brush's Style and leaves the comparison
// and the notice in one place.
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

TOpaque TShape::OpaqueArea(int dpi) const {
    return Figure(dpi).Solid;
}

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 50, 50);
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
    // At this point the realisation sees the defaults, 1000 ms and enabled, while OnTimer is still
    // empty.
    Realisation().TimerChanged(*this);
}

TTimer::~TTimer() {
    Realisation().TimerDestroyed(*this);
}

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
    // A tick arriving after the timer was disabled is dropped here.
    if (enabled_ && OnTimer) GuardedCall(this, [this] { OnTimer(this); });
}
