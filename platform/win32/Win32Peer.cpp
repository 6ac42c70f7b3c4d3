/*
 * Ties a control to its native window and carries traffic both ways. Window messages enter at
 * WindowProc, which looks the peer up in a sorted handle table and passes them to the virtual
 * Message, then to Default. Control changes enter at Changed, which picks the matching Apply
 * function or ContentChanged. CreateHandle must have succeeded before changes reach a window;
 * WM_NCDESTROY or the destructor ends the link. Bounds and fonts go through scale_, and hints go
 * to a tooltip owned by the root window's peer.
 */
#include "platform/win32/Win32Peer.h"

#include "platform/win32/Win32Context.h"
#include "platform/win32/Win32Error.h"
#include "platform/win32/Win32Text.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {
// The program's windows and their peers, ordered by handle. Every message looks its window up
// here: a window property would cost a round trip to the server on Wine, on every message.
std::vector<std::pair<HWND, TWin32Peer*>>& PeerTable() {
    static std::vector<std::pair<HWND, TWin32Peer*>> table;
    return table;
}

auto PeerEntry(HWND window) {
    auto& table = PeerTable();
    // Gives the first entry not below the handle, so callers must still compare it. With 0x10 and
    // 0x30 stored, 0x20 yields the 0x30 entry: FromHandle answers null and Attach inserts before
    // it. Any insert or erase invalidates the iterator.
    return std::lower_bound(
        table.begin(), table.end(), window,
        [](const std::pair<HWND, TWin32Peer*>& entry, HWND w) { return std::less<HWND>()(entry.first, w); });
}
} // namespace

TWin32Peer::TWin32Peer(TControl& control, int dpi)
    : control_(control), scale_{dpi}, token_(std::make_shared<int>(0)) {}

TWin32Peer::~TWin32Peer() {
    // The control may be half destroyed already: from here on nothing reaches it.
    destroying_ = true;
    // Expires the token before the window goes, so code run by DestroyWindow's messages already
    // sees the peer as gone.
    token_.reset();
    if (hwnd_) {
        // Needs the live window: both the way to the form and the tool's identity come from hwnd_.
        RemoveToolTip();
        DestroyWindow(hwnd_);
    }
    // Normally WM_NCDESTROY has detached already; this removes the table entry if the window
    // outlived the call, so no dangling peer stays behind.
    if (hwnd_) Detach();
}

TWin32Peer* TWin32Peer::FromHandle(HWND window) {
    if (!window) return nullptr;
    const auto entry = PeerEntry(window);
    return entry != PeerTable().end() && entry->first == window ? entry->second : nullptr;
}

void TWin32Peer::Attach(HWND window) {
    hwnd_ = window;
    const auto entry = PeerEntry(window);
    if (entry != PeerTable().end() && entry->first == window)
        entry->second = this;
    else
        PeerTable().insert(entry, {window, this});
}

void TWin32Peer::Detach() {
    if (!hwnd_) return;
    const auto entry = PeerEntry(hwnd_);
    // The entry goes only if it still names this peer, since Attach may have given the handle to
    // another.
    if (entry != PeerTable().end() && entry->first == hwnd_ && entry->second == this)
        PeerTable().erase(entry);
    hwnd_ = nullptr;
}

void TWin32Peer::CreateHandle(const wchar_t* className, DWORD style, DWORD exStyle, HWND parent,
                              const RECT& bounds, const std::wstring& text, bool ownClass, HMENU menuOrId) {
    HWND window = CreateWindowExW(exStyle, className, text.c_str(), style, bounds.left, bounds.top,
                                  bounds.right - bounds.left, bounds.bottom - bounds.top, parent, menuOrId,
                                  Win32Context().Instance(), ownClass ? this : nullptr);
    if (!window) {
        // Read first, because the string work below may overwrite the thread's last error.
        const DWORD error = GetLastError();
        const AnsiString name = control_.Name().empty() ? AnsiString("?") : control_.Name();
        RaiseWin32Error(Format(Msg::kCreateWindow, {name, AnsiFromWide(className)}), error);
    }
    if (!ownClass) {
        // Attached before the procedure is swapped: a message arriving in WindowProc without an
        // entry would get DefWindowProcW instead of the system class's handling.
        Attach(window);
        previous_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWin32Peer::WindowProc)));
    }
}

LRESULT CALLBACK TWin32Peer::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWin32Peer* peer = nullptr;
    if (msg == WM_NCCREATE) {
        peer = static_cast<TWin32Peer*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (peer) peer->Attach(window);
    } else {
        peer = FromHandle(window);
    }
    // Also covers messages sent ahead of WM_NCCREATE, such as WM_GETMINMAXINFO, when no peer is
    // known yet.
    if (!peer) return DefWindowProcW(window, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        // Default runs before Detach because it needs hwnd_. This is the last message, and it
        // bypasses Message.
        LRESULT r = peer->Default(msg, wParam, lParam);
        peer->Detach();
        return r;
    }
    if (peer->destroying_) return peer->Default(msg, wParam, lParam);
    // No exception may unwind through the system's frames of the dispatch: it is shown here.
    try {
        // The handler may free the peer, so nothing after this call touches it, not even the catch
        // block.
        return peer->Message(msg, wParam, lParam);
    } catch (...) {
        if (Application) Application->HandleException();
        return 0;
    }
}

