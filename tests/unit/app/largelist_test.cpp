// A hundred thousand cities from one file become markers on the main window's map.
#include "AppFixture.h"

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
