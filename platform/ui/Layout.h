#pragma once
// A form's layout as data, the way a form designer keeps it: one row per control in creation order
// (which is stacking order), with the settings of its control class, and one builder that makes,
// names, parents, places, binds and orders them. Positions are 96-dpi pixels relative to the parent.
// Rows are literal types, so a table is constant data with no start-up code.
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <optional>
#include <span>
#include <type_traits>
#include <variant>

struct TFontSettings {
    const char* Name = "ＭＳ Ｐゴシック";
    int Height = -12;
    TColor Color = clWindowText;
    TFontStyles Style = 0;
    TFontCharset Charset = TFontCharset::ShiftJis;
};

// Each control class's settings; every default is the class's own. A colour given clears ParentColor.
struct TLabelSettings {
    bool AutoSize = true;
    bool Transparent = false;
    std::optional<TColor> Color = {};
    TAlignment Alignment = TAlignment::taLeftJustify;
    TTextLayout Layout = TTextLayout::tlTop;
    bool ShowAccelChar = true;
    std::optional<TFontSettings> Font = {};
};

template <class F> struct TButtonSettings { void (F::*OnClick)(TObject*) = nullptr; };

struct TEditSettings {
    TImeMode ImeMode = TImeMode::imDontCare;
};

struct TGroupBoxSettings {
    std::optional<TFontSettings> Font = {};
};

struct TPanelSettings {
    TBevelCut BevelOuter = TBevelCut::bvRaised;
    TBevelCut BevelInner = TBevelCut::bvNone;
    int BevelWidth = 1;
    bool Ctl3D = true;
    bool TabStop = false;
    const char* AccessibleName = "";
};

struct TBevelSettings {
    TBevelShape Shape = TBevelShape::bsBox;
};

template <class F> struct TImageSettings {
    TPicture::TKind PictureKind = TPicture::TKind::None;
    const char* PictureName = "";
    int PictureWidth = 0, PictureHeight = 0;
    std::optional<bool> ShowHint = {};
    void (F::*OnMouseDown)(TObject*, TMouseButton, TShiftState, int, int) = nullptr;
    void (F::*OnMouseMove)(TObject*, TShiftState, int, int) = nullptr;
};

struct TShapeSettings {
    TShapeType Shape = TShapeType::stRectangle;
    TCursor Cursor = crDefault;
    const char* Hint = "";
    std::optional<bool> ShowHint = {};
    std::optional<TColor> BrushColor = {}, PenColor = {};
};

template <class F> struct TStringGridSettings {
    std::optional<TColor> Color = {};
    std::optional<TFontSettings> Font = {};
    int ColCount = 5, FixedCols = 1, RowCount = 5, FixedRows = 1;
    int DefaultRowHeight = 24;
    std::span<const int> ColWidths = {}; // from column 0; the rest keep the default width
    void (F::*OnDblClick)(TObject*) = nullptr;
};

struct TStatusBarSettings {
    bool SizeGrip = true;
    std::span<const TStatusPanel> Panels = {};
};

namespace LayoutDetail {
template <class F, class C> struct TSettingsFor;
template <class F> struct TSettingsFor<F, TLabel> { using Type = TLabelSettings; };
template <class F> struct TSettingsFor<F, TButton> { using Type = TButtonSettings<F>; };
template <class F> struct TSettingsFor<F, TEdit> { using Type = TEditSettings; };
template <class F> struct TSettingsFor<F, TGroupBox> { using Type = TGroupBoxSettings; };
template <class F> struct TSettingsFor<F, TPanel> { using Type = TPanelSettings; };
template <class F> struct TSettingsFor<F, TBevel> { using Type = TBevelSettings; };
template <class F> struct TSettingsFor<F, TImage> { using Type = TImageSettings<F>; };
template <class F> struct TSettingsFor<F, TShape> { using Type = TShapeSettings; };
template <class F> struct TSettingsFor<F, TStringGrid> { using Type = TStringGridSettings<F>; };
template <class F> struct TSettingsFor<F, TStatusBar> { using Type = TStatusBarSettings; };
} // namespace LayoutDetail

// A row of form F's table; Controls are the control classes the form's table uses.
template <class F, class... Controls> struct TLayoutRow {
    std::variant<Controls * F::*...> Field;
    const char* Name = nullptr;                                               // null: no name
    std::variant<std::monostate, TPanel * F::*, TGroupBox* F::*> Parent = {}; // monostate: the form
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int TabOrder = -1;             // -1: as created
    const char* Caption = nullptr; // null: the control's own
    // Must be the settings of the field's class, or none for its defaults.
    std::variant<std::monostate, typename LayoutDetail::TSettingsFor<F, Controls>::Type...> Settings = {};
};

