#include "app/MapNavigator.h"

#include "app/FormMain.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {
// Squares of these fit 62 bits, so a distance never overflows, whatever the positions.
std::int64_t Saturated(std::int64_t v) {
    constexpr std::int64_t kMax = (std::int64_t{1} << 31) - 1;
    return std::clamp(v, -kMax, kMax);
}
std::int64_t Square(std::int64_t v) {
    v = Saturated(v);
    return v * v;
}

// The rule of NearestInDirection, fed one point at a time, so that a search can stop early.
class TDirectionSearch {
public:
    TDirectionSearch(std::int64_t x, std::int64_t y, int from, TDirection direction)
        : x_(x), y_(y), from_(from), direction_(direction) {}

    // The point at (x, y); indexOf() names it, asked only when the point could be taken.
    template <class IndexOf> void Consider(std::int64_t x, std::int64_t y, IndexOf&& indexOf) {
        std::int64_t along = x - x_, across = y - y_;
        Turn(along, across);
        const bool spot = along == 0 && across == 0;
        if (!spot && along <= 0) return;
        const bool cone = spot || (across < 0 ? -across : across) <= along;
        // Once there is one within the cone, the others do not count.
        if (!cone && best_[kCone] >= 0) return;
        const std::int64_t distance = Square(along) + Square(across);
        if (!MayTake(kSide, distance) && !(cone && MayTake(kCone, distance))) return;
        const int index = indexOf();
        if (index < 0) return;
        if (spot) {
            // Markers on one spot follow each other by ID: Right and Down to the later ones.
            const bool forward = direction_ == TDirection::Right || direction_ == TDirection::Down;
            if (index == from_ || (forward ? index < from_ : index > from_)) return;
        }
        Take(kSide, index, distance);
        if (cone) Take(kCone, index, distance);
    }

    // First within 45 degrees of the arrow, so Right does not jump to a point straight above that
    // lies one pixel to the right; then anywhere on that side (docs/behaviour.md).
    int Result() const { return best_[kCone] >= 0 ? best_[kCone] : best_[kSide]; }

    // Whether a point in [left, right] x [top, bottom] could still change the result.
    bool Matters(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) const {
        std::int64_t alongLo = left - x_, alongHi = right - x_, acrossLo = top - y_, acrossHi = bottom - y_;
        if (direction_ == TDirection::Up || direction_ == TDirection::Down) {
            std::swap(alongLo, acrossLo);
            std::swap(alongHi, acrossHi);
        }
        if (direction_ == TDirection::Left || direction_ == TDirection::Up) {
            std::swap(alongLo, alongHi);
            alongLo = -alongLo;
            alongHi = -alongHi;
        }
        if (alongHi < 0) return false;
        const std::int64_t across =
            acrossLo <= 0 && acrossHi >= 0 ? 0 : std::min(std::abs(acrossLo), std::abs(acrossHi));
        const std::int64_t least = Square(std::max<std::int64_t>(alongLo, 0)) + Square(across);
        if (alongHi >= across && (best_[kCone] < 0 || least <= distance_[kCone])) return true;
        return best_[kCone] < 0 && (best_[kSide] < 0 || least <= distance_[kSide]);
    }

private:
    static constexpr int kCone = 0, kSide = 1;

    void Turn(std::int64_t& along, std::int64_t& across) const {
        if (direction_ == TDirection::Up || direction_ == TDirection::Down) std::swap(along, across);
        if (direction_ == TDirection::Left || direction_ == TDirection::Up) along = -along;
    }
    bool MayTake(int which, std::int64_t distance) const {
        return best_[which] < 0 || distance <= distance_[which];
    }
    // Ties go to the lower index.
    void Take(int which, int index, std::int64_t distance) {
        if (best_[which] >= 0 &&
            (distance > distance_[which] || (distance == distance_[which] && index > best_[which])))
            return;
        best_[which] = index;
        distance_[which] = distance;
    }

    std::int64_t x_, y_;
    int from_;
    TDirection direction_;
    int best_[2] = {-1, -1};
    std::int64_t distance_[2] = {0, 0};
};
} // namespace

int NearestInDirection(std::span<const TPoint> points, int from, TDirection direction) {
    if (from < 0 || static_cast<std::size_t>(from) >= points.size()) return -1;
    TDirectionSearch search(points[from].X, points[from].Y, from, direction);
    for (std::size_t i = 0; i < points.size(); ++i)
        search.Consider(points[i].X, points[i].Y, [i] { return static_cast<int>(i); });
    return search.Result();
}

int TMapNavigator::Count() const {
    return static_cast<int>(form_.ShapeCities.size());
}

TControl* TMapNavigator::Child(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return form_.ShapeCities[static_cast<std::size_t>(index)];
}

int TMapNavigator::IndexOf(const TControl& child) const {
    auto* marker = dynamic_cast<const TShapeCity*>(&child);
    if (!marker || marker->ID < 0 || marker->ID >= Count() ||
        form_.ShapeCities[static_cast<std::size_t>(marker->ID)] != marker)
        return -1;
    return marker->ID;
}

