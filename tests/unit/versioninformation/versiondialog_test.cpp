/*
 * Tests the version box from reading a file's version strings to the dialog's result, without a
 * real file or window. A table-backed version service supplies the strings, a recording shell
 * collects opened links, and the headless modal hook copies what the dialog shows. A test
 * constructs the component, adjusts it and calls Execute, which runs the hook while the dialog
 * exists. The services and the executable's path must be in place before the component is
 * constructed, since its constructor already reads the version.
 */
#include "mylib/versioninformation/VersionInformation.h"
#include "platform/headless/Headless.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/Shell.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/VersionService.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

// Version strings by key, per path.
class TTableVersionService : public IVersionService {
public:
    std::map<TPath, std::map<AnsiString, AnsiString>> Files;
    int Queries = 0;

    // A size of 0 means no version data; for a known path one byte is enough, as the content is
    // not used.
    std::uint32_t InfoSize(const TPath& file) override { return Files.count(file) ? 1 : 0; }
    bool LoadInfo(const TPath& file, std::span<std::byte> buffer) override {
        // Remembers the path instead of filling in real data, so QueryText answers for the file
        // loaded last and needs a successful load before it.
        loaded_ = file;
        buffer[0] = std::byte{1};
        return true;
    }
    bool QueryText(std::span<const std::byte>, const AnsiString& subBlock, AnsiString& value) override {
        // Counts failed lookups too, so an unchanged count proves that nothing was asked.
        ++Queries;
        const auto& table = Files.at(loaded_);
        // Keeps what follows the last backslash, so a block path ending in \FileVersion looks up
        // "FileVersion". Without a backslash, rfind gives npos, the + 1 wraps to 0 and the whole
        // text is the key.
        auto it = table.find(subBlock.substr(subBlock.rfind('\\') + 1));
        if (it == table.end()) return false;
        value = it->second;
        return true;
    }

private:
    TPath loaded_;
};

class TRecordingShell : public IShell {
public:
    std::vector<AnsiString> Targets;
    int Open(const AnsiString& target, void*) override {
        Targets.push_back(target);
        // Above 32, so the link label takes it as success and shows no error box.
        return 42;
    }
};

// A copy of everything visible about one line, so that a whole dialog can be compared with one
// equality check.
struct TShownLine {
    AnsiString Text;
    AnsiString FontName;
    int FontSize = 0;
    TColor FontColor = 0;
    TFontStyles FontStyles = 0;
    TFontCharset Charset = TFontCharset::Default;
    TAlignment Alignment{};
    TTextLayout Layout{};
    bool operator==(const TShownLine&) const = default;
};

TShownLine Shown(const TLabel& label) {
    // Takes the font the label really draws with, whether it is its own or inherited.
    const TFont& f = label.EffectiveFont();
    return {label.Caption(), f.Name(),    f.Size(),          f.Color(),
            f.Style(),       f.Charset(), label.Alignment(), label.Layout()};
}

// GoogleTest finds this by argument-dependent lookup and prints the fields when a comparison
// fails; it must stay in the type's namespace.
void PrintTo(const TShownLine& l, std::ostream* os) {
    *os << "{" << ::testing::PrintToString(l.Text) << ", " << ::testing::PrintToString(l.FontName) << ", "
        << l.FontSize << ", " << l.FontColor << ", " << l.FontStyles << ", " << static_cast<int>(l.Charset)
        << ", " << static_cast<int>(l.Alignment) << ", " << static_cast<int>(l.Layout) << "}";
}

const TPath kExe = TPath("Quillmere") / "Quillmere.exe";

