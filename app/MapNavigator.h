#pragma once
// The map by keyboard and for accessibility clients: the city markers in ID order, one focused,
// arrows to the nearest one in their direction, Enter and Space as a left press, Shift+Enter,
// Shift+F10 and the context-menu key as a right press. The Tokyo marker is none of them: its press
// does nothing, and the Tokyo clock line already reads Tokyo (docs/behaviour.md).
#include "app/MeridianCursor.h"
#include "app/TypeToFind.h"
#include "platform/ui/Controls.h"

#include <span>

class TFormMain;
class TShapeCity;

struct TPoint {
    int X = 0, Y = 0;
};

// The point nearest to points[from] in the given direction (screen coordinates, y down): among
// those within 45 degrees of it if any, else among all strictly on that side; points on the same
// spot count as on the right and below for higher indexes, on the left and above for lower ones;
// ties to the lower index; -1 when there is none.
int NearestInDirection(std::span<const TPoint> points, int from, TDirection direction);

class TMapNavigator : public TChildNavigator {
public:
    explicit TMapNavigator(TFormMain& form) : form_(form) {}

    int Count() const override;
    TControl* Child(int index) const override;
    int IndexOf(const TControl& child) const override;
    int Focused() const override;
    void SetFocused(int index) override;
    bool Focusable(int index) const override { return index >= 0 && index < Count(); }
    bool Selected(int index) const override;
    AnsiString Description(int index) const override;
    AnsiString Value(int index) const override;
    AnsiString DefaultAction(int index) const override;
    void DoDefaultAction(int index) override;
    bool KeyDown(unsigned short key, TShiftState shift) override;
    bool KeyPress(std::string_view character, std::uint32_t ms) override;
    TRect CursorLine() const override;
    // The nearest city marker in a direction, as the arrows choose it.
    int InDirection(int index, TDirection direction) const override;

    // A marker was made with this name, or all were freed: the names typing looks through.
    void Added(std::string_view name) { typeToFind_.Add(name); }
    void Freed() { typeToFind_.Clear(); }
    // The markers were made anew: the focus goes to line 1's marker.
    void Rebuilt();
    // The read-out shows the focused marker, or the meridian cursor, as after a key's move.
    void TabbedTo() override;
    TShapeCity* FocusedMarker() const;
    const TMeridianCursor& Cursor() const { return cursor_; }

private:
    void Focus(int id);
    void FocusByKey(int id);
    void ShowReadOut();

    TFormMain& form_;
    int focusedId_ = -1;
    TMeridianCursor cursor_{form_};
    TTypeToFind typeToFind_;
};
