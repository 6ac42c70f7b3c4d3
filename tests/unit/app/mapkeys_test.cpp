/*
 * Drives the map's keyboard handling from the bare geometry up to the whole window. One test calls
 * NearestInDirection on plain points; the MapKeys tests write a city file, start the main window,
 * send keys to its Panel and read the result from the navigator's focus and the label captions.
 * Mouse presses and the slow LinearNearest serve as yardsticks for the same answers. The city file
 * must be written before StartMainWindow, and a test that opens several windows frees FormMain and
 * clears it between them.
 */
#include "AppFixture.h"

#include "app/MapNavigator.h"
#include "platform/ui/AccessibleTree.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Expected is an index into Points, like From, or -1 when no point qualifies.
struct TDirectionCase {
    const char* What;
    std::vector<TPoint> Points;
    int From;
    TDirection Direction;
    int Expected;
};

// Centre 0; 1 a little right and low; 2 left; 3 straight up but one pixel right; 4 down; 5 up-right.
const std::vector<TPoint> kCross{{0, 0}, {30, 2}, {-40, 0}, {1, -30}, {0, 40}, {25, -20}};

// Y grows downward, so Up looks for smaller Y. In the first case point 3 is nearer to the centre
// (1 + 900 = 901) than point 1 (900 + 4 = 904), yet it lies 30 across for 1 along, outside the 45
// degrees to the right, so point 1 wins.
TEST(NearestInDirection, PicksTheNearestPointOnThatSide) {
    const TDirectionCase cases[] = {
        {"right, not the nearer point straight above", kCross, 0, TDirection::Right, 1},
        {"up", kCross, 0, TDirection::Up, 3},
        {"left", kCross, 0, TDirection::Left, 2},
        {"down", kCross, 0, TDirection::Down, 4},
        {"back left from the right one", kCross, 1, TDirection::Left, 0},
        {"nothing further right", kCross, 1, TDirection::Right, -1},
        {"a tie goes to the lower index", {{10, 5}, {10, -5}, {0, 0}}, 2, TDirection::Right, 0},
        {"a tie goes to the lower index, up", {{-5, -10}, {5, -10}, {0, 0}}, 2, TDirection::Up, 0},
        {"outside the 45 degrees when nothing is inside", {{0, 0}, {5, -50}}, 0, TDirection::Right, 1},
        {"inside the 45 degrees beats nearer outside", {{0, 0}, {3, -10}, {20, 15}}, 0, TDirection::Right, 2},
        {"on one spot, down goes to a later index", {{7, 7}, {7, 7}, {7, 7}}, 0, TDirection::Down, 1},
        {"on one spot, right goes to the next", {{7, 7}, {7, 7}, {7, 7}}, 1, TDirection::Right, 2},
        {"on one spot, left goes to an earlier index", {{7, 7}, {7, 7}, {7, 7}}, 2, TDirection::Left, 0},
        {"on one spot, nothing before the first", {{7, 7}, {7, 7}}, 0, TDirection::Up, -1},
        {"on one spot before a nearer point", {{0, 0}, {3, 0}, {0, 0}}, 0, TDirection::Right, 2},
        {"a lone point", {{0, 0}}, 0, TDirection::Left, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(NearestInDirection(c.Points, c.From, c.Direction), c.Expected);
    }
}

// Centre, east (a little low), west, north (a pixel right of the centre), south.
const char* const kCompass =
    "中央,9,100,100\r\n東,1,130,102\r\n西,-3,60,100\r\n北,3.5,101,70\r\n南,-9.5,100,140\r\n";

// What a user can see of the two chosen cities, copied out of the window so that it can still be
// compared after that window is freed.
struct TSeen {
    AnsiString Name1, Difference1, Name2, Difference2, Time1, Time2;
    std::vector<TColor> Colours;
    // The defaulted comparison takes in the colours too, so a wrongly painted marker fails even
    // when all captions agree.
    bool operator==(const TSeen&) const = default;
};

// Needs a live FormMain.
TSeen Seen() {
    TSeen s{FormMain->LabelCityName1->Caption(),
            FormMain->LabelDifference1->Caption(),
            FormMain->LabelCityName2->Caption(),
            FormMain->LabelDifference2->Caption(),
            FormMain->LabelTime1->Caption(),
            FormMain->LabelTime2->Caption(),
            {}};
    // The colours follow the order of ShapeCities, so two windows made from the same file can be
    // compared position by position.
    for (const TShapeCity* m : FormMain->ShapeCities)
        s.Colours.push_back(m->Brush().Color);
    return s;
}

// Shift defaults to none, so {vkRight} in the tables is the plain key.
struct TKeyPress {
    unsigned short Key;
    TShiftState Shift = 0;
};

// The arrows' rule as it was first written, over every point: what the search through the grid of
// buckets must answer.
int LinearNearest(const std::vector<TPoint>& points, int from, TDirection direction) {
    const TPoint origin = points[from];
    // The first pass admits just the points within 45 degrees of the direction; the second admits
    // the whole half-plane and runs when the first found nothing. That is why a point inside the
    // cone beats a nearer one outside it.
    for (const bool cone : {true, false}) {
        int best = -1;
        std::int64_t bestDistance = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Widened before the subtraction, so that neither the difference nor the squares below
            // are computed in int.
            std::int64_t along = std::int64_t{points[i].X} - origin.X,
                         across = std::int64_t{points[i].Y} - origin.Y;
            // Turns each direction into "along is positive ahead". For Up from (0, 0) to (1, -30),
            // the swap gives along -30 and across 1, and the sign change below makes along 30.
            if (direction == TDirection::Up || direction == TDirection::Down) std::swap(along, across);
            if (direction == TDirection::Left || direction == TDirection::Up) along = -along;
            const int index = static_cast<int>(i);
            // Points on one spot have no direction between them, so the index decides: Right and
            // Down lead to later indexes, Left and Up to earlier ones. Without this rule the
            // arrows could never reach a marker lying exactly under another. Their distance is 0,
            // so they also win over any point further off.
            if (along == 0 && across == 0) {
                const bool forward = direction == TDirection::Right || direction == TDirection::Down;
                if (index == from || (forward ? index < from : index > from)) continue;
            } else if (along <= 0 || (cone && (across < 0 ? -across : across) > along)) {
                continue;
            }
            const std::int64_t distance = along * along + across * across;
            // The strict comparison keeps the first of equal distances, hence the lower index. On
            // one spot this means that Left from index 2 of three goes to 0, not to 1.
            if (best < 0 || distance < bestDistance) {
                best = index;
                bestDistance = distance;
            }
        }
        if (best >= 0) return best;
    }
    return -1;
}

} // namespace

