#pragma once
// A one-line edit: the system's edit window, its text written back into the control as it changes.
#include "platform/win32/Win32Peer.h"

class TEditPeer : public TWin32Peer {
public:
    TEditPeer(TEdit& edit, int dpi) : TWin32Peer(edit, dpi) {}
    TEdit& Edit() const { return static_cast<TEdit&>(Control()); }
    void Create(HWND parent);
    void Command(UINT code) override;
    HBRUSH ControlColor(HDC dc) override;

protected:
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
};
