#pragma once
// A city's marker on the map: a small circle that hands its presses to the window that made it.
#include "platform/ui/ExtCtrls.h"

// A press on a city marker: the marker and the button.
using TCityClickEvent = TEvent<void(TObject* sender, TMouseButton button)>;

class TShapeCity : public TShape {
public:
    explicit TShapeCity(TComponent* owner);

    // Index in the main window's marker set. Before Difference: no padding between them.
    int ID = 0;
    // GMT difference in hours, east positive.
    double Difference = 0;

    // Where the presses go: the event of the window that made the marker, which all its markers
    // share, so a marker holds a pointer and no handler of its own.
    const TCityClickEvent* OnCityClick = nullptr;

    // Hands the press to OnCityClick only: the inherited step does not run, so a handler set
    // through OnMouseDown() is never called.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    // White gets a black outline; any other colour fills the whole dot.
    void setColor(TColor color);

    // Markers come by the hundred thousand and go all at once: they live in whole chunks.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    // After a set of markers is made: the memory the last, larger set left is given back.
    static void TrimPool();
};