LRESULT TWin32Peer::Default(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (previous_) return CallWindowProcW(previous_, hwnd_, msg, wParam, lParam);
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

LRESULT TWin32Peer::Message(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Child windows pass WM_SETCURSOR up to their parents, hence the handle test; the HTCLIENT
    // test leaves borders and captions their own cursors.
    if (msg == WM_SETCURSOR && reinterpret_cast<HWND>(wParam) == hwnd_ && LOWORD(lParam) == HTCLIENT &&
        control_.Cursor() != crDefault) {
        SetCursor(LoadCursorW(nullptr, control_.Cursor() == crHandPoint ? IDC_HAND : IDC_ARROW));
        return TRUE;
    }
    return Default(msg, wParam, lParam);
}

void TWin32Peer::Changed(TChange what) {
    if (!hwnd_ || destroying_ || updating_) return;
    switch (what) {
    case TChange::Bounds:
        ApplyBounds();
        break;
    case TChange::Text:
        ApplyText();
        break;
    case TChange::Visible:
        ApplyVisible();
        break;
    case TChange::Enabled:
        EnableWindow(hwnd_, control_.Enabled() ? TRUE : FALSE);
        break;
    case TChange::Color:
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        break;
    case TChange::Font:
        ApplyFont();
        break;
    case TChange::Hint:
        UpdateToolTip();
        break;
    // Nothing to push: Message reads the cursor afresh at each WM_SETCURSOR.
    case TChange::Cursor:
        break;
    case TChange::Content:
    case TChange::Style:
    case TChange::Focus:
    case TChange::Children:
    case TChange::Announce:
        ContentChanged(what);
        break;
    }
}

void TWin32Peer::SetDpi(int dpi) {
    // Stored even without a window, so one created later is scaled correctly.
    scale_.Dpi = dpi;
    if (!hwnd_) return;
    ApplyBounds();
    ApplyFont();
}

void TWin32Peer::ApplyBounds() {
    RECT r = DeviceBounds();
    SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Peer::ApplyText() {
    updating_ = true;
    // WM_SETTEXT is handled before this returns; a Changed call made meanwhile is dropped because
    // updating_ is set.
    SetWindowTextW(hwnd_, WideFrom932(control_.Caption()).c_str());
    updating_ = false;
}

void TWin32Peer::StoreText(const std::wstring& text) {
    updating_ = true;
    // The text alone, as the default window procedure keeps it (WM_GETTEXT, accessibility
    // events): the control's own handling would paint at once, before the caller's repaint.
    DefWindowProcW(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    updating_ = false;
}

void TWin32Peer::ApplyVisible() {
    // A control moved to another parent takes its window along.
    TWinControl* parent = control_.Parent();
    auto* parentPeer = parent ? dynamic_cast<TWin32Peer*>(parent->Peer()) : nullptr;
    HWND parentWindow = parentPeer ? parentPeer->Handle() : nullptr;
    if (!parentWindow) {
        ShowWindow(hwnd_, SW_HIDE);
        return;
    }
    if (GetParent(hwnd_) != parentWindow) {
        SetParent(hwnd_, parentWindow);
        // Child positions count from the parent's client area, so they are applied again after the
        // move.
        ApplyBounds();
    }
    ShowWindow(hwnd_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
}

void TWin32Peer::ApplyFont() {
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), TRUE);
}

DWORD TWin32Peer::ChildStyle(const TControl& c) {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    if (c.Visible()) style |= WS_VISIBLE;
    if (!c.Enabled()) style |= WS_DISABLED;
    return style;
}

HMENU TWin32Peer::NextId() {
    // For a child window, CreateWindowExW takes the control id in its menu parameter.
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(Win32Context().NextControlId()));
}

HFONT TWin32Peer::FontHandle() const {
    return Win32Context().Gdi().Font(control_.EffectiveFont(), scale_.Dpi);
}

HWND TWin32Peer::FormToolTip(bool make) const {
    TWin32Peer* form = hwnd_ ? FromHandle(GetAncestor(hwnd_, GA_ROOT)) : nullptr;
    // The form itself gets null, so its own hint never becomes a tool here.
    if (!form || form == this) return nullptr;
    return form->HintWindow(make);
}

void TWin32Peer::RemoveToolTip() {
    // Passes false so that removing a hint never creates a tooltip window.
    HWND tip = FormToolTip(false);
    if (!tip) return;
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = hwnd_;
    info.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void TWin32Peer::UpdateToolTip() {
    // The old tool goes first, so a changed hint replaces it and an emptied or disabled one simply
    // disappears.
    RemoveToolTip();
    if (!control_.EffectiveShowHint() || control_.Hint().empty()) return;
    HWND tip = FormToolTip(true);
    if (!tip) return;
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = hwnd_;
    info.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    std::wstring text = WideFrom932(control_.Hint());
    // uId is a window handle, so the tool covers that whole window, and the tooltip watches its
    // mouse messages itself.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.lpszText = text.data();
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void RegisterWindowClasses(HINSTANCE instance) {
    for (const wchar_t* name : {kFormClass, kPanelClass, kGridClass}) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        // Without this style a double click would arrive as two plain button presses.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &TWin32Peer::WindowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = name;
        if (RegisterClassExW(&wc)) continue;
        // A class that is already registered is accepted, so a repeated call does no harm.
        if (const DWORD error = GetLastError(); error != ERROR_CLASS_ALREADY_EXISTS)
            RaiseWin32Error(Format(Msg::kRegisterClass, {AnsiFromWide(name)}), error);
    }
}
