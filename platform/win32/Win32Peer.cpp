#include "platform/win32/Win32Peers.h"

#include "platform/win32/Win32Text.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {
TWin32Context* gContext = nullptr;

// The program's windows and their peers, ordered by handle. Every message looks its window up
// here: a window property would cost a round trip to the server on Wine, on every message.
std::vector<std::pair<HWND, TWin32Peer*>>& PeerTable() {
    static std::vector<std::pair<HWND, TWin32Peer*>> table;
    return table;
}

auto PeerEntry(HWND window) {
    auto& table = PeerTable();
    return std::lower_bound(table.begin(), table.end(), window,
                            [](const std::pair<HWND, TWin32Peer*>& entry, HWND w) { return std::less<HWND>()(entry.first, w); });
}

template <class F> F SystemFunction(const wchar_t* module, const char* name) {
    HMODULE m = GetModuleHandleW(module);
    return m ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, name))) : nullptr;
}
} // namespace

TWin32Context& Win32Context() {
    return *gContext;
}

bool ButtonMessage(UINT msg, TButtonMessage& b) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        b = {TMouseButton::mbLeft, 1, true, false};
        return true;
    case WM_LBUTTONDBLCLK:
        b = {TMouseButton::mbLeft, 1, true, true};
        return true;
    case WM_LBUTTONUP:
        b = {TMouseButton::mbLeft, 1, false, false};
        return true;
    case WM_RBUTTONDOWN:
        b = {TMouseButton::mbRight, 2, true, false};
        return true;
    case WM_RBUTTONDBLCLK:
        b = {TMouseButton::mbRight, 2, true, true};
        return true;
    case WM_RBUTTONUP:
        b = {TMouseButton::mbRight, 2, false, false};
        return true;
    case WM_MBUTTONDOWN:
        b = {TMouseButton::mbMiddle, 4, true, false};
        return true;
    case WM_MBUTTONDBLCLK:
        b = {TMouseButton::mbMiddle, 4, true, true};
        return true;
    case WM_MBUTTONUP:
        b = {TMouseButton::mbMiddle, 4, false, false};
        return true;
    default:
        return false;
    }
}

TShiftState ShiftFromKeys(WPARAM keys) {
    TShiftState s = 0;
    if (keys & MK_SHIFT) s |= ssShift;
    if (keys & MK_CONTROL) s |= ssCtrl;
    if (keys & MK_LBUTTON) s |= ssLeft;
    if (keys & MK_RBUTTON) s |= ssRight;
    if (keys & MK_MBUTTON) s |= ssMiddle;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}
void SetWin32Context(TWin32Context* context) {
    gContext = context;
}

