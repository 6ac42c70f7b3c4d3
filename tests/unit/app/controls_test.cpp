/*
 * Checks that a control keeps its rarely used properties in a block made only when one of them is
 * written, which HasExtras reveals, and that reads without the block still give the right
 * defaults. A panel with an unusual font serves as parent and records the changes its windowless
 * children report, so the tests can tell an inherited font from a default one and count
 * notifications. The last test builds a map marker and expects it to need no block at all.
 */
#include "app/ShapeCity.h"
#include "platform/ui/Controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A container with a font unlike the default one, counting what its windowless children report.
struct TPanelFixture {
    // Tests declare the fixture before the controls they put on this panel, so the controls are
    // destroyed first, while their parent and the recorder still exist.
    TWinControl panel{nullptr};
    std::vector<TChange> changes;
    TPanelFixture() {
        panel.Font().SetName("ＭＳ ゴシック");
        panel.Font().SetHeight(-20);
        // The handler captures this, so a copied or moved fixture would go on recording into the
        // old one.
        panel.OnChildChanged = [this](TControl&, TChange what) { changes.push_back(what); };
    }
    // Other kinds of change land in the same list, so its size alone would not do.
    int FontChanges() const {
        return static_cast<int>(std::count(changes.begin(), changes.end(), TChange::Font));
    }
};

// A window stand-in that counts what it is told.
struct TCountingPeer : TControlPeer {
    explicit TCountingPeer(int& calls) : calls_(calls) {}
    void Changed(TChange) override { ++calls_; }
    int& calls_;
};

bool SameFont(const TFont& a, const TFont& b) {
    return a == b;
}

} // namespace

TEST(ControlExtras, EachPropertyReadsItsDefaultUntilWrittenThenReadsBackAlone) {
    // One property per case: write sets it, use triggers whatever should reach it, and check looks
    // at the outcome. The count passed as calls moves only for the peer and the event handlers.
    struct TCase {
        const char* name;
        std::function<void(TControl&, int& calls)> write;
        std::function<void(TControl&)> use;
        std::function<void(const TControl&, int calls)> check;
    };
    const std::vector<TCase> cases = {
        {"caption", [](TControl& c, int&) { c.SetCaption("東京"); }, [](TControl&) {},
         [](const TControl& c, int) { EXPECT_EQ(c.Caption(), "東京"); }},
        {"font", [](TControl& c, int&) { c.Font().SetHeight(-30); }, [](TControl&) {},
         [](const TControl& c, int) {
             // Only the height was written, so the control must have started from a copy of its
             // parent's font. The write alone also ends the following of the parent, with no call
             // to SetParentFont.
             EXPECT_EQ(c.Font().Height(), -30);
             EXPECT_EQ(c.Font().Name(), "ＭＳ ゴシック"); // the rest of the parent's font stays
             EXPECT_FALSE(c.ParentFont());
         }},
        {"colour", [](TControl& c, int&) { c.SetColor(clRed); }, [](TControl&) {},
         [](const TControl& c, int) {
             EXPECT_EQ(c.Color(), clRed);
             EXPECT_EQ(c.EffectiveColor(), clRed);
         }},
        {"peer", [](TControl& c, int& n) { c.SetPeer(std::make_unique<TCountingPeer>(n)); },
         [](TControl& c) { c.SetVisible(false); },
         [](const TControl& c, int n) {
             // The single call comes from SetVisible in the use step, so attaching the peer must
             // not notify it by itself.
             EXPECT_NE(c.Peer(), nullptr);
             EXPECT_EQ(n, 1); // told, instead of the parent
         }},
        {"OnMouseDown",
         [](TControl& c, int& n) {
             c.OnMouseDown() = [&n](TObject*, TMouseButton, TShiftState, int, int) { ++n; };
         },
         [](TControl& c) { c.MouseDown(TMouseButton::mbLeft, 0, 1, 1); },
         [](const TControl&, int n) { EXPECT_EQ(n, 1); }},
        {"OnMouseUp",
         [](TControl& c, int& n) {
             c.OnMouseUp() = [&n](TObject*, TMouseButton, TShiftState, int, int) { ++n; };
         },
         [](TControl& c) { c.MouseUp(TMouseButton::mbLeft, 0, 1, 1); },
         [](const TControl&, int n) { EXPECT_EQ(n, 1); }},
        {"OnMouseMove",
         [](TControl& c, int& n) { c.OnMouseMove() = [&n](TObject*, TShiftState, int, int) { ++n; }; },
         [](TControl& c) { c.MouseMove(0, 1, 1); }, [](const TControl&, int n) { EXPECT_EQ(n, 1); }},
        {"OnClick", [](TControl& c, int& n) { c.OnClick() = [&n](TObject*) { ++n; }; },
         [](TControl& c) { c.Click(); }, [](const TControl&, int n) { EXPECT_EQ(n, 1); }},
        {"OnDblClick", [](TControl& c, int& n) { c.OnDblClick() = [&n](TObject*) { ++n; }; },
         [](TControl& c) { c.DblClick(); }, [](const TControl&, int n) { EXPECT_EQ(n, 1); }},
        {"OnMouseEnter", [](TControl& c, int& n) { c.OnMouseEnter() = [&n](TObject*) { ++n; }; },
         [](TControl& c) { c.MouseEnter(); }, [](const TControl&, int n) { EXPECT_EQ(n, 1); }},
        {"OnMouseLeave", [](TControl& c, int& n) { c.OnMouseLeave() = [&n](TObject*) { ++n; }; },
         [](TControl& c) { c.MouseLeave(); }, [](const TControl&, int n) { EXPECT_EQ(n, 1); }},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.name);
        // A new panel and control for each case, so that no block is left over from the case
        // before.
        TPanelFixture f;
        TGraphicControl control(nullptr);
        control.SetParent(&f.panel);
        // Reads go through a const view: the non-const Font() is for writing.
        const TControl& view = control;
        int calls = 0;

        // Nothing written yet: defaults, read without any block behind them.
        EXPECT_FALSE(control.HasExtras());
        EXPECT_EQ(view.Caption(), "");
        EXPECT_TRUE(SameFont(view.Font(), std::as_const(f.panel).Font()));
        EXPECT_TRUE(view.ParentFont());
        EXPECT_EQ(view.Name(), "");
        EXPECT_EQ(view.Color(), clBtnFace);
        EXPECT_EQ(view.Peer(), nullptr);
        // Setting a null peer and raising events that have no handler count as writing nothing, so
        // the block must still be absent afterwards.
        control.SetPeer(nullptr);
        control.MouseDown(TMouseButton::mbLeft, 0, 1, 1); // no handler: nothing happens
        control.Click();
        EXPECT_FALSE(control.HasExtras());

        k.write(control, calls);
        EXPECT_TRUE(control.HasExtras());
        k.use(control);
        k.check(control, calls);
        // The others still read their defaults.
        if (std::string(k.name) != "caption") EXPECT_EQ(view.Caption(), "");
        // The written property is left out of its own comparison. For the font case the height is
        // now -30, while the panel's is still -20.
        if (std::string(k.name) != "font") EXPECT_TRUE(SameFont(view.Font(), std::as_const(f.panel).Font()));
        if (std::string(k.name) != "colour") EXPECT_EQ(view.Color(), clBtnFace);
        if (std::string(k.name) != "peer") EXPECT_EQ(view.Peer(), nullptr);
        // A click must leave the other cases as they were: it may not reach the mouse handlers or
        // the peer, so their count stays 1. The OnClick case is left out because its count would
        // rise to 2.
        if (std::string(k.name) != "OnClick") {
            control.Click();
            k.check(control, calls);
        }
    }
}

