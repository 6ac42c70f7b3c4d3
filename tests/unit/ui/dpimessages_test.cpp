/*
 * Checks the rules for coping with a change of screen resolution: which reported DPI pair is
 * accepted, whether an offered window rectangle meets a work area, and which cached entries
 * outlive the change. The first two are plain functions driven by tables. The cache test depends
 * on its order, because each count it expects builds on the entries that earlier steps made or
 * dropped.
 */
#include "platform/ui/DpiScale.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(DpiMessages, OnlyTheSameDpiOnBothAxesFromAQuarterToTenTimesIsUsable) {
    // Both limits are inclusive: 24 is 96 / 4 and 960 is 96 * 10, so 23 and 961 are the nearest
    // refusals.
    const struct {
        int X, Y;
        bool Usable;
    } cases[] = {
        {96, 96, true},    {120, 120, true},  {144, 144, true}, {24, 24, true}, {960, 960, true},
        {23, 23, false},   {961, 961, false}, {0, 0, false},    {1, 1, false},  {65535, 65535, false},
        {-96, -96, false}, {96, 120, false},  {144, 96, false}, {0, 96, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + " x " + std::to_string(c.Y));
        EXPECT_EQ(UsableDpi(c.X, c.Y), c.Usable);
    }
}

TEST(DpiMessages, AnOfferedPlaceIsTakenOnlyWhenItMeetsAWorkArea) {
    // Right and bottom edges are exclusive: a place starting at x 2560, or at y 984 below the
    // first screen, merely touches an area and is refused.
    const TRect work[] = {{0, 0, 1280, 984}, {1280, 0, 2560, 1024}};
    const struct {
        const char* What;
        TRect Place;
        bool Taken;
    } cases[] = {
        {"inside", {100, 100, 500, 400}, true},
        {"on the second screen", {2000, 500, 2400, 900}, true},
        {"partly off the left edge", {-300, 100, 10, 400}, true},
        {"far larger than every screen", {-32768, -32768, 32767, 32767}, true},
        {"wholly off to the top left", {-32768, -32768, -32000, -32000}, false},
        {"just beyond the right edge", {2560, 0, 2900, 300}, false},
        {"below the first screen's work area only", {0, 984, 1280, 1100}, false},
        {"empty", {100, 100, 100, 400}, false},
        {"inside out", {500, 400, 100, 100}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(MeetsAnyArea(c.Place, work), c.Taken);
    }
    EXPECT_FALSE(MeetsAnyArea({0, 0, 10, 10}, {}));
}

TEST(DpiMessages, ACacheKeepsOnlyTheDpisItIsToldOf) {
    // Each entry counts itself while alive, so a dropped one is seen to be freed.
    auto alive = std::make_shared<int>(0);
    struct TEntry {
        std::shared_ptr<int> Alive;
        explicit TEntry(std::shared_ptr<int> a) : Alive(std::move(a)) { ++*Alive; }
        // A moved-from entry holds a null pointer, so its destructor skips the count and nothing
        // is subtracted twice.
        TEntry(TEntry&& o) noexcept = default;
        ~TEntry() {
            if (Alive) --*Alive;
        }
    };
    TDpiCache<std::string, std::unique_ptr<TEntry>> cache;
    int made = 0;
    auto get = [&](int dpi, const std::string& key) {
        return cache
            .Get(dpi, key,
                 [&] {
                     ++made;
                     return std::make_unique<TEntry>(alive);
                 })
            .get();
    };
    TEntry* font96 = get(96, "font");
    EXPECT_EQ(get(96, "font"), font96);
    for (int dpi : {120, 144, 960, 65535})
        get(dpi, "font");
    get(144, "map");
    // Five DPIs with "font" plus "map" at 144; the repeated request at 96 made nothing.
    EXPECT_EQ(made, 6);
    EXPECT_EQ(*alive, 6);

    const int windows[] = {96, 144};
    cache.Keep(windows);
    // Left are "font" at 96 and both keys at 144.
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(*alive, 3);
    EXPECT_EQ(get(96, "font"), font96);
    get(120, "font");
    EXPECT_EQ(made, 7);

    cache.Keep({});
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(*alive, 0);
}
