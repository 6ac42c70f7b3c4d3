/*
 * Holds the state of the simple visual controls and of the timer. Shapes and images keep theirs
 * private behind setters that report real changes, while panels and bevels expose plain fields. A
 * shape derives its figure from its current bounds, pen and brush whenever asked. A timer draws
 * nothing: it pairs an interval and a switch with a handler that the realisation fires.
 */
#pragma once
// Panels, images, shapes, bevels and timers.
#include "platform/ui/Forms.h"
#include "platform/ui/ShapeFigure.h"

enum class TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);
    // Plain fields: assigning one calls no Changed, unlike the setters of TShape and TImage.
    TBevelCut BevelOuter = TBevelCut::bvRaised;
    TBevelCut BevelInner = TBevelCut::bvNone;
    int BevelWidth = 1;
    bool Ctl3D = true;
};

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);
    const TPicture& Picture() const { return picture_; }
    void SetPicture(TPicture p);

private:
    TPicture picture_;
};

class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* owner);
    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType s);
    const TBrush& Brush() const { return brush_; }
    const TPen& Pen() const { return pen_; }
    void SetBrushColor(TColor c);
    void SetPenColor(TColor c);
    void SetBrush(TBrush b);
    void SetPen(TPen p);
    // The figure as it is drawn in the parent at `dpi`.
    TShapeFigure Figure(int dpi) const {
        // Computed afresh on each call, so there is no cached figure to invalidate when the
        // bounds, pen or brush change.
        return ShapeFigure(shape_, Left(), Top(), Width(), Height(), pen_, brush_, dpi);
    }
    TOpaque OpaqueArea(int dpi) const override;

private:
    TShapeType shape_ = TShapeType::stRectangle;
    TBrush brush_;
    TPen pen_;
};

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };
enum class TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* owner);
    TBevelShape Shape = TBevelShape::bsBox;
    TBevelStyle Style = TBevelStyle::bsLowered;
};

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    // Read at each tick, so it can be set or cleared at any time without telling the realisation.
    TNotifyEvent OnTimer;
    // Called by the realisation at every tick; the handler runs guarded.
    void Tick();

private:
    // In milliseconds: a new timer is enabled and set to one second.
    unsigned interval_ = 1000;
    bool enabled_ = true;
};