class VersionDialog : public ::testing::Test {
protected:
    void SetUp() override {
        previousService_ = SetVersionService(&versions);
        previousShell_ = SetShell(&shell);
        app.Title = "Quillmere";
        app.ExeName = kExe;
        versions.Files[kExe] = {{"ProductName", "世界時計 Quillmere"},
                                {"FileVersion", "2.6.2.113"},
                                {"LegalCopyright", "(C) 2024 クイルミア"},
                                {"Comments", "一行目\r\n二行目"}};
        // Records what the dialog shows; each test decides how it ends.
        headless.OnShowModal = [this](TCustomForm& form) {
            // The cast to a reference throws if some other form is shown, so a wrong dialog cannot
            // pass unnoticed.
            auto& dialog = dynamic_cast<TFormVersionDialog&>(form);
            ++shown;
            dialogOwners.push_back(dialog.Owner());
            caption = dialog.Caption();
            icon = dialog.Image->Picture();
            iconAt = {dialog.Image->Left(), dialog.Image->Top()};
            lines = {Shown(*dialog.LabelProductName), Shown(*dialog.LabelVersion),
                     Shown(*dialog.LabelCopyright), Shown(*dialog.LabelComments)};
            // Without a close handler the dialog ends as cancelled, which makes Execute return
            // false.
            return close ? close(dialog) : mrCancel;
        };
    }
    void TearDown() override {
        SetVersionService(previousService_);
        SetShell(previousShell_);
    }

    // The defaults describe a plain line, so a test spells out just what differs; the font name
    // and character set are the same for each line.
    static TShownLine Line(AnsiString text, int size = 9, TColor color = clBlack, TFontStyles styles = 0,
                           TAlignment alignment = TAlignment::taLeftJustify) {
        return {std::move(text), "ＭＳ Ｐゴシック",      size,      color,
                styles,          TFontCharset::ShiftJis, alignment, TTextLayout::tlTop};
    }

    THeadless headless;
    TApplication app;
    TTableVersionService versions;
    TRecordingShell shell;
    std::function<TModalResult(TFormVersionDialog&)> close;
    int shown = 0;
    std::vector<TComponent*> dialogOwners;
    AnsiString caption;
    TPicture icon;
    std::pair<int, int> iconAt;
    std::vector<TShownLine> lines;

private:
    IVersionService* previousService_ = nullptr;
    IShell* previousShell_ = nullptr;
};

} // namespace

TEST_F(VersionDialog, CreateReadsTheExecutableAndSetsTheLineDefaults) {
    TVersionInformation vi(&app);
    EXPECT_EQ(vi.FullPath(), PathToAnsi(kExe));
    // The second and third numbers are padded to two digits and the fourth to four: 6 becomes 06
    // and 113 becomes 0113.
    EXPECT_EQ(vi.FormattedVersion(), "2.06.02.0113");

    const struct {
        // A reference to the component's own list, so the loop checks the live defaults rather
        // than copies.
        TPropertyList& List;
        int FontSize;
        TColor FontColor;
        TFontStyles FontStyles;
        TAlignment Alignment;
    } cases[] = {
        {vi.DialogProductName(), 18, clNavy, fsBold, TAlignment::taLeftJustify},
        {vi.DialogVersion(), 9, clBlack, 0, TAlignment::taLeftJustify},
        {vi.DialogCopyright(), 9, clBlack, fsUnderline, TAlignment::taCenter},
        {vi.DialogComments(), 9, clBlack, 0, TAlignment::taLeftJustify},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.List.Caption, "");
        EXPECT_EQ(c.List.FontName, "ＭＳ Ｐゴシック");
        EXPECT_EQ(c.List.FontSize, c.FontSize);
        EXPECT_EQ(c.List.FontColor, c.FontColor);
        EXPECT_EQ(c.List.FontStyles, c.FontStyles);
        EXPECT_EQ(c.List.Alignment, c.Alignment);
        EXPECT_EQ(c.List.Layout, TTextLayout::tlTop);
        EXPECT_TRUE(c.List.AutoFilling);
    }
    for (THotLink* link : {&vi.HotLink1(), &vi.HotLink2()}) {
        EXPECT_EQ(link->Caption, "");
        EXPECT_EQ(link->FileName, "");
    }
}