TEST(ControlExtras, AControlWithoutAFontOfItsOwnFollowsItsParentAndKeepsTheFontWhenItStops) {
    TPanelFixture f;
    TGraphicControl follows(nullptr), stops(nullptr), leaves(nullptr);
    for (TControl* c : {&follows, &stops, &leaves})
        c->SetParent(&f.panel);
    // Each one was told its font changed when it took the parent's.
    EXPECT_EQ(f.FontChanges(), 3);

    // Two ways to stop following: switching ParentFont off and losing the parent. Both must keep
    // the font held at that moment, height -20, when the panel goes to -40.
    stops.SetParentFont(false);
    leaves.SetParent(nullptr);
    // Drops the reports made so far, so the counts below start from the panel's next font change.
    f.changes.clear();
    f.panel.Font().SetHeight(-40);

    EXPECT_EQ(std::as_const(follows).Font().Height(), -40);
    // Following needs no block: the new height is read through the parent, not copied into the
    // control.
    EXPECT_FALSE(follows.HasExtras());
    EXPECT_EQ(f.FontChanges(), 1); // follows alone
    for (TControl* c : {&stops, &leaves}) {
        EXPECT_EQ(std::as_const(*c).Font().Height(), -20);
        EXPECT_EQ(std::as_const(*c).Font().Name(), "ＭＳ ゴシック");
    }

    // Back to following: it reads the parent's font again and is told so.
    stops.SetParentFont(true);
    EXPECT_EQ(std::as_const(stops).Font().Height(), -40);
    // One report from the panel's change to -40, which went to follows, and one from stops taking
    // the parent's font again.
    EXPECT_EQ(f.FontChanges(), 2);
}

TEST(ControlExtras, NameIsEmptyUntilSetAndReadsBack) {
    TComponent component(nullptr);
    EXPECT_EQ(component.Name(), "");
    // Writing an empty name to an unnamed component must read the same as never writing it, and
    // further down an empty name clears one already set.
    component.SetName("");
    EXPECT_EQ(component.Name(), "");
    component.SetName("Box");
    EXPECT_EQ(component.Name(), "Box");
    component.SetName("");
    EXPECT_EQ(component.Name(), "");
}

TEST(ControlExtras, AMarkerMadeAsTheMapMakesItHasNoBlock) {
    TPanelFixture f;
    TShapeCity marker(nullptr);
    marker.ID = 7;
    marker.Difference = 5.5;
    marker.SetHint("ロンドン");
    marker.SetLeft(10);
    marker.SetTop(20);
    marker.SetParent(&f.panel);
    marker.SetVisible(true);
    // This setColor fills the brush, as the check on Brush().Color shows. It is not the SetColor
    // of the colour case above, which does create the block.
    marker.setColor(clRed);

    // Asked before the reads below, so it speaks for the setters alone.
    EXPECT_FALSE(marker.HasExtras());
    EXPECT_EQ(marker.Hint(), "ロンドン");
    // The cursor and the shown hint are set nowhere in this test, so a marker has to have them
    // without being told.
    EXPECT_EQ(marker.Cursor(), crHandPoint);
    EXPECT_TRUE(marker.EffectiveShowHint());
    EXPECT_EQ(marker.Brush().Color, clRed);
    EXPECT_TRUE(SameFont(marker.EffectiveFont(), std::as_const(f.panel).Font()));
}
