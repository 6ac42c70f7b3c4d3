#include "app/ShapeCity.h"

#include "app/FormMain.h"

TShapeCity::TShapeCity(TComponent* owner) : TShape(owner) {
    SetHeight(5);
    SetWidth(5);
    SetShape(TShapeType::stCircle);
    SetCursor(crHandPoint);
    SetBrushColor(clWhite);
    SetPenColor(clBlack);
    SetShowHint(true);
    SetVisible(false);
}

void TShapeCity::MouseDown(TMouseButton button, TShiftState, int, int) {
    if (FormMain) FormMain->ShapeCityClick(this, button);
}

void TShapeCity::setColor(TColor color) {
    SetBrushColor(color);
    SetPenColor(color == clWhite ? clBlack : color);
}
