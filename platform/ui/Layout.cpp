/*
 * Puts the settings of layout rows onto controls, for the header's templates that know the form's
 * type. For each row the control is placed first, then gets its class's settings, then its caption
 * and tab order. Optional values that are not given leave the control's own value alone.
 */
#include "platform/ui/Layout.h"

#include "platform/rtl/SysUtils.h"

namespace LayoutDetail {
namespace {
// Each setter that finds a different value sends its own change notice, so one call can notify up
// to five times.
void ApplyFont(TFont& font, const TFontSettings& s) {
    font.SetName(s.Name);
    font.SetHeight(s.Height);
    font.SetCharset(s.Charset);
    font.SetColor(s.Color);
    font.SetStyle(s.Style);
}
} // namespace

void Place(TControl& control, TWinControl& parent, const char* name, int left, int top, int width,
           int height) {
    if (name) control.SetName(name);
    control.SetParent(&parent);
    control.SetBounds(left, top, width, height);
}

// A tab order given for a control that is not a TWinControl is silently ignored, hence the
// dynamic_cast.
void Finish(TControl& control, const char* caption, int tabOrder) {
    if (caption) control.SetCaption(caption);
    if (tabOrder >= 0)
        if (auto* windowed = dynamic_cast<TWinControl*>(&control)) windowed->SetTabOrder(tabOrder);
}

void Apply(TLabel& c, const TLabelSettings& s) {
    c.SetAutoSize(s.AutoSize);
    c.SetTransparent(s.Transparent);
    // Setting a colour ends following the parent's, so it is done only when the row gives one.
    if (s.Color) c.SetColor(*s.Color);
    c.SetAlignment(s.Alignment);
    c.SetLayout(s.Layout);
    c.SetShowAccelChar(s.ShowAccelChar);
    if (s.Font) ApplyFont(c.Font(), *s.Font);
}

void Apply(TEdit& c, const TEditSettings& s) {
    c.ImeMode = s.ImeMode;
}

void Apply(TGroupBox& c, const TGroupBoxSettings& s) {
    if (s.Font) ApplyFont(c.Font(), *s.Font);
}

void Apply(TPanel& c, const TPanelSettings& s) {
    c.BevelOuter = s.BevelOuter;
    c.BevelInner = s.BevelInner;
    c.BevelWidth = s.BevelWidth;
    c.Ctl3D = s.Ctl3D;
    c.SetTabStop(s.TabStop);
    c.AccessibleName = s.AccessibleName;
}

void Apply(TBevel& c, const TBevelSettings& s) {
    c.Shape = s.Shape;
}

void Apply(TShape& c, const TShapeSettings& s) {
    c.SetShape(s.Shape);
    c.SetCursor(s.Cursor);
    c.SetHint(s.Hint);
    if (s.ShowHint) c.SetShowHint(*s.ShowHint);
    if (s.BrushColor) c.SetBrushColor(*s.BrushColor);
    if (s.PenColor) c.SetPenColor(*s.PenColor);
}

void Apply(TStatusBar& c, const TStatusBarSettings& s) {
    c.SizeGrip = s.SizeGrip;
    for (const TStatusPanel& panel : s.Panels)
        c.AddPanel(panel);
}

void ApplyImage(TImage& c, TPicture::TKind kind, const char* name, int width, int height,
                std::optional<bool> showHint) {
    c.SetPicture({kind, name, width, height});
    if (showHint) c.SetShowHint(*showHint);
}

// The order matters: the fixed counts must be below the current counts or their setters throw, and
// SetColWidths ignores columns that do not exist yet. On a new grid of 5 columns, 6 fixed ones
// would throw if set before a count of 8.
void ApplyGrid(TStringGrid& c, std::optional<TColor> color, const std::optional<TFontSettings>& font,
               int colCount, int fixedCols, int rowCount, int fixedRows, int rowHeight,
               std::span<const int> colWidths) {
    if (color) c.SetColor(*color);
    if (font) ApplyFont(c.Font(), *font);
    c.SetColCount(colCount);
    c.SetFixedCols(fixedCols);
    c.SetRowCount(rowCount);
    c.SetFixedRows(fixedRows);
    c.DefaultRowHeight = rowHeight;
    for (int col = 0; col < static_cast<int>(colWidths.size()); ++col)
        c.SetColWidths(col, colWidths[col]);
}

// Reached when a row's settings are neither empty nor of its field's class; the control is already
// created and placed by then.
void WrongSettings() {
    throw Exception("layout row with another class's settings");
}
} // namespace LayoutDetail
