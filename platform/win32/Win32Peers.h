#pragma once
// The native peers of the controls: one window each for forms, panels, group boxes, labels,
// buttons, edits, the status bar and the string grid. Shapes, images and bevels have none; the
// container under them paints and hit-tests them.
#include "platform/win32/Win32Gdi.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TFormPeer;

// Messages the realisation posts to its own windows.
inline constexpr UINT kMsgFlush = WM_APP + 1;   // a peer's batched repaint or refresh
inline constexpr UINT kMsgRelease = WM_APP + 2; // forms released by ReleaseLater

// What every peer shares: the instance, the GDI cache, the hidden window and the realised forms.
class TWin32Context {
public:
    explicit TWin32Context(HINSTANCE instance);
    ~TWin32Context();
    TWin32Context(const TWin32Context&) = delete;
    TWin32Context& operator=(const TWin32Context&) = delete;

    HINSTANCE Instance() const { return instance_; }
    TGdiCache& Gdi() { return gdi_; }
    // The message-only window that carries the timers and the delayed releases.
    HWND Hidden() const { return hidden_; }
    void SetHidden(HWND hidden) { hidden_ = hidden; }
    int NextControlId();

    void AddForm(TFormPeer* form);
    void RemoveForm(TFormPeer* form);
    TFormPeer* FormOf(HWND window) const;
    // Disables every enabled top-level window of the program except `except`; returns them.
    std::vector<HWND> DisableForms(HWND except);
    static void EnableForms(const std::vector<HWND>& windows);
    // The window message boxes belong to when no form is named: the active one of the program.
    HWND ActiveWindow() const;
    void SetLastActive(HWND window) { lastActive_ = window; }

    // One message of any loop: keyboard navigation inside forms, then the ordinary dispatch.
    void ProcessMessage(MSG& msg);

    // Forms to destroy once the running handler has returned.
    void Release(TCustomForm& form);
    void ProcessReleases();

private:
    HINSTANCE instance_;
    TGdiCache gdi_;
    HWND hidden_ = nullptr;
    int nextId_ = 1000;
    std::vector<TFormPeer*> forms_;
    std::vector<TCustomForm*> released_;
    bool releasePosted_ = false;
    HWND lastActive_ = nullptr;
};

// The context of the running realisation.
TWin32Context& Win32Context();
void SetWin32Context(TWin32Context* context);

int WindowDpi(HWND window);
// A system metric (SM_CXICON, ...) as a window at that dpi needs it.
int SystemMetricForDpi(int index, int dpi);
// The shift state of a mouse message's key flags, with Alt from the keyboard.
TShiftState ShiftFromKeys(WPARAM keys);

// A mouse button message decoded: which button, its bit among the held ones, press or release.
struct TButtonMessage {
    TMouseButton Button = TMouseButton::mbLeft;
    unsigned Bit = 0; // 1 left, 2 right, 4 middle
    bool Down = false;
    bool Double = false;
};
// The one decoder of WM_xBUTTONDOWN/UP/DBLCLK; false for any other message.
bool ButtonMessage(UINT msg, TButtonMessage& b);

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

    // Shows or drops this window's tooltip in its form.
    void UpdateToolTip();
    // Expires when the peer goes: a handler that may free its control checks it afterwards.
    std::weak_ptr<int> Token() const { return token_; }

    static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

protected:
    // ownClass: a class of ours, which finds the peer from lpCreateParams; otherwise a system
    // class that is subclassed after creation.
    bool CreateHandle(const wchar_t* className, DWORD style, DWORD exStyle, HWND parent, const RECT& bounds,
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
    // The form window this window sits in (itself for a form).
    TFormPeer* FormPeer() const;

    // Set while the peer itself writes a value back into its control.
    bool updating_ = false;

private:
    void Attach(HWND window);
    void Detach();
    // The form's tooltip; made only when `make` is set and there is none yet.
    HWND FormToolTip(bool make) const;
    void RemoveToolTip();

    TControl& control_;
    HWND hwnd_ = nullptr;
    WNDPROC previous_ = nullptr;
    bool destroying_ = false;
    TScale scale_;
    std::shared_ptr<int> token_;
};

// Forms, panels and group boxes: they paint and hit-test their windowless children, show their
// hints with the form's one tooltip and route the notifications of their child windows.
class TContainerPeer : public TWin32Peer {
public:
    TContainerPeer(TWinControl& control, int dpi);
    ~TContainerPeer() override;
    TWinControl& Container() const { return static_cast<TWinControl&>(Control()); }
    // Creates the windows of the children (once this window exists) and listens to the others.
    void RealiseChildren();
    void SetDpi(int dpi) override;

protected:
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    virtual void PaintBackground(HDC dc, const RECT& client);
    void ContentChanged(TChange what) override;
    // Batched: many changes in one handler become one repaint.
    void Invalidate(const RECT& area);
    void InvalidateAll();

    // Keyboard focus among the windowless children that a navigator offers (Win32Keyboard.cpp).
    bool NavigatorMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void PaintKeyFocus(HDC dc);

private:
    void KeyFocusChanged(bool rebuilt);
    bool KeyFocusShown() const;
    void ShowKeyCues();
    void RepaintKeyFocus();
    RECT KeyFocusRect() const;
    void UpdateKeyTip();
    void DropKeyTip();

