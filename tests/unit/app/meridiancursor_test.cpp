/*
 * Drives the main window's map by keyboard and checks the movable meridian: where it starts, how
 * it wraps, what its keys choose and what the status bar then reads. Keys go in through the
 * panel's DispatchKeyDown, and the results are read back from the MapNavigator, its Cursor, the
 * labels and the marker colours. The tests share the global FormMain, so one that runs several
 * cases frees the window and clears the pointer before it starts the next. In each test the city
 * file is written before the window starts.
 */
#include "AppFixture.h"

#include <vector>

namespace {

// London on the prime meridian, one near each edge of the map, one west of the map's left edge.
const char* const kEdges = "ロンドン,0,169,58\r\n東端,12,360,100\r\n西端,-11,3,120\r\n外,-12,0,90\r\n";

// Shift defaults to none, so a plain key can be written as {vkReturn} in the tables.
struct TKeyPress {
    unsigned short Key;
    TShiftState Shift = 0;
};

const TKeyPress kEast{vkRight, ssCtrl}, kWest{vkLeft, ssCtrl}, kFarEast{vkRight, ssCtrl | ssShift},
    kFarWest{vkLeft, ssCtrl | ssShift};

// Goes through FormMain on each call, so it reads the window open at that moment and must not be
// called between Free and the next start.
AnsiString ReadOut() {
    return FormMain->StatusBar->Panel(0).Text;
}

// What a press leaves on the window. The defaulted comparison covers the marker colours too, so
// two presses count as equal only if they also paint the markers alike.
struct TLine {
    AnsiString Name, Difference, Time;
    std::vector<TColor> Colours;
    bool operator==(const TLine&) const = default;
};

TLine Line(int line) {
    TLine l{line == 1 ? FormMain->LabelCityName1->Caption() : FormMain->LabelCityName2->Caption(),
            line == 1 ? FormMain->LabelDifference1->Caption() : FormMain->LabelDifference2->Caption(),
            line == 1 ? FormMain->LabelTime1->Caption() : FormMain->LabelTime2->Caption(),
            {}};
    for (const TShapeCity* m : FormMain->ShapeCities)
        l.Colours.push_back(m->Brush().Color);
    return l;
}

} // namespace

using MeridianCursor = AppFixture;

// The column starts two left of the marker's X, and the read-out adds the two back: London at 169
// starts at 167, and one Ctrl+Right gives 168, shown as X:170. Ctrl steps by 1 and Ctrl+Shift by
// 15, modulo 360: from X 360 the start is 358, and 15 further is 373, so 13. The marker at X 0
// starts at -2, which wraps to 358, and one step east gives 359.
TEST_F(MeridianCursor, StartsAtTheFocusedMarkersColumnAndWrapsAtTheEdges) {
    WriteCityFile(kEdges);
    struct TCase {
        int Marker;
        std::vector<TKeyPress> Keys;
        int Column;
        const char* ReadOut;
    };
    // Column 167 is longitude 0 and a column is one degree. Column 346 is therefore 179 east,
    // while 359 is 192 past zero and reads as 168 west.
    const TCase cases[] = {
        {0, {kEast}, 168, "東経 1 度　[ X:170 , Y:58 ]"},
        {0, {kWest}, 166, "西経 1 度　[ X:168 , Y:58 ]"},
        {0, {kEast, kWest}, 167, "経度 0 度　[ X:169 , Y:58 ]"},
        {0, {kFarEast, kFarEast, kWest}, 196, "東経 29 度　[ X:198 , Y:58 ]"},
        {1, {kEast, kEast}, 0, "西経 167 度　[ X:2 , Y:100 ]"},
        {1, {kFarEast}, 13, "西経 154 度　[ X:15 , Y:100 ]"},
        {2, {kWest, kWest}, 359, "西経 168 度　[ X:361 , Y:120 ]"},
        {2, {kFarWest}, 346, "東経 179 度　[ X:348 , Y:120 ]"},
        {3, {kEast}, 359, "西経 168 度　[ X:361 , Y:90 ]"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ReadOut);
        StartMainWindow();
        FormMain->MapNavigator().SetFocused(c.Marker);
        for (const TKeyPress& k : c.Keys)
            EXPECT_TRUE(FormMain->Panel->DispatchKeyDown(k.Key, k.Shift));
        EXPECT_EQ(FormMain->MapNavigator().Cursor().Column(), c.Column);
        EXPECT_EQ(ReadOut(), c.ReadOut);
        // Moving the meridian leaves the marker focus alone, so there is a marker to return to
        // when it is put away.
        EXPECT_EQ(FormMain->MapNavigator().FocusedMarker(), FormMain->ShapeCities[c.Marker]);
        FormMain->Free();
        FormMain = nullptr;
    }
}

