#include "AppFixture.h"

#include <functional>
#include <memory>

namespace {

// The first two cities take the lines at the start, which leaves marker 2 as one that no line
// shows yet.
const char* const kThree = "ロンドン,0,169,58\r\n東,1,230,60\r\n西,-3,100,100\r\n";

// A name label's window as a screen reader hears it: counts what it is told to announce.
struct TAnnouncedPeer : TControlPeer {
    int* Heard;
    explicit TAnnouncedPeer(int* heard) : Heard(heard) {}
    // Adds 1 for an announcement and 0 for any other change, so caption updates do not count.
    void Changed(TChange what) override { *Heard += what == TChange::Announce; }
};

// Also checks that the panel accepts the key, so a case expecting no announcement cannot pass
// because its key was ignored.
void Key(unsigned short key, TShiftState shift = 0) {
    EXPECT_TRUE(FormMain->Panel->DispatchKeyDown(key, shift));
}

} // namespace

using LineAnnouncement = AppFixture;

TEST_F(LineAnnouncement, AChoiceOnALineIsAnnouncedOnThatLinesNameOnly) {
    WriteCityFile(kThree);
    const TMouseButton L = TMouseButton::mbLeft, R = TMouseButton::mbRight, M = TMouseButton::mbMiddle;
    // Looks FormMain up when it is called, not when the table is built, so the actions work on
    // each round's new window.
    auto marker = [](int i) { return FormMain->ShapeCities[static_cast<std::size_t>(i)]; };
    const struct {
        const char* What;
        std::function<void()> Act;
        int Line1, Line2;
    } cases[] = {
        {"a left press on a marker", [&] { ClickMarker(marker(2), L); }, 1, 0},
        {"a right press on a marker", [&] { ClickMarker(marker(2), R); }, 0, 1},
        {"a left press on line 1's own marker", [&] { ClickMarker(marker(0), L); }, 1, 0},
        {"a middle press on a marker", [&] { ClickMarker(marker(2), M); }, 0, 0},
        {"a left press on the open map", [&] { ClickMap(20, 20, L); }, 1, 0},
        {"a right press on the open map", [&] { ClickMap(20, 20, R); }, 0, 1},
        {"the same meridian twice", [&] { ClickMap(20, 20, L), ClickMap(20, 20, L); }, 2, 0},
        {"Enter on a marker", [] { Key(vkRight), Key(vkReturn); }, 1, 0},
        {"Space on a marker", [] { Key(vkSpace); }, 1, 0},
        {"Shift+Enter on a marker", [] { Key(vkReturn, ssShift); }, 0, 1},
        {"Shift+F10 on a marker", [] { Key(vkF10, ssShift); }, 0, 1},
        {"the accessible default action", [] { FormMain->MapNavigator().DoDefaultAction(2); }, 1, 0},
        {"the meridian cursor and Enter", [] { Key(vkRight, ssCtrl), Key(vkReturn); }, 1, 0},
        {"the meridian cursor and Shift+Enter", [] { Key(vkLeft, ssCtrl), Key(vkReturn, ssShift); }, 0, 1},
        {"arrows, Home, End and the meridian cursor alone",
         [] { Key(vkRight), Key(vkEnd), Key(vkHome), Key(vkRight, ssCtrl), Key(vkEscape); }, 0, 0},
        {"typing a city's name", [] { EXPECT_TRUE(FormMain->Panel->Navigator()->KeyPress("西", 0)); }, 0, 0},
        {"a clock tick", [] { FormMain->TimerTimer(FormMain); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        StartMainWindow();
        int heard[3] = {};
        TLabel* const names[3] = {FormMain->LabelCityName0, FormMain->LabelCityName1,
                                  FormMain->LabelCityName2};
        // The peers go on after the start, so the cities chosen while the window opens are not
        // counted.
        for (int line = 0; line < 3; ++line)
            names[line]->SetPeer(std::make_unique<TAnnouncedPeer>(&heard[line]));
        c.Act();
        EXPECT_EQ(heard[0], 0);
        EXPECT_EQ(heard[1], c.Line1);
        EXPECT_EQ(heard[2], c.Line2);
        // The peers write into heard, which lives for one round only, so they are removed before
        // the window is freed.
        for (TLabel* name : names)
            name->SetPeer(nullptr);
        FormMain->Free();
        FormMain = nullptr;
    }
}
