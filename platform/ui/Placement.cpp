#include "platform/ui/Placement.h"

#include <algorithm>

int FitInto(int place, int size, int low, int high) {
    return std::max(low, std::min(place, high - size));
}

TPlace PlaceWindow(TPlace wanted, int width, int height, const std::optional<TRect>& centreOn,
                   const TRect& work, bool offScreen) {
    TPlace place = wanted;
    if (centreOn) {
        place.Left = centreOn->Left + (centreOn->Right - centreOn->Left - width) / 2;
        place.Top = centreOn->Top + (centreOn->Bottom - centreOn->Top - height) / 2;
    }
    // Centred on a window near an edge, or entirely off the screens: into the work area.
    if (centreOn || offScreen) {
        place.Left = FitInto(place.Left, width, work.Left, work.Right);
        place.Top = FitInto(place.Top, height, work.Top, work.Bottom);
    }
    return place;
}