using MapKeys = AppFixture;

// Each case runs in two fresh windows, one worked by keys and one by a mouse press on the marker
// the keys should have reached; both must end up looking the same.
TEST_F(MapKeys, KeysChooseTheCitiesThatPressesWould) {
    WriteCityFile(kCompass);
    struct TCase {
        std::vector<TKeyPress> Moves;
        TKeyPress Choose;
        // Index into ShapeCities, which follows the lines of the city file.
        int Marker;
        TMouseButton Button;
    };
    // Return and Space stand for a left press; Shift+Return, the Apps key and Shift+F10 stand for
    // a right press.
    const TKeyPress enter{vkReturn}, shiftEnter{vkReturn, ssShift}, space{vkSpace}, apps{vkApps},
        shiftF10{vkF10, ssShift};
    // A move with nothing ahead leaves the focus where it is but still counts as handled. In the
    // last case Down reaches 4, the second Down stays there, then Up goes to 0 and Up again to 3.
    const TCase cases[] = {
        {{}, enter, 0, TMouseButton::mbLeft},
        {{{vkRight}}, enter, 1, TMouseButton::mbLeft},
        {{{vkRight}, {vkLeft}}, space, 0, TMouseButton::mbLeft},
        {{{vkUp}}, shiftEnter, 3, TMouseButton::mbRight},
        {{{vkDown}}, apps, 4, TMouseButton::mbRight},
        {{{vkLeft}, {vkLeft}}, shiftF10, 2, TMouseButton::mbRight},
        {{{vkEnd}}, enter, 4, TMouseButton::mbLeft},
        {{{vkEnd}, {vkHome}}, shiftEnter, 0, TMouseButton::mbRight},
        {{{vkDown}, {vkDown}, {vkUp}, {vkUp}}, space, 3, TMouseButton::mbLeft},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const TCase& c = cases[i];
        StartMainWindow();
        for (const TKeyPress& k : c.Moves)
            EXPECT_TRUE(FormMain->Panel->DispatchKeyDown(k.Key, k.Shift));
        // Checked before the choosing key, so a wrong move is told apart from a wrong choice.
        EXPECT_EQ(FormMain->MapNavigator().FocusedMarker(), FormMain->ShapeCities[c.Marker]);
        EXPECT_TRUE(FormMain->Panel->DispatchKeyDown(c.Choose.Key, c.Choose.Shift));
        const TSeen byKeys = Seen();
        // The first window has to go before the second one starts; byKeys holds its own copies and
        // outlives it.
        FormMain->Free();
        FormMain = nullptr;

        StartMainWindow();
        ClickMarker(FormMain->ShapeCities[c.Marker], c.Button);
        const TSeen byMouse = Seen();
        EXPECT_EQ(byKeys, byMouse);
        // Two windows that both ignored the input would also compare equal, so the chosen name is
        // checked against the marker's hint: the left button fills the first name, the right
        // button the second.
        EXPECT_EQ(c.Button == TMouseButton::mbLeft ? byKeys.Name1 : byKeys.Name2,
                  FormMain->ShapeCities[c.Marker]->Hint());
        FormMain->Free();
        FormMain = nullptr;
    }
}

