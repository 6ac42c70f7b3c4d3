/*
 * Runs the main window on the headless platform and checks what it shows. A test writes a city
 * file, starts the window, which makes one marker for each readable row, then sends mouse events
 * through the panel or moves the clock and fires the timers. The results are read back from the
 * labels, the marker colours, the status bar and the two slots City1 and City2. The helpers read
 * the global FormMain, so they need a started window, and a file has to be written before the
 * start that is to read it.
 */
#include "AppFixture.h"

namespace {

// The columns are name, difference from GMT in hours, Left and Top. The first two names are also
// those of the built-in fallback pair, so the third row is what shows that the file itself was
// used.
const char* const kThreeCities = "ロンドン,0,169,58\r\nニューヨーク,-5,94,74\r\nデリー,5.5,246,90\r\n";

struct TLine {
    AnsiString Name, Difference;
};

TLine Line1() {
    return {FormMain->LabelCityName1->Caption(), FormMain->LabelDifference1->Caption()};
}
TLine Line2() {
    return {FormMain->LabelCityName2->Caption(), FormMain->LabelDifference2->Caption()};
}

// Counts by type because the panel also holds the map and the Tokyo marker, which is not a
// TShapeCity. Comparing this with ShapeCities.size() finds markers that left the list but stayed
// on the panel.
int MarkersOnPanel() {
    int n = 0;
    FormMain->Panel->ForEachControl([&](TControl* c) { n += dynamic_cast<TShapeCity*>(c) != nullptr; });
    return n;
}

} // namespace

using MainWindow = AppFixture;