int WindowDpi(HWND window) {
    // Windows 10 and later know a dpi per window; older ones one for the whole screen.
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = SystemFunction<TGetDpiForWindow>(L"user32.dll", "GetDpiForWindow");
    if (getDpiForWindow && window)
        if (UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int SystemMetricForDpi(int index, int dpi) {
    using TGetSystemMetricsForDpi = int(WINAPI*)(int, UINT);
    static const auto forDpi =
        SystemFunction<TGetSystemMetricsForDpi>(L"user32.dll", "GetSystemMetricsForDpi");
    if (forDpi) return forDpi(index, static_cast<UINT>(dpi));
    // Older systems know one dpi, the screen's, and size their metrics for it.
    return GetSystemMetrics(index);
}

// --- context ---

TWin32Context::TWin32Context(HINSTANCE instance) : instance_(instance), gdi_(instance) {}

TWin32Context::~TWin32Context() = default;

int TWin32Context::NextControlId() {
    // Child ids stay clear of IDOK and IDCANCEL and fit the 16 bits a notification carries.
    if (nextId_ >= 0xF000) nextId_ = 1000;
    return nextId_++;
}

void TWin32Context::AddForm(TFormPeer* form) {
    if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) forms_.push_back(form);
}

void TWin32Context::RemoveForm(TFormPeer* form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    released_.erase(std::remove(released_.begin(), released_.end(), &form->Form()), released_.end());
    if (lastActive_ && lastActive_ == form->Handle()) lastActive_ = nullptr;
}

TFormPeer* TWin32Context::FormOf(HWND window) const {
    if (!window) return nullptr;
    for (TFormPeer* f : forms_)
        if (f->Handle() == window) return f;
    return nullptr;
}

std::vector<HWND> TWin32Context::DisableForms(HWND except) {
    std::vector<HWND> disabled;
    for (TFormPeer* f : forms_) {
        HWND w = f->Handle();
        if (w && w != except && IsWindowVisible(w) && IsWindowEnabled(w)) {
            EnableWindow(w, FALSE);
            disabled.push_back(w);
        }
    }
    return disabled;
}

void TWin32Context::EnableForms(const std::vector<HWND>& windows) {
    for (HWND w : windows)
        if (IsWindow(w)) EnableWindow(w, TRUE);
}

HWND TWin32Context::ActiveWindow() const {
    HWND active = GetActiveWindow();
    if (active && FormOf(active)) return active;
    if (lastActive_ && IsWindow(lastActive_) && IsWindowVisible(lastActive_)) return lastActive_;
    for (TFormPeer* f : forms_)
        if (f->Handle() && IsWindowVisible(f->Handle())) return f->Handle();
    return nullptr;
}

void TWin32Context::ProcessMessage(MSG& msg) {
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && msg.hwnd) {
        // Tab, Enter, Escape and the access keys, as in a dialog box.
        HWND root = GetAncestor(msg.hwnd, GA_ROOT);
        if (root && FormOf(root) && IsDialogMessageW(root, &msg)) return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void TWin32Context::Release(TCustomForm& form) {
    if (std::find(released_.begin(), released_.end(), &form) == released_.end()) released_.push_back(&form);
    if (!releasePosted_ && hidden_) releasePosted_ = PostMessageW(hidden_, kMsgRelease, 0, 0) != FALSE;
}

void TWin32Context::ProcessReleases() {
    releasePosted_ = false;
    // One at a time: freeing a form may free others of the list, which then leave it.
    while (!released_.empty()) {
        TCustomForm* form = released_.back();
        released_.pop_back();
        form->FreeReleased();
    }
}

// --- peer ---

TWin32Peer::TWin32Peer(TControl& control, int dpi)
    : control_(control), scale_{dpi}, token_(std::make_shared<int>(0)) {}

TWin32Peer::~TWin32Peer() {
    // The control may be half destroyed already: from here on nothing reaches it.
    destroying_ = true;
    token_.reset();
    if (hwnd_) {
        RemoveToolTip();
        DestroyWindow(hwnd_);
    }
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
    if (entry != PeerTable().end() && entry->first == hwnd_ && entry->second == this) PeerTable().erase(entry);
    hwnd_ = nullptr;
}

bool TWin32Peer::CreateHandle(const wchar_t* className, DWORD style, DWORD exStyle, HWND parent,
                              const RECT& bounds, const std::wstring& text, bool ownClass, HMENU menuOrId) {
    HWND window = CreateWindowExW(exStyle, className, text.c_str(), style, bounds.left, bounds.top,
                                  bounds.right - bounds.left, bounds.bottom - bounds.top, parent, menuOrId,
                                  Win32Context().Instance(), ownClass ? this : nullptr);
    if (!window) return false;
    if (!ownClass) {
        Attach(window);
        previous_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWin32Peer::WindowProc)));
    }
    return true;
}

LRESULT CALLBACK TWin32Peer::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWin32Peer* peer = nullptr;
    if (msg == WM_NCCREATE) {
        peer = static_cast<TWin32Peer*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (peer) peer->Attach(window);
    } else {
        peer = FromHandle(window);
    }
    if (!peer) return DefWindowProcW(window, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        LRESULT r = peer->Default(msg, wParam, lParam);
        peer->Detach();
        return r;
    }
    if (peer->destroying_) return peer->Default(msg, wParam, lParam);
    return peer->Message(msg, wParam, lParam);
}

