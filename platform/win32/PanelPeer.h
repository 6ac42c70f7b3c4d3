#pragma once
// A panel: a container window with a bevel and a centred caption.
#include "platform/win32/ContainerPeer.h"

class TPanelPeer : public TContainerPeer {
public:
    TPanelPeer(TWinControl& panel, int dpi) : TContainerPeer(panel, dpi) {}
    void Create(HWND parent);

protected:
    void PaintBackground(HDC dc, const RECT& client) override;
    void ApplyText() override { InvalidateAll(); }
};
