// The About dialog's layout, in pixels at 96 dpi, relative to the parent.
#include "mylib/versioninformation/VersionInformation.h"
#include "platform/ui/Layout.h"

namespace {

using TDialog = TFormVersionDialog;
using TRow = TLayoutRow<TDialog, TBevel, TLabel, TPanel, TImage, TButton>;
// The labels' own colour, so that they do not follow the form's.
constexpr TLabelSettings kLabel{.AutoSize = false, .Color = clBtnFace};

// clang-format off
// Creation order is stacking order: later controls lie over earlier ones. Captions are the names
// until FormCreate fills them in.
constexpr TRow kControls[] = {
    {.Field = &TDialog::Bevel1, .Name = "Bevel1", .Left = 8, .Top = 8, .Width = 329, .Height = 161,
     .Settings = TBevelSettings{.Shape = TBevelShape::bsFrame}},
    {.Field = &TDialog::LabelProductName, .Name = "LabelProductName", .Left = 88, .Top = 24, .Width = 233,
     .Height = 33, .Caption = "LabelProductName", .Settings = kLabel},
    {.Field = &TDialog::LabelVersion, .Name = "LabelVersion", .Left = 88, .Top = 56, .Width = 241, .Height = 17,
     .Caption = "LabelVersion", .Settings = kLabel},
    {.Field = &TDialog::LabelCopyright, .Name = "LabelCopyright", .Left = 16, .Top = 88, .Width = 313,
     .Height = 17, .Caption = "LabelCopyright", .Settings = kLabel},
    {.Field = &TDialog::LabelComments, .Name = "LabelComments", .Left = 16, .Top = 112, .Width = 313,
     .Height = 49, .Caption = "LabelComments", .Settings = kLabel},
    {.Field = &TDialog::Bevel2, .Name = "Bevel2", .Left = 16, .Top = 65, .Width = 313, .Height = 16,
     .Settings = TBevelSettings{.Shape = TBevelShape::bsBottomLine}},
    {.Field = &TDialog::PanelIcon, .Name = "PanelIcon", .Left = 24, .Top = 24, .Width = 49, .Height = 49,
     .TabOrder = 0, .Caption = "", .Settings = TPanelSettings{.BevelWidth = 3}},
    {.Field = &TDialog::Image, .Name = "Image", .Parent = &TDialog::PanelIcon, .Width = 41, .Height = 41},
    {.Field = &TDialog::PanelHotLink, .Name = "PanelHotLink", .Left = 16, .Top = 176, .Width = 257,
     .Height = 33, .TabOrder = 1, .Caption = "", .Settings = TPanelSettings{.BevelOuter = TBevelCut::bvNone}},
    {.Field = &TDialog::ButtonOK, .Name = "ButtonOK", .Left = 280, .Top = 176, .Width = 51, .Height = 25,
     .TabOrder = 2, .Caption = "OK", .Settings = TButtonSettings<TDialog>{&TDialog::ButtonOKClick}},
};
// clang-format on

constexpr TFormSpec kForm{.Caption = "FormVersionDialog",
                          .ClientWidth = 344,
                          .ClientHeight = 209,
                          .BorderStyle = TFormBorderStyle::bsDialog,
                          .Position = TPosition::poMainFormCenter};

} // namespace

// Has to come before DoCreate in the constructor: FormCreate gives Image its picture and position
// and puts two link labels into PanelHotLink, so both controls must exist by then.
void TFormVersionDialog::CreateLayout() {
    // The client height of 209 is exactly where PanelHotLink ends (176 + 33), so a taller link
    // panel needs a taller form. The caption given here lasts until FormCreate sets its own.
    ApplyFormSpec(*this, kForm);
    // Stored now, run later: at this point Image and PanelHotLink are still null.
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    CreateControls(*this, std::span<const TRow>(kControls));
}
