/*
 * Creates a status bar window and mirrors the control's panels into its parts. SetParts sends the
 * edges and then every text, while a change to one panel normally resends that text alone. The
 * part count last sent decides between the two, so it must be updated whenever the parts are.
 */
#include "platform/win32/StatusBarPeer.h"

#include "platform/win32/Win32Text.h"

#include <algorithm>
#include <vector>

void TStatusBarPeer::Create(HWND parent) {
    TStatusBar& bar = Bar();
    // Placed by the layout like any control, not glued to the parent's bottom edge.
    DWORD style = ChildStyle(bar) | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    if (bar.SizeGrip) style |= SBARS_SIZEGRIP;
    CreateHandle(STATUSCLASSNAMEW, style, 0, parent, DeviceBounds(), std::wstring(), false, NextId());
    ApplyFont();
    SetParts();
}

void TStatusBarPeer::SetDpi(int dpi) {
    TWin32Peer::SetDpi(dpi);
    // The edges are in device pixels and go stale with a new scale; before Create there is no
    // window to send them to.
    if (Handle()) SetParts();
}

void TStatusBarPeer::SetParts() {
    const TStatusBar& bar = Bar();
    const int count = bar.PanelCount();
    // Without panels one entry of -1 remains, giving a single part as wide as the bar.
    std::vector<int> edges(static_cast<std::size_t>(std::max(count, 1)), -1);
    int right = 0;
    for (int i = 0; i < count; ++i) {
        // The sum stays in logical units and is scaled per edge: widths 50, 70 and 30 give
        // Device(50), Device(120) and -1.
        right += bar.Panel(i).Width;
        // The last panel reaches to the bar's right end.
        edges[static_cast<std::size_t>(i)] = i + 1 < count ? Scale().Device(right) : -1;
    }
    SendMessageW(Handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    partCount_ = count;
    for (int i = 0; i < count; ++i)
        SetPanelText(i);
}

void TStatusBarPeer::SetPanelText(int index) {
    const TStatusPanel& panel = Bar().Panel(index);
    // A status bar centres what follows one tab and right-aligns what follows two.
    std::wstring text;
    if (panel.Alignment == TAlignment::taCenter) text = L"\t";
    if (panel.Alignment == TAlignment::taRightJustify) text = L"\t\t";
    text += WideFrom932(panel.Text);
    // The part's index sits in the low byte, with the drawing flags added above it.
    WPARAM flags = static_cast<WPARAM>(index);
    if (panel.Bevel == TStatusPanelBevel::pbNone) flags |= SBT_NOBORDERS;
    if (panel.Bevel == TStatusPanelBevel::pbRaised) flags |= SBT_POPOUT;
    SendMessageW(Handle(), SB_SETTEXTW, flags, reinterpret_cast<LPARAM>(text.c_str()));
}

void TStatusBarPeer::ContentChanged(TChange what) {
    if (what != TChange::Content) return;
    const TStatusBar& bar = Bar();
    // With three parts set, a changed panel of 1 rewrites one text; -1, or a different panel
    // count, rebuilds them all.
    if (bar.PanelCount() == partCount_ && bar.ChangedPanel() >= 0 && bar.ChangedPanel() < partCount_)
        SetPanelText(bar.ChangedPanel());
    else
        SetParts();
}