// A menu item: its field, its parent item (null: the menu bar), caption, handler and fixed command
// number (0: one of its own).
template <class F> struct TMenuRow {
    TMenuItem* F::*Field;
    TMenuItem* F::*Parent;
    const char* Caption;
    void (F::*OnClick)(TObject*);
    int Command;
};

namespace LayoutDetail {
// The parts that need no form type, shared by every table.
void Place(TControl& control, TWinControl& parent, const char* name, int left, int top, int width,
           int height);
void Finish(TControl& control, const char* caption, int tabOrder);
void Apply(TLabel& c, const TLabelSettings& s);
void Apply(TEdit& c, const TEditSettings& s);
void Apply(TGroupBox& c, const TGroupBoxSettings& s);
void Apply(TPanel& c, const TPanelSettings& s);
void Apply(TBevel& c, const TBevelSettings& s);
void Apply(TShape& c, const TShapeSettings& s);
void Apply(TStatusBar& c, const TStatusBarSettings& s);
void ApplyImage(TImage& c, TPicture::TKind kind, const char* name, int width, int height,
                std::optional<bool> showHint);
void ApplyGrid(TStringGrid& c, std::optional<TColor> color, const std::optional<TFontSettings>& font,
               int colCount, int fixedCols, int rowCount, int fixedRows, int rowHeight,
               std::span<const int> colWidths);
[[noreturn]] void WrongSettings();

template <class F> auto Bind(F& form, void (F::*handler)(TObject*)) {
    return [&form, handler](TObject* sender) { (form.*handler)(sender); };
}

template <class F, class C, class S> void Apply(F&, C& c, const S& s) {
    Apply(c, s);
}
template <class F> void Apply(F& form, TButton& c, const TButtonSettings<F>& s) {
    if (s.OnClick) c.OnClick() = Bind(form, s.OnClick);
}
template <class F> void Apply(F& form, TImage& c, const TImageSettings<F>& s) {
    ApplyImage(c, s.PictureKind, s.PictureName, s.PictureWidth, s.PictureHeight, s.ShowHint);
    if (s.OnMouseDown)
        c.OnMouseDown() = [&form, h = s.OnMouseDown](TObject* o, TMouseButton b, TShiftState sh, int x,
                                                     int y) { (form.*h)(o, b, sh, x, y); };
    if (s.OnMouseMove)
        c.OnMouseMove() = [&form, h = s.OnMouseMove](TObject* o, TShiftState sh, int x, int y) {
            (form.*h)(o, sh, x, y);
        };
}
template <class F> void Apply(F& form, TStringGrid& c, const TStringGridSettings<F>& s) {
    ApplyGrid(c, s.Color, s.Font, s.ColCount, s.FixedCols, s.RowCount, s.FixedRows, s.DefaultRowHeight,
              s.ColWidths);
    if (s.OnDblClick) c.OnDblClick() = Bind(form, s.OnDblClick);
}
} // namespace LayoutDetail

// Makes the table's controls in order, each owned by the form and stored in its field.
template <class F, class... Controls>
void CreateControls(F& form, std::span<const TLayoutRow<F, Controls...>> rows) {
    for (const auto& row : rows) {
        TWinControl* parent = &form;
        if (const auto* panel = std::get_if<TPanel * F::*>(&row.Parent)) parent = form.*(*panel);
        if (const auto* box = std::get_if<TGroupBox * F::*>(&row.Parent)) parent = form.*(*box);
        std::visit(
            [&](auto field) {
                using T = std::remove_pointer_t<std::remove_reference_t<decltype(form.*field)>>;
                using S = typename LayoutDetail::TSettingsFor<F, T>::Type;
                auto* control = new T(&form);
                form.*field = control;
                LayoutDetail::Place(*control, *parent, row.Name, row.Left, row.Top, row.Width, row.Height);
                if (const auto* settings = std::get_if<S>(&row.Settings))
                    LayoutDetail::Apply(form, *control, *settings);
                else if (!std::holds_alternative<std::monostate>(row.Settings))
                    LayoutDetail::WrongSettings();
                LayoutDetail::Finish(*control, row.Caption, row.TabOrder);
            },
            row.Field);
    }
}

// Makes the menu's items in order and puts each under its parent.
template <class F> void CreateMenu(F& form, TMainMenu& menu, std::span<const TMenuRow<F>> rows) {
    for (const TMenuRow<F>& row : rows) {
        auto* item = new TMenuItem(&form);
        form.*row.Field = item;
        item->Caption = row.Caption;
        if (row.Command) item->SetCommand(row.Command);
        if (row.OnClick) item->OnClick = LayoutDetail::Bind(form, row.OnClick);
        (row.Parent ? form.*row.Parent : menu.Items())->Add(item);
    }
}
