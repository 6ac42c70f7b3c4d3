/*
 * Chooses the main window's menu items by their commands and checks what follows: the file loaded
 * again, edit windows opened, placed and applied, the readme handed to the shell, the version
 * dialog, and the program's end. The fixture puts a recording shell in place and starts the window
 * with three cities before each test. Edit windows are components of the main window, and messages
 * are read from headless.Boxes.
 */
#include "AppFixture.h"
#include "citydata/FormGrid.h"
#include "platform/rtl/Shell.h"

#include <array>
#include <iterator>

namespace {

class TRecordingShell : public IShell {
public:
    // Nothing is opened: the target is noted and the preset result returned. As with ShellExecute,
    // a value above 32 means success, so the default 42 is one.
    int Open(const AnsiString& target, void*) override {
        targets.push_back(target);
        return result;
    }
    std::vector<AnsiString> targets;
    int result = 42;
};

// Finds the edit windows among the main window's components, in the order it lists them; the tests
// take the last as the newest.
std::vector<TFormGrid*> EditWindows() {
    std::vector<TFormGrid*> found;
    FormMain->ForEachComponent([&](TComponent* c) {
        if (auto* f = dynamic_cast<TFormGrid*>(c)) found.push_back(f);
    });
    return found;
}

} // namespace

class MainMenu : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The shell is swapped after the base set-up and put back before the base tear-down, so
        // the global does not keep pointing at this fixture's member.
        previousShell = SetShell(&shell);
        WriteCityFile("ロンドン,0,169,58\r\nニューヨーク,-5,94,74\r\nデリー,5.5,246,90\r\n");
        StartMainWindow();
    }
    void TearDown() override {
        SetShell(previousShell);
        AppFixture::TearDown();
    }
    // A failed ASSERT in here leaves only this helper; the test that called it goes on.
    void Choose(TMenuItem* item) { ASSERT_TRUE(FormMain->MainMenu->DispatchCommand(item->Command())); }

    TRecordingShell shell;
    IShell* previousShell = nullptr;
};

TEST_F(MainMenu, CaptionsAndAccessKeys) {
    TMenuItem* bar = FormMain->MainMenu->Items();
    ASSERT_EQ(bar->Count(), 2);
    EXPECT_EQ(bar->Items(0)->Caption, "ファイル(&F)");
    EXPECT_EQ(bar->Items(1)->Caption, "ヘルプ(&H)");
    // Separators are items too, with a dash as caption, so they are part of the counts below.
    const char* const file[] = {"データ呼出(&L)", "データ編集(&E)", "-", "閉じる(&X)"};
    const char* const help[] = {"お読みください(&R)", "-", "バージョン情報(&A)"};
    ASSERT_EQ(bar->Items(0)->Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar->Items(0)->Items(i)->Caption, file[i]);
    ASSERT_EQ(bar->Items(1)->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bar->Items(1)->Items(i)->Caption, help[i]);
    EXPECT_EQ(FormMain->Menu(), FormMain->MainMenu);
}

TEST_F(MainMenu, DataLoadBringsBackTheFileAndReselectsTheFirstTwoCities) {
    // Rows applied from an edit window but never saved.
    FormMain->CityGrid->SetRowCount(1);
    // Cells are addressed by column, then row. CityGrid has no heading row, so row 0 is the first
    // city. Only name and difference are replaced.
    FormMain->CityGrid->SetCells(0, 0, "パリ");
    FormMain->CityGrid->SetCells(1, 0, "1");
    FormMain->setCity();
    FormMain->setStartupCity();
    // One marker shows that the changed table was used; the built-in fallback would have made two.
    ASSERT_EQ(FormMain->ShapeCities.size(), 1u);

    Choose(FormMain->MenuDataload);
    ASSERT_EQ(FormMain->ShapeCities.size(), 3u);
    EXPECT_EQ(FormMain->LabelCityName1->Caption(), "ロンドン");
    EXPECT_EQ(FormMain->LabelCityName2->Caption(), "ニューヨーク");
    EXPECT_EQ(FormMain->StatusBar->Panel(1).Text, "3");
}

TEST_F(MainMenu, DataLoadOfADeletedFileReportsItAndKeepsTheTable) {
    ClickMarker(FormMain->ShapeCities[2], TMouseButton::mbLeft);
    std::filesystem::remove(folder / "citydata.csv");
    Choose(FormMain->MenuDataload);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].Text.find("は開けません"), std::string::npos);
    // Three markers, not the two built-in ones: a failed load keeps the rows already in the table,
    // unlike a start without a file.
    ASSERT_EQ(FormMain->ShapeCities.size(), 3u);
    EXPECT_EQ(FormMain->ShapeCities[2]->Hint(), "デリー");
    EXPECT_EQ(FormMain->LabelCityName1->Caption(), "ロンドン");
}