// Left and right presses on a marker move the keyboard focus to it; a middle press or a press on
// the open map does not.
TEST_F(MapKeys, TheKeysGoOnFromTheMarkerPressedLast) {
    WriteCityFile(kCompass);
    const TMouseButton L = TMouseButton::mbLeft, R = TMouseButton::mbRight, M = TMouseButton::mbMiddle;
    struct TPress {
        int Marker; // -1: the open map
        TMouseButton Button;
    };
    // Focused is the marker expected after the presses, Then the one expected after Key. In the
    // third case the middle press on 4 leaves the focus on 2 at (60, 100); Down then finds 4 at
    // (100, 140), 40 along and 40 across, which is exactly 45 degrees and still inside.
    const struct {
        std::vector<TPress> Presses;
        int Focused;
        unsigned short Key;
        int Then;
    } cases[] = {
        {{{1, L}}, 1, vkLeft, 0},
        {{{2, R}}, 2, vkRight, 0},
        {{{2, R}, {4, M}}, 2, vkDown, 4},
        {{{3, L}, {-1, L}, {-1, R}}, 3, vkDown, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        StartMainWindow();
        for (const TPress& p : c.Presses) {
            if (p.Marker < 0)
                ClickMap(20, 20, p.Button);
            else
                ClickMarker(FormMain->ShapeCities[p.Marker], p.Button);
        }
        EXPECT_EQ(FormMain->MapNavigator().FocusedMarker(), FormMain->ShapeCities[c.Focused]);
        EXPECT_TRUE(FormMain->Panel->DispatchKeyDown(c.Key, 0));
        // The arrow alone changes no label, so Return chooses the focused marker and the first
        // name then tells where the arrow went.
        EXPECT_TRUE(FormMain->Panel->DispatchKeyDown(vkReturn, 0));
        EXPECT_EQ(FormMain->LabelCityName1->Caption(), FormMain->ShapeCities[c.Then]->Hint());
        FormMain->Free();
        FormMain = nullptr;
    }
}

// A false result from DispatchKeyDown means the key was not used here. F10 is among them because
// it chooses a marker only together with Shift.
TEST_F(MapKeys, OtherKeysAreLeftToTheWindow) {
    WriteCityFile(kCompass);
    StartMainWindow();
    const TSeen before = Seen();
    for (TKeyPress k : {TKeyPress{vkF10}, TKeyPress{'A'}, TKeyPress{0x09}})
        EXPECT_FALSE(FormMain->Panel->DispatchKeyDown(k.Key, k.Shift));
    EXPECT_EQ(Seen(), before);
    EXPECT_EQ(FormMain->MapNavigator().FocusedMarker(), FormMain->ShapeCities[0]);
}

TEST_F(MapKeys, ARebuildPutsTheFocusOnLineOnesMarker) {
    WriteCityFile(kCompass);
    StartMainWindow();
    // Puts the focus on index 4, which the two-line file below no longer has, so a focus kept by
    // index would point past the end.
    FormMain->Panel->DispatchKeyDown(vkEnd, 0);
    ASSERT_EQ(FormMain->MapNavigator().FocusedMarker(), FormMain->ShapeCities[4]);
    WriteCityFile("甲,1,10,10\r\n乙,2,20,20\r\n");
    // Reloads in the same window, unlike the other tests, which start a new one after writing a
    // file.
    FormMain->MenuDataloadClick(FormMain);
    ASSERT_EQ(FormMain->ShapeCities.size(), 2u);
    EXPECT_EQ(FormMain->MapNavigator().FocusedMarker(), FormMain->City1);
    EXPECT_EQ(FormMain->MapNavigator().FocusedMarker(), FormMain->ShapeCities[0]);
    FormMain->Panel->DispatchKeyDown(vkReturn, ssShift);
    EXPECT_EQ(FormMain->LabelCityName2->Caption(), "甲");
}

TEST_F(MapKeys, TheNavigatorReadsEveryMarkerAndNotTokyo) {
    WriteCityFile(kCompass);
    StartMainWindow();
    TChildNavigator& nav = *FormMain->Panel->Navigator();
    // The Tokyo marker is none of the children: its press does nothing, its clock line reads it.
    ASSERT_EQ(nav.Count(), 5);
    EXPECT_EQ(nav.IndexOf(*FormMain->ShapeTokyo), -1);
    const char* const differences[] = {"(GMT＋09:00)", "(GMT＋01:00)", "(GMT－03:00)", "(GMT＋03:30)",
                                       "(GMT－09:30)"};
    // Each marker's value is its city's local time, read when asked.
    const char* const times[] = {"2005/03/01 08:30:15", "2005/03/01 00:30:15", "2005/02/28 20:30:15",
                                 "2005/03/01 03:00:15", "2005/02/28 14:00:15"};
    for (int i = 0; i < nav.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nav.Child(i), FormMain->ShapeCities[i]);
        EXPECT_EQ(nav.IndexOf(*nav.Child(i)), i);
        EXPECT_EQ(nav.Description(i), differences[i]);
        EXPECT_EQ(nav.Value(i), times[i]);
        // A fresh window starts with the first two lines of the file as its chosen cities.
        EXPECT_EQ(nav.Selected(i), i <= 1);
        EXPECT_TRUE(nav.Focusable(i));
        EXPECT_EQ(nav.DefaultAction(i), "選択");
    }
    // One before the first child and one past the last: both must be answered without reaching
    // into the markers.
    for (int outside : {-1, 5}) {
        EXPECT_EQ(nav.Child(outside), nullptr) << outside;
        EXPECT_FALSE(nav.Focusable(outside)) << outside;
    }
    EXPECT_EQ(nav.IndexOf(*FormMain->ImageMap), -1);
    EXPECT_EQ(nav.Focused(), 0);
    nav.SetFocused(3);
    EXPECT_EQ(nav.Focused(), 3);
    // The default action acts as a left press: it replaces the first city, so marker 0 loses its
    // selection.
    nav.DoDefaultAction(3);
    EXPECT_EQ(FormMain->LabelCityName1->Caption(), "北");
    EXPECT_EQ(FormMain->LabelDifference1->Caption(), "(GMT＋03:30)");
    EXPECT_TRUE(nav.Selected(3));
    EXPECT_FALSE(nav.Selected(0));
}

