#pragma once
// A group box: a container window with an etched frame and its caption on the frame.
#include "platform/win32/ContainerPeer.h"

class TGroupBoxPeer : public TContainerPeer {
public:
    TGroupBoxPeer(TGroupBox& box, int dpi) : TContainerPeer(box, dpi) {}
    void Create(HWND parent);

protected:
    void PaintBackground(HDC dc, const RECT& client) override;
    void ApplyText() override { InvalidateAll(); }
};