TEST_F(MainMenu, DataEditOpensAFilledWindowBesideTheMainWindowEachTime) {
    FormMain->SetBounds(100, 50, FormMain->ClientWidth(), FormMain->ClientHeight());
    Choose(FormMain->MenuDataEdit);
    Choose(FormMain->MenuDataEdit);
    std::vector<TFormGrid*> windows = EditWindows();
    ASSERT_EQ(windows.size(), 2u);
    for (TFormGrid* w : windows) {
        EXPECT_TRUE(w->Visible());
        EXPECT_FALSE(w->Modal());
        EXPECT_EQ(w->Left(), 100 + FormMain->OuterWidth());
        EXPECT_EQ(w->Top(), 50);
        // The edit grid has a heading row and a leading column, so three cities take four rows and
        // the names stand in column 1.
        ASSERT_EQ(w->StringGrid->RowCount(), 4);
        EXPECT_EQ(w->StringGrid->Cells(1, 3), "デリー");
    }
    // Each keeps its own rows.
    windows[0]->StringGrid->SetCells(1, 1, "パリ");
    EXPECT_EQ(windows[1]->StringGrid->Cells(1, 1), "ロンドン");
}

TEST_F(MainMenu, AnEditWindowAppliesToTheMapAndSavesTheFileBesideTheExecutable) {
    Choose(FormMain->MenuDataEdit);
    TFormGrid* w = EditWindows().back();
    const auto press = [w](TButton* button) { GuardedCall(w, [button] { button->Click(); }); };
    // Columns count from 1 past the leading column, so texts[0], the name, goes to column 1 and
    // texts[3], the Top, to column 4.
    const auto setRow = [w](int row, std::array<const char*, 4> texts) {
        for (int col = 1; col <= 4; ++col)
            w->StringGrid->SetCells(col, row, texts[col - 1]);
    };

    // The rows applied: new markers, the first two on the lines.
    setRow(1, {"パリ", "1", "170", "55"});
    press(w->BtnExec);
    ASSERT_EQ(FormMain->ShapeCities.size(), 3u);
    EXPECT_EQ(FormMain->ShapeCities[0]->Left(), 170);
    EXPECT_EQ(FormMain->City1, FormMain->ShapeCities[0]);
    EXPECT_EQ(FormMain->City2, FormMain->ShapeCities[1]);
    EXPECT_EQ(FormMain->LabelCityName1->Caption(), "パリ");
    EXPECT_EQ(FormMain->LabelDifference1->Caption(), "(GMT＋01:00)");
    EXPECT_EQ(FormMain->StatusBar->Panel(1).Text, "3");
    EXPECT_TRUE(headless.Boxes.empty());

    // The table saved to the city file beside the executable.
    press(w->BtnSave);
    // Opened as binary so that the CR LF line ends are compared exactly as written.
    std::ifstream in(folder / "citydata.csv", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "パリ,1,170,55\r\nニューヨーク,-5,94,74\r\nデリー,5.5,246,90\r\n");

    // A row no marker can be made from: refused, the map as it was.
    const std::vector<TShapeCity*> markers = FormMain->ShapeCities;
    setRow(2, {"ニューヨーク", "abc", "94", "74"});
    press(w->BtnExec);
    // No box had appeared before the save, so the first one came from it and the second is the
    // refusal.
    ASSERT_EQ(headless.Boxes.size(), 2u);
    EXPECT_EQ(headless.Boxes[1].Text, "2 行目: 'abc' は正しい浮動小数点数ではありません.");
    // Compares the pointers: a refused apply must leave the very same markers in place, not make
    // equal ones.
    EXPECT_EQ(FormMain->ShapeCities, markers);
    EXPECT_EQ(FormMain->LabelCityName1->Caption(), "パリ");

    // No data rows: the map falls back to its two built-in cities.
    w->StringGrid->SetRowCount(1);
    // Only the heading row is left. This is accepted without a message, as the unchanged count of
    // boxes shows.
    press(w->BtnExec);
    ASSERT_EQ(FormMain->ShapeCities.size(), 2u);
    EXPECT_EQ(FormMain->LabelCityName1->Caption(), "ロンドン");
    EXPECT_EQ(FormMain->LabelCityName2->Caption(), "ニューヨーク");
    EXPECT_EQ(headless.Boxes.size(), 2u);
}