TEST_F(MainWindow, StartsWithTheFileCitiesAndTheFirstTwoSelected) {
    WriteCityFile(kThreeCities);
    StartMainWindow();
    // An ASSERT rather than an EXPECT, because the lines below index the list and must not run
    // when it is shorter.
    ASSERT_EQ(FormMain->ShapeCities.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(FormMain->ShapeCities[i]->ID, i);
    EXPECT_EQ(FormMain->ShapeCities[2]->Hint(), "デリー");
    EXPECT_DOUBLE_EQ(FormMain->ShapeCities[2]->Difference, 5.5);
    EXPECT_EQ(FormMain->ShapeCities[2]->Left(), 246);
    EXPECT_EQ(FormMain->StatusBar->Panel(1).Text, "3");
    EXPECT_EQ(FormMain->ShapeCities[0]->Brush().Color, clAqua);
    EXPECT_EQ(FormMain->ShapeCities[1]->Brush().Color, clLime);
    EXPECT_EQ(FormMain->ShapeCities[2]->Brush().Color, clWhite);
    EXPECT_EQ(FormMain->ShapeCities[2]->Pen().Color, clBlack);
    EXPECT_EQ(Line1().Name, "ロンドン");
    // Zero takes a ± sign and the other differences a full-width plus or minus, so these strings
    // do not match ASCII signs.
    EXPECT_EQ(Line1().Difference, "(GMT±00:00)");
    EXPECT_EQ(Line2().Name, "ニューヨーク");
    EXPECT_EQ(Line2().Difference, "(GMT－05:00)");
    // The fixture's clock stands at 08:30:15 local time, nine hours ahead of GMT. London at 0 is
    // therefore 23:30:15 on the day before, and New York at -5 another five hours back, 18:30:15.
    EXPECT_EQ(FormMain->LabelTime0->Caption(), "2005/03/01 08:30:15");
    EXPECT_EQ(FormMain->LabelTime1->Caption(), "2005/02/28 23:30:15");
    EXPECT_EQ(FormMain->LabelTime2->Caption(), "2005/02/28 18:30:15");
    EXPECT_TRUE(reports.empty());
}

TEST_F(MainWindow, TheTimerRefreshesAllThreeClocks) {
    WriteCityFile(kThreeCities);
    StartMainWindow();
    // The 999 milliseconds must be cut off, not rounded: rounding would show 09:00:01.
    clock.Set(EncodeDateTime(2005, 3, 1, 9, 0, 0, 999));
    headless.FireTimers();
    EXPECT_EQ(FormMain->LabelTime0->Caption(), "2005/03/01 09:00:00");
    EXPECT_EQ(FormMain->LabelTime1->Caption(), "2005/03/01 00:00:00");
    EXPECT_EQ(FormMain->LabelTime2->Caption(), "2005/02/28 19:00:00");
}

TEST_F(MainWindow, TheThreeClocksShowOneReading) {
    // A clock that moves on a millisecond at every reading, just before a second turns.
    struct TSteppingClock : IClock {
        // The first reading gives 9:00:00.999 and the second 9:00:01.000. If each line read the
        // clock for itself, the later lines would be a second ahead of the first. The member is
        // mutable because Now() is const.
        mutable TDateTime now = EncodeDateTime(2005, 3, 1, 9, 0, 0, 998);
        TDateTime Now() const override { return now += 1.0 / 86400000; }
    } stepping;
    WriteCityFile(kThreeCities);
    StartMainWindow();
    // Installed after the start, so that the readings made while the window opens do not use up
    // the steps.
    SetClock(&stepping);
    headless.FireTimers();
    EXPECT_EQ(FormMain->LabelTime0->Caption(), "2005/03/01 09:00:00");
    EXPECT_EQ(FormMain->LabelTime1->Caption(), "2005/03/01 00:00:00");
    EXPECT_EQ(FormMain->LabelTime2->Caption(), "2005/02/28 19:00:00");
    // The stepping clock is local to this test, so the fixture's clock has to be back in place
    // before it goes out of scope.
    SetClock(&clock);
}

// One unreadable row discards the whole file: in the first case rows A and B are good, yet neither
// gets a marker. The fallback here is silent, unlike the one for a missing file.
TEST_F(MainWindow, UnreadableRowsFallBackToLondonAndNewYorkWithoutAMessage) {
    const char* const files[] = {
        "A,1,10,10\r\nB,2,20,20\r\nC,3,30,\r\n", // an empty Top in the third row
        "A,9h,10,10\r\nB,2,20,20\r\n",           // an unreadable first row
        "A,1,\"10 \",10\r\nB,2,20,20\r\n",       // a blank after Left
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        WriteCityFile(file);
        StartMainWindow();
        ASSERT_EQ(FormMain->ShapeCities.size(), 2u);
        EXPECT_EQ(FormMain->ShapeCities[0]->Hint(), "ロンドン");
        EXPECT_EQ(FormMain->ShapeCities[0]->Left(), 169);
        EXPECT_EQ(FormMain->ShapeCities[0]->Top(), 58);
        EXPECT_EQ(FormMain->ShapeCities[1]->Hint(), "ニューヨーク");
        EXPECT_DOUBLE_EQ(FormMain->ShapeCities[1]->Difference, -5);
        // Finds markers made from the good rows before the bad one was met, which the list's size
        // alone would not show.
        EXPECT_EQ(MarkersOnPanel(), 2);
        EXPECT_EQ(FormMain->StatusBar->Panel(1).Text, "2");
        EXPECT_TRUE(headless.Boxes.empty());
        EXPECT_TRUE(reports.empty());
        // Each round starts its own window, so the old one is freed and the global cleared before
        // the next start.
        FormMain->Free();
        FormMain = nullptr;
    }
}

TEST_F(MainWindow, CellsReadByTheNumberRules) {
    // Blanks around a difference and before a position are accepted, a dollar sign starts a
    // hexadecimal number ($A9 is 10 * 16 + 9 = 169), and a difference may have an exponent (1e1 is
    // 10).
    WriteCityFile("A, 5.5 ,$A9,58\r\nB,1e1,\"  169\",58\r\n");
    StartMainWindow();
    ASSERT_EQ(FormMain->ShapeCities.size(), 2u);
    EXPECT_DOUBLE_EQ(FormMain->ShapeCities[0]->Difference, 5.5);
    EXPECT_EQ(FormMain->ShapeCities[0]->Left(), 169);
    EXPECT_DOUBLE_EQ(FormMain->ShapeCities[1]->Difference, 10);
    EXPECT_EQ(FormMain->ShapeCities[1]->Left(), 169);
}

TEST_F(MainWindow, AMissingFileIsReportedAndTicksDuringTheReportTouchNoSlot) {
    // The report box runs a message loop; the clock keeps ticking inside it.
    onReport = [this] { headless.FireTimers(); };
    // The report comes up during this call, before the window has finished starting, so onReport
    // has to be set first.
    StartMainWindow();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Caption, "アプリケーション エラー");
    EXPECT_NE(reports[0].Text.find("ファイル " + (folder / "citydata.csv").string() + " は開けません"),
              std::string::npos);
    // After the report the window still opens, with the same two built-in cities that unreadable
    // rows lead to.
    EXPECT_EQ(FormMain->ShapeCities.size(), 2u);
    EXPECT_EQ(Line1().Name, "ロンドン");
}

