#pragma once
// The status bar: the system's msctls_statusbar32 window, placed by the layout like any control.
#include "platform/win32/Win32Peer.h"

class TStatusBarPeer : public TWin32Peer {
public:
    TStatusBarPeer(TStatusBar& bar, int dpi) : TWin32Peer(bar, dpi) {}
    TStatusBar& Bar() const { return static_cast<TStatusBar&>(Control()); }
    void Create(HWND parent);
    void SetDpi(int dpi) override;

protected:
    void ApplyText() override {}
    void ContentChanged(TChange what) override;

private:
    void SetParts();
    void SetPanelText(int index);
    int partCount_ = -1;
};
