#include "platform/win32/FormPeer.h"

#include "platform/ui/Placement.h"

#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Context.h"
#include "platform/win32/Win32Realisation.h"
#include "platform/win32/Win32Screen.h"
#include "platform/win32/Win32Text.h"

#include <algorithm>

namespace {
// The program's form windows, in the order they were made.
std::vector<TFormPeer*>& Forms() {
    static std::vector<TFormPeer*> forms;
    return forms;
}
HWND gLastActive = nullptr;

using TAdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

TAdjustForDpi AdjustForDpi() {
    static const TAdjustForDpi f = [] {
        HMODULE user = GetModuleHandleW(L"user32.dll");
        return user ? reinterpret_cast<TAdjustForDpi>(
                          reinterpret_cast<void*>(GetProcAddress(user, "AdjustWindowRectExForDpi")))
                    : nullptr;
    }();
    return f;
}

DWORD FormStyle(const TCustomForm& form) {
    DWORD icons = 0;
    if (form.BorderIcons & biSystemMenu) {
        icons |= WS_SYSMENU;
        if (form.BorderIcons & biMinimize) icons |= WS_MINIMIZEBOX;
        if (form.BorderIcons & biMaximize) icons |= WS_MAXIMIZEBOX;
    }
    switch (form.BorderStyle) {
    case TFormBorderStyle::bsNone:
        return WS_POPUP | WS_CLIPCHILDREN;
    case TFormBorderStyle::bsDialog:
        return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    case TFormBorderStyle::bsSingle:
        return WS_OVERLAPPED | WS_CAPTION | icons | WS_CLIPCHILDREN;
    case TFormBorderStyle::bsSizeable:
        break;
    }
    return WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | icons | WS_CLIPCHILDREN;
}

DWORD FormExStyle(const TCustomForm& form) {
    DWORD ex = WS_EX_CONTROLPARENT;
    if (form.BorderStyle == TFormBorderStyle::bsDialog) ex |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
    return ex;
}

SIZE FrameFor(const TCustomForm& form, int dpi) {
    RECT r{0, 0, 0, 0};
    const BOOL menu = form.Menu() != nullptr;
    if (TAdjustForDpi adjust = AdjustForDpi())
        adjust(&r, FormStyle(form), menu, FormExStyle(form), static_cast<UINT>(dpi));
    else
        AdjustWindowRectEx(&r, FormStyle(form), menu, FormExStyle(form));
    return {r.right - r.left, r.bottom - r.top};
}

HWND FirstTabStop(const TWinControl& parent) {
    for (TWinControl* c : TContainerPeer::TabOrdered(parent)) {
        if (!c->Visible() || !c->Enabled()) continue;
        auto* peer = dynamic_cast<TWin32Peer*>(c->Peer());
        if (!peer || !peer->Handle()) continue;
        if (c->TabStop()) return peer->Handle();
        if (HWND inner = FirstTabStop(*c)) return inner;
    }
    return nullptr;
}

TButton* FindButton(const TWinControl& parent, bool isDefault) {
    TButton* found = nullptr;
    parent.ForEachControl([&](TControl* c) {
        if (found) return;
        if (auto* b = dynamic_cast<TButton*>(c)) {
            if ((isDefault ? b->Default : b->Cancel) && b->Showing() && b->Enabled()) found = b;
        } else if (auto* w = dynamic_cast<TWinControl*>(c)) {
            found = FindButton(*w, isDefault);
        }
    });
    return found;
}

} // namespace

TSize FormOuterSize(const TCustomForm& form) {
    if (auto* peer = dynamic_cast<TFormPeer*>(form.Peer()); peer && peer->Handle()) return peer->OuterSize();
    const int dpi = WindowDpi(nullptr);
    SIZE frame = FrameFor(form, dpi);
    const TScale scale{dpi};
    return {scale.Device(form.ClientWidth()) + frame.cx, scale.Device(form.ClientHeight()) + frame.cy};
}

TFormPeer* TFormPeer::FromWindow(HWND window) {
    if (!window) return nullptr;
    for (TFormPeer* f : Forms())
        if (f->Handle() == window) return f;
    return nullptr;
}

std::vector<HWND> TFormPeer::DisableForms(HWND except) {
    std::vector<HWND> disabled;
    for (TFormPeer* f : Forms()) {
        HWND w = f->Handle();
        if (w && w != except && IsWindowVisible(w) && IsWindowEnabled(w)) {
            EnableWindow(w, FALSE);
            disabled.push_back(w);
        }
    }
    return disabled;
}