// A press on the open map changes the line's name, difference and time but leaves its slot
// pointing at the old marker, which turns white because the line no longer shows that city.
TEST_F(MainWindow, MapPressesPutTheMeridianOnALine) {
    struct Case {
        int X;
        TMouseButton Button;
        const char* Name;
        const char* Difference;
        double Value;
    };
    // The map has one pixel to a degree with 0° at column 167, and 15 degrees make an hour. Column
    // 305 is 138° E, 9.2 hours or 09:12. Column 347 is 180°, the date line, counted as +12. Column
    // 348 is 181°, which wraps to 179° W, 11.93 hours or 11:56 behind.
    const Case cases[] = {
        {167, TMouseButton::mbLeft, "経度 0 度", "(GMT±00:00)", 0},
        {347, TMouseButton::mbRight, "日付変更線", "(GMT＋12:00)", 12},
        {348, TMouseButton::mbLeft, "西経 179 度", "(GMT－11:56)", -179 / 15.0},
        {305, TMouseButton::mbRight, "東経 138 度", "(GMT＋09:12)", 138 / 15.0},
    };
    WriteCityFile(kThreeCities);
    StartMainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.X);
        const bool left = c.Button == TMouseButton::mbLeft;
        TShapeCity* before = left ? FormMain->City1 : FormMain->City2;
        ClickMap(c.X, 50, c.Button);
        TLine line = left ? Line1() : Line2();
        EXPECT_EQ(line.Name, c.Name);
        EXPECT_EQ(line.Difference, c.Difference);
        TShapeCity* after = left ? FormMain->City1 : FormMain->City2;
        EXPECT_EQ(after, before);
        EXPECT_DOUBLE_EQ(left ? FormMain->Difference1 : FormMain->Difference2, c.Value);
        EXPECT_EQ(after->Brush().Color, clWhite);
    }
    // Line 1 now runs at 179° W; the markers keep their cities' differences.
    EXPECT_EQ(FormMain->LabelTime1->Caption(), "2005/02/28 11:34:15");
    EXPECT_DOUBLE_EQ(FormMain->ShapeCities[0]->Difference, 0);
    EXPECT_DOUBLE_EQ(FormMain->ShapeCities[1]->Difference, -5);
}

TEST_F(MainWindow, AMiddlePressChangesNoSlotButRefreshesTheClocks) {
    WriteCityFile(kThreeCities);
    StartMainWindow();
    // The clock moves but no timer fires, so a new time on the label can come only from the press
    // itself. The second press, on a marker, is checked the same way.
    clock.Set(EncodeDateTime(2005, 3, 1, 10, 0, 0, 0));
    ClickMap(100, 50, TMouseButton::mbMiddle);
    EXPECT_EQ(Line1().Name, "ロンドン");
    EXPECT_EQ(FormMain->LabelTime0->Caption(), "2005/03/01 10:00:00");
    clock.Set(EncodeDateTime(2005, 3, 1, 11, 0, 0, 0));
    ClickMarker(FormMain->ShapeCities[2], TMouseButton::mbMiddle);
    EXPECT_EQ(Line2().Name, "ニューヨーク");
    EXPECT_EQ(FormMain->LabelTime0->Caption(), "2005/03/01 11:00:00");
    EXPECT_EQ(FormMain->ShapeCities[2]->Brush().Color, clWhite);
}