TEST_F(MainMenu, AnEditWindowThatWouldOpenOffTheScreenIsMovedIntoView) {
    Choose(FormMain->MenuDataEdit);
    // Sizes are measured on a real window, so the expected positions follow the layout.
    const int mainW = FormMain->OuterWidth(), editW = EditWindows().at(0)->OuterWidth(),
              editH = EditWindows().at(0)->OuterHeight();
    const int beside = 100 + mainW;
    struct Case {
        const char* what;
        TRect work;
        int mainLeft, mainTop;
        int left, top;
    };
    // The window goes beside the main one, is pulled back to end at the work area's right and
    // bottom edges, then pushed to its left and top edges, which win. One pixel over: beside +
    // editW - 1 - editW = beside - 1. Larger than the area: 200 + editW - 20 - editW = 180 lies
    // left of 200, so it becomes 200.
    const Case cases[] = {
        {"fits beside", {0, 0, 1600, 900}, 100, 50, beside, 50},
        {"fits to the last pixel", {0, 0, beside + editW, 50 + editH}, 100, 50, beside, 50},
        {"one pixel over the right edge", {0, 0, beside + editW - 1, 900}, 100, 50, beside - 1, 50},
        {"half over the bottom", {0, 0, 1600, 900}, 100, 900 - editH / 2, beside, 900 - editH},
        {"entirely off to the right and below", {0, 0, 1024, 738}, 1014, 778, 1024 - editW, 738 - editH},
        {"on a monitor left of the primary", {-1600, 0, 0, 900}, -mainW - 100, 50, -editW, 50},
        {"main window partly off the left", {0, 0, 1600, 900}, -mainW - 50, 50, 0, 50},
        {"above a task bar at the top", {0, 40, 1600, 900}, 100, 10, beside, 40},
        {"larger than the work area", {200, 100, 200 + editW - 20, 100 + editH - 20}, 50, 300, 200, 100},
        {"larger, beside lies left of it", {1000, 100, 1000 + editW - 1, 900}, 100, 50, 1000, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless.Work = c.work;
        FormMain->SetBounds(c.mainLeft, c.mainTop, FormMain->ClientWidth(), FormMain->ClientHeight());
        // The windows of earlier rounds stay open, so each round looks for one more than before.
        const std::size_t before = EditWindows().size();
        Choose(FormMain->MenuDataEdit);
        const std::vector<TFormGrid*> windows = EditWindows();
        ASSERT_EQ(windows.size(), before + 1);
        TFormGrid* w = windows.back();
        EXPECT_EQ(w->Left(), c.left);
        EXPECT_EQ(w->Top(), c.top);
        // The window is moved, not shrunk, even where the work area is too small for it.
        EXPECT_EQ(w->ClientWidth(), 361);
    }
}

TEST_F(MainMenu, AnEditWindowThatCannotBeShownLeavesNothingBehind) {
    Choose(FormMain->MenuDataEdit);
    ASSERT_EQ(EditWindows().size(), 1u);
    const int components = FormMain->ComponentCount();
    // Throws when the window is about to appear, after it has been built and is owned by the main
    // window, so opening it has to undo that. The cast leaves other forms alone.
    headless.OnShowForm = [](TCustomForm& form) {
        if (dynamic_cast<TFormGrid*>(&form)) throw EOutOfMemory(Msg::kOutOfMemory);
    };
    Choose(FormMain->MenuDataEdit);
    headless.OnShowForm = nullptr;
    ASSERT_EQ(headless.Boxes.size(), 1u);
    EXPECT_EQ(headless.Boxes[0].Text, "メモリが足りません.");
    EXPECT_EQ(EditWindows().size(), 1u);
    // Counts every component, so it also finds a leftover that is not an edit window.
    EXPECT_EQ(FormMain->ComponentCount(), components);
    // The next open works as ever.
    Choose(FormMain->MenuDataEdit);
    EXPECT_EQ(EditWindows().size(), 2u);
}

TEST_F(MainMenu, ReadMeOpensTheFileBesideTheExecutableOrSaysItCannot) {
    const AnsiString path = (folder / "readme.htm").string();
    Choose(FormMain->MenuReadme);
    ASSERT_EQ(shell.targets.size(), 1u);
    EXPECT_EQ(shell.targets[0], path);
    EXPECT_TRUE(headless.Boxes.empty());

    // 32 is the highest result that still means failure, so it tests the boundary; the message
    // must come up for it as for 2.
    for (int failure : {2, 32}) {
        shell.result = failure;
        headless.Boxes.clear();
        Choose(FormMain->MenuReadme);
        ASSERT_EQ(headless.Boxes.size(), 1u);
        EXPECT_EQ(headless.Boxes[0].Text, "ファイルが見つかりません，または開くことができません。\r" + path);
        EXPECT_EQ(headless.Boxes[0].Caption, "Quillmere");
        EXPECT_EQ(headless.Boxes[0].Style, mbOk);
    }
}

TEST_F(MainMenu, AboutShowsTheVersionDialogModally) {
    int shown = 0;
    // Answers in place of a user, as nobody can close a modal dialog here, and counts how often
    // one is shown.
    headless.OnShowModal = [&](TCustomForm& form) {
        ++shown;
        EXPECT_EQ(form.Caption(), "バージョン情報");
        return mrOk;
    };
    Choose(FormMain->MenuVersion);
    Choose(FormMain->MenuVersion);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(FormMain->VI->FullPath(), app->ExeName.native());
}

TEST_F(MainMenu, CloseEndsTheProgram) {
    Choose(FormMain->MenuClose);
    // The item has to end the application as well as hide the window.
    EXPECT_TRUE(app->Terminated());
    EXPECT_FALSE(FormMain->Visible());
}
