#include "citydata/FormGrid.h"

#include "citydata/CsvFile.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <array>

TFormGrid* FormGrid = nullptr;

namespace {

// Name, difference, X and Y: grid columns 1 to 4, city table columns 0 to 3.
constexpr int kCityColumns = 4;
constexpr const char* kReplaceUnread =
    "ファイル %s は読み込めなかったため、表示中のデータはこのファイルの内容ではありません。"
    "このファイルを表示中のデータで置き換えます。よろしいですか？";

bool Confirmed(const AnsiString& text, const AnsiString& caption) {
    return Application->MessageBox(text, caption, mbOkCancel) == TMsgBoxAnswer::Ok;
}

// Row 0 is the header; the rows after it stand for the city table's rows.
bool IsDataRow(const TStringGrid& grid, int row) {
    return row >= 1 && row < grid.RowCount();
}

// The edit boxes hold one line; a break put in by another program would split the row in the file
// (docs/behaviour.md).
AnsiString OnOneLine(AnsiString text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

// Raises the conversion's error for a difference, X or Y that no marker can be made from, checked
// in that order and read as the markers read them (docs/behaviour.md).
void CheckCityCells(std::string_view difference, std::string_view x, std::string_view y) {
    StrToFloat(difference);
    StrToInt(x);
    StrToInt(y);
}

// Shrinking to the header alone unfixes it; once data rows are back it must not scroll or be selected.
void KeepHeaderFixed(TStringGrid& grid) {
    if (grid.FixedRows() == 0 && grid.RowCount() > 1) grid.SetFixedRows(1);
}

} // namespace

TFormGrid::TFormGrid(TComponent* owner) : TForm(owner) {
    CreateLayout();
    // Every Data edit makes a new window, so a closed one is freed instead of piling up hidden
    // (docs/behaviour.md).
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    OnDestroy = [this](TObject*) {
        if (FormGrid == this) FormGrid = nullptr;
    };
    DoCreate();
}

void TFormGrid::FormCreate(TObject*) {
    SetCaption("Quillmere　都市データ");
    const char* const titles[] = {"No", "都市名", "時差", "Ｘ座標", "Ｙ座標"};
    for (int col = 0; col <= kCityColumns; ++col)
        StringGrid->SetCells(col, 0, titles[col]);
    // A screen reader names the list, and each edit box after the column it edits.
    StringGrid->AccessibleName = "都市一覧";
    const std::array<TEdit*, 5> edits{Edit0, Edit1, Edit2, Edit3, Edit4};
    for (int col = 0; col <= kCityColumns; ++col)
        edits[col]->AccessibleName = titles[col];
}

void TFormGrid::SetData() {
    const TCustomStringGrid& table = *CityGrid;
    const int rows = table.RowCount();
    StringGrid->SetRowCount(rows + 1);
    KeepHeaderFixed(*StringGrid);
    StringGrid->StartFill(1, 0);
    for (int r = 0; r < rows; ++r) {
        StringGrid->FillCell(0, r + 1, IntToStr(r + 1));
        for (int col = 0; col < kCityColumns; ++col)
            StringGrid->FillCell(col + 1, r + 1, table.Cells(col, r));
    }
    StringGrid->EndFill();
}

void TFormGrid::StringGridDblClick(TObject*) {
    const int row = StringGrid->Row();
    if (!IsDataRow(*StringGrid, row)) return;
    const std::array<TEdit*, 5> edits{Edit0, Edit1, Edit2, Edit3, Edit4};
    for (int col = 0; col <= kCityColumns; ++col)
        edits[col]->SetText(StringGrid->Cells(col, row));
}

void TFormGrid::BtnNewClick(TObject*) {
    StringGrid->SetRowCount(StringGrid->RowCount() + 1);
    KeepHeaderFixed(*StringGrid);
    const int row = StringGrid->RowCount() - 1;
    Edit0->SetText(IntToStr(row));
    for (TEdit* edit : {Edit1, Edit2, Edit3, Edit4})
        edit->SetText("");
    StringGrid->SetRow(row);
    StringGrid->ScrollRowIntoView(row);
}

void TFormGrid::BtnDelClick(TObject*) {
    const int row = StringGrid->Row();
    if (!IsDataRow(*StringGrid, row)) return;
    const AnsiString question = AnsiString(StringGrid->Cells(1, row)) + "を削除します。よろしいですか？";
    if (!Confirmed(question, "データ削除")) return;
    // The cities move up; the numbers in column 0 stay where they are, so they remain 1, 2, 3 ...
    const int last = StringGrid->RowCount() - 1;
    for (int r = row; r < last; ++r)
        for (int col = 1; col <= kCityColumns; ++col)
            StringGrid->SetCells(col, r, StringGrid->Cells(col, r + 1));
    StringGrid->SetRowCount(last);
    StringGrid->SetRow(row == last ? last - 1 : row);
    for (TEdit* edit : {Edit0, Edit1, Edit2, Edit3, Edit4})
        edit->SetText("");
}

void TFormGrid::BtnSetClick(TObject*) {
    // A number that is no integer ends the command before the question, and so do texts the city
    // list cannot hold.
    const int row = StrToInt(Edit0->Text());
    const std::array<AnsiString, kCityColumns> texts{OnOneLine(Edit1->Text()), OnOneLine(Edit2->Text()),
                                                     OnOneLine(Edit3->Text()), OnOneLine(Edit4->Text())};
    CheckCityCells(texts[1], texts[2], texts[3]);
    if (!Confirmed(Edit0->Text() + " を登録/変更します。よろしいですか。", "データ登録")) return;
    // The header keeps its titles, and nothing is written outside the grid.
    if (!IsDataRow(*StringGrid, row)) throw EListError(Format(Msg::kListIndex, {std::int64_t{row}}));
    StringGrid->SetCells(0, row, IntToStr(row));
    for (int col = 1; col <= kCityColumns; ++col)
        StringGrid->SetCells(col, row, texts[col - 1]);
}

void TFormGrid::BtnExecClick(TObject*) {
    const int rows = StringGrid->RowCount();
    // A row the markers cannot be made from (an empty one left by 新規 too) is named, and nothing is
    // applied: the map would otherwise fall back to the two built-in cities without a word.
    for (int r = 1; r < rows; ++r) {
        try {
            CheckCityCells(StringGrid->Cells(2, r), StringGrid->Cells(3, r), StringGrid->Cells(4, r));
        } catch (const EConvertError& e) {
            throw EConvertError(IntToStr(r) + " 行目: " + e.Message());
        }
    }
    TCustomStringGrid& table = *CityGrid;
    table.SetRowCount(rows - 1);
    // Every row is emptied first: the table keeps one row even without cities, and shrinking
    // alone would leave it the old first city.
    table.StartFill(0, 0);
    for (int r = 1; r < rows; ++r)
        for (int col = 0; col < kCityColumns; ++col)
            table.FillCell(col, r - 1, StringGrid->Cells(col + 1, r));
    table.EndFill();
    OnApply(this);
}

void TFormGrid::BtnSaveClick(TObject*) {
    if (!Confirmed("データをファイルに保存します。よろしいですか？", "データ保存")) return;
    // Its table never reached the city table, so the save would replace it unseen (docs/behaviour.md).
    if (CsvFileUnread(CityDataPath) &&
        !Confirmed(Format(kReplaceUnread, {std::string_view(PathToAnsi(CityDataPath))}), "データ保存"))
        return;
    CityGrid->SaveToCsvFile(CityDataPath);
}