TEST_F(MainWindow, MarkerPressesMoveTheSlotsAndTheirColours) {
    WriteCityFile(kThreeCities);
    StartMainWindow();
    // A reference to the window's own list, not a copy; no press rebuilds the markers, so the
    // entries stay the same throughout.
    auto& m = FormMain->ShapeCities;
    ClickMarker(m[2], TMouseButton::mbRight);
    EXPECT_EQ(FormMain->City2, m[2]);
    EXPECT_EQ(Line2().Name, "デリー");
    EXPECT_EQ(Line2().Difference, "(GMT＋05:30)");
    EXPECT_EQ(m[2]->Brush().Color, clLime);
    EXPECT_EQ(m[2]->Pen().Color, clLime);
    // The marker that the slot leaves goes back to a white brush and a black pen, as an unchosen
    // marker has at the start.
    EXPECT_EQ(m[1]->Brush().Color, clWhite);
    EXPECT_EQ(m[1]->Pen().Color, clBlack);

    // Both slots on one marker: it takes the colour of the slot set last.
    ClickMarker(m[2], TMouseButton::mbLeft);
    EXPECT_EQ(FormMain->City1, m[2]);
    EXPECT_EQ(FormMain->City2, m[2]);
    EXPECT_EQ(m[2]->Brush().Color, clAqua);
    EXPECT_EQ(m[0]->Brush().Color, clWhite);

    // Re-pointing one slot paints the shared marker white although the other still holds it.
    ClickMarker(m[0], TMouseButton::mbLeft);
    EXPECT_EQ(FormMain->City2, m[2]);
    EXPECT_EQ(m[2]->Brush().Color, clWhite);

    // The Tokyo marker takes presses and does nothing with them; the map does not see them.
    FormMain->Panel->DispatchMouseDown(TMouseButton::mbLeft, 0, 309, 81);
    // Panel column 309 is map column 305, so a press that fell through to the map would have put
    // 138° E on this line.
    EXPECT_EQ(Line1().Name, "ロンドン");
}

// The window takes marker presses itself, so a handler set on a marker must stay uncalled while
// the slots still move: the left press sets City1, the right one City2, and the middle one
// neither.
TEST_F(MainWindow, AMarkersPressesGoToTheMainWindowOnlyNeverToItsOwnHandler) {
    WriteCityFile(kThreeCities);
    StartMainWindow();
    TShapeCity* delhi = FormMain->ShapeCities[2];
    int calls = 0;
    delhi->OnMouseDown() = [&calls](TObject*, TMouseButton, TShiftState, int, int) { ++calls; };
    for (TMouseButton button : {TMouseButton::mbLeft, TMouseButton::mbRight, TMouseButton::mbMiddle})
        ClickMarker(delhi, button);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(FormMain->City1, delhi);
    EXPECT_EQ(FormMain->City2, delhi);
}

TEST_F(MainWindow, AClickFromANonMarkerWhitensTheOldMarkerThenFailsTheCast) {
    WriteCityFile(kThreeCities);
    StartMainWindow();
    auto& m = FormMain->ShapeCities;
    // The slot is held as a pointer to member, so one loop body can check City1 for the left
    // button and City2 for the right.
    const struct {
        TMouseButton button;
        TShapeCity* TFormMain::*slot;
        TShapeCity* before;
    } cases[] = {{TMouseButton::mbLeft, &TFormMain::City1, m[0]},
                 {TMouseButton::mbRight, &TFormMain::City2, m[1]}};
    for (const auto& c : cases) {
        // Called directly rather than through a dispatched press, so that the exception reaches
        // the test.
        EXPECT_THROW(FormMain->ShapeCityClick(FormMain->Panel, c.button), EInvalidCast);
        // The slot is assigned only after a successful cast, so it still holds the marker it had.
        EXPECT_EQ(FormMain->*c.slot, c.before);
        EXPECT_EQ(c.before->Brush().Color, clWhite);
        EXPECT_EQ(c.before->Pen().Color, clBlack);
    }
}

