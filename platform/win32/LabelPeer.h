#pragma once
// A label: a static window, owner-drawn for its colours, alignment and vertical placement; its text
// stays the window's own, so WM_GETTEXT and screen readers see it.
#include "platform/win32/Win32Peer.h"

class TLabelPeer : public TWin32Peer {
public:
    TLabelPeer(TLabel& label, int dpi) : TWin32Peer(label, dpi) {}
    TLabel& Label() const { return static_cast<TLabel&>(Control()); }
    void Create(HWND parent);
    bool DrawItem(const DRAWITEMSTRUCT& item) override;
    // Later labels lie over earlier ones although the earlier windows lie on top (they are made
    // first, in reading order): each label leaves out what later labels of its parent cover
    // (docs/behaviour.md).
    static void ClipOverlapped(const TWinControl& parent);

protected:
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void ApplyBounds() override;
    void ApplyText() override;
    void ApplyFont() override;
    void ContentChanged(TChange what) override;

private:
    UINT DrawFlags() const;
    void FitToText();
    void PaintNow();
    bool tracking_ = false;
    bool pressed_ = false;
    bool clipped_ = false;
};