TEST_F(VersionDialog, AutoFillingShowsTheFileAsReadNowWithEachLinesFont) {
    TVersionInformation vi(&app);
    // Changed after the constructor has read the file, so the new name can appear only if Execute
    // reads it again.
    versions.Files[kExe]["ProductName"] = "新しい製品名";
    EXPECT_FALSE(vi.Execute());
    EXPECT_EQ(caption, "バージョン情報");
    EXPECT_EQ(icon, app.Icon);
    EXPECT_EQ(iconAt, std::make_pair(8, 8));
    EXPECT_EQ(lines, (std::vector<TShownLine>{
                         Line("新しい製品名", 18, clNavy, fsBold),
                         Line("version 2.06.02.0113"),
                         Line("(C) 2024 クイルミア", 9, clBlack, fsUnderline, TAlignment::taCenter),
                         Line("一行目\r\n二行目"),
                     }));
}

TEST_F(VersionDialog, FileWithoutVersionDataLeavesOnlyTheVersionPrefix) {
    TVersionInformation vi(&app);
    // This path is not in the table, so its size is 0 and the strings stay empty; the version line
    // still gets its prefix.
    vi.SetFullPath("C:\\Windows\\notepad.exe");
    vi.Execute();
    // Stops the test here if the hook did not run, before the lines are indexed.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Text, "");
    EXPECT_EQ(lines[1].Text, "version ");
    EXPECT_EQ(lines[2].Text, "");
    EXPECT_EQ(lines[3].Text, "");
}

TEST_F(VersionDialog, WithoutAutoFillingTheCaptionsAndSettingsAreShownAndNothingIsRead) {
    TVersionInformation vi(&app);
    TPropertyList custom;
    custom.Caption = "固定の行";
    custom.FontName = "ＭＳ ゴシック";
    custom.FontSize = 12;
    custom.FontColor = clRed;
    custom.FontStyles = fsItalic | fsStrikeOut;
    custom.Alignment = TAlignment::taRightJustify;
    custom.Layout = TTextLayout::tlBottom;
    custom.AutoFilling = false;
    vi.SetDialogProductName(custom);
    vi.SetDialogVersion(custom);
    vi.SetDialogCopyright(custom);
    vi.SetDialogComments(custom);
    // The setters must have copied the list: this later change may not show up in the dialog.
    custom.Caption = "changed after the write";
    // Taken after construction, because the constructor makes queries of its own.
    const int queries = versions.Queries;

    vi.Execute();

    EXPECT_EQ(versions.Queries, queries);
    const TShownLine expected{"固定の行",
                              "ＭＳ ゴシック",
                              12,
                              clRed,
                              fsItalic | fsStrikeOut,
                              TFontCharset::ShiftJis,
                              TAlignment::taRightJustify,
                              TTextLayout::tlBottom};
    // One list was written to all four lines, so four equal lines are expected.
    EXPECT_EQ(lines, std::vector<TShownLine>(4, expected));
}

TEST_F(VersionDialog, OnlyLinksWithAFileNameAreShownAndTheyOpenIt) {
    TVersionInformation vi(&app);
    vi.HotLink1().Caption = "ホームページ";
    vi.HotLink2().Caption = "お読みください";
    vi.HotLink2().FileName = "C:\\Quillmere\\readme.htm";
    // The checks run inside the hook because the dialog and its links exist only while it is
    // shown.
    close = [this](TFormVersionDialog& dialog) {
        // Having no FileName hides the link, though its caption is still set.
        EXPECT_FALSE(dialog.LinkLabel1->Visible());
        EXPECT_EQ(dialog.LinkLabel1->Caption(), "ホームページ");
        TLinkLabel& link = *dialog.LinkLabel2;
        EXPECT_TRUE(link.Visible());
        EXPECT_EQ(link.Caption(), "お読みください");
        EXPECT_EQ(link.FileName, "C:\\Quillmere\\readme.htm");
        EXPECT_TRUE(link.Executable());
        EXPECT_EQ(link.Parent(), dialog.PanelHotLink);
        EXPECT_EQ(link.Left(), 0);
        EXPECT_EQ(link.Top(), 14);
        EXPECT_EQ(dialog.LinkLabel1->Top(), 0);
        // The point (2, 16) is in the panel's coordinates; the second link starts at y 14, so the
        // press and release land on it.
        dialog.PanelHotLink->DispatchMouseDown(TMouseButton::mbLeft, 0, 2, 16);
        dialog.PanelHotLink->DispatchMouseUp(TMouseButton::mbLeft, 0, 2, 16);
        return mrCancel;
    };
    vi.Execute();
    EXPECT_EQ(shell.Targets, std::vector<AnsiString>{"C:\\Quillmere\\readme.htm"});
}

