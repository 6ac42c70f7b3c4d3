#pragma once
// A shape's figure as it is drawn at some dpi: where it lies, how wide its outline is, and what of
// it is surely painted. The model culls repaints by it and the realisation paints by it, so the two
// cannot disagree.
#include "platform/ui/ControlIndex.h"
#include "platform/ui/Graphics.h"

enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

struct TShapeFigure {
    TShapeType Type = TShapeType::stRectangle;
    // The figure's box in device pixels of the parent, as the system's Rectangle or Ellipse takes it;
    // empty when there is nothing to draw.
    TArea Box;
    // The outline's width in device pixels; 0 without one.
    int Pen = 0;
    bool Filled = false;
    // What the figure surely paints over with solid colour. A rectangle's is exact on any
    // rasteriser; a round figure's is what the realisation paints itself in the brush's colour
    // before the system draws the figure over it, so it holds however the system rounds a curve.
    TOpaque Solid;
    // Whether Solid must be painted apart from the figure: round figures only.
    bool PaintsSolid() const { return Type == TShapeType::stEllipse || Type == TShapeType::stCircle; }
};

// The figure of a shape of the given type, bounds (logical pixels of its parent), pen and brush at
// `dpi`. The outline lies inside the bounds; squares and circles are centred in them.
TShapeFigure ShapeFigure(TShapeType type, long long left, long long top, long long width, long long height,
                         const TPen& pen, const TBrush& brush, int dpi);
