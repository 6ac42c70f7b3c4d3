/*
 * Drives a link label through the pointer events of the panel that holds it and watches what
 * reaches the shell and the message boxes. A fake shell stands in for the system's, recording each
 * target and returning a result chosen by the test. That result decides whether a click ends
 * quietly or in an error box. The fixture swaps the shell in before each test and puts the
 * previous one back afterwards.
 */
#include "mylib/versioninformation/VersionInformation.h"
#include "platform/headless/Headless.h"
#include "platform/rtl/Shell.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

class TFakeShell : public IShell {
public:
    // Results are handed out in order, one per call; once they run out, Open reports 42, which
    // counts as success.
    std::deque<int> Results;
    std::vector<AnsiString> Targets;

    int Open(const AnsiString& target, void*) override {
        Targets.push_back(target);
        int result = Results.empty() ? 42 : Results.front();
        if (!Results.empty()) Results.pop_front();
        return result;
    }
};

// A link label on a panel of a form, reached through the panel's pointer input as the user would.
class LinkLabel : public ::testing::Test {
protected:
    void SetUp() override {
        // SetShell returns the shell it replaces. TearDown must put it back, because the fake dies
        // with the fixture.
        previous_ = SetShell(&shell);
        app.Title = "Quillmere";
        form = new TForm(&app);
        panel = new TPanel(form);
        panel->SetParent(form);
        // Unlike the default font, so a label that took on its parent's font would be noticed.
        panel->Font().SetName("Arial");
        panel->Font().SetSize(14);
        label = new TLinkLabel(form);
        label->SetParent(panel);
        label->SetBounds(10, 5, 80, 13);
        label->SetCaption("http://example.com/");
    }
    void TearDown() override { SetShell(previous_); }

    // The point (20, 10) is in the panel's coordinates and falls inside the label, which covers x
    // 10 to 90 and y 5 to 18.
    void Enter() { panel->DispatchMouseMove(0, 20, 10); }
    void Leave() { panel->DispatchMouseLeave(); }
    void Click() {
        panel->DispatchMouseDown(TMouseButton::mbLeft, 0, 20, 10);
        panel->DispatchMouseUp(TMouseButton::mbLeft, 0, 20, 10);
    }

    // Declared first, so it is constructed before the application and the controls and destroyed
    // after them.
    THeadless headless;
    TApplication app;
    TFakeShell shell;
    TForm* form = nullptr;
    TPanel* panel = nullptr;
    TLinkLabel* label = nullptr;

private:
    IShell* previous_ = nullptr;
};

// The fixed part of the error text; the file name follows the carriage return.
const AnsiString kCannotOpen = "ファイルが見つかりません，または開くことができません。\r";

} // namespace

TEST_F(LinkLabel, StartsAsANavyHandCursorLinkWithAFontOfItsOwn) {
    EXPECT_TRUE(label->Executable());
    EXPECT_EQ(label->Font().Color(), clNavy);
    EXPECT_EQ(label->HoverColor, TColor{0x008000FF});
    EXPECT_EQ(label->Cursor(), crHandPoint);
    EXPECT_EQ(label->FileName, "");
    EXPECT_TRUE(label->ShowHint());
    EXPECT_TRUE(label->AutoSize());
    // The panel's font is not taken on.
    EXPECT_FALSE(label->ParentFont());
    EXPECT_EQ(label->EffectiveFont().Name(), TFont().Name());
    EXPECT_EQ(label->EffectiveFont().Height(), TFont().Height());
}

TEST_F(LinkLabel, HoverShowsHoverColorAndTheTargetAsHintThenPutsTheColourBack) {
    // Without a FileName the caption is the target, and so the hint.
    const struct {
        const char* FileName;
        const char* Hint;
    } cases[] = {{"", "http://example.com/"}, {"C:\\Quillmere\\readme.htm", "C:\\Quillmere\\readme.htm"}};
    int entered = 0, left = 0;
    label->OnMouseEnter() = [&](TObject*) { ++entered; };
    label->OnMouseLeave() = [&](TObject*) { ++left; };
    // Green differs from the initial navy, so leaving must bring back the colour in force before
    // the hover, not the default.
    label->Font().SetColor(clGreen);
    label->HoverColor = clRed;
    for (const auto& c : cases) {
        label->FileName = c.FileName;
        Enter();
        EXPECT_EQ(label->Font().Color(), clRed);
        EXPECT_EQ(label->Hint(), c.Hint);
        Leave();
        EXPECT_EQ(label->Font().Color(), clGreen);
        EXPECT_EQ(label->Hint(), c.Hint) << "leaving keeps the hint";
    }
    EXPECT_EQ(entered, 2);
    EXPECT_EQ(left, 2);
}

TEST_F(LinkLabel, ClickOpensTheTargetAndReportsAFailureNamingFileName) {
    // Results above 32 mean success, as with ShellExecute, so 33 and 32 sit on either side of the
    // limit. When FileName is empty, a failure message ends after its fixed part, although the
    // caption was what was opened.
    const struct {
        const char* FileName;
        int Result;
        const char* Target;
        bool Fails;
    } cases[] = {
        {"", 33, "http://example.com/", false},
        {"", 32, "http://example.com/", true},
        {"C:\\Quillmere\\readme.htm", 42, "C:\\Quillmere\\readme.htm", false},
        {"C:\\Quillmere\\表示.htm", 2, "C:\\Quillmere\\表示.htm", true},
    };
    for (const auto& c : cases) {
        label->FileName = c.FileName;
        shell.Results = {c.Result};
        shell.Targets.clear();
        headless.Boxes.clear();
        Click();
        EXPECT_EQ(shell.Targets, std::vector<AnsiString>{c.Target});
        ASSERT_EQ(headless.Boxes.size(), c.Fails ? 1u : 0u) << c.Target << " " << c.Result;
        // No box exists after a success, so the checks on Boxes[0] must be skipped.
        if (!c.Fails) continue;
        EXPECT_EQ(headless.Boxes[0].Text, kCannotOpen + c.FileName);
        EXPECT_EQ(headless.Boxes[0].Caption, "Quillmere");
        EXPECT_EQ(headless.Boxes[0].Style, mbOk);
        EXPECT_EQ(headless.Boxes[0].Owner, form);
    }
}

TEST_F(LinkLabel, NotExecutableIsAPlainLabel) {
    label->FileName = "C:\\readme.htm";
    label->SetHint("ヒント");
    // Switching off changes the cursor but keeps the navy font; hovering then leaves colour and
    // hint alone, and a click opens nothing.
    label->SetExecutable(false);
    EXPECT_EQ(label->Cursor(), crArrow);
    EXPECT_EQ(label->Font().Color(), clNavy);
    Enter();
    EXPECT_EQ(label->Font().Color(), clNavy);
    EXPECT_EQ(label->Hint(), "ヒント");
    Leave();
    Click();
    EXPECT_TRUE(shell.Targets.empty());
    EXPECT_TRUE(headless.Boxes.empty());

    label->SetExecutable(true);
    EXPECT_EQ(label->Cursor(), crHandPoint);
    EXPECT_EQ(label->Hint(), "ヒント");
}
