// A day of clock refreshes on a headless main window: the heap stays where it was and the clocks
// end a day later.
#include "AppFixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "HeapInUse.h"

using LongRun = AppFixture;

TEST_F(LongRun, ADayOfRefreshesLeavesTheHeapAsItWasAndTheClocksADayLater) {
    constexpr int kTicksPerDay = 24 * 60 * 60 * 5; // the timer runs every 200 ms
    constexpr double kTick = 0.2 / 86'400;
    WriteCityFile("ロンドン,0,169,58\r\nニューヨーク,-5,94,74\r\n");
    StartMainWindow();
    ASSERT_EQ(headless.TimerCount(), 1);
    const TDateTime start = EncodeDateTime(2005, 3, 1, 8, 30, 15, 250);
    // The first ticks may fill what is made once; the day is counted from here.
    for (int tick = 1; tick <= 10; ++tick) {
        clock.Set(start + tick * kTick);
        headless.FireTimers();
    }
    const std::size_t heapBefore = HeapInUse();
    for (int tick = 11; tick <= kTicksPerDay; ++tick) {
        clock.Set(start + tick * kTick);
        headless.FireTimers();
    }
    const std::size_t heapAfter = HeapInUse();
    RecordProperty("heap_before", std::to_string(heapBefore));
    RecordProperty("heap_after", std::to_string(heapAfter));

    EXPECT_LT(heapAfter > heapBefore ? heapAfter - heapBefore : 0, std::size_t{64} << 10);
    EXPECT_EQ(FormMain->LabelTime0->Caption(), "2005/03/02 08:30:15");
    EXPECT_EQ(FormMain->LabelTime1->Caption(), "2005/03/01 23:30:15");
    EXPECT_EQ(FormMain->LabelTime2->Caption(), "2005/03/01 18:30:15");
    EXPECT_EQ(FormMain->LabelCityName1->Caption(), "ロンドン");
    EXPECT_TRUE(reports.empty());
}
