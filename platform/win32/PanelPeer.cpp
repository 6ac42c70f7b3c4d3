/*
 * Creates a panel's window and paints the container's background, up to two bevels and a centred
 * caption over it. Colours, bevel settings and text are taken from the control at every paint, so
 * nothing is cached here between paints.
 */
#include "platform/win32/PanelPeer.h"

#include "platform/win32/Win32Context.h"
#include "platform/win32/Win32Text.h"

void TPanelPeer::Create(HWND parent) {
    TWinControl& panel = Container();
    DWORD style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (panel.Visible()) style |= WS_VISIBLE;
    if (!panel.Enabled()) style |= WS_DISABLED;
    if (panel.TabStop()) style |= WS_TABSTOP;
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(Win32Context().NextControlId()));
    // A tab stop of its own: the dialog keys must not look for one inside it.
    CreateHandle(kPanelClass, style, panel.TabStop() ? 0 : WS_EX_CONTROLPARENT, parent, DeviceBounds(),
                 WideFrom932(panel.Caption()), true, id);
}

void TPanelPeer::PaintBackground(HDC dc, const RECT& client) {
    TContainerPeer::PaintBackground(dc, client);
    // The factory also gives this peer to other windowed controls that have no peer class of their
    // own; those keep the plain background.
    auto* panel = dynamic_cast<TPanel*>(&Control());
    if (!panel) return;
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const int width = Scale().Device(panel->BevelWidth);
    RECT r = client;
    // The outer cut goes first. Lowered and raised differ only in the swapped colours, and any
    // other cut draws nothing.
    for (TBevelCut cut : {panel->BevelOuter, panel->BevelInner}) {
        if (cut == TBevelCut::bvLowered) Frame3D(dc, r, shadow, light, width);
        if (cut == TBevelCut::bvRaised) Frame3D(dc, r, light, shadow, width);
    }
    if (panel->Caption().empty()) return;
    std::wstring text = WideFrom932(panel->Caption());
    TSelection font(dc, FontHandle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorRef(panel->EffectiveFont().Color()));
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