LRESULT TWin32Peer::Default(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (previous_) return CallWindowProcW(previous_, hwnd_, msg, wParam, lParam);
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

LRESULT TWin32Peer::Message(UINT msg, WPARAM wParam, LPARAM lParam) {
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
    case TChange::Cursor:
        break;
    case TChange::Content:
    case TChange::Style:
    case TChange::Focus:
    case TChange::Children:
        ContentChanged(what);
        break;
    }
}

void TWin32Peer::SetDpi(int dpi) {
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
        ApplyBounds();
    }
    ShowWindow(hwnd_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
}

void TWin32Peer::ApplyFont() {
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), TRUE);
}

HFONT TWin32Peer::FontHandle() const {
    return Win32Context().Gdi().Font(control_.EffectiveFont(), scale_.Dpi);
}

TFormPeer* TWin32Peer::FormPeer() const {
    return hwnd_ ? Win32Context().FormOf(GetAncestor(hwnd_, GA_ROOT)) : nullptr;
}

HWND TWin32Peer::FormToolTip(bool make) const {
    TFormPeer* form = FormPeer();
    if (!form || form == this) return nullptr;
    return make ? form->ToolTip() : form->ExistingToolTip();
}

void TWin32Peer::RemoveToolTip() {
    HWND tip = FormToolTip(false);
    if (!tip) return;
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = hwnd_;
    info.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void TWin32Peer::UpdateToolTip() {
    RemoveToolTip();
    if (!control_.EffectiveShowHint() || control_.Hint().empty()) return;
    HWND tip = FormToolTip(true);
    if (!tip) return;
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = hwnd_;
    info.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    std::wstring text = WideFrom932(control_.Hint());
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.lpszText = text.data();
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

// --- creation ---

namespace {
template <class P, class C> P* MakePeer(C& control, int dpi) {
    auto peer = std::make_unique<P>(control, dpi);
    P* raw = peer.get();
    control.SetPeer(std::move(peer));
    return raw;
}
} // namespace

void RealiseChild(TControl& child, TWin32Peer& parent) {
    if (auto* existing = dynamic_cast<TWin32Peer*>(child.Peer())) {
        if (existing->Handle()) return;
        child.TakePeer().reset(); // its window went with an earlier parent window
    }
    HWND parentWindow = parent.Handle();
    if (!parentWindow || dynamic_cast<TCustomForm*>(&child)) return;
    const int dpi = parent.Scale().Dpi;
    if (auto* label = dynamic_cast<TLabel*>(&child)) {
        MakePeer<TLabelPeer>(*label, dpi)->Create(parentWindow);
    } else if (auto* bar = dynamic_cast<TStatusBar*>(&child)) {
        MakePeer<TStatusBarPeer>(*bar, dpi)->Create(parentWindow);
    } else if (auto* grid = dynamic_cast<TStringGrid*>(&child)) {
        MakePeer<TGridPeer>(*grid, dpi)->Create(parentWindow);
    } else if (auto* button = dynamic_cast<TButton*>(&child)) {
        MakePeer<TButtonPeer>(*button, dpi)->Create(parentWindow);
    } else if (auto* edit = dynamic_cast<TEdit*>(&child)) {
        MakePeer<TEditPeer>(*edit, dpi)->Create(parentWindow);
    } else if (auto* box = dynamic_cast<TGroupBox*>(&child)) {
        auto* peer = MakePeer<TGroupBoxPeer>(*box, dpi);
        peer->Create(parentWindow);
        peer->RealiseChildren();
    } else if (auto* container = dynamic_cast<TWinControl*>(&child)) {
        auto* peer = MakePeer<TPanelPeer>(*container, dpi);
        peer->Create(parentWindow);
        peer->RealiseChildren();
    }
}

bool RegisterWindowClasses(HINSTANCE instance) {
    bool ok = true;
    for (const wchar_t* name : {kFormClass, kPanelClass, kGridClass}) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &TWin32Peer::WindowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = name;
        if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) ok = false;
    }
    return ok;
}
