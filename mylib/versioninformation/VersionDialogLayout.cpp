// The About dialog's layout, in pixels at 96 dpi, relative to the parent.
#include "mylib/versioninformation/VersionInformation.h"

#include <type_traits>
#include <variant>

namespace {

using TDialog = TFormVersionDialog;
using TField = std::variant<TLabel * TDialog::*, TBevel * TDialog::*, TPanel * TDialog::*,
                            TImage * TDialog::*, TButton * TDialog::*>;

struct TRow {
    TField Field;
    const char* Name;
    TPanel* TDialog::*Parent = nullptr; // null: the form
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int TabOrder = -1;
    const char* Caption = nullptr; // null: the control's name
    // Labels
    bool AutoSize = true;
    TColor Color = clBtnFace;
    bool ParentColor = true;
    // Bevels
    TBevelShape Shape = TBevelShape::bsBox;
    // Panels
    int BevelWidth = 1;
    TBevelCut BevelOuter = TBevelCut::bvRaised;
    bool Ctl3D = true;
    // Buttons
    void (TDialog::*OnClick)(TObject*) = nullptr;
};

// Creation order is stacking order: later controls lie over earlier ones.
const TRow kControls[] = {
    {.Field = &TDialog::Bevel1,
     .Name = "Bevel1",
     .Left = 8,
     .Top = 8,
     .Width = 329,
     .Height = 161,
     .Shape = TBevelShape::bsFrame},
    {.Field = &TDialog::LabelProductName,
     .Name = "LabelProductName",
     .Left = 88,
     .Top = 24,
     .Width = 233,
     .Height = 33,
     .AutoSize = false,
     .Color = clBtnFace,
     .ParentColor = false},
    {.Field = &TDialog::LabelVersion,
     .Name = "LabelVersion",
     .Left = 88,
     .Top = 56,
     .Width = 241,
     .Height = 17,
     .AutoSize = false,
     .Color = clBtnFace,
     .ParentColor = false},
    {.Field = &TDialog::LabelCopyright,
     .Name = "LabelCopyright",
     .Left = 16,
     .Top = 88,
     .Width = 313,
     .Height = 17,
     .AutoSize = false,
     .Color = clBtnFace,
     .ParentColor = false},
    {.Field = &TDialog::LabelComments,
     .Name = "LabelComments",
     .Left = 16,
     .Top = 112,
     .Width = 313,
     .Height = 49,
     .AutoSize = false,
     .Color = clBtnFace,
     .ParentColor = false},
    {.Field = &TDialog::Bevel2,
     .Name = "Bevel2",
     .Left = 16,
     .Top = 65,
     .Width = 313,
     .Height = 16,
     .Shape = TBevelShape::bsBottomLine},
    {.Field = &TDialog::PanelIcon,
     .Name = "PanelIcon",
     .Left = 24,
     .Top = 24,
     .Width = 49,
     .Height = 49,
     .TabOrder = 0,
     .Caption = "",
     .BevelWidth = 3},
    {.Field = &TDialog::Image, .Name = "Image", .Parent = &TDialog::PanelIcon, .Width = 41, .Height = 41},
    {.Field = &TDialog::PanelHotLink,
     .Name = "PanelHotLink",
     .Left = 16,
     .Top = 176,
     .Width = 257,
     .Height = 33,
     .TabOrder = 1,
     .Caption = "",
     .BevelOuter = TBevelCut::bvNone,
     .Ctl3D = true},
    {.Field = &TDialog::ButtonOK,
     .Name = "ButtonOK",
     .Left = 280,
     .Top = 176,
     .Width = 51,
     .Height = 25,
     .TabOrder = 2,
     .Caption = "OK",
     .OnClick = &TDialog::ButtonOKClick},
};

constexpr TFormSpec kForm{.Caption = "FormVersionDialog",
                          .ClientWidth = 344,
                          .ClientHeight = 209,
                          .BorderStyle = TFormBorderStyle::bsDialog,
                          .Position = TPosition::poMainFormCenter};

} // namespace

void TFormVersionDialog::BuildLayout() {
    ApplyFormSpec(*this, kForm);
    OnCreate = [this](TObject* sender) { FormCreate(sender); };

    for (const TRow& row : kControls) {
        std::visit(
            [&](auto field) {
                using T = std::remove_pointer_t<std::remove_reference_t<decltype(this->*field)>>;
                auto* control = new T(this);
                this->*field = control;
                control->Name = row.Name;
                control->SetParent(row.Parent ? static_cast<TWinControl*>(this->*row.Parent) : this);
                control->SetBounds(row.Left, row.Top, row.Width, row.Height);
                if constexpr (!std::is_same_v<T, TBevel> && !std::is_same_v<T, TImage>)
                    control->SetCaption(row.Caption ? row.Caption : row.Name);
                if constexpr (std::is_base_of_v<TWinControl, T>)
                    if (row.TabOrder >= 0) control->SetTabOrder(row.TabOrder);
                if constexpr (std::is_same_v<T, TLabel>) {
                    control->SetAutoSize(row.AutoSize);
                    control->SetColor(row.Color);
                    control->SetParentColor(row.ParentColor);
                }
                if constexpr (std::is_same_v<T, TBevel>) control->Shape = row.Shape;
                if constexpr (std::is_same_v<T, TPanel>) {
                    control->BevelWidth = row.BevelWidth;
                    control->BevelOuter = row.BevelOuter;
                    control->Ctl3D = row.Ctl3D;
                }
                if constexpr (std::is_same_v<T, TButton>)
                    if (row.OnClick)
                        control->OnClick = [this, handler = row.OnClick](TObject* s) { (this->*handler)(s); };
            },
            row.Field);
    }
}
