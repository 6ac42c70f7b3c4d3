#pragma once
// What every peer shares: the instance, the GDI cache, the hidden window, the child ids, the forms
// released for later, and the one way to give a child control its peer.
#include "platform/win32/Win32Gdi.h"

#include <vector>

class TWin32Peer;

// Messages the realisation posts to its own windows.
inline constexpr UINT kMsgFlush = WM_APP + 1;   // a peer's batched repaint or refresh
inline constexpr UINT kMsgRelease = WM_APP + 2; // forms released by ReleaseLater
inline constexpr UINT kMsgTrim = WM_APP + 3;    // a form went: the dpi caches trimmed

class TWin32Context {
public:
    // Makes the window of one child of a realised container, and those of its children.
    using TRealiseChild = void (*)(TControl& child, TWin32Peer& parent);

    TWin32Context(HINSTANCE instance, TRealiseChild realiseChild);
    ~TWin32Context();
    TWin32Context(const TWin32Context&) = delete;
    TWin32Context& operator=(const TWin32Context&) = delete;

    HINSTANCE Instance() const { return instance_; }
    TGdiCache& Gdi() { return gdi_; }
    // The message-only window that carries the timers and the delayed releases.
    HWND Hidden() const { return hidden_; }
    void SetHidden(HWND hidden) { hidden_ = hidden; }
    int NextControlId();
    void RealiseChild(TControl& child, TWin32Peer& parent) { realiseChild_(child, parent); }

    // Forms to destroy once the running handler has returned.
    void Release(TCustomForm& form);
    void ProcessReleases();
    // A form that goes another way leaves the list.
    void Forget(TCustomForm& form);

private:
    HINSTANCE instance_;
    TRealiseChild realiseChild_;
    TGdiCache gdi_;
    HWND hidden_ = nullptr;
    int nextId_ = 1000;
    std::vector<TCustomForm*> released_;
    bool releasePosted_ = false;
};

// The context of the running realisation.
TWin32Context& Win32Context();
void SetWin32Context(TWin32Context* context);