TEST_F(MainWindow, AMapPressSetsItsLineOnlyAndEveryMarkerKeepsItsCitysDifference) {
    // A press on marker 0..2 or at a map column; 東経 90 度 is 167 + 90.
    struct TPress {
        int Marker; // -1: the open map
        TMouseButton Button;
    };
    const TMouseButton L = TMouseButton::mbLeft, R = TMouseButton::mbRight;
    // The digit in each name is the line that the press sets: 1 for the left button, 2 for the
    // right.
    const TPress map1{-1, L}, map2{-1, R}, london1{0, L}, london2{0, R};
    // Each line's name, difference and time.
    struct TShown {
        const char *Name, *Difference, *Time;
    };
    // 90° E is 90 / 15 = 6 hours ahead, so 23:30:15 GMT becomes 05:30:15 on the next day.
    const TShown meridian{"東経 90 度", "(GMT＋06:00)", "2005/03/01 05:30:15"},
        london{"ロンドン", "(GMT±00:00)", "2005/02/28 23:30:15"},
        newYork{"ニューヨーク", "(GMT－05:00)", "2005/02/28 18:30:15"};
    // The second case matters because City1 still points at London after the map press: skipping a
    // press on the marker already in the slot would leave the meridian on the line. The others put
    // both lines on London and check that moving one does not disturb the other or London's own
    // difference.
    const struct {
        const char* What;
        std::vector<TPress> Presses;
        TShown Line1, Line2;
        // Which of the three markers a screen reader is told are chosen: those a line shows.
        std::vector<bool> Selected;
    } cases[] = {
        {"the map on line 1", {map1}, meridian, newYork, {false, true, false}},
        {"the map, then the same marker", {map1, london1}, london, newYork, {true, true, false}},
        {"both lines on one marker, then the map on line 1",
         {london2, map1},
         meridian,
         london,
         {true, false, false}},
        {"both lines on one marker, then the map on line 2",
         {london2, map2},
         london,
         meridian,
         {true, false, false}},
        {"the map on line 1, then its marker on line 2",
         {map1, london2},
         meridian,
         london,
         {true, false, false}},
    };
    WriteCityFile(kThreeCities);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh window for each case, so that no press carries over; all of them read the one
        // file written above.
        StartMainWindow();
        for (const TPress& p : c.Presses) {
            if (p.Marker < 0)
                ClickMap(167 + 90, 50, p.Button);
            else
                ClickMarker(FormMain->ShapeCities[p.Marker], p.Button);
        }
        // Run once straight after the presses and again after a timer tick, because the tick works
        // the times out anew from what each line holds.
        const auto expectShown = [&] {
            EXPECT_EQ(Line1().Name, c.Line1.Name);
            EXPECT_EQ(Line1().Difference, c.Line1.Difference);
            EXPECT_EQ(FormMain->LabelTime1->Caption(), c.Line1.Time);
            EXPECT_EQ(Line2().Name, c.Line2.Name);
            EXPECT_EQ(Line2().Difference, c.Line2.Difference);
            EXPECT_EQ(FormMain->LabelTime2->Caption(), c.Line2.Time);
        };
        expectShown();
        // The timer keeps each line where the press put it.
        headless.FireTimers();
        expectShown();
        const double differences[] = {0, -5, 5.5};
        TChildNavigator& nav = *FormMain->Panel->Navigator();
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(FormMain->ShapeCities[i]->Difference, differences[i]);
            // The navigator numbers the markers as ShapeCities does, and describes each by its own
            // city's difference, even while a line stands on a meridian.
            EXPECT_EQ(nav.Description(i), TFormMain::DifferenceString(differences[i]));
            EXPECT_EQ(nav.Selected(i), c.Selected[i]) << i;
        }
        FormMain->Free();
        FormMain = nullptr;
    }
}

TEST_F(MainWindow, PointerMovesShowLongitudeAndMarkerPosition) {
    WriteCityFile(kThreeCities);
    StartMainWindow();
    EXPECT_EQ(FormMain->StatusBar->Panel(0).Text, "");
    // The map begins 4 pixels into the panel, and the position shown is the map position plus 2.
    // Map column 140 gives 140 - 167 = -27, so 27° W at X 142, and row 47 gives Y 49.
    FormMain->Panel->DispatchMouseMove(0, 140 + 4, 47 + 4);
    EXPECT_EQ(FormMain->StatusBar->Panel(0).Text, "西経 27 度　[ X:142 , Y:49 ]");
    // 359 - 167 = 192 is past the date line and wraps to 360 - 192 = 168° W.
    FormMain->Panel->DispatchMouseMove(0, 359 + 4, 4);
    EXPECT_EQ(FormMain->StatusBar->Panel(0).Text, "西経 168 度　[ X:361 , Y:2 ]");

    // A drag keeps reporting outside the map, with no longitude where there is none.
    FormMain->Panel->DispatchMouseDown(TMouseButton::mbLeft, 0, 100, 100);
    // The button went down on the map, so moves outside it still arrive there. Column -13 is 167 +
    // 13 = 180 columns left of the meridian, where no longitude is shown, only the position.
    FormMain->Panel->DispatchMouseMove(ssLeft, -13 + 4, 10);
    EXPECT_EQ(FormMain->StatusBar->Panel(0).Text, "　[ X:-11 , Y:8 ]");
    // 527 - 167 = 360, a full turn, so the longitude is 0 again.
    FormMain->Panel->DispatchMouseMove(ssLeft, 527 + 4, 10);
    EXPECT_EQ(FormMain->StatusBar->Panel(0).Text, "経度 0 度　[ X:529 , Y:8 ]");
    FormMain->Panel->DispatchMouseUp(TMouseButton::mbLeft, 0, 527 + 4, 10);
}

