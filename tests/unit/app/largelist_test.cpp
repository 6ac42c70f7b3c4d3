// A hundred thousand cities from one file become markers on the main window's map, and leave
// nothing held when a short list replaces them.
#include "AppFixture.h"
#include "HeapInUse.h"

#include <cstdio>
#include <string>

namespace {

// A city line with a double-byte name, a fractional difference and positions on the map.
std::string CityLine(int i) {
    char line[64];
    std::snprintf(line, sizeof line, "都市%07d,%.1f,%d,%d\r\n", i, (i % 25 - 12) * 0.5, i % 360 + 2,
                  i % 181 + 2);
    return line;
}

std::string CityName(int i) {
    const std::string line = CityLine(i);
    return line.substr(0, line.find(','));
}

} // namespace

using LargeCityList = AppFixture;

TEST_F(LargeCityList, AHundredThousandCitiesBecomeAHundredThousandMarkers) {
    constexpr int kCities = 100'000;
    std::string bytes;
    for (int i = 0; i < kCities; ++i)
        bytes += CityLine(i);
    WriteCityFile(bytes);
    StartMainWindow();

    EXPECT_TRUE(reports.empty());
    ASSERT_EQ(FormMain->CityGrid->RowCount(), kCities);
    ASSERT_EQ(FormMain->ShapeCities.size(), static_cast<std::size_t>(kCities));
    EXPECT_EQ(FormMain->StatusBar->Panel(1).Text, "100000");
    for (int i : {0, 1, 54'321, kCities - 1}) {
        const TShapeCity* marker = FormMain->ShapeCities[i];
        EXPECT_EQ(marker->ID, i);
        EXPECT_EQ(marker->Hint(), CityName(i));
        EXPECT_DOUBLE_EQ(marker->Difference, (i % 25 - 12) * 0.5);
        EXPECT_EQ(marker->Left(), i % 360 + 2);
        EXPECT_EQ(marker->Top(), i % 181 + 2);
    }
    EXPECT_EQ(FormMain->LabelCityName1->Caption(), "都市0000000");
    EXPECT_EQ(FormMain->LabelCityName2->Caption(), "都市0000001");
    EXPECT_EQ(FormMain->ShapeCities[kCities - 1]->Brush().Color, clWhite);
}

// データ呼出 of a large list, then of a small one again: the markers, the lists that held them and
// the table give their room back, so the process holds what a start with the small list holds.
TEST_F(LargeCityList, ReplacedByAFewCitiesTheyLeaveTheHeapAsAStartWithTheFewLeavesIt) {
    const std::string few = CityLine(0) + CityLine(1) + CityLine(2);
    WriteCityFile(few);
    StartMainWindow();
    FormMain->MenuDataloadClick(FormMain);
    FormMain->Panel->ControlAtPos(0, 0);
    const std::size_t start = HeapInUse();

    constexpr int kCities = 100'000;
    {
        std::string bytes;
        for (int i = 0; i < kCities; ++i)
            bytes += CityLine(i);
        WriteCityFile(bytes);
    }
    FormMain->MenuDataloadClick(FormMain);
    FormMain->Panel->ControlAtPos(0, 0); // the bucket grid is made
    ASSERT_EQ(FormMain->ShapeCities.size(), static_cast<std::size_t>(kCities));
    const std::size_t large = HeapInUse();

    WriteCityFile(few);
    FormMain->MenuDataloadClick(FormMain);
    FormMain->Panel->ControlAtPos(0, 0);
    ASSERT_EQ(FormMain->ShapeCities.size(), 3u);
    EXPECT_TRUE(reports.empty());
    const std::size_t after = HeapInUse();
    // A marker's bytes alone are over a hundred.
    EXPECT_GT(large - start, std::size_t{kCities} * 100);
    EXPECT_LT(after, start + 16 * 1024) << after - start << " bytes more than with the few before";
}
