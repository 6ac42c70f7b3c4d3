#include "platform/win32/ButtonPeer.h"

#include "platform/win32/Win32Context.h"
#include "platform/win32/Win32Text.h"

void TButtonPeer::Create(HWND parent) {
    auto& button = static_cast<TButton&>(Control());
    DWORD style = ChildStyle(button) | (button.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    if (button.TabStop()) style |= WS_TABSTOP;
    CreateHandle(L"BUTTON", style, 0, parent, DeviceBounds(), WideFrom932(button.Caption()), false, NextId());
    ApplyFont();
    UpdateToolTip();
}

void TButtonPeer::Command(UINT code) {
    if (code == BN_CLICKED) GuardedCall(&Control(), [this] { Control().Click(); });
}

HBRUSH TButtonPeer::ControlColor(HDC) {
    const TWinControl* parent = Control().Parent();
    return Win32Context().Gdi().Brush(parent ? parent->EffectiveColor() : clBtnFace);
}
