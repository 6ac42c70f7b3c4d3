/*
 * Drives the city data window headlessly through its whole data path. A CSV file is loaded into
 * the opener's table, SetData copies the table into the window's grid under a header row, and a
 * double click or Enter copies one grid row into five edit boxes. Changes travel back in separate
 * steps: BtnSet writes the boxes to the grid, BtnExec writes the grid to the table, and BtnSave
 * writes the table to the file. Tests therefore check each stage on its own, since a change in one
 * must not show in the next before its button is pressed. Questions and error boxes are collected
 * in headless.Boxes, whose count and order show what was asked and what was refused.
 */
#include "ProgramFixture.h"
#include "citydata/CsvFile.h"
#include "citydata/FormGrid.h"
#include "platform/headless/PosixFileSystem.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/Numbers.h"

#include <array>
#include <iterator>

namespace {

// LF line ends: a save always writes CR LF, so a file that was saved can be told from one that was not.
const char* const kFiveCities = "A,1,10,11\nB,2,20,21\nC,3,30,31\nD,4,40,41\nE,5,50,51\n";
// The window's view of kFiveCities: the same cells with the row number put in front as an extra
// first column.
const std::vector<AnsiString> kFiveRows = {"1,A,1,10,11", "2,B,2,20,21", "3,C,3,30,31", "4,D,4,40,41",
                                           "5,E,5,50,51"};

// Each row from firstRow on as its cells joined by commas.
std::vector<AnsiString> Lines(const TGridModel& grid, int firstRow) {
    std::vector<AnsiString> lines;
    for (int r = firstRow; r < grid.RowCount(); ++r) {
        AnsiString line(grid.Cells(0, r));
        // Column 0 was written without a comma, so an empty row of five columns reads as four
        // commas and one of four columns as three.
        for (int c = 1; c < grid.ColCount(); ++c)
            (line += ',') += grid.Cells(c, r);
        lines.push_back(line);
    }
    return lines;
}

// Clicks through GuardedCall, because the tests expect a refused action to turn up as an error box
// in headless.Boxes and not as an exception that ends the test.
void Press(TButton* button) {
    GuardedCall(button, [button] { button->Click(); });
}

} // namespace

// The window as the main window opens it, on a city table read from the test's city file; a
// plain component stands in for the opener, which owns the table and the window.
class FormGridWindow : public ProgramFixture {
protected:
    void Open(const std::string& file) {
        WriteCityFile(file);
        // Owned by app, so a test that ends without CloseOpener leaves the opener, and through it
        // the table and windows, to that owner.
        opener = new TComponent(app);
        table = new TCustomStringGrid(opener);
        // The table has no header and no number column: city 1 is row 0 here but row 1 in the
        // window's grid.
        table->SetFixedRows(0);
        table->SetFixedCols(0);
        table->SetColCount(4);
        table->LoadFromCsvFile(folder / "citydata.csv");
        form = OpenWindow();
        // Tests that loop over cases call Open once per case, so the count has to start again with
        // each window.
        applied = 0;
    }

    TFormGrid* OpenWindow() {
        // Owned by the opener, so no test deletes a window itself. CityGrid must be set before
        // SetData, which fills the window's rows from it.
        auto* window = new TFormGrid(opener);
        window->CityGrid = table;
        window->CityDataPath = folder / "citydata.csv";
        window->OnApply = [this](TObject*) { ++applied; };
        window->SetData();
        return window;
    }

    // The opener goes, and with it the table and every window it still owns.
    void CloseOpener() {
        opener->Free();
        // table and form still hold their old addresses after this and must not be used until the
        // next Open sets them again.
        opener = nullptr;
    }

    // Starts at row 1 to leave out the header, so index 0 of the result is city 1. TableRows
    // starts at 0 for the same city.
    std::vector<AnsiString> GridRows() const { return Lines(*form->StringGrid, 1); }
    std::vector<AnsiString> TableRows() const { return Lines(*table, 0); }

    std::array<AnsiString, 5> Edits() const {
        return {form->Edit0->Text(), form->Edit1->Text(), form->Edit2->Text(), form->Edit3->Text(),
                form->Edit4->Text()};
    }
    // Replaces all five texts in column order. A test that wants to keep the row number BtnNew has
    // put in Edit0 passes that text back as the first element.
    void Type(const std::array<AnsiString, 5>& texts) {
        TEdit* const edits[] = {form->Edit0, form->Edit1, form->Edit2, form->Edit3, form->Edit4};
        for (int i = 0; i < 5; ++i)
            edits[i]->SetText(texts[i]);
    }

