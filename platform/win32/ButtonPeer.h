#pragma once
// A push button: the system's button window.
#include "platform/win32/Win32Peer.h"

class TButtonPeer : public TWin32Peer {
public:
    TButtonPeer(TButton& button, int dpi) : TWin32Peer(button, dpi) {}
    void Create(HWND parent);
    void Command(UINT code) override;
    HBRUSH ControlColor(HDC dc) override;
};
