// The edit window's layout, in pixels at 96 dpi; controls in the group box are placed relative to it.
#include "citydata/FormGrid.h"
#include "platform/ui/Layout.h"

namespace {

using TRow = TLayoutRow<TFormGrid, TStringGrid, TGroupBox, TEdit, TButton, TLabel>;
using TButtonSettings = ::TButtonSettings<TFormGrid>;
// A pointer to member rather than to a control, so the constant table can name a parent that
// exists only once a form is built. Rows using it count from the group box at 8, 240: Edit0 at 8,
// 24 lies about 16, 264 in the form.
constexpr auto kInGroupBox = &TFormGrid::GroupBox;

// One width for each of the five columns, so it must stay in step with ColCount and with the
// titles FormCreate writes. They add up to 317 of the grid's 345 pixels, which leaves 28 for
// borders, grid lines and a scroll bar.
constexpr int kColWidths[] = {24, 101, 64, 64, 64};

// clang-format off
// Creation order is stacking order; the edit boxes overlap their neighbours by one pixel.
constexpr TRow kControls[] = {
    {.Field = &TFormGrid::StringGrid, .Name = "StringGrid", .Left = 8, .Top = 8, .Width = 345, .Height = 225,
     .TabOrder = 0,
     .Settings = TStringGridSettings<TFormGrid>{
         .Color = clWhite, .Font = TFontSettings{.Name = "ＭＳ Ｐゴシック", .Height = -13, .Color = clWindowFrame},
         .ColCount = 5, .FixedCols = 0, .RowCount = 16, .FixedRows = 1, .DefaultRowHeight = 20,
         .ColWidths = kColWidths, .OnDblClick = &TFormGrid::StringGridDblClick}},
    {.Field = &TFormGrid::GroupBox, .Name = "GroupBox", .Left = 8, .Top = 240, .Width = 345, .Height = 97,
     .TabOrder = 1, .Caption = " データ編集 "},
    {.Field = &TFormGrid::Edit0, .Name = "Edit0", .Parent = kInGroupBox, .Left = 8, .Top = 24, .Width = 25,
     .Height = 20, .TabOrder = 0, .Settings = TEditSettings{.ImeMode = TImeMode::imClose}},
    {.Field = &TFormGrid::Edit1, .Name = "Edit1", .Parent = kInGroupBox, .Left = 32, .Top = 24, .Width = 113,
     .Height = 20, .TabOrder = 1, .Settings = TEditSettings{.ImeMode = TImeMode::imOpen}},
    {.Field = &TFormGrid::Edit2, .Name = "Edit2", .Parent = kInGroupBox, .Left = 144, .Top = 24, .Width = 65,
     .Height = 20, .TabOrder = 2, .Settings = TEditSettings{.ImeMode = TImeMode::imClose}},
    {.Field = &TFormGrid::Edit3, .Name = "Edit3", .Parent = kInGroupBox, .Left = 208, .Top = 24, .Width = 65,
     .Height = 20, .TabOrder = 3, .Settings = TEditSettings{.ImeMode = TImeMode::imClose}},
    {.Field = &TFormGrid::Edit4, .Name = "Edit4", .Parent = kInGroupBox, .Left = 272, .Top = 24, .Width = 65,
     .Height = 20, .TabOrder = 4, .Settings = TEditSettings{.ImeMode = TImeMode::imClose}},
    {.Field = &TFormGrid::BtnNew, .Name = "BtnNew", .Parent = kInGroupBox, .Left = 8, .Top = 56, .Width = 57,
     .Height = 25, .TabOrder = 5, .Caption = "新規", .Settings = TButtonSettings{&TFormGrid::BtnNewClick}},
    {.Field = &TFormGrid::BtnDel, .Name = "BtnDel", .Parent = kInGroupBox, .Left = 64, .Top = 56, .Width = 57,
     .Height = 25, .TabOrder = 6, .Caption = "削除", .Settings = TButtonSettings{&TFormGrid::BtnDelClick}},
    {.Field = &TFormGrid::BtnSet, .Name = "BtnSet", .Parent = kInGroupBox, .Left = 120, .Top = 56, .Width = 57,
     .Height = 25, .TabOrder = 7, .Caption = "登録", .Settings = TButtonSettings{&TFormGrid::BtnSetClick}},
    {.Field = &TFormGrid::BtnExec, .Name = "BtnExec", .Parent = kInGroupBox, .Left = 192, .Top = 56, .Width = 73,
     .Height = 25, .TabOrder = 8, .Caption = "データ適応", .Settings = TButtonSettings{&TFormGrid::BtnExecClick}},
    {.Field = &TFormGrid::BtnSave, .Name = "BtnSave", .Parent = kInGroupBox, .Left = 264, .Top = 56, .Width = 73,
     .Height = 25, .TabOrder = 9, .Caption = "データ保存", .Settings = TButtonSettings{&TFormGrid::BtnSaveClick}},
    // A fixed box, so the right-aligned credit keeps its right edge whatever its length.
    {.Field = &TFormGrid::LblName, .Name = "LblName", .Left = 237, .Top = 344, .Width = 118, .Height = 12,
     .Caption = "Quillmere Project",
     .Settings = TLabelSettings{
         .AutoSize = false, .Alignment = TAlignment::taRightJustify,
         .Font = TFontSettings{.Name = "ＭＳ Ｐゴシック", .Height = -12, .Color = clInactiveCaption}}},
};
// clang-format on

// The caption is set by FormCreate.
constexpr TFormSpec kForm{.ClientWidth = 361,
                          .ClientHeight = 361,
                          .BorderStyle = TFormBorderStyle::bsSingle,
                          .BorderIcons = biSystemMenu | biMinimize};

} // namespace

// The constructor calls this before DoCreate, and that order matters: FormCreate writes titles
// into StringGrid and names onto Edit0 to Edit4, which are null until the table below has been
// worked through.
void TFormGrid::CreateLayout() {
    // The client area is 361 pixels square: the grid and group box end at 353, the credit label at
    // 356. A control moved or enlarged past that needs a larger size in kForm too.
    ApplyFormSpec(*this, kForm);
    // Only stored here and run later, so it may be set before the controls exist. The form holds
    // the handler itself, so the captured pointer does not outlive it.
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    // GroupBox stands before the rows that name it as parent; keep it there when reordering. A new
    // control needs a member in the class, a row here and, if its type is new to the form, an
    // entry in TRow's list.
    CreateControls(*this, std::span<const TRow>(kControls));
}
