#pragma once
// Forms, panels and group boxes: they paint and hit-test their windowless children, show their
// hints with the form's one tooltip, route the notifications of their child windows and, with a
// navigator, take the keyboard among the windowless children.
#include "platform/win32/KeyFocus.h"
#include "platform/win32/Win32Peer.h"

#include <vector>

class TContainerPeer : public TWin32Peer, private TKeyFocus::THost {
public:
    TContainerPeer(TWinControl& control, int dpi);
    ~TContainerPeer() override;
    TWinControl& Container() const override { return static_cast<TWinControl&>(Control()); }
    // Creates the windows of the children (once this window exists) and listens to the others.
    void RealiseChildren();
    void SetDpi(int dpi) override;
    // The windowed children in tab order, the order their windows are made in.
    static std::vector<TWinControl*> TabOrdered(const TWinControl& parent);

protected:
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    virtual void PaintBackground(HDC dc, const RECT& client);
    void ContentChanged(TChange what) override;
    // Batched: many changes in one handler become one repaint.
    void Invalidate(const RECT& area) override;
    void InvalidateAll();
    void RequestFlush() override;

private:
    HWND Window() const override { return Handle(); }
    const TScale& Scaling() const override { return Scale(); }
    HWND ToolTip() override { return FormToolTip(true); }
    LRESULT DefaultMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        return Default(msg, wParam, lParam);
    }

    void ChildChanged(TControl& child, TChange what);
    void Paint();
    void Flush();
    LRESULT Mouse(UINT msg, WPARAM wParam, LPARAM lParam);
    bool SetCursorFromControl();
    void UpdateHotTip(UINT msg, WPARAM wParam, LPARAM lParam);
    void DropHotTip();

    TKeyFocus keyFocus_{*this};
    std::vector<RECT> dirty_;
    std::vector<TControl*> paintOrder_; // kept between paints: no allocation per paint
    bool dirtyAll_ = false;
    bool flushPending_ = false;
    bool tracking_ = false;
    unsigned buttons_ = 0;
    const TControl* tipControl_ = nullptr;
    HWND tipWindow_ = nullptr;
    UINT_PTR tipId_ = 0;
};