TShapeCity* TMapNavigator::FocusedMarker() const {
    // The ID can be -1 or left over from a larger set of markers.
    if (focusedId_ < 0 || static_cast<std::size_t>(focusedId_) >= form_.ShapeCities.size()) return nullptr;
    return form_.ShapeCities[static_cast<std::size_t>(focusedId_)];
}

int TMapNavigator::Focused() const {
    return FocusedMarker() ? focusedId_ : -1;
}

void TMapNavigator::SetFocused(int index) {
    if (Focusable(index)) Focus(index);
}

bool TMapNavigator::Selected(int index) const {
    TControl* child = Child(index);
    // A marker is chosen while a line shows it: not once that line went to a meridian.
    return child &&
           ((child == form_.City1 && !form_.Meridian1) || (child == form_.City2 && !form_.Meridian2));
}

AnsiString TMapNavigator::Description(int index) const {
    TControl* child = Child(index);
    return child ? TFormMain::DifferenceString(static_cast<TShapeCity*>(child)->Difference) : AnsiString();
}

AnsiString TMapNavigator::Value(int index) const {
    // The city's local time as the clock lines show it.
    TControl* child = Child(index);
    return child ? form_.DateTime(static_cast<TShapeCity*>(child)->Difference) : AnsiString();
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
    ShowReadOut();
}

void TMapNavigator::ShowReadOut() {
    // The read-out follows the keyboard as it follows the pointer: whichever moved last.
    const TShapeCity* marker = FocusedMarker();
    if (!marker) return;
    const TMapPixel at = cursor_.Shown() ? TMapPixel{cursor_.Column(), cursor_.Row()} : MarkerPixel(*marker);
    form_.ImageMapMouseMove(form_.ImageMap, 0, at.X, at.Y);
}

void TMapNavigator::TabbedTo() {
    ShowReadOut();
}

void TMapNavigator::Rebuilt() {
    cursor_.Hide();
    focusedId_ = form_.City1 ? form_.City1->ID : -1;
    typeToFind_.SetNames(
        [](const void* markers, int i) -> std::string_view {
            return (*static_cast<const std::vector<TShapeCity*>*>(markers))[static_cast<std::size_t>(i)]
                ->Hint();
        },
        &form_.ShapeCities);
    form_.Panel->NavigatorChanged(TChange::Children);
}

namespace {
// A search through the panel's grid of buckets, from the centres of the markers (twice the centre,
// so odd sizes need no rounding): a marker whose bounds lie in an area has its centre there too.
struct TMarkerWalk {
    const TMapNavigator* Navigator;
    TDirectionSearch* Search;

    bool Matters(const TArea& bounds) const {
        return Search->Matters(2 * bounds.Left, 2 * bounds.Top, 2 * bounds.Right, 2 * bounds.Bottom);
    }
    static bool Visit(void* context, TControl* control) {
        auto& w = *static_cast<TMarkerWalk*>(context);
        w.Search->Consider(2LL * control->Left() + control->Width(), 2LL * control->Top() + control->Height(),
                           [&] { return w.Navigator->IndexOf(*control); });
        return true;
    }
    static bool MayHold(void* context, const TArea& bounds) {
        return static_cast<TMarkerWalk*>(context)->Matters(bounds);
    }
    static bool Enough(void* context, std::span<const TArea> rest) {
        const auto& w = *static_cast<TMarkerWalk*>(context);
        return std::none_of(rest.begin(), rest.end(), [&](const TArea& a) { return w.Matters(a); });
    }
};

long long FloorHalf(long long v) {
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}
} // namespace

int TMapNavigator::InDirection(int index, TDirection direction) const {
    const TControl* from = Child(index);
    if (!from) return -1;
    const long long x = 2LL * from->Left() + from->Width(), y = 2LL * from->Top() + from->Height();
    TDirectionSearch search(x, y, index, direction);
    // What every marker whose centre lies on that side, or on the spot itself, meets.
    constexpr long long kFar = TControlIndex::kFar;
    TArea region{-kFar, -kFar, kFar, kFar};
    switch (direction) {
    case TDirection::Right:
        region.Left = FloorHalf(x) - 1;
        break;
    case TDirection::Left:
        region.Right = FloorHalf(x) + 1;
        break;
    case TDirection::Down:
        region.Top = FloorHalf(y) - 1;
        break;
    case TDirection::Up:
        region.Bottom = FloorHalf(y) + 1;
        break;
    }
    TMarkerWalk walk{this, &search};
    form_.Panel->ChildrenAround(from->Left(), from->Top(), region,
                                {TMarkerWalk::Visit, TMarkerWalk::MayHold, TMarkerWalk::Enough, &walk});
    return search.Result();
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
        to = InDirection(focusedId_, TDirection::Left);
        break;
    case vkRight:
        to = InDirection(focusedId_, TDirection::Right);
        break;
    case vkUp:
        to = InDirection(focusedId_, TDirection::Up);
        break;
    case vkDown:
        to = InDirection(focusedId_, TDirection::Down);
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
