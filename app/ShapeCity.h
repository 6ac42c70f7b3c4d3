#pragma once
// A city's marker on the map: a small circle that hands its presses to the main window.
#include "platform/ui/ExtCtrls.h"

class TShapeCity : public TShape {
public:
    explicit TShapeCity(TComponent* owner);

    // Index in the main window's marker set.
    int ID = 0;
    // GMT difference in hours, east positive.
    double Difference = 0;
    // Hides the inherited event: a marker's presses go to the main window only.
    TMouseEvent OnMouseDown;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    // White gets a black outline; any other colour fills the whole dot.
    void setColor(TColor color);
};
