#include "app/MapNavigator.h"

#include "app/FormMain.h"

#include <cstdint>
#include <utility>
#include <vector>

int NearestInDirection(std::span<const TPoint> points, int from, TDirection direction) {
    if (from < 0 || static_cast<std::size_t>(from) >= points.size()) return -1;
    const TPoint origin = points[from];
    // First within 45 degrees of the arrow, so Right does not jump to a point straight above
    // that lies one pixel to the right; then anywhere on that side (docs/behaviour.md).
    for (const bool cone : {true, false}) {
        int best = -1;
        std::int64_t bestDistance = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            std::int64_t along = std::int64_t{points[i].X} - origin.X,
                         across = std::int64_t{points[i].Y} - origin.Y;
            if (direction == TDirection::Up || direction == TDirection::Down) std::swap(along, across);
            if (direction == TDirection::Left || direction == TDirection::Up) along = -along;
            const int index = static_cast<int>(i);
            if (along == 0 && across == 0) {
                // Markers on one spot follow each other by ID: Right and Down to the later ones.
                const bool forward = direction == TDirection::Right || direction == TDirection::Down;
                if (index == from || (forward ? index < from : index > from)) continue;
            } else if (along <= 0 || (cone && (across < 0 ? -across : across) > along)) {
                continue;
            }
            const std::int64_t distance = along * along + across * across;
            if (best < 0 || distance < bestDistance) {
                best = index;
                bestDistance = distance;
            }
        }
        if (best >= 0) return best;
    }
    return -1;
}

int TMapNavigator::Count() const {
    return 1 + static_cast<int>(form_.ShapeCities.size());
}

TControl* TMapNavigator::Child(int index) const {
    if (index == 0) return form_.ShapeTokyo;
    if (index < 1 || index >= Count()) return nullptr;
    return form_.ShapeCities[static_cast<std::size_t>(index - 1)];
}

int TMapNavigator::IndexOf(const TControl& child) const {
    if (&child == form_.ShapeTokyo) return 0;
    auto* marker = dynamic_cast<const TShapeCity*>(&child);
    if (!marker || marker->ID < 0 || marker->ID + 1 >= Count() ||
        form_.ShapeCities[static_cast<std::size_t>(marker->ID)] != marker)
        return -1;
    return marker->ID + 1;
}

TShapeCity* TMapNavigator::FocusedMarker() const {
    if (focusedId_ < 0 || static_cast<std::size_t>(focusedId_) >= form_.ShapeCities.size()) return nullptr;
    return form_.ShapeCities[static_cast<std::size_t>(focusedId_)];
}

int TMapNavigator::Focused() const {
    return FocusedMarker() ? focusedId_ + 1 : -1;
}

void TMapNavigator::SetFocused(int index) {
    if (Focusable(index)) Focus(index - 1);
}

bool TMapNavigator::Selected(int index) const {
    TControl* child = Child(index);
    // A marker is chosen while a line shows it: not once that line went to a meridian.
    return index >= 1 && child &&
           ((child == form_.City1 && !form_.Meridian1) || (child == form_.City2 && !form_.Meridian2));
}

AnsiString TMapNavigator::Description(int index) const {
    if (index == 0) return form_.LabelDifference0->Caption();
    TControl* child = Child(index);
    return child ? TFormMain::DifferenceString(static_cast<TShapeCity*>(child)->Difference) : AnsiString();
}

AnsiString TMapNavigator::DefaultAction(int index) const {
    return Focusable(index) ? "選択" : "";
}

void TMapNavigator::DoDefaultAction(int index) {
    if (!Focusable(index)) return;
    Child(index)->MouseDown(TMouseButton::mbLeft, 0, 0, 0);
}

void TMapNavigator::Focus(int id) {
    cursor_.Hide();
    if (id != focusedId_) {
        focusedId_ = id;
        form_.Panel->NavigatorChanged(TChange::Focus);
    }
}

void TMapNavigator::FocusByKey(int id) {
    Focus(id);
    // The read-out follows the keyboard as it follows the pointer: whichever moved last.
    const TMapPixel at = MarkerPixel(*FocusedMarker());
    form_.ImageMapMouseMove(form_.ImageMap, 0, at.X, at.Y);
}

void TMapNavigator::Rebuilt() {
    cursor_.Hide();
    focusedId_ = form_.City1 ? form_.City1->ID : -1;
    typeToFind_.SetNames(
        static_cast<int>(form_.ShapeCities.size()),
        [](const void* markers, int i) -> std::string_view {
            return (*static_cast<const std::vector<TShapeCity*>*>(markers))[static_cast<std::size_t>(i)]
                ->Hint();
        },
        &form_.ShapeCities);
    form_.Panel->NavigatorChanged(TChange::Children);
}

int TMapNavigator::Move(TDirection direction) const {
    const auto& markers = form_.ShapeCities;
    std::vector<TPoint> centres;
    centres.reserve(markers.size());
    // Twice the centre, so odd sizes need no rounding.
    for (const TShapeCity* m : markers)
        centres.push_back({2 * m->Left() + m->Width(), 2 * m->Top() + m->Height()});
    return NearestInDirection(centres, focusedId_, direction);
}

bool TMapNavigator::KeyDown(unsigned short key, TShiftState shift) {
    const int count = static_cast<int>(form_.ShapeCities.size());
    if (count == 0) return false;
    if (!FocusedMarker()) focusedId_ = form_.City1 ? form_.City1->ID : 0;
    TShapeCity* marker = FocusedMarker();
    if (cursor_.KeyDown(key, shift, marker)) return true;
    int to = -1;
    switch (key) {
    case vkLeft:
        to = Move(TDirection::Left);
        break;
    case vkRight:
        to = Move(TDirection::Right);
        break;
    case vkUp:
        to = Move(TDirection::Up);
        break;
    case vkDown:
        to = Move(TDirection::Down);
        break;
    case vkHome:
        to = 0;
        break;
    case vkEnd:
        to = count - 1;
        break;
    default:
        if (const int button = PressedButton(key, shift); button >= 0) {
            marker->MouseDown(static_cast<TMouseButton>(button), shift, 0, 0);
            return true;
        }
        return false;
    }
    // An arrow with nothing on that side keeps the focus where it is.
    if (to >= 0) FocusByKey(to);
    return true;
}

TRect TMapNavigator::CursorLine() const {
    if (!cursor_.Shown()) return {};
    const TImage& map = *form_.ImageMap;
    const int x = map.Left() + cursor_.Column();
    return {x, map.Top(), x + 1, map.Top() + map.Picture().Height};
}

bool TMapNavigator::KeyPress(std::string_view character, std::uint32_t ms) {
    const int found = typeToFind_.Type(character, ms, focusedId_);
    if (found < 0) return false;
    FocusByKey(found);
    return true;
}
