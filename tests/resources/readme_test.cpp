// What the shipped read-me tells a user that the program can answer for: each statement is found in
// the read-me as shipped and then checked against the program.
#include "AppFixture.h"

#include <iterator>

namespace {

// Shift-JIS, as the program's own texts are.
std::string ShippedReadme() {
    std::ifstream in(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "resources" / "readme.htm",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

class Readme : public AppFixture {
protected:
    void ExpectSaid(const std::string& text) {
        EXPECT_NE(readme.find(text), std::string::npos) << "the read-me no longer says: " << text;
    }

    std::string FileBytes() const {
        std::ifstream in(folder / "citydata.csv", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    const std::string readme = ShippedReadme();
};

TEST_F(Readme, AQuotedNameWithABlankIsSavedQuotedAndLoadsBack) {
    const std::string line = "\"New York\",-5,95,74";
    ExpectSaid("<code>" + line + "</code> と書けば一つの名前として読めます。");
    ExpectSaid("そのような名前は二重引用符で囲んで書くので、次に読んだときも同じ名前に戻ります。");
    WriteCityFile(line + "\r\n");
    StartMainWindow();
    ASSERT_EQ(FormMain->ShapeCities.size(), 1u);
    EXPECT_EQ(FormMain->ShapeCities[0]->Hint(), "New York");
    FormMain->CityGrid->SaveToCsvFile(TFormMain::CityDataPath());
    EXPECT_EQ(FileBytes(), line + "\r\n");
    FormMain->MenuDataloadClick(FormMain);
    ASSERT_EQ(FormMain->ShapeCities.size(), 1u);
    EXPECT_EQ(FormMain->ShapeCities[0]->Hint(), "New York");
    EXPECT_DOUBLE_EQ(FormMain->ShapeCities[0]->Difference, -5);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Readme, AnUnquotedNameWithABlankSplitsAndTheRowCannotBeRead) {
    ExpectSaid("New York,-5,95,74 は「New」と「York」…に分かれ、その行は正しく読めません。");
    ExpectSaid("地図にはロンドンとニューヨークの2都市だけが出ます（メッセージは出ません）。");
    WriteCityFile("New York,-5,95,74\r\n");
    StartMainWindow();
    EXPECT_EQ(FormMain->CityGrid->Cells(0, 0), "New");
    EXPECT_EQ(FormMain->CityGrid->Cells(1, 0), "York");
    ASSERT_EQ(FormMain->ShapeCities.size(), 2u);
    EXPECT_EQ(FormMain->ShapeCities[0]->Hint(), "ロンドン");
    EXPECT_EQ(FormMain->ShapeCities[1]->Hint(), "ニューヨーク");
    EXPECT_TRUE(headless.Boxes.empty());
}

TEST_F(Readme, TheStatusBarExampleIsWhatThePointerShows) {
    // With the shipped cities on the map, the pointer at map pixel 140, 47, where a marker would
    // have its left and top at 142 and 49.
    std::filesystem::copy_file(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "resources" / "citydata.csv",
                               folder / "citydata.csv");
    StartMainWindow();
    FormMain->Panel->DispatchMouseMove(0, 140 + 4, 47 + 4);
    ASSERT_FALSE(FormMain->StatusBar->Panel(0).Text.empty());
    ExpectSaid("<pre>" + std::string(FormMain->StatusBar->Panel(0).Text) + "</pre>");
}

TEST_F(Readme, TheMeridianExamplesAreWhatAMapPressShows) {
    ExpectSaid("たとえば東経 135 度は GMT＋9時間、西経 75 度は GMT－5時間になります。");
    WriteCityFile("ロンドン,0,169,58\r\n");
    StartMainWindow();
    ClickMap(167 + 135, 50, TMouseButton::mbLeft);
    EXPECT_EQ(FormMain->LabelCityName1->Caption(), "東経 135 度");
    EXPECT_EQ(FormMain->LabelDifference1->Caption(), "(GMT＋09:00)");
    ClickMap(167 - 75, 50, TMouseButton::mbLeft);
    EXPECT_EQ(FormMain->LabelCityName1->Caption(), "西経 75 度");
    EXPECT_EQ(FormMain->LabelDifference1->Caption(), "(GMT－05:00)");
}

TEST_F(Readme, TheComputersClockIsTakenAsJapanTime) {
    ExpectSaid("パソコンの時計がいつも日本時間（GMT＋9時間）に合っているものとして");
    ExpectSaid("たとえばパソコンが GMT＋1時間（パリ、ベルリン）に合わせてあると、どの行も正しい時刻より 8 "
               "時間遅れて出ます。");
    ExpectSaid("どの行の時刻にも「9 － パソコンの時差」時間を足して読んでください（GMT＋1時間のパソコンなら "
               "8 時間足します）。");
    // A computer set to GMT+1 reads 12:00 on a winter's day: 11:00 in London, 20:00 in Tokyo.
    WriteCityFile("ロンドン,0,169,58\r\nデリー,5.5,246,90\r\n");
    clock.Set(EncodeDateTime(2005, 1, 15, 12, 0, 0, 0));
    StartMainWindow();
    EXPECT_EQ(FormMain->LabelTime0->Caption(), "2005/01/15 12:00:00"); // Tokyo, 20:00 less 8 hours
    EXPECT_EQ(FormMain->LabelTime1->Caption(), "2005/01/15 03:00:00"); // London, 11:00 less 8 hours
    EXPECT_EQ(FormMain->LabelTime2->Caption(), "2005/01/15 08:30:00"); // Delhi, 16:30 less 8 hours
}

TEST_F(Readme, NoCityFollowsSummerTime) {
    ExpectSaid("どの都市も夏時間（サマータイム）には従いません。");
    WriteCityFile("ロンドン,0,169,58\r\nニューヨーク,-5,94,74\r\n");
    // The same hour in winter and in summer: each city's clock runs at its difference in both.
    const struct {
        int Month;
        const char *London, *NewYork;
    } cases[] = {
        {1, "2005/01/15 03:00:00", "2005/01/14 22:00:00"},
        {7, "2005/07/15 03:00:00", "2005/07/14 22:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Month);
        clock.Set(EncodeDateTime(2005, c.Month, 15, 12, 0, 0, 0));
        StartMainWindow();
        EXPECT_EQ(FormMain->LabelTime1->Caption(), c.London);
        EXPECT_EQ(FormMain->LabelTime2->Caption(), c.NewYork);
        FormMain->Free();
        FormMain = nullptr;
    }
}
