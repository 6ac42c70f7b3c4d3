#include "platform/win32/EditPeer.h"

#include "platform/win32/Win32Accessible.h"
#include "platform/win32/Win32Context.h"
#include "platform/win32/Win32Text.h"

#include <algorithm>

void TEditPeer::Create(HWND parent) {
    TEdit& edit = Edit();
    DWORD style = ChildStyle(edit) | ES_AUTOHSCROLL | ES_LEFT;
    if (edit.TabStop()) style |= WS_TABSTOP;
    CreateHandle(L"EDIT", style, WS_EX_CLIENTEDGE, parent, DeviceBounds(), WideFrom932(edit.Text()), false,
                 NextId());
    ApplyFont();
    UpdateToolTip();
}

void TEditPeer::Command(UINT code) {
    if (code != EN_CHANGE || updating_) return;
    const int length = GetWindowTextLengthW(Handle());
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    const int got = GetWindowTextW(Handle(), text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    updating_ = true;
    Edit().SetText(AnsiFromWide(text));
    updating_ = false;
}

HBRUSH TEditPeer::ControlColor(HDC dc) {
    const TEdit& edit = Edit();
    SetTextColor(dc, ColorRef(edit.EffectiveFont().Color()));
    SetBkColor(dc, ColorRef(edit.EffectiveColor()));
    return Win32Context().Gdi().Brush(edit.EffectiveColor());
}

LRESULT TEditPeer::Message(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_GETOBJECT && !Edit().AccessibleName.empty())
        if (LRESULT r = AccessibleNamedClient(Handle(), wParam, lParam)) return r;
    if (msg == WM_SETFOCUS) {
        LRESULT r = Default(msg, wParam, lParam);
        // Japanese input on or off as the edit asks, each time it takes the focus.
        const TImeMode mode = Edit().ImeMode;
        if (mode != TImeMode::imDontCare) {
            if (HIMC context = ImmGetContext(Handle())) {
                ImmSetOpenStatus(context, mode == TImeMode::imOpen ? TRUE : FALSE);
                ImmReleaseContext(Handle(), context);
            }
        }
        return r;
    }
    return TWin32Peer::Message(msg, wParam, lParam);
}