TEST_F(VersionDialog, ExecuteIsTrueForOkFalseForCloseAndBuildsAFreshDialogEachTime) {
    TVersionInformation vi(&app);
    // Counted before the first Execute; an equal count afterwards shows that the dialog did not
    // stay behind as a component of the application.
    const int components = app.ComponentCount();
    close = [](TFormVersionDialog& dialog) {
        dialog.ButtonOK->Click();
        // Returning mrNone leaves the outcome to the dialog, so the button's click is what makes
        // Execute true.
        return mrNone;
    };
    EXPECT_TRUE(vi.Execute());
    EXPECT_EQ(app.ComponentCount(), components);

    // Changed between two runs; the second dialog must show the new text, which it could not if
    // the first were kept with its old contents.
    vi.DialogVersion().AutoFilling = false;
    vi.DialogVersion().Caption = "二回目";
    close = [](TFormVersionDialog& dialog) {
        dialog.Close();
        return mrNone;
    };
    EXPECT_FALSE(vi.Execute());
    EXPECT_EQ(app.ComponentCount(), components);

    EXPECT_EQ(shown, 2);
    EXPECT_EQ(dialogOwners, (std::vector<TComponent*>{&app, &app}));
    EXPECT_EQ(lines[1].Text, "二回目");
}

TEST_F(VersionDialog, EscapeClosesTheBoxAsOkDoes) {
    TVersionInformation vi(&app);
    // Escape presses the dialog's cancel button, as the Windows realisation finds it.
    close = [](TFormVersionDialog& dialog) {
        // Stays null if no button has Cancel set. The expectation then fails, and the guard before
        // the click prevents a null dereference.
        TButton* cancel = nullptr;
        dialog.ForEachControl([&](TControl* c) {
            if (auto* b = dynamic_cast<TButton*>(c); b && b->Cancel) cancel = b;
        });
        EXPECT_EQ(cancel, dialog.ButtonOK);
        if (cancel) cancel->Click();
        return mrNone;
    };
    EXPECT_TRUE(vi.Execute());
    EXPECT_EQ(shown, 1);
}

TEST_F(VersionDialog, UnusableFileVersionFailsBeforeTheDialogIsShown) {
    // Three numbers, where the usable version above has four.
    versions.Files["bad.exe"] = {{"FileVersion", "1.2.3"}};
    TVersionInformation vi(&app);
    EXPECT_THROW(vi.SetFullPath("bad.exe"), EStringListError);
    const int components = app.ComponentCount();
    // The failed SetFullPath has still stored the path, so Execute meets the same bad version and
    // throws again.
    EXPECT_THROW(vi.Execute(), EStringListError);
    EXPECT_EQ(shown, 0);
    // A throw must not leave a half-built dialog among the application's components.
    EXPECT_EQ(app.ComponentCount(), components);

    app.ExeName = "bad.exe";
    // The constructor reads the executable's version even without an owner, so the error already
    // comes out of construction.
    EXPECT_THROW(TVersionInformation(nullptr), EStringListError);
}