TEST_F(MainWindow, RebuildingReplacesEveryMarker) {
    WriteCityFile(kThreeCities);
    StartMainWindow();
    // The main window owns its markers, so a count that grows over the rebuilds would mean old
    // ones were dropped from the list without being freed.
    int owned = FormMain->ComponentCount();
    // Markers come from a pool that hands freed places out again, so an old marker is told apart
    // by a mark, not by its address.
    for (TShapeCity* m : FormMain->ShapeCities)
        m->SetHint("old");
    // The two calls belong together in this order: setCity makes the markers anew, then
    // setStartupCity puts the first two on the lines.
    FormMain->setCity();
    FormMain->setStartupCity();
    FormMain->setCity();
    FormMain->setStartupCity();
    EXPECT_EQ(FormMain->ComponentCount(), owned);
    EXPECT_EQ(MarkersOnPanel(), 3);
    for (TShapeCity* m : FormMain->ShapeCities)
        EXPECT_NE(m->Hint(), "old") << "an old marker survived";
}

TEST_F(MainWindow, OneCityGoesOnBothLines) {
    WriteCityFile("シドニー,10,315,145\r\n");
    StartMainWindow();
    ASSERT_EQ(FormMain->ShapeCities.size(), 1u);
    // With no second city to take, both slots share the only marker.
    EXPECT_EQ(FormMain->City1, FormMain->City2);
    EXPECT_EQ(Line1().Name, "シドニー");
    EXPECT_EQ(Line2().Name, "シドニー");
    EXPECT_EQ(FormMain->StatusBar->Panel(1).Text, "1");
}

// At the largest int, Left plus a marker's width no longer fits in an int. Hit testing has to cope
// with that, or the wrapped edges could make the marker cover the map.
TEST_F(MainWindow, ExtremeMarkerPositionsStayOffTheMap) {
    WriteCityFile("A,0,2147483647,2147483647\r\nB,0,-2147483648,10\r\n");
    StartMainWindow();
    ASSERT_EQ(FormMain->ShapeCities.size(), 2u);
    EXPECT_EQ(FormMain->Panel->ControlAtPos(6, 12), FormMain->ImageMap);
    // Two pixels inside B's corner: 10 + 2 down, and -2147483646 across. The literal is too big
    // for an int, so the sum is made in a wider type and fits an int again.
    EXPECT_EQ(FormMain->Panel->ControlAtPos(-2147483648 + 2, 12), FormMain->ShapeCities[1]);
}

TEST_F(MainWindow, RebuildingUnderThePointerLeavesNoDanglingHoverOrCapture) {
    WriteCityFile(kThreeCities);
    StartMainWindow();
    TShapeCity* delhi = FormMain->ShapeCities[2];
    // Copied now, because the marker they come from is destroyed by the rebuild below.
    const int x = delhi->Left() + 2, y = delhi->Top() + 2;
    FormMain->Panel->DispatchMouseMove(0, x, y);
    ASSERT_EQ(FormMain->Panel->HotControl(), delhi);
    // The middle button captures the marker without moving either slot.
    FormMain->Panel->DispatchMouseDown(TMouseButton::mbMiddle, 0, x, y);
    // The markers go while the pointer rests on one and holds it captured.
    FormMain->setCity();
    FormMain->setStartupCity();
    // Compares the address only; the old marker is gone, so delhi must not be dereferenced from
    // here on.
    EXPECT_NE(FormMain->Panel->HotControl(), delhi);
    // This move and release belong to a press whose marker no longer exists, and have to pass
    // without reaching it.
    FormMain->Panel->DispatchMouseMove(ssMiddle, x + 1, y);
    FormMain->Panel->DispatchMouseUp(TMouseButton::mbMiddle, 0, x + 1, y);
    // With the button up, hovering works as before and finds the new marker at the same place.
    FormMain->Panel->DispatchMouseMove(0, x, y);
    EXPECT_EQ(FormMain->Panel->HotControl(), FormMain->ShapeCities[2]);
}