void TFormPeer::EnableForms(const std::vector<HWND>& windows) {
    for (HWND w : windows)
        if (IsWindow(w)) EnableWindow(w, TRUE);
}

void TFormPeer::TrimDpiCaches() {
    std::vector<int> dpis;
    for (TFormPeer* f : Forms())
        if (f->Handle()) dpis.push_back(f->Scale().Dpi);
    Win32Context().Gdi().KeepDpis(dpis);
}

HWND TFormPeer::ActiveWindow() {
    HWND active = GetActiveWindow();
    if (active && FromWindow(active)) return active;
    if (gLastActive && IsWindow(gLastActive) && IsWindowVisible(gLastActive)) return gLastActive;
    for (TFormPeer* f : Forms())
        if (f->Handle() && IsWindowVisible(f->Handle())) return f->Handle();
    return nullptr;
}

TFormPeer::TFormPeer(TCustomForm& form) : TContainerPeer(form, WindowDpi(nullptr)) {}

TFormPeer::~TFormPeer() {
    Forms().erase(std::remove(Forms().begin(), Forms().end(), this), Forms().end());
    Win32Context().Forget(Form());
    // Once its windows are gone, which still hold its fonts now.
    if (HWND hidden = Win32Context().Hidden()) PostMessageW(hidden, kMsgTrim, 0, 0);
    if (gLastActive && gLastActive == Handle()) gLastActive = nullptr;
    if (tooltip_ && IsWindow(tooltip_)) DestroyWindow(tooltip_);
    if (Handle()) SetMenu(Handle(), nullptr);
}

DWORD TFormPeer::Style() const {
    return FormStyle(Form());
}
DWORD TFormPeer::ExStyle() const {
    return FormExStyle(Form());
}
SIZE TFormPeer::FrameSize() const {
    return FrameFor(Form(), Scale().Dpi);
}

namespace {
TMenuHandle BuildMenu(const TMenuItem& parent, bool bar) {
    TMenuHandle menu(bar ? CreateMenu() : CreatePopupMenu());
    if (!menu) return menu;
    for (int i = 0; i < parent.Count(); ++i) {
        const TMenuItem& item = *parent.Items(i);
        std::wstring text = WideFrom932(item.Caption);
        if (item.IsSeparator()) {
            AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
        } else if (item.Count() > 0) {
            TMenuHandle sub = BuildMenu(item, false);
            if (sub && AppendMenuW(menu.get(), MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub.get()),
                                   text.c_str()))
                sub.release(); // the parent menu owns it now
        } else {
            AppendMenuW(menu.get(), MF_STRING, static_cast<UINT_PTR>(item.Command()), text.c_str());
        }
    }
    return menu;
}
} // namespace

void TFormPeer::Create() {
    TCustomForm& form = Form();
    // Further forms stay above the main window and leave the task bar to it.
    HWND owner = nullptr;
    if (Application && Application->MainForm() && Application->MainForm() != &form)
        if (auto* main = dynamic_cast<TFormPeer*>(Application->MainForm()->Peer())) owner = main->Handle();
    // Menu, size and icons come with the window itself: each one set afterwards is another round
    // of frame changes or icon conversions before the window can show.
    if (TMainMenu* main = form.Menu()) menu_ = BuildMenu(*main->Items(), true);
    // The first place too: a window moved before it shows costs as much as one resized.
    const SIZE frame = FrameSize();
    const TSize outer{Scale().Device(form.ClientWidth()) + frame.cx,
                      Scale().Device(form.ClientHeight()) + frame.cy};
    Place(outer);
    const RECT bounds{form.Left(), form.Top(), form.Left() + outer.Width, form.Top() + outer.Height};
    CreateHandle(kFormClass, Style(), ExStyle(), owner, bounds, WideFrom932(form.Caption()), true,
                 menu_.get());
    if (std::find(Forms().begin(), Forms().end(), this) == Forms().end()) Forms().push_back(this);
    const int iconDpi = Scale().Dpi;
    TWin32Peer::SetDpi(WindowDpi(Handle()));
    if (Scale().Dpi != iconDpi) AttachIcons(Scale().Dpi);
    ApplyBounds();
    // A menu bar that wrapped or another dpi made it another size: placed again when it shows.
    const TSize now = OuterSize();
    placed_ = now.Width == outer.Width && now.Height == outer.Height;
    RealiseChildren();
}

HWND TFormPeer::ToolTip() {
    if (tooltip_ || !Handle()) return tooltip_;
    tooltip_ = CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr, Win32Context().Instance(), nullptr);
    if (tooltip_) SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
    return tooltip_;
}

