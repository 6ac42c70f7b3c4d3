#include "platform/ui/Placement.h"

#include <gtest/gtest.h>

TEST(FitInto, MovesTheLeastIntoTheRangeAndKeepsTheStartOfWhatIsTooLarge) {
    const struct {
        int place, size, low, high, fitted;
    } cases[] = {
        {100, 50, 0, 800, 100}, {-20, 50, 0, 800, 0},       {780, 50, 0, 800, 750},  {750, 50, 0, 800, 750},
        {10, 900, 0, 800, 0},   {-300, 100, -200, 0, -200}, {0, 100, -200, 0, -100}, {5, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitInto(c.place, c.size, c.low, c.high), c.fitted) << c.place << " " << c.size;
}

TEST(PlaceWindow, CentresOrKeepsThePlaceAndFitsWhatWouldNotShow) {
    const TRect work{0, 0, 1280, 760};
    const struct {
        TPlace wanted;
        std::optional<TRect> centreOn;
        bool offScreen;
        TPlace placed;
    } cases[] = {
        // Kept where the program put it while it shows, even partly.
        {{100, 50}, std::nullopt, false, {100, 50}},
        {{1200, 700}, std::nullopt, false, {1200, 700}},
        // Off the screens: moved the least into the work area.
        {{3000, 50}, std::nullopt, true, {880, 50}},
        {{-900, -900}, std::nullopt, true, {0, 0}},
        // Centred on the work area, or on the main window and then kept inside.
        {{0, 0}, work, false, {440, 180}},
        {{0, 0}, TRect{100, 100, 500, 400}, false, {100, 50}},
        {{0, 0}, TRect{1000, 500, 1400, 800}, false, {880, 360}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceWindow(c.wanted, 400, 400, c.centreOn, work, c.offScreen), c.placed)
            << c.wanted.Left << "," << c.wanted.Top;
}
