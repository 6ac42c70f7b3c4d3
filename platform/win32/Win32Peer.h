#pragma once
// The native peer of a control: its window, the window procedure that routes the window's messages
// to it, and what every kind of peer shares (bounds, text, font, visibility, tooltip, dpi).
#include "platform/win32/Win32Gdi.h"

#include <memory>
#include <string>

class TWin32Peer : public TControlPeer {
public:
    TWin32Peer(TControl& control, int dpi);
    ~TWin32Peer() override;
    TWin32Peer(const TWin32Peer&) = delete;
    TWin32Peer& operator=(const TWin32Peer&) = delete;

    HWND Handle() const { return hwnd_; }
    TControl& Control() const { return control_; }
    const TScale& Scale() const { return scale_; }
    // The peer of one of our windows; null for any other window.
    static TWin32Peer* FromHandle(HWND window);

    void Changed(TChange what) override;
    // The window moved to a monitor with another dpi: bounds and fonts again.
    virtual void SetDpi(int dpi);

    // What the parent window hears about this child.
    virtual void Command(UINT /*code*/) {}
    virtual bool DrawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }
    virtual HBRUSH ControlColor(HDC /*dc*/) { return nullptr; }
    // The tooltip that shows the hints of the windows inside this one (a form's); made only when
    // `make` is set and there is none yet.
    virtual HWND HintWindow(bool /*make*/) { return nullptr; }

    // Shows or drops this window's tooltip in its form.
    void UpdateToolTip();
    // Expires when the peer goes: a handler that may free its control checks it afterwards.
    std::weak_ptr<int> Token() const { return token_; }

    static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

protected:
    // ownClass: a class of ours, which finds the peer from lpCreateParams; otherwise a system
    // class that is subclassed after creation. Raises EWin32Error when the window cannot be made.
    void CreateHandle(const wchar_t* className, DWORD style, DWORD exStyle, HWND parent, const RECT& bounds,
                      const std::wstring& text, bool ownClass, HMENU menuOrId);
    virtual LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam);

    virtual void ApplyBounds();
    virtual void ApplyText();
    // Sets the window text without the control class seeing WM_SETTEXT.
    void StoreText(const std::wstring& text);
    virtual void ApplyVisible();
    virtual void ApplyFont();
    virtual void ContentChanged(TChange /*what*/) {}
    RECT DeviceBounds() const { return scale_.Device(control_); }
    HFONT FontHandle() const;
    // The tooltip of the form this window sits in; null for the form itself.
    HWND FormToolTip(bool make) const;

    // The style of a child window of a system class, and a new id for it.
    static DWORD ChildStyle(const TControl& c);
    static HMENU NextId();

    // Set while the peer itself writes a value back into its control.
    bool updating_ = false;

private:
    void Attach(HWND window);
    void Detach();
    void RemoveToolTip();

    TControl& control_;
    HWND hwnd_ = nullptr;
    WNDPROC previous_ = nullptr;
    bool destroying_ = false;
    TScale scale_;
    std::shared_ptr<int> token_;
};

// Registers the realisation's own window classes; raises EWin32Error when one cannot be.
void RegisterWindowClasses(HINSTANCE instance);

inline constexpr const wchar_t* kFormClass = L"QuillmereForm";
inline constexpr const wchar_t* kPanelClass = L"QuillmerePanel";
inline constexpr const wchar_t* kGridClass = L"QuillmereGrid";
inline constexpr const wchar_t* kHiddenClass = L"QuillmereHidden";