void TFormPeer::AttachIcons(int dpi) {
    // A dialog frame shows no icon.
    if (Form().BorderStyle == TFormBorderStyle::bsDialog) return;
    TPicture picture = Form().Icon;
    if (picture.Kind != TPicture::TKind::Icon && Application) picture = Application->Icon;
    if (picture.Kind != TPicture::TKind::Icon) return;
    // The sizes of this window's dpi, which its monitor may not share with the others.
    TGdiCache& gdi = Win32Context().Gdi();
    HICON big = gdi.Icon(picture.ResourceName, SystemMetricForDpi(SM_CXICON, dpi),
                         SystemMetricForDpi(SM_CYICON, dpi), dpi);
    HICON small = gdi.Icon(picture.ResourceName, SystemMetricForDpi(SM_CXSMICON, dpi),
                           SystemMetricForDpi(SM_CYSMICON, dpi), dpi);
    if (big) SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (small) SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

TSize TFormPeer::OuterSize() const {
    RECT r;
    if (!Handle() || !GetWindowRect(Handle(), &r)) return FormOuterSize(Form());
    return {r.right - r.left, r.bottom - r.top};
}

void TFormPeer::ApplyBounds() {
    if (keepFrame_) return;
    // The moves below report back through WM_MOVE and WM_SIZE; the form already knows.
    const bool wasUpdating = updating_;
    updating_ = true;
    const TCustomForm& form = Form();
    const int clientW = Scale().Device(form.ClientWidth()), clientH = Scale().Device(form.ClientHeight());
    const SIZE frame = FrameSize();
    RECT now;
    if (!GetWindowRect(Handle(), &now) || now.left != form.Left() || now.top != form.Top() ||
        now.right - now.left != clientW + frame.cx || now.bottom - now.top != clientH + frame.cy)
        SetWindowPos(Handle(), nullptr, form.Left(), form.Top(), clientW + frame.cx, clientH + frame.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wraps onto a second line takes more than the frame calculation knows.
    RECT client;
    if (GetClientRect(Handle(), &client) && (client.right != clientW || client.bottom != clientH))
        SetWindowPos(Handle(), nullptr, 0, 0, clientW + frame.cx + (clientW - client.right),
                     clientH + frame.cy + (clientH - client.bottom),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    updating_ = wasUpdating;
}

void TFormPeer::ApplyVisible() {
    // Showing goes through ShowForm and ShowModal; a form made invisible hides.
    if (!Form().Visible()) HideWindow();
}

void TFormPeer::StoreBounds() {
    RECT r;
    // A minimised window stands far off the screen; the form keeps its place.
    if (IsIconic(Handle()) || !GetWindowRect(Handle(), &r)) return;
    TCustomForm& form = Form();
    int width = form.ClientWidth(), height = form.ClientHeight();
    if (form.BorderStyle == TFormBorderStyle::bsSizeable) {
        RECT client;
        if (GetClientRect(Handle(), &client)) {
            width = Scale().Logical(client.right);
            height = Scale().Logical(client.bottom);
        }
    }
    updating_ = true;
    form.SetBounds(r.left, r.top, width, height);
    updating_ = false;
}

void TFormPeer::PlaceOnce() {
    if (placed_ || !Handle()) return;
    placed_ = true;
    Place(OuterSize());
    ApplyBounds();
}

void TFormPeer::Place(const TSize& outer) {
    TCustomForm& form = Form();
    TRect work = WorkAreaOf(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
    std::optional<TRect> centreOn;
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    auto* mainPeer = main && main != &form ? dynamic_cast<TFormPeer*>(main->Peer()) : nullptr;
    RECT mainRect;
    if (form.Position == TPosition::poMainFormCenter && mainPeer && mainPeer->Handle() &&
        IsWindowVisible(mainPeer->Handle()) && GetWindowRect(mainPeer->Handle(), &mainRect)) {
        centreOn = TRect{mainRect.left, mainRect.top, mainRect.right, mainRect.bottom};
        work = WorkAreaOf(MonitorFromWindow(mainPeer->Handle(), MONITOR_DEFAULTTOPRIMARY));
    } else if (form.Position != TPosition::poDesigned) {
        centreOn = work;
    }
    RECT wanted{form.Left(), form.Top(), form.Left() + outer.Width, form.Top() + outer.Height};
    const bool offScreen = !centreOn && !MonitorFromRect(&wanted, MONITOR_DEFAULTTONULL);
    if (offScreen) work = WorkAreaOf(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST));
    const TPlace place =
        PlaceWindow({form.Left(), form.Top()}, outer.Width, outer.Height, centreOn, work, offScreen);
    updating_ = true;
    form.SetBounds(place.Left, place.Top, form.ClientWidth(), form.ClientHeight());
    updating_ = false;
}

void TFormPeer::Show(bool activate) {
    if (!Handle()) return;
    PlaceOnce();
    ShowWindow(Handle(), activate ? SW_SHOW : SW_SHOWNA);
    if (activate) SetForegroundWindow(Handle());
    UpdateWindow(Handle());
}

void TFormPeer::HideWindow() {
    if (Handle() && IsWindowVisible(Handle())) ShowWindow(Handle(), SW_HIDE);
}

void TFormPeer::FocusFirst() {
    if (!Handle()) return;
    HWND first = FirstTabStop(Form());
    SetFocus(first ? first : Handle());
}

void TFormPeer::Activated(bool active) {
    if (!active) {
        HWND focus = GetFocus();
        if (focus && IsChild(Handle(), focus)) focus_ = focus;
        return;
    }
    gLastActive = Handle();
    if (focus_ && IsWindow(focus_) && IsChild(Handle(), focus_) && IsWindowVisible(focus_) &&
        IsWindowEnabled(focus_))
        SetFocus(focus_);
    else
        FocusFirst();
}

bool TFormPeer::ClickButton(bool isDefault) {
    TButton* button = FindButton(Form(), isDefault);
    if (!button) return false;
    GuardedCall(button, [button] { button->Click(); });
    return true;
}

LRESULT TFormPeer::Message(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE:
        // Before the system makes the window's frame, which then takes these icons at once
        // instead of a default one to be replaced.
        AttachIcons(Scale().Dpi);
        break;
    case WM_CLOSE:
        GuardedCall(&Form(), [this] { Form().Close(); });
        return 0;
    case WM_COMMAND: {
        const WORD id = LOWORD(wParam);
        auto* child = FromHandle(reinterpret_cast<HWND>(lParam));
        if (child && GetDlgCtrlID(child->Handle()) == id) {
            child->Command(HIWORD(wParam));
        } else if (id == IDOK || id == IDCANCEL) {
            // Enter and Escape from the keyboard handling: Enter presses a focused button, then
            // the default one; Escape the cancel button.
            HWND focus = GetFocus();
            auto* focused = id == IDOK && IsChild(Handle(), focus) ? FromHandle(focus) : child;
            if (focused && dynamic_cast<TButton*>(&focused->Control()))
                focused->Command(BN_CLICKED);
            else
                ClickButton(id == IDOK);
        } else if (!lParam && Form().Menu()) {
            Form().Menu()->DispatchCommand(id);
        }
        return 0;
    }
    case WM_ACTIVATE:
        if (HIWORD(wParam) == 0) {
            Activated(LOWORD(wParam) != WA_INACTIVE);
            return 0;
        }
        break;
    case WM_MOVE:
    case WM_SIZE:
        if (!updating_) StoreBounds();
        break;
    case WM_DPICHANGED: {
        // Any program can send this: only a dpi of both axes that a window can have, and a
        // suggested place on a screen (docs/behaviour.md).
        const int dpi = LOWORD(wParam);
        if (!UsableDpi(dpi, HIWORD(wParam)) || !lParam) return 0;
        const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
        const int before = Scale().Dpi;
        RECT now{};
        GetWindowRect(Handle(), &now);
        // Everything inside at the new factor, then the window takes the place the system suggests
        // (read at the new factor) instead of sizing itself first where it was.
        keepFrame_ = true;
        SetDpi(dpi);
        keepFrame_ = false;
        AttachIcons(Scale().Dpi);
        if (tooltip_) SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
        if (MeetsAnyArea({suggested.left, suggested.top, suggested.right, suggested.bottom}, WorkAreas()))
            SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                         suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        else if (Form().BorderStyle == TFormBorderStyle::bsSizeable)
            SetWindowPos(Handle(), nullptr, 0, 0, MulDiv(now.right - now.left, dpi, before),
                         MulDiv(now.bottom - now.top, dpi, before),
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        // A window of fixed size grew by the factor as a whole, frame included; its client area is
        // what the layout needs.
        if (Form().BorderStyle != TFormBorderStyle::bsSizeable) ApplyBounds();
        TrimDpiCaches();
        return 0;
    }
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
        // High contrast on or off, or a new scheme: every text and background is painted afresh.
        ReadHighContrast();
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        break;
    case WM_DESTROY:
        // The menu is ours to destroy, and the tooltip went with its owner.
        SetMenu(Handle(), nullptr);
        tooltip_ = nullptr;
        break;
    default:
        break;
    }
    return TContainerPeer::Message(msg, wParam, lParam);
}