    std::string FileBytes() const {
        // Binary mode keeps CR LF and bare LF apart, which is how the tests see whether a save
        // took place.
        std::ifstream in(folder / "citydata.csv", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    int OpenEditWindows() const {
        int n = 0;
        // Counts the windows the opener still owns, hidden ones included, so a closed window is
        // counted until it is really freed.
        opener->ForEachComponent([&](TComponent* c) { n += dynamic_cast<TFormGrid*>(c) != nullptr; });
        return n;
    }

    void ExpectErrorBox(const TShownMessageBox& box, const AnsiString& text) {
        EXPECT_EQ(box.Text, text);
        EXPECT_EQ(box.Caption, "Quillmere");
        EXPECT_EQ(box.Style, mbOk | mbIconStop);
    }
    void ExpectQuestion(const TShownMessageBox& box, const AnsiString& text, const AnsiString& caption) {
        EXPECT_EQ(box.Text, text);
        EXPECT_EQ(box.Caption, caption);
        EXPECT_EQ(box.Style, mbOkCancel);
    }

    TComponent* opener = nullptr;
    TCustomStringGrid* table = nullptr;
    TFormGrid* form = nullptr;
    int applied = 0;
};

TEST_F(FormGridWindow, TheHiddenStartupInstanceHasAnEmptyGridUnderItsHeader) {
    app->CreateForm(FormGrid);
    EXPECT_FALSE(FormGrid->Visible());
    EXPECT_EQ(FormGrid->Caption(), "Quillmere　都市データ");
    EXPECT_EQ(FormGrid->StringGrid->ColCount(), 5);
    EXPECT_EQ(FormGrid->StringGrid->FixedRows(), 1);
    EXPECT_EQ(FormGrid->StringGrid->FixedCols(), 0);
    // The header and fifteen blank rows, each with four commas for its five columns.
    std::vector<AnsiString> rows(16, ",,,,");
    rows[0] = "No,都市名,時差,Ｘ座標,Ｙ座標";
    EXPECT_EQ(Lines(*FormGrid->StringGrid, 0), rows);
    // Freed before the program ends, it leaves no dangling reference behind.
    FormGrid->Free();
    EXPECT_EQ(FormGrid, nullptr);
}

TEST_F(FormGridWindow, FillsOneNumberedRowPerCityUnderTheHeader) {
    // The last case holds the edge cases: an empty cell inside a line is shown as one blank, a
    // missing last cell stays empty, and a blank line still becomes a numbered row of its own.
    const struct {
        const char* File;
        std::vector<AnsiString> Rows;
    } cases[] = {
        {"ロンドン,0,169,58\r\n", {"1,ロンドン,0,169,58"}},
        {kFiveCities, kFiveRows},
        {"X,,1\r\n\r\n", {"1,X, ,1,", "2,,,,"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        Open(c.File);
        EXPECT_EQ(form->StringGrid->Cells(1, 0), "都市名");
        EXPECT_EQ(form->StringGrid->Cells(4, 0), "Ｙ座標");
        EXPECT_EQ(GridRows(), c.Rows);
        CloseOpener();
    }
}

TEST_F(FormGridWindow, NewAddsAnEmptyRowAndScrollsItIntoView) {
    std::string twenty;
    for (int i = 0; i < 20; ++i)
        twenty += "C,0,1,1\r\n";
    // With five cities the new row 6 is already in view, so the top row stays 1. With twenty, row
    // 21 has to be the last of nine visible rows, which puts row 21 - 9 + 1 = 13 at the top.
    const struct {
        std::string File;
        int NewRow, TopRow;
    } cases[] = {
        {kFiveCities, 6, 1},
        // Nine rows of 21 pixels (20 and the grid line) fit wholly under the header in the 221-pixel
        // client area of the 225-pixel grid, as the Windows grid shows them.
        {twenty, 21, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.NewRow);
        Open(c.File);
        // Fills the boxes first, so that finding them empty afterwards proves BtnNew cleared them.
        Type({"1", "A", "1", "10", "11"});
        Press(form->BtnNew);
        // Row 0 is the header, so the count is one more than the number of the last data row.
        EXPECT_EQ(form->StringGrid->RowCount(), c.NewRow + 1);
        EXPECT_EQ(Lines(*form->StringGrid, c.NewRow), (std::vector<AnsiString>{",,,,"}));
        // Only the boxes get the new number; the grid row itself stays blank, number cell
        // included, until BtnSet writes it.
        EXPECT_EQ(Edits(), (std::array<AnsiString, 5>{IntToStr(c.NewRow), "", "", "", ""}));
        EXPECT_EQ(form->StringGrid->Row(), c.NewRow);
        EXPECT_EQ(form->StringGrid->TopRow(), c.TopRow);
        EXPECT_TRUE(headless.Boxes.empty());
        CloseOpener();
    }
}

TEST_F(FormGridWindow, NewThenSetFillsTheNewRowAndKeepsTheEdits) {
    Open(kFiveCities);
    Press(form->BtnNew);
    Type({form->Edit0->Text(), "パリ", "1", "170", "55"});
    Press(form->BtnSet);
    ASSERT_EQ(headless.Boxes.size(), 1u);
    ExpectQuestion(headless.Boxes[0], "6 を登録/変更します。よろしいですか。", "データ登録");
    EXPECT_EQ(GridRows().back(), "6,パリ,1,170,55");
    EXPECT_EQ(Edits(), (std::array<AnsiString, 5>{"6", "パリ", "1", "170", "55"}));
    // BtnSet changes the window's grid alone. The sixth city reaches the table only through
    // BtnExec.
    EXPECT_EQ(TableRows().size(), 5u);
}

TEST_F(FormGridWindow, SetOverwritesTheRowOfTheTypedNumber) {
    // The number is read as an integer, not matched as text: a leading zero or blank is accepted,
    // and $ starts a hexadecimal number as in Pascal.
    const struct {
        const char* Number;
        int Row;
    } cases[] = {{"2", 2}, {"05", 5}, {" 3", 3}, {"$4", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        Open(kFiveCities);
        Type({c.Number, "Z", "-9", "1", "2"});
        Press(form->BtnSet);
        ASSERT_EQ(headless.Boxes.size(), 1u);
        ExpectQuestion(headless.Boxes[0], AnsiString(c.Number) + " を登録/変更します。よろしいですか。",
                       "データ登録");
        std::vector<AnsiString> expected = kFiveRows;
        // The question quotes the number as typed, but the grid stores it in plain form: typing 05
        // asks about 05 and leaves 5 in the number cell.
        expected[c.Row - 1] = IntToStr(c.Row) + ",Z,-9,1,2";
        EXPECT_EQ(GridRows(), expected);
        EXPECT_EQ(TableRows().front(), "A,1,10,11");
        headless.Boxes.clear();
        CloseOpener();
    }
}

TEST_F(FormGridWindow, SetWithANonIntegerNumberAsksNothingAndChangesNothing) {
    const struct {
        const char* Number;
        const char* Message;
    } cases[] = {
        {"", "'' は整数ではありません."},
        {"abc", "'abc' は整数ではありません."},
        {"3 ", "'3 ' は整数ではありません."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        Open(kFiveCities);
        Type({c.Number, "Z", "0", "1", "2"});
        Press(form->BtnSet);
        // The single box is the error, so the number was checked before any question. A blank
        // after the digits is refused although one before them is accepted.
        ASSERT_EQ(headless.Boxes.size(), 1u);
        ExpectErrorBox(headless.Boxes[0], c.Message);
        EXPECT_EQ(GridRows(), kFiveRows);
        // The boxes keep what was typed, so the user can correct the one bad value.
        EXPECT_EQ(Edits(), (std::array<AnsiString, 5>{c.Number, "Z", "0", "1", "2"}));
        headless.Boxes.clear();
        CloseOpener();
    }
}

TEST_F(FormGridWindow, SetRefusesWhatTheCityListCannotHoldBeforeItAsks) {
    // Row number, name, difference, X, Y; checked in that order, the name not at all.
    const struct {
        // Entries with several bad values pin the order of the checks: x, 1.5 and an empty Y
        // together report only x. The value 1e999 is well formed but too large for a double, and
        // is refused with the same message as text.
        std::array<AnsiString, 5> Typed;
        const char* Message;
    } cases[] = {
        {{"2", "Z", "abc", "1", "2"}, "'abc' は正しい浮動小数点数ではありません."},
        {{"2", "Z", "", "1", "2"}, "'' は正しい浮動小数点数ではありません."},
        {{"2", "Z", "1e999", "1", "2"}, "'1e999' は正しい浮動小数点数ではありません."},
        {{"2", "Z", "1", "1.5", "2"}, "'1.5' は整数ではありません."},
        {{"2", "Z", "1", "1", ""}, "'' は整数ではありません."},
        {{"2", "Z", "x", "1.5", ""}, "'x' は正しい浮動小数点数ではありません."},
        {{"2", "Z", "1", "y", "z"}, "'y' は整数ではありません."},
        {{"abc", "Z", "x", "1", "2"}, "'abc' は整数ではありません."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        Open(kFiveCities);
        Type(c.Typed);
        Press(form->BtnSet);
        ASSERT_EQ(headless.Boxes.size(), 1u);
        ExpectErrorBox(headless.Boxes[0], c.Message);
        EXPECT_EQ(GridRows(), kFiveRows);
        EXPECT_EQ(Edits(), c.Typed);
        headless.Boxes.clear();
        CloseOpener();
    }
}

TEST_F(FormGridWindow, SetOutsideTheDataRowsAsksThenRefusesWithTheListIndexError) {
    // Five cities make rows 1 to 5 valid. 0 would be the header row, and 6 is the first number
    // past the end: BtnSet does not add rows, only BtnNew does.
    const struct {
        const char* Number;
        const char* Message;
    } cases[] = {
        {"0", "リストのインデックスが範囲を超えています (0)"},
        {"6", "リストのインデックスが範囲を超えています (6)"},
        {"-1", "リストのインデックスが範囲を超えています (-1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        Open(kFiveCities);
        // Includes the header, since a wrongly accepted 0 would overwrite exactly that row.
        const std::vector<AnsiString> before = Lines(*form->StringGrid, 0);
        Type({c.Number, "Z", "0", "1", "2"});
        Press(form->BtnSet);
        // These numbers are proper integers, so they pass the checks made before the question; the
        // range error comes only after OK.
        ASSERT_EQ(headless.Boxes.size(), 2u);
        EXPECT_EQ(headless.Boxes[0].Caption, "データ登録");
        ExpectErrorBox(headless.Boxes[1], c.Message);
        EXPECT_EQ(Lines(*form->StringGrid, 0), before);
        headless.Boxes.clear();
        CloseOpener();
    }
}

TEST_F(FormGridWindow, DeleteMovesTheLaterCitiesUpUnderTheirNumbers) {
    Open(kFiveCities);
    form->StringGrid->SetRow(2);
    // Fills the boxes with the row to be deleted, so that the later check for empty boxes shows
    // that the delete clears them.
    form->StringGrid->DblClick();
    Press(form->BtnDel);
    ASSERT_EQ(headless.Boxes.size(), 1u);
    ExpectQuestion(headless.Boxes[0], "Bを削除します。よろしいですか？", "データ削除");
    EXPECT_EQ(GridRows(),
              (std::vector<AnsiString>{"1,A,1,10,11", "2,C,3,30,31", "3,D,4,40,41", "4,E,5,50,51"}));
    // The current row keeps its index and now holds C, so pressing BtnDel again would delete the
    // next city.
    EXPECT_EQ(form->StringGrid->Row(), 2);
    EXPECT_EQ(Edits(), (std::array<AnsiString, 5>{}));
    EXPECT_EQ(TableRows().size(), 5u);
}

TEST_F(FormGridWindow, DeletingTheLastRowMakesTheNewLastRowCurrent) {
    Open(kFiveCities);
    // No double click here: the row to delete is the grid's current one, whatever the boxes hold.
    // Row 5 no longer exists afterwards, so the current row has to drop to 4.
    form->StringGrid->SetRow(5);
    Press(form->BtnDel);
    EXPECT_EQ(GridRows(), std::vector<AnsiString>(kFiveRows.begin(), kFiveRows.end() - 1));
    EXPECT_EQ(form->StringGrid->Row(), 4);
}

TEST_F(FormGridWindow, WithoutDataRowsDeleteAndDoubleClickDoNothingAndApplyGivesOneEmptyRow) {
    Open("A,1,10,11\r\nB,2,20,21\r\n");
    Press(form->BtnDel);
    Press(form->BtnDel);
    // One question for each of the two deletes. The count stays at two for the rest of the test,
    // which shows that nothing after this asks or fails.
    ASSERT_EQ(headless.Boxes.size(), 2u);
    EXPECT_EQ(Lines(*form->StringGrid, 0), (std::vector<AnsiString>{"No,都市名,時差,Ｘ座標,Ｙ座標"}));

    Type({"x", "x", "x", "x", "x"});
    Press(form->BtnDel);
    GuardedCall(form, [&] { form->StringGrid->DblClick(); });
    EXPECT_EQ(headless.Boxes.size(), 2u);
    EXPECT_EQ(Lines(*form->StringGrid, 0), (std::vector<AnsiString>{"No,都市名,時差,Ｘ座標,Ｙ座標"}));
    EXPECT_EQ(Edits(), (std::array<AnsiString, 5>{"x", "x", "x", "x", "x"}));

    // Applied as one empty row, from which the map makes its built-in cities.
    Press(form->BtnExec);
    // One row of four empty cells. A grid with no data rows is accepted, whereas an empty row
    // added with BtnNew is refused by the same button.
    EXPECT_EQ(TableRows(), (std::vector<AnsiString>{",,,"}));
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(headless.Boxes.size(), 2u);

    // A new row brings the header back as a fixed row above it.
    Press(form->BtnNew);
    EXPECT_EQ(form->StringGrid->FixedRows(), 1);
    EXPECT_EQ(form->StringGrid->Row(), 1);
    EXPECT_EQ(form->Edit0->Text(), "1");
}

TEST_F(FormGridWindow, CancelInAnyQuestionChangesNothing) {
    // Pointers to members, because each case opens a new window and its buttons do not exist yet
    // when this list is built.
    const struct {
        TButton* TFormGrid::*Button;
        const char* Caption;
    } cases[] = {
        {&TFormGrid::BtnDel, "データ削除"},
        {&TFormGrid::BtnSet, "データ登録"},
        {&TFormGrid::BtnSave, "データ保存"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        Open(kFiveCities);
        form->StringGrid->SetRow(2);
        form->StringGrid->DblClick();
        // Makes the boxes differ from row 2. Without this a BtnSet that ignored Cancel would write
        // the same values back and go unnoticed.
        form->Edit1->SetText("Z");
        const std::array<AnsiString, 5> edits = Edits();
        // Answers are used up in order, one per box; a box that finds none left is answered with
        // OK, which is why the other tests need not set any.
        headless.Answers = {TMsgBoxAnswer::Cancel};
        Press(form->*c.Button);
        ASSERT_EQ(headless.Boxes.size(), 1u);
        EXPECT_EQ(headless.Boxes[0].Caption, c.Caption);
        EXPECT_EQ(GridRows(), kFiveRows);
        EXPECT_EQ(TableRows().front(), "A,1,10,11");
        // The bare LF line ends are still there, so the file was not even rewritten with the same
        // data.
        EXPECT_EQ(FileBytes(), kFiveCities);
        EXPECT_EQ(Edits(), edits);
        headless.Boxes.clear();
        CloseOpener();
    }
}

// The native file system, except that no file can be read while it is installed: as a file held
// open by another program without sharing.
class TUnreadableFiles final : public TPosixFileSystem {
public:
    // Installs itself and keeps the file system it replaced, which the destructor puts back.
    // Objects of this class must therefore end in the reverse order of their creation, as nested
    // scopes do.
    TUnreadableFiles() : previous_(SetFileSystem(this)) {}
    ~TUnreadableFiles() override { SetFileSystem(previous_); }
    // Only opening for reading fails; everything else is inherited and works as usual.
    std::unique_ptr<IFile> OpenRead(const TPath&, std::uintmax_t&) override { return nullptr; }

private:
    // Not owned: it is handed back in the destructor, never deleted.
    IFileSystem* previous_;
};

TEST_F(FormGridWindow, SavingOverAFileThatCouldNotBeReadAsksFirst) {
    {
        // Covers only the load. The block ends before the first save, so the saves run on the
        // native file system.
        TUnreadableFiles unreadable;
        Open(kFiveCities);
    }
    ASSERT_EQ(reports.size(), 1u);
    const std::string path = (folder / "citydata.csv").string();
    const AnsiString unread =
        Format("ファイル %s は読み込めなかったため、表示中のデータはこのファイルの内容ではありません。"
               "このファイルを表示中のデータで置き換えます。よろしいですか？",
               {std::string_view(path)});
    // Five rows of four empty cells, which is what the table holds when the load has read nothing.
    // Writing this over the five cities is the loss the second question guards against.
    const std::string emptyTable = ",,,\r\n,,,\r\n,,,\r\n,,,\r\n,,,\r\n";

    // Cancel in the second question writes nothing; OK writes the table.
    headless.Answers = {TMsgBoxAnswer::Ok, TMsgBoxAnswer::Cancel};
    Press(form->BtnSave);
    ASSERT_EQ(headless.Boxes.size(), 2u);
    ExpectQuestion(headless.Boxes[0], "データをファイルに保存します。よろしいですか？", "データ保存");
    ExpectQuestion(headless.Boxes[1], unread, "データ保存");
    EXPECT_EQ(FileBytes(), kFiveCities);
    // The file is the only entry in the folder, so a cancelled save leaves no temporary file
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    Press(form->BtnSave);
    // Two more boxes: the cancelled save did not end the unread state, so both questions are asked
    // again. This time both get OK, as the answers are used up.
    ASSERT_EQ(headless.Boxes.size(), 4u);
    ExpectQuestion(headless.Boxes[3], unread, "データ保存");
    EXPECT_EQ(FileBytes(), emptyTable);

    // The file now holds the table: the next save asks only its own question.
    Press(form->BtnSave);
    EXPECT_EQ(headless.Boxes.size(), 5u);

    // A reload that reads the file ends it as well; a missing file, or a link to none, is written
    // as always.
    enum TAfter { Reread, Removed, LinkToNothing };
    for (const TAfter after : {Reread, Removed, LinkToNothing}) {
        SCOPED_TRACE(after);
        {
            // Brings the unread state back for each case, since the save before it has ended that
            // state.
            TUnreadableFiles unreadable;
            table->LoadFromCsvFile(folder / "citydata.csv");
        }
        if (after == Reread) table->LoadFromCsvFile(folder / "citydata.csv");
        if (after != Reread) std::filesystem::remove(folder / "citydata.csv");
        if (after == LinkToNothing) std::filesystem::create_symlink("real.csv", folder / "citydata.csv");
        headless.Boxes.clear();
        Press(form->BtnSave);
        EXPECT_EQ(headless.Boxes.size(), 1u);
        // exists follows links, so in the LinkToNothing case this holds only if the save left a
        // real file at the end of the path.
        EXPECT_TRUE(std::filesystem::exists(folder / "citydata.csv"));
    }
}

TEST_F(FormGridWindow, ApplyReplacesTheTableThenRunsTheOpenersApply) {
    Open(kFiveCities);
    Type({"1", "パリ", "1", "170", "55"});
    Press(form->BtnSet);
    Press(form->BtnNew);
    Type({"6", "G", "7", "70", "71"});
    Press(form->BtnSet);
    headless.Boxes.clear();

    // The table is whole when the opener's apply runs.
    std::vector<AnsiString> seen;
    // Takes the place of the counting handler from OpenWindow and copies the table at the moment
    // of the call. A table changed only after the handler ran would differ from rows.
    form->OnApply = [&](TObject* sender) {
        EXPECT_EQ(sender, form);
        seen = TableRows();
    };
    Press(form->BtnExec);
    EXPECT_TRUE(headless.Boxes.empty());
    // The number column is dropped on the way to the table: grid row 6,G,7,70,71 becomes
    // G,7,70,71.
    const std::vector<AnsiString> rows{"パリ,1,170,55", "B,2,20,21", "C,3,30,31",
                                       "D,4,40,41",     "E,5,50,51", "G,7,70,71"};
    EXPECT_EQ(TableRows(), rows);
    EXPECT_EQ(seen, rows);
    // Applying changes the table in memory only; the file waits for BtnSave.
    EXPECT_EQ(FileBytes(), kFiveCities);

    // A new window numbers the rows afresh from the table and must arrive at the same grid.
    TFormGrid* second = OpenWindow();
    EXPECT_EQ(Lines(*second->StringGrid, 1), GridRows());
}

TEST_F(FormGridWindow, ApplyRefusesATableTheMarkersCannotBeMadeFromAndAppliesNothing) {
    // The message starts with the number of the first bad row. In the second case row 3 also lacks
    // its Y, but only row 2 is reported.
    const struct {
        const char* What;
        std::string File;
        bool AddNewRow;
        const char* Message;
    } cases[] = {
        {"an empty row left by 新規", kFiveCities, true, "6 行目: '' は正しい浮動小数点数ではありません."},
        {"a bad difference from the file", "A,1,10,11\nB,9h,20,21\nC,3,30,\n", false,
         "2 行目: '9h' は正しい浮動小数点数ではありません."},
        {"a bad Y from the file", "A,1,10,11\nB,2,20,21\nC,3,30,x\n", false,
         "3 行目: 'x' は整数ではありません."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Open(c.File);
        if (c.AddNewRow) Press(form->BtnNew);
        // Taken just before BtnExec. Comparing with it shows that the good rows ahead of the bad
        // one were not copied either.
        const std::vector<AnsiString> before = TableRows();
        Press(form->BtnExec);
        ASSERT_EQ(headless.Boxes.size(), 1u);
        ExpectErrorBox(headless.Boxes[0], c.Message);
        EXPECT_EQ(TableRows(), before);
        EXPECT_EQ(applied, 0);
        headless.Boxes.clear();
        CloseOpener();
    }
}

TEST_F(FormGridWindow, SaveWritesTheTableNotTheGrid) {
    Open(kFiveCities);
    Type({"1", "パリ", "1", "170", "55"});
    Press(form->BtnSet);
    Press(form->BtnSave);
    // The first box is the question of BtnSet, the second that of BtnSave.
    ASSERT_EQ(headless.Boxes.size(), 2u);
    ExpectQuestion(headless.Boxes[1], "データをファイルに保存します。よろしいですか？", "データ保存");
    // The old name is written, because the edit has reached the grid but not the table. The CR LF
    // line ends prove that the file was rewritten.
    EXPECT_EQ(FileBytes(), "A,1,10,11\r\nB,2,20,21\r\nC,3,30,31\r\nD,4,40,41\r\nE,5,50,51\r\n");

    Press(form->BtnExec);
    Press(form->BtnSave);
    EXPECT_EQ(FileBytes(), "パリ,1,170,55\r\nB,2,20,21\r\nC,3,30,31\r\nD,4,40,41\r\nE,5,50,51\r\n");
}

TEST_F(FormGridWindow, EveryControlByteInANameSurvivesSaveAndReloadLineBreaksAsBlanks) {
    Open("A,1,10,11\n");
    std::vector<AnsiString> expected;
    // Bytes 1 to 32, each in the middle, at the start and at the end of a name: 32 * 3 = 96 new
    // rows.
    for (char byte = 0x01; byte <= 0x20; ++byte) {
        // A line break becomes a blank when the row is set, because a table cell holding one could
        // not be saved at all.
        const char kept = byte == '\r' || byte == '\n' ? ' ' : byte;
        const std::pair<AnsiString, AnsiString> cases[] = {
            {"A" + AnsiString(1, byte) + "B", "A" + AnsiString(1, kept) + "B"},
            {AnsiString(1, byte) + "東京", AnsiString(1, kept) + "東京"},
            {"東京" + AnsiString(1, byte), "東京" + AnsiString(1, kept)},
        };
        for (const auto& [typed, stored] : cases) {
            Press(form->BtnNew);
            Type({form->Edit0->Text(), typed, "9", "1", "2"});
            Press(form->BtnSet);
            expected.push_back(stored);
        }
    }
    Press(form->BtnExec);
    Press(form->BtnSave);
    ASSERT_TRUE(reports.empty());
    // Each box must be a question; an error box here would mean that one of the rows, the apply or
    // the save was refused.
    for (const TShownMessageBox& box : headless.Boxes)
        ASSERT_EQ(box.Style, mbOkCancel) << box.Text;

    // Reads the file back into a separate grid of the table's shape, so the check rests on the
    // file and not on data still in memory.
    TGridModel back;
    back.SetFixedRows(0);
    back.SetFixedCols(0);
    back.SetColCount(4);
    LoadGridFromCsvFile(back, folder / "citydata.csv");
    // One more than expected, for the city the file began with. It stays in row 0, hence the shift
    // by one in the loop.
    ASSERT_EQ(back.RowCount(), int(expected.size()) + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.Cells(0, int(i) + 1), expected[i]);
        // The last column shows that the byte in the name did not split or shift the cells after
        // it.
        EXPECT_EQ(back.Cells(3, int(i) + 1), "2");
    }
}

TEST_F(FormGridWindow, SaveRefusesACellWithALineBreakAndLeavesTheFile) {
    Open(kFiveCities);
    // Written straight into the table, since BtnSet would turn the line break into a blank. Row
    // index 3 is the fourth row, as the message says.
    table->SetCells(2, 3, "4\r\n0");
    Press(form->BtnSave);
    ASSERT_EQ(headless.Boxes.size(), 2u);
    ExpectErrorBox(headless.Boxes[1], "4 行目に改行を含むセルがあるため保存できません.");
    EXPECT_EQ(FileBytes(), kFiveCities);
    // The refused save must leave no partly written file behind either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(FormGridWindow, ADoubleClickCopiesTheCurrentRowIntoTheEdits) {
    Open(kFiveCities);
    form->StringGrid->SetRow(3);
    form->StringGrid->DblClick();
    EXPECT_EQ(Edits(), (std::array<AnsiString, 5>{"3", "C", "3", "30", "31"}));
}

TEST_F(FormGridWindow, AClosedWindowIsFreedOnceItsHandlerHasReturned) {
    Open(kFiveCities);
    form->Show();
    form->Close();
    EXPECT_FALSE(form->Visible());
    // Closing only hides the window and requests its release; the opener owns it until
    // ProcessReleases runs. After that form must not be used.
    EXPECT_EQ(OpenEditWindows(), 1);
    headless.ProcessReleases();
    EXPECT_EQ(OpenEditWindows(), 0);
}

TEST_F(FormGridWindow, AWindowClosedUnderItsQuestionIsFreedOnlyAfterItsHandlerAndDoesNothingMore) {
    // データ適応 asks nothing; its box is the refusal of the empty row that 新規 leaves.
    const struct {
        TButton* TFormGrid::*Button;
        const char* Caption;
        bool AddNewRow;
    } cases[] = {
        {&TFormGrid::BtnDel, "データ削除", false},
        {&TFormGrid::BtnSet, "データ登録", false},
        {&TFormGrid::BtnSave, "データ保存", false},
        {&TFormGrid::BtnExec, "Quillmere", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        Open(kFiveCities);
        form->Show();
        form->StringGrid->SetRow(2);
        form->StringGrid->DblClick();
        form->Edit1->SetText("Z");
        if (c.AddNewRow) Press(form->BtnNew);
        // Taken after BtnNew, so the comparison after the click includes the empty row in the
        // BtnExec case.
        const std::vector<AnsiString> grid = GridRows();
        int destroyed = 0;
        // The handler refers to a local of this loop, so the window has to be destroyed before the
        // iteration ends; the ProcessReleases further down sees to that.
        form->OnDestroy = [&](TObject*) { ++destroyed; };
        // Another program closes the window while the question is open; the question's own loop
        // then runs the release. OK is answered after that.
        headless.WhileBoxOpen = [&](const TShownMessageBox&) {
            form->Close();
            headless.ProcessReleases();
            // The button's handler is still running beneath the box, so this release has to be put
            // off. Freeing the window now would leave the handler working on a dead object.
            EXPECT_EQ(destroyed, 0);
        };
        Press(form->*c.Button);
        headless.WhileBoxOpen = nullptr;
        ASSERT_EQ(headless.Boxes.size(), 1u);
        EXPECT_EQ(headless.Boxes[0].Caption, c.Caption);
        // The window is still alive here, which is also what makes reading its grid below valid.
        // Despite the OK, neither grid, table nor file has changed.
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(GridRows(), grid);
        EXPECT_EQ(TableRows().front(), "A,1,10,11");
        EXPECT_EQ(applied, 0);
        EXPECT_EQ(FileBytes(), kFiveCities);
        // The handler has returned, so the release that was put off can now go through, exactly
        // once.
        headless.ProcessReleases();
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(OpenEditWindows(), 0);
        headless.Boxes.clear();
        CloseOpener();
    }
}

TEST_F(FormGridWindow, EnterFillsTheEditBoxesAsADoubleClickDoes) {
    Open(kFiveCities);
    for (int row : {1, 3, 5}) {
        SCOPED_TRACE(row);
        form->StringGrid->SetRow(row);
        form->StringGrid->DblClick();
        const std::array<AnsiString, 5> clicked = Edits();
        for (TEdit* e : {form->Edit0, form->Edit1, form->Edit2, form->Edit3, form->Edit4})
            e->SetText("");
        EXPECT_TRUE(form->StringGrid->DispatchKeyDown(vkReturn, 0));
        EXPECT_EQ(Edits(), clicked);
        // Guards against a comparison of two empty results, which would pass if neither the double
        // click nor Enter filled anything.
        EXPECT_EQ(Edits()[1], form->StringGrid->Cells(1, row));
        // With a modifier, Enter is not the grid's.
        for (TEdit* e : {form->Edit0, form->Edit1, form->Edit2, form->Edit3, form->Edit4})
            e->SetText("");
        EXPECT_FALSE(form->StringGrid->DispatchKeyDown(vkReturn, ssCtrl));
        EXPECT_EQ(Edits(), (std::array<AnsiString, 5>{}));
    }
}

TEST_F(FormGridWindow, EachEditBoxIsNamedAfterItsColumn) {
    Open(kFiveCities);
    const std::array<TEdit*, 5> edits{form->Edit0, form->Edit1, form->Edit2, form->Edit3, form->Edit4};
    for (int col = 0; col < 5; ++col)
        EXPECT_EQ(edits[col]->AccessibleName, form->StringGrid->Cells(col, 0));
    // A fixed text as well, since the loop would also pass if names and headers were all empty.
    EXPECT_EQ(form->Edit1->AccessibleName, "都市名");
}

TEST_F(FormGridWindow, RowsAddedDeletedOrFilledAnewAreToldToTheGridsWindow) {
    // What the grid's window hears: a screen reader is told the rows changed only for these.
    struct TRecordingPeer : TControlPeer {
        int* Rows;
        explicit TRecordingPeer(int* rows) : Rows(rows) {}
        // Counts only changes of kind Children; other notices add nothing.
        void Changed(TChange what) override { *Rows += what == TChange::Children; }
    };
    Open(kFiveCities);
    int rows = 0;
    // The grid takes ownership of the peer, which writes to the local rows through a pointer.
    form->StringGrid->SetPeer(std::make_unique<TRecordingPeer>(&rows));
    // The cases run in order on one window: BtnNew makes row 6 current, BtnDel removes it again,
    // and SetData refills the grid before the cases that must stay silent.
    const struct {
        const char* What;
        std::function<void()> Act;
        bool RowsChanged;
    } cases[] = {
        {"新規", [&] { Press(form->BtnNew); }, true},
        {"削除", [&] { Press(form->BtnDel); }, true},
        {"filled again", [&] { form->SetData(); }, true},
        {"登録 of a row",
         [&] {
             Type({"2", "Z", "1", "2", "3"});
             Press(form->BtnSet);
         },
         false},
        {"a double click", [&] { form->StringGrid->DblClick(); }, false},
        {"a cell written", [&] { form->StringGrid->SetCells(1, 1, "Y"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        rows = 0;
        c.Act();
        // Only whether a notice came is checked; an action may send several.
        EXPECT_EQ(rows > 0, c.RowsChanged);
    }
    // The window outlives this function, so the peer is removed before rows goes out of scope.
    // Otherwise a later change would write through a dangling pointer.
    form->StringGrid->SetPeer(nullptr);
}