TEST_F(MapKeys, NoKeyAndNoClientsStepReachesTokyo) {
    // 西 and 東 just left and right of the Tokyo marker (307, 79), 北 right above it, 南 below.
    WriteCityFile("西,1,290,79\r\n東,2,330,79\r\n北,3,307,40\r\n南,4,307,120\r\n");
    StartMainWindow();
    const TAccessibleNavigator tree(*FormMain->Panel);
    using D = TAccessibleDirection;
    // A client's walk: every step lands on a city marker, or on nothing at the ends.
    const struct {
        // Clients number the children from 1, with kAccessibleSelf for the panel itself; Index
        // turns that into the navigator's own index. From 北 (3), Down picks 西 (1): 39 along and 17
        // across gives 1810, against 2050 for 東 and 6400 for 南.
        long From;
        D Direction;
        TAccessibleStep To;
    } steps[] = {
        {kAccessibleSelf, D::FirstChild, {TAccessibleStep::Found, 1}},
        {kAccessibleSelf, D::LastChild, {TAccessibleStep::Found, 4}},
        {1, D::Previous, {TAccessibleStep::Nothing}},
        {1, D::Next, {TAccessibleStep::Found, 2}},
        {4, D::Next, {TAccessibleStep::Nothing}},
        {1, D::Right, {TAccessibleStep::Found, 2}},
        {2, D::Left, {TAccessibleStep::Found, 1}},
        {3, D::Down, {TAccessibleStep::Found, 1}},
        {4, D::Up, {TAccessibleStep::Found, 1}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.From << " " << static_cast<int>(s.Direction));
        const auto index = tree.Index(s.From);
        // Must hold before the index is dereferenced below.
        ASSERT_TRUE(index.has_value());
        EXPECT_EQ(tree.Navigate(*index, s.Direction), s.To);
    }
    EXPECT_EQ(tree.ChildCount(), 4);
    // The keys: from each marker each arrow goes to a city marker or stays.
    const unsigned short arrows[] = {vkLeft, vkUp, vkRight, vkDown};
    TMapNavigator& nav = FormMain->MapNavigator();
    for (int from = 0; from < nav.Count(); ++from)
        for (unsigned short arrow : arrows) {
            // Set again for every arrow, because the previous one may have moved the focus.
            nav.SetFocused(from);
            ASSERT_TRUE(FormMain->Panel->DispatchKeyDown(arrow, 0));
            ASSERT_NE(nav.FocusedMarker(), nullptr);
            EXPECT_NE(nav.Child(nav.Focused()), FormMain->ShapeTokyo);
        }
    // Through Tokyo's place the arrows pass on to the marker beyond it.
    nav.SetFocused(0);
    FormMain->Panel->DispatchKeyDown(vkRight, 0);
    EXPECT_EQ(nav.Focused(), 1);
    FormMain->Panel->DispatchKeyDown(vkLeft, 0);
    EXPECT_EQ(nav.Focused(), 0);
}