TEST_F(MeridianCursor, ItsKeysPressTheMapAsTheMouseWould) {
    WriteCityFile(kEdges);
    struct TCase {
        std::vector<TKeyPress> Moves;
        TKeyPress Choose;
        int Column;
        TMouseButton Button;
    };
    // Enter and Space act as the left button; Shift+Enter, the Apps key and Shift+F10 act as the
    // right. From London's 167, two steps of 15 west give 137.
    const TCase cases[] = {
        {{kEast, kEast}, {vkReturn}, 169, TMouseButton::mbLeft},
        {{kWest}, {vkSpace}, 166, TMouseButton::mbLeft},
        {{kFarEast}, {vkReturn, ssShift}, 182, TMouseButton::mbRight},
        {{kFarWest, kFarWest}, {vkApps}, 137, TMouseButton::mbRight},
        {{kEast}, {vkF10, ssShift}, 168, TMouseButton::mbRight},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Column);
        const int line = c.Button == TMouseButton::mbLeft ? 1 : 2;
        StartMainWindow();
        for (const TKeyPress& k : c.Moves)
            FormMain->Panel->DispatchKeyDown(k.Key, k.Shift);
        EXPECT_TRUE(FormMain->Panel->DispatchKeyDown(c.Choose.Key, c.Choose.Shift));
        // Copied out before the window is freed, because the comparison is made against a second
        // window.
        const TLine byKeys = Line(line);
        EXPECT_TRUE(FormMain->MapNavigator().Cursor().Shown());
        FormMain->Free();
        FormMain = nullptr;

        StartMainWindow();
        ClickMap(c.Column, 30, c.Button); // clear of every marker
        EXPECT_EQ(byKeys, Line(line));
        // With no marker under the press, the name label shows the longitude itself.
        EXPECT_EQ(byKeys.Name, FormMain->KeidoString(FormMain->XtoKeido(c.Column)));
        FormMain->Free();
        FormMain = nullptr;
    }
}

TEST_F(MeridianCursor, MarkerKeysAndEscPutItAwayWhereItStarted) {
    WriteCityFile(kEdges);
    StartMainWindow();
    // London has the focus at the start, so pressing it again with Enter further down has to
    // reproduce this snapshot.
    const TLine before = Line(1);
    // While the meridian shows, one of these keys only hides it and still counts as handled: End,
    // for example, does not go on to the last marker.
    for (TKeyPress k : {TKeyPress{vkLeft}, TKeyPress{vkUp}, TKeyPress{vkRight}, TKeyPress{vkDown},
                        TKeyPress{vkHome}, TKeyPress{vkEnd}, TKeyPress{vkEscape}}) {
        SCOPED_TRACE(k.Key);
        FormMain->Panel->DispatchKeyDown(kEast.Key, kEast.Shift);
        ASSERT_TRUE(FormMain->MapNavigator().Cursor().Shown());
        EXPECT_TRUE(FormMain->Panel->DispatchKeyDown(k.Key, k.Shift));
        EXPECT_FALSE(FormMain->MapNavigator().Cursor().Shown());
        EXPECT_EQ(FormMain->MapNavigator().FocusedMarker(), FormMain->ShapeCities[0]);
    }
    // Without it, Esc is the window's and Enter presses the focused marker again.
    EXPECT_FALSE(FormMain->Panel->DispatchKeyDown(vkEscape, 0));
    FormMain->Panel->DispatchKeyDown(vkReturn, 0);
    EXPECT_EQ(Line(1), before);
    // The next one starts from the marker again.
    FormMain->Panel->DispatchKeyDown(kWest.Key, kWest.Shift);
    EXPECT_EQ(FormMain->MapNavigator().Cursor().Column(), 166);
}