    void ChildChanged(TControl& child, TChange what);
    void Paint();
    void Flush();
    LRESULT Mouse(UINT msg, WPARAM wParam, LPARAM lParam);
    bool SetCursorFromControl();
    void UpdateHotTip(UINT msg, WPARAM wParam, LPARAM lParam);
    void DropHotTip();

    std::vector<RECT> dirty_;
    std::vector<TControl*> paintOrder_; // kept between paints: no allocation per paint
    bool dirtyAll_ = false;
    bool flushPending_ = false;
    bool tracking_ = false;
    unsigned buttons_ = 0;
    const TControl* tipControl_ = nullptr;
    HWND tipWindow_ = nullptr;
    UINT_PTR tipId_ = 0;
    RECT keyFocusPainted_{};
    HWND keyTipWindow_ = nullptr;
    bool keyboardUsed_ = false;
};

class TPanelPeer : public TContainerPeer {
public:
    TPanelPeer(TWinControl& panel, int dpi) : TContainerPeer(panel, dpi) {}
    void Create(HWND parent);

protected:
    void PaintBackground(HDC dc, const RECT& client) override;
    void ApplyText() override { InvalidateAll(); }
};

class TGroupBoxPeer : public TContainerPeer {
public:
    TGroupBoxPeer(TGroupBox& box, int dpi) : TContainerPeer(box, dpi) {}
    void Create(HWND parent);

protected:
    void PaintBackground(HDC dc, const RECT& client) override;
    void ApplyText() override { InvalidateAll(); }
};

class TFormPeer : public TContainerPeer {
public:
    explicit TFormPeer(TCustomForm& form);
    ~TFormPeer() override;
    TCustomForm& Form() const { return static_cast<TCustomForm&>(Control()); }
    void Create();
    // Where the form opens the first time it is shown: centred or where the program put it,
    // but never entirely off the screens.
    void PlaceOnce();
    void Show(bool activate);
    void HideWindow();
    // Made at its first use: most windows never show a hint, and the start needs none.
    HWND ToolTip();
    HWND ExistingToolTip() const { return tooltip_; }
    // Frame and menu bar included, in screen pixels.
    TSize OuterSize() const;
    void FocusFirst();

protected:
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void ApplyBounds() override;
    void ApplyVisible() override;

private:
    DWORD Style() const;
    DWORD ExStyle() const;
    SIZE FrameSize() const;
    void StoreBounds();
    // Sets the form's place for a window of this outer size (PlaceOnce's rule).
    void Place(const TSize& outer);
    void AttachIcons(int dpi);
    void Activated(bool active);
    bool ClickButton(bool isDefault);

    TMenuHandle menu_;
    HWND tooltip_ = nullptr;
    HWND focus_ = nullptr;
    bool placed_ = false;
    bool keepFrame_ = false; // while a dpi change lays out the inside
};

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

class TButtonPeer : public TWin32Peer {
public:
    TButtonPeer(TButton& button, int dpi) : TWin32Peer(button, dpi) {}
    void Create(HWND parent);
    void Command(UINT code) override;
    HBRUSH ControlColor(HDC dc) override;
};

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

class TGridPeer : public TWin32Peer {
public:
    TGridPeer(TStringGrid& grid, int dpi) : TWin32Peer(grid, dpi) {}
    TStringGrid& Grid() const { return static_cast<TStringGrid&>(Control()); }
    void Create(HWND parent);
    // Where a cell is drawn, in the window's client pixels; outside the client area when scrolled away.
    RECT CellRect(int col, int row) const;

protected:
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void ApplyText() override {}
    void ContentChanged(TChange what) override;

private:
    struct TCellAt {
        int Col = -1, Row = -1;
    };
    int RowPitch() const;
    int ColPitch(int col) const;
    int FixedHeight() const;
    int FixedWidth() const;
    int VisibleRows() const;
    int TotalWidth() const;
    TCellAt CellAt(int x, int y) const;
    void Paint();
    void UpdateScrollBars();
    void ScrollIntoView();
    void VScroll(UINT code);
    void HScroll(UINT code);
    void SetLeftOffset(int offset);
    void KeyDown(UINT key);
    void MoveTo(int col, int row);
    void RequestRefresh();
    void NotifyCellFocus() const;

    int leftOffset_ = 0; // scrolled-away pixels of the scrollable columns
    int knownRow_ = -1, knownCol_ = -1;
    bool refreshPending_ = false;
    bool inScrollUpdate_ = false;
    bool focused_ = false;
};

// The outer size a form has or would have, frame and menu bar included.
TSize FormOuterSize(const TCustomForm& form);

// Makes the window of one child of a realised container, and those of its children.
void RealiseChild(TControl& child, TWin32Peer& parent);
// A system DLL loaded from the system folder only, on first use; null when it is not there.
HMODULE SystemLibrary(const wchar_t* name);

// Registers the realisation's own window classes; false when that failed.
bool RegisterWindowClasses(HINSTANCE instance);

inline constexpr const wchar_t* kFormClass = L"QuillmereForm";
inline constexpr const wchar_t* kPanelClass = L"QuillmerePanel";
inline constexpr const wchar_t* kGridClass = L"QuillmereGrid";
inline constexpr const wchar_t* kHiddenClass = L"QuillmereHidden";