// Compares the window's answer with LinearNearest on maps meant to strain the grid: sparse, dense,
// stacked, narrow and spread far outside the panel.
TEST_F(MapKeys, ArrowsThroughTheGridOfBucketsAnswerAsTheLinearRuleOnRandomMaps) {
    const struct {
        const char* What;
        int Count;
        int Left, Top, Right, Bottom; // where the markers' corners fall
        int OnOneSpot;                // every so many markers share the previous one's place
    } maps[] = {
        {"few markers, walked one by one", 40, 0, 0, 360, 181, 7},
        {"on the map", 3000, 0, 0, 360, 181, 0},
        {"crowded, many on one spot", 3000, 100, 50, 140, 80, 3},
        {"beyond the panel on every side", 3000, -2000, -1500, 2400, 1800, 11},
        {"a thin line", 1500, 150, 0, 153, 181, 0},
    };
    // A constant seed makes a failing trial come back on the next run.
    std::mt19937 random(24);
    const unsigned short arrows[] = {vkLeft, vkUp, vkRight, vkDown};
    // Runs parallel to arrows: the same index d picks the key and its direction.
    const TDirection directions[] = {TDirection::Left, TDirection::Up, TDirection::Right, TDirection::Down};
    for (const auto& m : maps) {
        SCOPED_TRACE(m.What);
        std::uniform_int_distribution<int> x(m.Left, m.Right), y(m.Top, m.Bottom);
        std::string file;
        std::vector<TPoint> centres;
        for (int i = 0; i < m.Count; ++i) {
            TPoint corner{x(random), y(random)};
            // Recovers the previous corner from its doubled centre: corner 100 was stored as 205,
            // and (205 - 5) / 2 is 100 again. The division is exact for negative corners too.
            if (m.OnOneSpot && i > 0 && i % m.OnOneSpot == 0)
                corner = {(centres.back().X - 5) / 2, (centres.back().Y - 5) / 2};
            // Centres are kept at twice their size so that the half pixel stays a whole number:
            // corner 10 gives 25 for 12.5. Scaling all points alike changes neither which is
            // nearest nor which lies within 45 degrees.
            centres.push_back({2 * corner.X + 5, 2 * corner.Y + 5});
            file += "c" + std::to_string(i) + ",0," + std::to_string(corner.X) + "," +
                    std::to_string(corner.Y) + "\r\n";
        }
        WriteCityFile(file);
        StartMainWindow();
        // The markers and centres are matched by index from here on, so a dropped line would make
        // every later comparison meaningless.
        ASSERT_EQ(FormMain->ShapeCities.size(), static_cast<std::size_t>(m.Count));
        TMapNavigator& navigator = FormMain->MapNavigator();
        std::uniform_int_distribution<int> marker(0, m.Count - 1);
        int differ = 0;
        for (int trial = 0; trial < 400; ++trial) {
            const int from = marker(random);
            const int d = trial % 4;
            navigator.SetFocused(from);
            ASSERT_TRUE(FormMain->Panel->DispatchKeyDown(arrows[d], 0));
            const int expected = LinearNearest(centres, from, directions[d]);
            const int got = navigator.Focused();
            // LinearNearest says -1 when nothing lies that way, and the key then leaves the focus
            // on from.
            if (got != (expected >= 0 ? expected : from)) {
                // Prints the first five differences and merely counts the rest, so a broken grid
                // doesn't flood the log.
                if (++differ <= 5)
                    ADD_FAILURE() << "from " << from << " direction " << d << ": " << got << ", not "
                                  << expected;
            }
        }
        EXPECT_EQ(differ, 0);
        FormMain->Free();
        FormMain = nullptr;
    }
}