TEST_F(MeridianCursor, TheReadOutShowsWhatMovedLast) {
    WriteCityFile(kEdges);
    StartMainWindow();
    FormMain->Panel->DispatchKeyDown(vkEnd, 0);
    EXPECT_EQ(ReadOut(), "西経 169 度　[ X:0 , Y:90 ]"); // the marker's own Left and Top
    // The map lies at (4, 4) in the panel, so this is column 140, row 47. Both are shown plus 2,
    // and 140 - 167 gives 27 west.
    FormMain->Panel->DispatchMouseMove(0, 140 + 4, 47 + 4);
    EXPECT_EQ(ReadOut(), "西経 27 度　[ X:142 , Y:49 ]");
    FormMain->Panel->DispatchKeyDown(vkHome, 0);
    EXPECT_EQ(ReadOut(), "経度 0 度　[ X:169 , Y:58 ]");
    FormMain->Panel->DispatchKeyDown(kFarWest.Key, kFarWest.Shift);
    EXPECT_EQ(ReadOut(), "西経 15 度　[ X:154 , Y:58 ]");
    FormMain->Panel->DispatchMouseMove(0, 359 + 4, 4);
    EXPECT_EQ(ReadOut(), "西経 168 度　[ X:361 , Y:2 ]");
    // A press moves the keyboard's focus but not the read-out: the pointer moved last.
    FormMain->Panel->DispatchMouseMove(0, 120 + 4, 60 + 4);
    ClickMarker(FormMain->ShapeCities[2], TMouseButton::mbLeft);
    EXPECT_EQ(FormMain->MapNavigator().FocusedMarker(), FormMain->ShapeCities[2]);
    EXPECT_EQ(ReadOut(), "西経 47 度　[ X:122 , Y:62 ]");
    // Typing is a keyboard move, so it takes the read-out back from the pointer.
    EXPECT_TRUE(FormMain->Panel->Navigator()->KeyPress("東", 0));
    EXPECT_EQ(FormMain->MapNavigator().FocusedMarker(), FormMain->ShapeCities[1]);
    EXPECT_EQ(ReadOut(), "西経 169 度　[ X:360 , Y:100 ]");
}

TEST_F(MeridianCursor, TabbingToTheMapShowsTheReadOutOfWhatTheKeyboardIsOn) {
    WriteCityFile(kEdges);
    const struct {
        std::vector<TKeyPress> Keys;
        int Pressed; // a marker pressed before the keys, or -1
        const char* ReadOut;
    } cases[] = {
        {{}, -1, "経度 0 度　[ X:169 , Y:58 ]"},
        {{{vkEnd}}, -1, "西経 169 度　[ X:0 , Y:90 ]"},
        {{}, 1, "西経 169 度　[ X:360 , Y:100 ]"},
        {{kEast}, -1, "東経 1 度　[ X:170 , Y:58 ]"},
        {{kFarWest, {vkEscape}}, -1, "経度 0 度　[ X:169 , Y:58 ]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ReadOut);
        StartMainWindow();
        if (c.Pressed >= 0) ClickMarker(FormMain->ShapeCities[c.Pressed], TMouseButton::mbLeft);
        for (const TKeyPress& k : c.Keys)
            FormMain->Panel->DispatchKeyDown(k.Key, k.Shift);
        // The pointer moved last, until the keyboard comes back by Tab.
        FormMain->Panel->DispatchMouseMove(0, 120 + 4, 60 + 4);
        ASSERT_EQ(ReadOut(), "西経 47 度　[ X:122 , Y:62 ]");
        // Tabbing in rewrites the read-out from the meridian if it shows, otherwise from the
        // focused marker. That is why the case ending in Esc reads London again.
        FormMain->Panel->Navigator()->TabbedTo();
        EXPECT_EQ(ReadOut(), c.ReadOut);
        FormMain->Free();
        FormMain = nullptr;
    }
}

TEST_F(MeridianCursor, TypingOnTheMapFocusesTheCity) {
    WriteCityFile(kEdges);
    StartMainWindow();
    FormMain->Panel->DispatchKeyDown(kEast.Key, kEast.Shift);
    EXPECT_TRUE(FormMain->Panel->Navigator()->KeyPress("西", 100));
    EXPECT_EQ(FormMain->MapNavigator().FocusedMarker(), FormMain->ShapeCities[2]);
    EXPECT_FALSE(FormMain->MapNavigator().Cursor().Shown());
    // No city begins with this character, so the key is not handled and the focus stays.
    EXPECT_FALSE(FormMain->Panel->Navigator()->KeyPress("パ", 3000));
    EXPECT_EQ(FormMain->MapNavigator().FocusedMarker(), FormMain->ShapeCities[2]);
    // Enter then chooses what typing found.
    FormMain->Panel->DispatchKeyDown(vkReturn, 0);
    EXPECT_EQ(FormMain->LabelCityName1->Caption(), "西端");
}

TEST_F(MeridianCursor, ItsLineStandsOverItsMapColumnDownTheMap) {
    WriteCityFile(kEdges);
    StartMainWindow();
    TChildNavigator& navigator = *FormMain->Panel->Navigator();
    // An empty rectangle stands for a meridian that is not shown.
    EXPECT_EQ(navigator.CursorLine(), TRect{});
    FormMain->Panel->DispatchKeyDown(kWest.Key, kWest.Shift);
    // Column 166 of the map, which lies at (4, 4) in the panel, all 181 rows of the picture.
    EXPECT_EQ(navigator.CursorLine(), (TRect{170, 4, 171, 185}));
    FormMain->Panel->DispatchKeyDown(vkEscape, 0);
    EXPECT_EQ(navigator.CursorLine(), TRect{});
}
