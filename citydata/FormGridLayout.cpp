// The edit window's layout, in pixels at 96 dpi; controls in the group box are placed relative to it.
#include "citydata/FormGrid.h"

#include <type_traits>
#include <variant>

namespace {

// clang-format off
using TField = std::variant<TStringGrid* TFormGrid::*, TGroupBox* TFormGrid::*, TEdit* TFormGrid::*,
                            TButton* TFormGrid::*, TLabel* TFormGrid::*>;
using THandler = void (TFormGrid::*)(TObject*);

struct TRow {
    TField Field;
    const char* Name;
    bool InGroupBox = false; // false: on the form
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int TabOrder = -1;
    const char* Caption = "";
    TImeMode ImeMode = TImeMode::imDontCare;
    THandler OnClick = nullptr;
};

// Creation order is stacking order; the edit boxes overlap their neighbours by one pixel.
const TRow kControls[] = {
    {.Field = &TFormGrid::StringGrid, .Name = "StringGrid", .Left = 8, .Top = 8, .Width = 345, .Height = 225,
     .TabOrder = 0},
    {.Field = &TFormGrid::GroupBox, .Name = "GroupBox", .Left = 8, .Top = 240, .Width = 345, .Height = 97,
     .TabOrder = 1, .Caption = " データ編集 "},
    {.Field = &TFormGrid::Edit0, .Name = "Edit0", .InGroupBox = true, .Left = 8, .Top = 24, .Width = 25,
     .Height = 20, .TabOrder = 0, .ImeMode = TImeMode::imClose},
    {.Field = &TFormGrid::Edit1, .Name = "Edit1", .InGroupBox = true, .Left = 32, .Top = 24, .Width = 113,
     .Height = 20, .TabOrder = 1, .ImeMode = TImeMode::imOpen},
    {.Field = &TFormGrid::Edit2, .Name = "Edit2", .InGroupBox = true, .Left = 144, .Top = 24, .Width = 65,
     .Height = 20, .TabOrder = 2, .ImeMode = TImeMode::imClose},
    {.Field = &TFormGrid::Edit3, .Name = "Edit3", .InGroupBox = true, .Left = 208, .Top = 24, .Width = 65,
     .Height = 20, .TabOrder = 3, .ImeMode = TImeMode::imClose},
    {.Field = &TFormGrid::Edit4, .Name = "Edit4", .InGroupBox = true, .Left = 272, .Top = 24, .Width = 65,
     .Height = 20, .TabOrder = 4, .ImeMode = TImeMode::imClose},
    {.Field = &TFormGrid::BtnNew, .Name = "BtnNew", .InGroupBox = true, .Left = 8, .Top = 56, .Width = 57,
     .Height = 25, .TabOrder = 5, .Caption = "新規", .OnClick = &TFormGrid::BtnNewClick},
    {.Field = &TFormGrid::BtnDel, .Name = "BtnDel", .InGroupBox = true, .Left = 64, .Top = 56, .Width = 57,
     .Height = 25, .TabOrder = 6, .Caption = "削除", .OnClick = &TFormGrid::BtnDelClick},
    {.Field = &TFormGrid::BtnSet, .Name = "BtnSet", .InGroupBox = true, .Left = 120, .Top = 56, .Width = 57,
     .Height = 25, .TabOrder = 7, .Caption = "登録", .OnClick = &TFormGrid::BtnSetClick},
    {.Field = &TFormGrid::BtnExec, .Name = "BtnExec", .InGroupBox = true, .Left = 192, .Top = 56, .Width = 73,
     .Height = 25, .TabOrder = 8, .Caption = "データ適応", .OnClick = &TFormGrid::BtnExecClick},
    {.Field = &TFormGrid::BtnSave, .Name = "BtnSave", .InGroupBox = true, .Left = 264, .Top = 56, .Width = 73,
     .Height = 25, .TabOrder = 9, .Caption = "データ保存", .OnClick = &TFormGrid::BtnSaveClick},
    {.Field = &TFormGrid::LblName, .Name = "LblName", .Left = 237, .Top = 344, .Width = 118, .Height = 12,
     .Caption = "Quillmere Project"},
};
// clang-format on

// The caption is set by FormCreate.
constexpr TFormSpec kForm{.ClientWidth = 361,
                          .ClientHeight = 361,
                          .BorderStyle = TFormBorderStyle::bsSingle,
                          .BorderIcons = biSystemMenu | biMinimize};

constexpr struct {
    TColor Color = clWhite;
    const char* FontName = "ＭＳ Ｐゴシック";
    int FontHeight = -13;
    TColor FontColor = clWindowFrame;
    int ColCount = 5;
    int FixedRows = 1;
    int FixedCols = 0;
    int RowCount = 16;
    int RowHeight = 20;
    int ColWidths[5] = {24, 101, 64, 64, 64};
    THandler OnDblClick = &TFormGrid::StringGridDblClick;
} kGrid;

constexpr struct {
    TAlignment Alignment = TAlignment::taRightJustify;
    const char* FontName = "ＭＳ Ｐゴシック";
    int FontHeight = -12;
    TColor FontColor = clInactiveCaption;
} kLabel;

} // namespace

void TFormGrid::CreateLayout() {
    ApplyFormSpec(*this, kForm);
    OnCreate = [this](TObject* sender) { FormCreate(sender); };

    for (const TRow& row : kControls) {
        std::visit(
            [&](auto field) {
                using T = std::remove_pointer_t<std::remove_reference_t<decltype(this->*field)>>;
                auto* control = new T(this);
                this->*field = control;
                control->Name = row.Name;
                control->SetParent(row.InGroupBox ? static_cast<TWinControl*>(GroupBox) : this);
                control->SetBounds(row.Left, row.Top, row.Width, row.Height);
                control->SetCaption(row.Caption);
                if constexpr (std::is_base_of_v<TWinControl, T>)
                    if (row.TabOrder >= 0) control->SetTabOrder(row.TabOrder);
                if constexpr (std::is_same_v<T, TEdit>) control->ImeMode = row.ImeMode;
                if constexpr (std::is_same_v<T, TButton>)
                    if (row.OnClick)
                        control->OnClick = [this, handler = row.OnClick](TObject* s) { (this->*handler)(s); };
            },
            row.Field);
    }

    StringGrid->SetColor(kGrid.Color);
    StringGrid->Font().SetName(kGrid.FontName);
    StringGrid->Font().SetHeight(kGrid.FontHeight);
    StringGrid->Font().SetCharset(kForm.FontCharset);
    StringGrid->Font().SetColor(kGrid.FontColor);
    StringGrid->SetColCount(kGrid.ColCount);
    StringGrid->SetFixedCols(kGrid.FixedCols);
    StringGrid->SetRowCount(kGrid.RowCount);
    StringGrid->SetFixedRows(kGrid.FixedRows);
    StringGrid->DefaultRowHeight = kGrid.RowHeight;
    for (int col = 0; col < kGrid.ColCount; ++col)
        StringGrid->SetColWidths(col, kGrid.ColWidths[col]);
    StringGrid->OnDblClick = [this, handler = kGrid.OnDblClick](TObject* s) { (this->*handler)(s); };

    // A fixed box, so the right-aligned credit keeps its right edge whatever its length.
    LblName->SetAutoSize(false);
    LblName->SetAlignment(kLabel.Alignment);
    LblName->Font().SetName(kLabel.FontName);
    LblName->Font().SetHeight(kLabel.FontHeight);
    LblName->Font().SetCharset(kForm.FontCharset);
    LblName->Font().SetColor(kLabel.FontColor);
}