// InDirection answers without moving the focus, while an arrow key moves it; both must name the
// same marker.
TEST_F(MapKeys, EachDirectionOfTheNavigatorIsWhereTheArrowGoes) {
    WriteCityFile(kCompass);
    StartMainWindow();
    TMapNavigator& navigator = FormMain->MapNavigator();
    // From 中央 (child 0) to 東, 北, 西 and 南; from 東 further right, nothing.
    const struct {
        int From;
        TDirection Direction;
        int To;
    } named[] = {
        {0, TDirection::Right, 1}, {0, TDirection::Up, 3},   {0, TDirection::Left, 2},
        {0, TDirection::Down, 4},  {1, TDirection::Left, 0}, {1, TDirection::Right, -1},
    };
    for (const auto& c : named)
        EXPECT_EQ(navigator.InDirection(c.From, c.Direction), c.To)
            << c.From << " " << static_cast<int>(c.Direction);
    const unsigned short arrows[] = {vkLeft, vkUp, vkRight, vkDown};
    const TDirection directions[] = {TDirection::Left, TDirection::Up, TDirection::Right, TDirection::Down};
    for (int from = 0; from < navigator.Count(); ++from)
        for (int d = 0; d < 4; ++d) {
            // Asked before the focus is put on from, so the answer has to come from the argument
            // rather than from the current focus.
            const int to = navigator.InDirection(from, directions[d]);
            navigator.SetFocused(from);
            ASSERT_TRUE(FormMain->Panel->DispatchKeyDown(arrows[d], 0));
            EXPECT_EQ(navigator.Focused(), to >= 0 ? to : from) << from << " " << d;
        }
}
