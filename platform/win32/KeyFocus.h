#pragma once
// The keyboard among a container's windowless children, as its navigator offers them: the focused
// child, its focus rectangle while keyboard cues are on, its tooltip, and the keys that move or
// choose.
#include "platform/win32/Win32Gdi.h"

class TKeyFocus {
public:
    // What the key focus needs of the window it lives in.
    class THost {
    public:
        virtual HWND Window() const = 0;
        virtual TWinControl& Container() const = 0;
        virtual const TScale& Scaling() const = 0;
        virtual HWND ToolTip() = 0;
        virtual void Invalidate(const RECT& area) = 0;
        // Calls Flushed soon, once for many requests.
        virtual void RequestFlush() = 0;
        virtual LRESULT DefaultMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;

    protected:
        ~THost() = default;
    };

    explicit TKeyFocus(THost& host) : host_(host) {}
    TKeyFocus(const TKeyFocus&) = delete;
    TKeyFocus& operator=(const TKeyFocus&) = delete;

    // A message for the window with a navigator; true with `result` when handled here.
    bool Message(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Paint(HDC dc);
    // The focused child moved, or the children were made anew (rebuilt).
    void Changed(bool rebuilt);
    // The window goes without a WM_KILLFOCUS that reaches us: a key tip shown now would stay on the
    // screen, tracked for a window that is no more.
    void DropTip();
    // The host's batched repaint: the tip follows the focus now, once for a burst of keys.
    void Flushed();

private:
    bool Shown() const;
    void ShowCues();
    void Repaint();
    RECT FocusRect() const;
    RECT CursorRect() const;
    void UpdateTip();

    THost& host_;
    RECT painted_{};
    RECT cursorPainted_{};
    int announced_ = -1; // the child the last focus event named
    HWND tipWindow_ = nullptr;
    bool tipPending_ = false;
    bool keyboardUsed_ = false;
};
