/*
 * Gives containers, panels, group boxes and forms their windows and paints the windowless controls
 * on them. Changes of those controls arrive through OnChildChanged, are gathered as dirty
 * rectangles and handed to Windows by one posted message; WM_PAINT then draws everything through a
 * buffer. Mouse messages go the other way, scaled to layout units and dispatched to the container,
 * whose handlers may destroy the peer, so a token is tested before its members are used again. A
 * form adds menu, icons and placement, with updating_ marking bounds changes that must not be
 * stored back.
 */
#include "platform/win32/Win32Peers.h"

#include "platform/win32/Win32Text.h"

#include <algorithm>
#include <climits>

namespace {
// Past this many waiting rectangles the whole window is repainted, which keeps the list short when
// many controls change at once.
constexpr std::size_t kMaxDirtyRects = 64;

using TAdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// Looked up once and kept, null included, on systems that lack the function; FrameFor then uses
// the older call, which knows nothing of the window's dpi.
TAdjustForDpi AdjustForDpi() {
    static const TAdjustForDpi f = [] {
        HMODULE user = GetModuleHandleW(L"user32.dll");
        return user ? reinterpret_cast<TAdjustForDpi>(
                          reinterpret_cast<void*>(GetProcAddress(user, "AdjustWindowRectExForDpi")))
                    : nullptr;
    }();
    return f;
}

// The minimise and maximise boxes need the system menu: with biMinimize but no biSystemMenu there
// is no box at all. Borderless and dialog forms ignore BorderIcons. WS_VISIBLE is left out, as
// Show makes the form visible after placing it.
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
    // Lets the dialog keys walk into the form's children.
    DWORD ex = WS_EX_CONTROLPARENT;
    if (form.BorderStyle == TFormBorderStyle::bsDialog) ex |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
    return ex;
}

SIZE FrameFor(const TCustomForm& form, int dpi) {
    // An empty client area is grown by its frame, so what comes back is the frame alone: -8,-31 to
    // 8,8 gives 16 by 39. A menu bar is counted as a single line; ApplyBounds makes up for one
    // that wraps.
    RECT r{0, 0, 0, 0};
    const BOOL menu = form.Menu() != nullptr;
    if (TAdjustForDpi adjust = AdjustForDpi())
        adjust(&r, FormStyle(form), menu, FormExStyle(form), static_cast<UINT>(dpi));
    else
        AdjustWindowRectEx(&r, FormStyle(form), menu, FormExStyle(form));
    return {r.right - r.left, r.bottom - r.top};
}

// The windowed children in tab order, the order their windows are made in.
std::vector<TWinControl*> TabOrdered(const TWinControl& parent) {
    std::vector<TWinControl*> children;
    parent.ForEachControl([&](TControl* c) {
        if (c->IsWindowed()) children.push_back(static_cast<TWinControl*>(c));
    });
    // Stable, so children with the same TabOrder keep the order in which the container lists them.
    std::stable_sort(children.begin(), children.end(), [](const TWinControl* a, const TWinControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    return children;
}

// Searches depth first in tab order. A hidden or disabled child is skipped with all it contains,
// and a child that is a tab stop itself wins over those inside it. Null when there is none.
HWND FirstTabStop(const TWinControl& parent) {
    for (TWinControl* c : TabOrdered(parent)) {
        if (!c->Visible() || !c->Enabled()) continue;
        auto* peer = dynamic_cast<TWin32Peer*>(c->Peer());
        if (!peer || !peer->Handle()) continue;
        if (c->TabStop()) return peer->Handle();
        if (HWND inner = FirstTabStop(*c)) return inner;
    }
    return nullptr;
}

// Searches the nested containers too and takes the first default (or cancel) button that is
// showing and enabled.
TButton* FindButton(const TWinControl& parent, bool isDefault) {
    TButton* found = nullptr;
    parent.ForEachControl([&](TControl* c) {
        // ForEachControl cannot be left early, so once a button is found the remaining calls do
        // nothing.
        if (found) return;
        if (auto* b = dynamic_cast<TButton*>(c)) {
            if ((isDefault ? b->Default : b->Cancel) && b->Showing() && b->Enabled()) found = b;
        } else if (auto* w = dynamic_cast<TWinControl*>(c)) {
            found = FindButton(*w, isDefault);
        }
    });
    return found;
}

RECT MonitorWork(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoW(monitor, &info)) return info.rcWork;
    // Used only when the monitor's own work area cannot be had: the primary screen's area replaces
    // these numbers unless that call fails as well.
    RECT work{0, 0, 1024, 768};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// When the window is larger than the work area, high falls below low, which std::clamp does not
// allow. The low edge wins then, keeping the title bar in reach: 1200 wide in an area from 0 to
// 1024 gives a high of -176 and so 0.
int Clamp(int v, int low, int high) {
    return high < low ? low : std::clamp(v, low, high);
}
} // namespace

TSize FormOuterSize(const TCustomForm& form) {
    // A window that exists is measured; otherwise the size is worked out from the client size, the
    // scale and the frame.
    if (auto* peer = dynamic_cast<TFormPeer*>(form.Peer()); peer && peer->Handle()) return peer->OuterSize();
    const int dpi = WindowDpi(nullptr);
    SIZE frame = FrameFor(form, dpi);
    const TScale scale{dpi};
    return {scale.Device(form.ClientWidth()) + frame.cx, scale.Device(form.ClientHeight()) + frame.cy};
}

// --- container ---

TContainerPeer::TContainerPeer(TWinControl& control, int dpi) : TWin32Peer(control, dpi) {}

TContainerPeer::~TContainerPeer() {
    DropHotTip();
    // The window goes without a WM_KILLFOCUS that reaches us: a key tip shown now would stay on
    // the screen, tracked for a window that is no more.
    DropKeyTip();
}

void TContainerPeer::RealiseChildren() {
    if (!Handle()) return;
    // The handler sits in the control, which can outlive this peer, so it holds a token and does
    // nothing once that has expired.
    Container().OnChildChanged = [this, token = Token()](TControl& child, TChange what) {
        if (!token.expired()) ChildChanged(child, what);
    };
    // The order matters: the dialog keys follow the order of the child windows, which is the order
    // they are made in.
    for (TWinControl* c : TabOrdered(Container()))
        RealiseChild(*c, *this);
    // Labels in reading order, the order screen readers take windows in.
    Container().ForEachControl([&](TControl* c) {
        if (dynamic_cast<TLabel*>(c)) RealiseChild(*c, *this);
    });
    // Comes last, when the windows of all the children are there to be compared.
    TLabelPeer::ClipOverlapped(Container());
}

void TContainerPeer::SetDpi(int dpi) {
    TWin32Peer::SetDpi(dpi);
    // Nested containers pass the dpi on in the same way. Windowless controls have no peer and need
    // nothing, because their place is scaled anew at each paint.
    Container().ForEachControl([dpi](TControl* c) {
        if (auto* p = dynamic_cast<TWin32Peer*>(c->Peer())) p->SetDpi(dpi);
    });
    InvalidateAll();
}

void TContainerPeer::ChildChanged(TControl& child, TChange what) {
    if (child.Peer()) {
        // Only a child leaving this container comes here with a window of its own: the window
        // goes too, and a new parent makes a new one.
        if (!child.IsWindowed()) child.TakePeer().reset();
        return;
    }
    if (!Handle()) return;
    // A child that turns visible without having a window gets one now. The parent is checked
    // because a child that no longer belongs here must not be given a window in this container.
    if (what == TChange::Visible && child.Parent() == &Container() &&
        (child.IsWindowed() || dynamic_cast<TLabel*>(&child))) {
        RealiseChild(child, *this);
        return;
    }
    // The tooltip was given this control's rectangle and text when its tool was added, so a change
    // to either makes it stale. A later mouse message adds it again.
    if (&child == tipControl_ &&
        (what == TChange::Visible || what == TChange::Bounds || what == TChange::Hint))
        DropHotTip();
    switch (what) {
    case TChange::Bounds:
        InvalidateAll(); // the old place is not known any more
        break;
    case TChange::Visible:
    case TChange::Content:
    case TChange::Color:
    case TChange::Font:
    case TChange::Text:
    case TChange::Style:
        // Windowless controls are drawn on this window, so the place of the child is what has to
        // be repainted.
        Invalidate(Scale().Device(child));
        break;
    default:
        break;
    }
}

void TContainerPeer::ContentChanged(TChange what) {
    // Focus and children concern the keyboard focus and are handled there, without repainting the
    // whole container.
    if (what == TChange::Focus || what == TChange::Children)
        return KeyFocusChanged(what == TChange::Children);
    InvalidateAll();
}

void TContainerPeer::Invalidate(const RECT& area) {
    if (!Handle()) return;
    // Once everything is dirty single areas no longer matter. With 64 held, the 65th drops the
    // list and marks the whole window.
    if (!dirtyAll_) {
        if (dirty_.size() >= kMaxDirtyRects) {
            dirtyAll_ = true;
            dirty_.clear();
        } else {
            dirty_.push_back(area);
        }
    }
    if (!flushPending_) {
        // The first area posts the flush and later ones only join the list, so a burst of changes
        // costs one message. If the message cannot be posted, the flush is done at once, or the
        // areas would wait for good.
        flushPending_ = PostMessageW(Handle(), kMsgFlush, 0, 0) != FALSE;
        if (!flushPending_) Flush();
    }
}

void TContainerPeer::InvalidateAll() {
    if (!Handle()) return;
    dirtyAll_ = true;
    dirty_.clear();
    // The empty rectangle is not stored, because dirtyAll_ is already set; the call is made only
    // to get the flush posted.
    Invalidate(RECT{});
}

void TContainerPeer::Flush() {
    // Cleared before anything else, so that the next change can post a new flush even if this one
    // finds no window.
    flushPending_ = false;
    if (!Handle()) return;
    if (dirtyAll_) {
        // No erasing is asked for, since Paint covers the background itself.
        InvalidateRect(Handle(), nullptr, FALSE);
    } else {
        for (const RECT& r : dirty_)
            InvalidateRect(Handle(), &r, FALSE);
    }
    dirty_.clear();
    dirtyAll_ = false;
}

void TContainerPeer::PaintBackground(HDC dc, const RECT& client) {
    // The brush belongs to the cache and must not be deleted here.
    FillRect(dc, &client, Win32Context().Gdi().Brush(Control().EffectiveColor()));
}

namespace {
// The rectangles of a window's update region (at most 64, else its bounding box): squares far apart
// are painted each on its own, not as the one box around them all.
std::vector<RECT> UpdateParts(HWND window) {
    // An empty list means "use the bounding box": that is the answer for a plain region, for more
    // than 64 rectangles and for any failure.
    std::vector<RECT> parts;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (!region) return parts;
    if (GetUpdateRgn(window, region, FALSE) == COMPLEXREGION) {
        // The first call only tells the bytes needed. It gives 0 on failure, which the test below
        // catches before the header is read from an empty buffer.
        const DWORD size = GetRegionData(region, 0, nullptr);
        std::vector<char> data(size);
        auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
        if (size && GetRegionData(region, size, rgn) && rgn->rdh.nCount <= 64) {
            const RECT* r = reinterpret_cast<const RECT*>(rgn->Buffer);
            parts.assign(r, r + rgn->rdh.nCount);
        }
    }
    // GetUpdateRgn copies into our region, so it is ours to delete on every path.
    DeleteObject(region);
    return parts;
}
} // namespace

void TContainerPeer::Paint() {
    // Has to come before BeginPaint, which empties the update region.
    std::vector<RECT> parts = UpdateParts(Handle());
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    if (!dc) return;
    if (!IsRectEmpty(&ps.rcPaint)) {
        TPaintBuffer buffer(dc, ps.rcPaint);
        RECT client;
        GetClientRect(Handle(), &client);
        // Given the whole client area and not the part to paint, because panels and group boxes
        // place their frames by its edges.
        PaintBackground(buffer.Dc(), client);
        TGdiCache& gdi = Win32Context().Gdi();
        const TScale& scale = Scale();
        if (parts.empty()) parts.push_back(ps.rcPaint);
        for (const RECT& part : parts) {
            // Bottom of the stack first; only what the part touches and nothing hidden there, drawn
            // within the part alone.
            const TArea area{scale.Logical(part.left), scale.Logical(part.top),
                             scale.Logical(part.right - 1) + 1LL, scale.Logical(part.bottom - 1) + 1LL};
            // The far edges are taken from the last pixel inside the part and moved on by one, so
            // the layout unit holding that pixel counts as touched. 1LL makes the sum 64 bits
            // wide, so it cannot overflow an int.
            Container().PaintOrder(area, paintOrder_, scale.Dpi);
            // With several parts a control that spans two is drawn once for each, and without the
            // clip it would also paint over what lies between them.
            const bool clip = parts.size() > 1;
            if (clip) {
                SaveDC(buffer.Dc());
                IntersectClipRect(buffer.Dc(), part.left, part.top, part.right, part.bottom);
            }
            for (TControl* c : paintOrder_)
                PaintGraphicControl(buffer.Dc(), *c, scale, gdi);
            if (clip) RestoreDC(buffer.Dc(), -1);
        }
        // The list is a member so that its memory is reused; it is emptied so that no pointer to a
        // control stays behind after the paint.
        paintOrder_.clear();
        // Drawn after all the controls so that none of them covers the focus mark, and before
        // Present puts the buffer on the screen.
        PaintKeyFocus(buffer.Dc());
        buffer.Present();
    }
    // Needed even when there was nothing to draw, as each successful BeginPaint must be closed.
    EndPaint(Handle(), &ps);
}

bool TContainerPeer::SetCursorFromControl() {
    POINT p;
    // WM_SETCURSOR carries no position, so the pointer is asked for it.
    if (!GetCursorPos(&p) || !ScreenToClient(Handle(), &p)) return false;
    TControl* over = Container().ControlAtPos(Scale().Logical(p.x), Scale().Logical(p.y));
    // The control under the pointer decides first, then the container. If both leave it at
    // crDefault, false passes the message on to the default handling.
    TCursor cursor = over ? over->Cursor() : crDefault;
    if (cursor == crDefault) cursor = Container().Cursor();
    if (cursor == crDefault) return false;
    SetCursor(LoadCursorW(nullptr, cursor == crHandPoint ? IDC_HAND : IDC_ARROW));
    return true;
}

void TContainerPeer::DropHotTip() {
    if (!tipControl_) return;
    // The tooltip window can be gone before this one. The tool went with it then, and only the
    // members below need clearing.
    if (IsWindow(tipWindow_)) {
        TTTOOLINFOW info{};
        info.cbSize = sizeof info;
        // Window and id together name the tool, so both must be the same as when it was added.
        info.hwnd = Handle();
        info.uId = tipId_;
        SendMessageW(tipWindow_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    tipControl_ = nullptr;
    tipWindow_ = nullptr;
}

void TContainerPeer::UpdateHotTip(UINT msg, WPARAM wParam, LPARAM lParam) {
    TControl* hot = Container().HotControl();
    const TControl* wanted = nullptr;
    // Only windowless children with a hint to show are served here; the container itself and
    // children with a peer are left out.
    if (hot && hot != &Container() && !hot->IsWindowed() && !hot->Peer() && hot->EffectiveShowHint() &&
        !hot->Hint().empty())
        wanted = hot;
    // While the pointer stays on one control its tool is kept, as a new one would start the delay
    // again at every move.
    if (wanted == tipControl_) return;
    DropHotTip();
    if (!wanted) return;
    TFormPeer* form = FormPeer();
    HWND tip = form ? form->ToolTip() : nullptr;
    // tipControl_ is null by now, so the next mouse message tries again.
    if (!tip) return;
    // A new tool for every control, so the tooltip waits its delay again for each one.
    static UINT_PTR nextId = 1;
    std::wstring text = WideFrom932(wanted->Hint());
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    // The tooltip then watches this window's mouse messages by itself, which is enough for all but
    // the first move.
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = Handle();
    info.uId = nextId++;
    info.rect = Scale().Device(*wanted);
    info.lpszText = text.data();
    // The members are set only after this succeeded, so a tipControl_ that is not null means there
    // is a tool to remove.
    if (!SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info))) return;
    tipControl_ = wanted;
    tipWindow_ = tip;
    tipId_ = info.uId;
    // The tool did not see the move that made it; hand it over so the delay starts now.
    MSG relay{Handle(), msg, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
}

LRESULT TContainerPeer::Mouse(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The macros keep the sign: while the mouse is captured, positions left of or above the window
    // are negative. For WM_MOUSELEAVE and WM_CAPTURECHANGED lParam is no position, and x and y go
    // unused.
    const int x = Scale().Logical(GET_X_LPARAM(lParam)), y = Scale().Logical(GET_Y_LPARAM(lParam));
    const TShiftState shift = ShiftFromKeys(wParam);
    // The handlers called below may close the form and destroy this peer. After each of them the
    // token is tested before members are used again.
    const auto token = Token();
    TWinControl& container = Container();
    TButtonMessage b;
    if (msg == WM_MOUSEMOVE) {
        // Windows reports one leave for each request, so tracking is asked for again at the first
        // move after a leave.
        if (!tracking_) {
            TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, Handle(), 0};
            tracking_ = TrackMouseEvent(&t) != FALSE;
        }
        container.DispatchMouseMove(shift, x, y);
        if (!token.expired()) UpdateHotTip(msg, wParam, lParam);
    } else if (msg == WM_MOUSELEAVE) {
        tracking_ = false;
        // While a button is held the press goes on outside the window, so the container is not
        // told that the pointer left.
        if (!buttons_) container.DispatchMouseLeave();
        if (!token.expired()) DropHotTip();
    } else if (msg == WM_CAPTURECHANGED) {
        // Our own ReleaseCapture brings this message too, but buttons_ is 0 by then and nothing is
        // done.
        if (buttons_ && reinterpret_cast<HWND>(lParam) != Handle()) {
            // Someone else took the pointer (a message box opened by a press): end the press far
            // away, so it counts as no click.
            const unsigned pressed = buttons_;
            // Cleared before dispatching, so that a further capture change caused by a handler
            // does not end the same press twice.
            buttons_ = 0;
            // The bits match those set in buttons_: a value of 5 means left and middle, and each
            // of the two gets its release.
            for (auto [bit, button] :
                 {std::pair{1u, TMouseButton::mbLeft}, std::pair{2u, TMouseButton::mbRight},
                  std::pair{4u, TMouseButton::mbMiddle}}) {
                // Half of INT_MIN is far outside any control, yet leaves room for handlers to
                // subtract an offset without overflow.
                if ((pressed & bit) && !token.expired())
                    container.DispatchMouseUp(button, 0, INT_MIN / 2, INT_MIN / 2);
            }
        }
    } else if (ButtonMessage(msg, b)) {
        if (b.Down) {
            // The capture lasts from the first button down to the last one up. Left down, right
            // down, left up takes buttons_ from 1 to 3 to 2 and keeps it; right up makes 0 and
            // gives it back.
            if (!buttons_) SetCapture(Handle());
            buttons_ |= b.Bit;
            // The double click is reported ahead of its press, and its handler may already destroy
            // this peer, hence the test before the press.
            if (b.Double && b.Button == TMouseButton::mbLeft) container.DispatchDblClick(x, y);
            if (!token.expired())
                container.DispatchMouseDown(
                    b.Button, shift | (b.Double ? TShiftState{ssDouble} : TShiftState{0}), x, y);
        } else {
            // The bit goes first because ReleaseCapture sends WM_CAPTURECHANGED at once, and a bit
            // still set would end the press far away and lose the click.
            buttons_ &= ~b.Bit;
            if (!buttons_ && GetCapture() == Handle()) ReleaseCapture();
            container.DispatchMouseUp(b.Button, shift, x, y);
        }
        if (!token.expired()) UpdateHotTip(msg, wParam, lParam);
    }
    return 0;
}

LRESULT TContainerPeer::Message(UINT msg, WPARAM wParam, LPARAM lParam) {
    // A navigator sees every message first; whatever it handles does not reach the cases below.
    if (LRESULT result = 0; Container().Navigator() && NavigatorMessage(msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_ERASEBKGND:
        // Claims the background is erased. Paint draws it in the buffer along with the controls,
        // so the window does not flicker.
        return 1;
    case WM_PAINT:
        Paint();
        return 0;
    case kMsgFlush:
        Flush();
        return 0;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_CAPTURECHANGED:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
        return Mouse(msg, wParam, lParam);
    case WM_SETCURSOR:
        // Children pass this message up with their own handle in wParam, so it is answered only
        // for this window's client area and not for its frame.
        if (reinterpret_cast<HWND>(wParam) == Handle() && LOWORD(lParam) == HTCLIENT &&
            SetCursorFromControl())
            return TRUE;
        break;
    case WM_COMMAND:
        // Windows sends a control's notifications to its parent; they are handed back to the peer
        // of the control they came from.
        if (auto* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
            child->Command(HIWORD(wParam));
            return 0;
        }
        break;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (auto* child = FromHandle(item->hwndItem); child && child->DrawItem(*item)) return TRUE;
        break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // A peer that returns no brush leaves the colours to the default handling.
        if (auto* child = FromHandle(reinterpret_cast<HWND>(lParam)))
            if (HBRUSH brush = child->ControlColor(reinterpret_cast<HDC>(wParam)))
                return reinterpret_cast<LRESULT>(brush);
        break;
    default:
        break;
    }
    return TWin32Peer::Message(msg, wParam, lParam);
}

// --- panel and group box ---

void TPanelPeer::Create(HWND parent) {
    TWinControl& panel = Container();
    DWORD style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    // Visible and enabled are set as styles from the start, which saves changing the window after
    // it is made.
    if (panel.Visible()) style |= WS_VISIBLE;
    if (!panel.Enabled()) style |= WS_DISABLED;
    if (panel.TabStop()) style |= WS_TABSTOP;
    // For a child window the menu argument of the creation call carries the control id.
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(Win32Context().NextControlId()));
    // A tab stop of its own: the dialog keys must not look for one inside it.
    CreateHandle(kPanelClass, style, panel.TabStop() ? 0 : WS_EX_CONTROLPARENT, parent, DeviceBounds(),
                 WideFrom932(panel.Caption()), true, id);
}

void TPanelPeer::PaintBackground(HDC dc, const RECT& client) {
    TContainerPeer::PaintBackground(dc, client);
    auto* panel = dynamic_cast<TPanel*>(&Control());
    // A container of another kind gets the plain background, without bevel or caption.
    if (!panel) return;
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const int width = Scale().Device(panel->BevelWidth);
    RECT r = client;
    // The outer bevel comes before the inner one. Lowered and raised differ only in which of the
    // two colours comes first, and any other cut draws nothing.
    for (TBevelCut cut : {panel->BevelOuter, panel->BevelInner}) {
        if (cut == TBevelCut::bvLowered) Frame3D(dc, r, shadow, light, width);
        if (cut == TBevelCut::bvRaised) Frame3D(dc, r, light, shadow, width);
    }
    if (panel->Caption().empty()) return;
    std::wstring text = WideFrom932(panel->Caption());
    TSelection font(dc, FontHandle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorRef(panel->EffectiveFont().Color()));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TGroupBoxPeer::Create(HWND parent) {
    TWinControl& box = Container();
    DWORD style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (box.Visible()) style |= WS_VISIBLE;
    if (!box.Enabled()) style |= WS_DISABLED;
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(Win32Context().NextControlId()));
    CreateHandle(kPanelClass, style, WS_EX_CONTROLPARENT, parent, DeviceBounds(), WideFrom932(box.Caption()),
                 true, id);
}

void TGroupBoxPeer::PaintBackground(HDC dc, const RECT& client) {
    TContainerPeer::PaintBackground(dc, client);
    TSelection font(dc, FontHandle());
    SIZE digit{};
    // The height of a digit stands for the line height, so the frame is in the same place whether
    // or not there is a caption. A height of 16 puts its top edge 7 pixels down.
    GetTextExtentPoint32W(dc, L"0", 1, &digit);
    // The frame runs through the middle of the caption's line, caption or not.
    RECT frame{client.left, client.top + digit.cy / 2 - 1, client.right, client.bottom};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const AnsiString& caption = Control().Caption();
    if (caption.empty()) return;
    std::wstring text = WideFrom932(caption);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    RECT label{client.left + Scale().Device(8), client.top, client.left + Scale().Device(8) + extent.cx,
               client.top + digit.cy};
    // Clears the piece of frame behind the caption, so it has to come after DrawEdge and before
    // the text.
    FillRect(dc, &label, Win32Context().Gdi().Brush(Control().EffectiveColor()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Control().Enabled() ? ColorRef(Control().EffectiveFont().Color())
                                         : GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

// --- form ---

TFormPeer::TFormPeer(TCustomForm& form) : TContainerPeer(form, WindowDpi(nullptr)) {}

TFormPeer::~TFormPeer() {
    Win32Context().RemoveForm(this);
    if (tooltip_ && IsWindow(tooltip_)) DestroyWindow(tooltip_);
    // Destroying a window destroys the menu attached to it. menu_ owns this one, so it is detached
    // first and not destroyed twice.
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
// Calls itself for each submenu, so menus can be nested to any depth. A null handle comes back
// when the menu itself cannot be made.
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
            // Ownership moves only when the append succeeds; otherwise sub still owns the submenu
            // and destroys it at the end of the block.
            if (sub && AppendMenuW(menu.get(), MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub.get()),
                                   text.c_str()))
                sub.release(); // the parent menu owns it now
        } else {
            // The number returns in the low 16 bits of WM_COMMAND, so it must fit there: 65537
            // would arrive as 1. Nor may it be 1 or 2, which the form takes for IDOK and IDCANCEL.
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
    // Writes the chosen position into the form, from which the next line reads it, so the two
    // cannot be swapped.
    Place(outer);
    const RECT bounds{form.Left(), form.Top(), form.Left() + outer.Width, form.Top() + outer.Height};
    // WM_NCCREATE arrives during this call and attaches the icons for the dpi assumed so far.
    if (!CreateHandle(kFormClass, Style(), ExStyle(), owner, bounds, WideFrom932(form.Caption()), true,
                      menu_.get()))
        return;
    Win32Context().AddForm(this);
    const int iconDpi = Scale().Dpi;
    // The window may have landed on a monitor with another dpi than the one assumed. There are no
    // children yet, so the base version is enough.
    TWin32Peer::SetDpi(WindowDpi(Handle()));
    if (Scale().Dpi != iconDpi) AttachIcons(Scale().Dpi);
    ApplyBounds();
    // A menu bar that wrapped or another dpi made it another size: placed again when it shows.
    const TSize now = OuterSize();
    placed_ = now.Width == outer.Width && now.Height == outer.Height;
    // Left until the dpi and the size are settled, so the children are made at the right scale.
    RealiseChildren();
}

HWND TFormPeer::ToolTip() {
    // Made when the first hint is due and shared by the containers of the form. A failed attempt
    // leaves null and is repeated at the next call.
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
    // A form without an icon of its own takes the application's; if that has none either, nothing
    // is sent and the system's default stays.
    if (picture.Kind != TPicture::TKind::Icon && Application) picture = Application->Icon;
    if (picture.Kind != TPicture::TKind::Icon) return;
    // The sizes of this window's dpi, which its monitor may not share with the others.
    TGdiCache& gdi = Win32Context().Gdi();
    // Both icons come from the cache and are not destroyed here.
    HICON big = gdi.Icon(picture.ResourceName, SystemMetricForDpi(SM_CXICON, dpi),
                         SystemMetricForDpi(SM_CYICON, dpi));
    HICON small = gdi.Icon(picture.ResourceName, SystemMetricForDpi(SM_CXSMICON, dpi),
                           SystemMetricForDpi(SM_CYSMICON, dpi));
    if (big) SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (small) SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

TSize TFormPeer::OuterSize() const {
    RECT r;
    if (!Handle() || !GetWindowRect(Handle(), &r)) return FormOuterSize(Form());
    return {r.right - r.left, r.bottom - r.top};
}

void TFormPeer::ApplyBounds() {
    // Set during a dpi change, when the system has already suggested a place for the window.
    if (keepFrame_) return;
    // The moves below report back through WM_MOVE and WM_SIZE; the form already knows.
    const bool wasUpdating = updating_;
    updating_ = true;
    const TCustomForm& form = Form();
    const int clientW = Scale().Device(form.ClientWidth()), clientH = Scale().Device(form.ClientHeight());
    const SIZE frame = FrameSize();
    RECT now;
    // Nothing is moved when the window is already right. The form's position is in screen pixels
    // as it stands, while its client size is in layout units and was scaled above.
    if (!GetWindowRect(Handle(), &now) || now.left != form.Left() || now.top != form.Top() ||
        now.right - now.left != clientW + frame.cx || now.bottom - now.top != clientH + frame.cy)
        SetWindowPos(Handle(), nullptr, form.Left(), form.Top(), clientW + frame.cx, clientH + frame.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wraps onto a second line takes more than the frame calculation knows.
    RECT client;
    // Adds what the client area lacks: 300 wanted and 280 there makes the window 20 higher.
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
    // Only a sizeable form takes its client size from the window. The others keep the size they
    // have, so no rounding creeps in when pixels are scaled back.
    if (form.BorderStyle == TFormBorderStyle::bsSizeable) {
        RECT client;
        if (GetClientRect(Handle(), &client)) {
            width = Scale().Logical(client.right);
            height = Scale().Logical(client.bottom);
        }
    }
    // Marks the change as coming from the window, so moves that follow from it are not stored a
    // second time.
    updating_ = true;
    form.SetBounds(r.left, r.top, width, height);
    updating_ = false;
}

void TFormPeer::PlaceOnce() {
    if (placed_ || !Handle()) return;
    // Set before the move, so that the form is placed once, however often it is shown afterwards.
    placed_ = true;
    // Uses the size the window really has, since Create may have centred it for another one.
    Place(OuterSize());
    ApplyBounds();
}

void TFormPeer::Place(const TSize& outer) {
    TCustomForm& form = Form();
    int left = form.Left(), top = form.Top();
    RECT work = MonitorWork(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
    bool centred = false;
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    auto* mainPeer = main && main != &form ? dynamic_cast<TFormPeer*>(main->Peer()) : nullptr;
    RECT mainRect;
    // Centring on the main form needs that form on the screen. While it is hidden or missing, the
    // next branch centres on the primary monitor instead.
    if (form.Position == TPosition::poMainFormCenter && mainPeer && mainPeer->Handle() &&
        IsWindowVisible(mainPeer->Handle()) && GetWindowRect(mainPeer->Handle(), &mainRect)) {
        // A main window from 100 to 900 and a form 400 wide give 100 + (800 - 400) / 2 = 300.
        left = mainRect.left + (mainRect.right - mainRect.left - outer.Width) / 2;
        top = mainRect.top + (mainRect.bottom - mainRect.top - outer.Height) / 2;
        work = MonitorWork(MonitorFromWindow(mainPeer->Handle(), MONITOR_DEFAULTTOPRIMARY));
        centred = true;
    } else if (form.Position != TPosition::poDesigned) {
        left = work.left + (work.right - work.left - outer.Width) / 2;
        top = work.top + (work.bottom - work.top - outer.Height) / 2;
        centred = true;
    }
    RECT wanted{left, top, left + outer.Width, top + outer.Height};
    // A designed position that touches no monitor at all is moved to the nearest one. If even a
    // corner is visible, it stays as it is.
    if (!centred && !MonitorFromRect(&wanted, MONITOR_DEFAULTTONULL))
        work = MonitorWork(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST));
    if (centred || !MonitorFromRect(&wanted, MONITOR_DEFAULTTONULL)) {
        // Entirely off the screens (or centred on a window near an edge): into the work area.
        left = Clamp(left, work.left, work.right - outer.Width);
        top = Clamp(top, work.top, work.bottom - outer.Height);
    }
    updating_ = true;
    // Only the position changes here; the client size is handed back as it was.
    form.SetBounds(left, top, form.ClientWidth(), form.ClientHeight());
    updating_ = false;
}

void TFormPeer::Show(bool activate) {
    if (!Handle()) return;
    // Before the window shows, so it is not seen jumping to its place.
    PlaceOnce();
    // SW_SHOWNA shows the form without taking the activation from the current window.
    ShowWindow(Handle(), activate ? SW_SHOW : SW_SHOWNA);
    if (activate) SetForegroundWindow(Handle());
    // Paints at once and does not wait until the message queue is empty.
    UpdateWindow(Handle());
}

void TFormPeer::HideWindow() {
    if (Handle() && IsWindowVisible(Handle())) ShowWindow(Handle(), SW_HIDE);
}

void TFormPeer::FocusFirst() {
    if (!Handle()) return;
    HWND first = FirstTabStop(Form());
    // Without a tab stop the form itself takes the focus, so that keys still reach it.
    SetFocus(first ? first : Handle());
}

void TFormPeer::Activated(bool active) {
    if (!active) {
        HWND focus = GetFocus();
        // Remembered so that the focus can return to the same control when the form is activated
        // again.
        if (focus && IsChild(Handle(), focus)) focus_ = focus;
        return;
    }
    Win32Context().SetLastActive(Handle());
    // While the form was inactive the control may have been destroyed, moved elsewhere, hidden or
    // disabled. Any of these sends the focus to the first tab stop.
    if (focus_ && IsWindow(focus_) && IsChild(Handle(), focus_) && IsWindowVisible(focus_) &&
        IsWindowEnabled(focus_))
        SetFocus(focus_);
    else
        FocusFirst();
}

// False only means that there was no such button; what the click itself did is not reported.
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
        // Closing is left to the form. Returning 0 keeps the default handling from destroying the
        // window regardless.
        GuardedCall(&Form(), [this] { Form().Close(); });
        return 0;
    case WM_COMMAND: {
        const WORD id = LOWORD(wParam);
        auto* child = FromHandle(reinterpret_cast<HWND>(lParam));
        // A real notification names a control and carries that control's id. It is tested first,
        // so a control whose id is 1 or 2 is not taken for Enter or Escape.
        if (child && GetDlgCtrlID(child->Handle()) == id) {
            child->Command(HIWORD(wParam));
        } else if (id == IDOK || id == IDCANCEL) {
            // Enter and Escape from the keyboard handling: Enter presses a focused button, then
            // the default one; Escape the cancel button.
            HWND focus = GetFocus();
            // For Enter the focused control counts; for Escape only the control named by the
            // message, so a focused button is not pressed by it.
            auto* focused = id == IDOK && IsChild(Handle(), focus) ? FromHandle(focus) : child;
            if (focused && dynamic_cast<TButtonPeer*>(focused))
                focused->Command(BN_CLICKED);
            else
                ClickButton(id == IDOK);
        } else if (!lParam && Form().Menu()) {
            // Menu commands come without a control handle.
            Form().Menu()->DispatchCommand(id);
        }
        return 0;
    }
    case WM_ACTIVATE:
        // A high word other than 0 means the window is minimised, and no control should get the
        // focus then. Otherwise 0 is returned at once, because the default handling would set the
        // focus to the form itself.
        if (HIWORD(wParam) == 0) {
            Activated(LOWORD(wParam) != WA_INACTIVE);
            return 0;
        }
        break;
    case WM_MOVE:
    case WM_SIZE:
        // Moves made by ApplyBounds are not stored; those made by the user or the system are.
        if (!updating_) StoreBounds();
        break;
    case WM_DPICHANGED: {
        // Everything inside at the new factor, then the window takes the place the system suggests
        // (read at the new factor) instead of sizing itself first where it was.
        const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
        keepFrame_ = true;
        SetDpi(HIWORD(wParam));
        keepFrame_ = false;
        AttachIcons(Scale().Dpi);
        if (tooltip_) SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
        // updating_ is not set here, so the resulting WM_MOVE and WM_SIZE store the new place in
        // the form.
        SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        // A window of fixed size grew by the factor as a whole, frame included; its client area is
        // what the layout needs.
        if (Form().BorderStyle != TFormBorderStyle::bsSizeable) ApplyBounds();
        return 0;
    }
    case WM_DESTROY:
        // The menu is ours to destroy, and the tooltip went with its owner.
        SetMenu(Handle(), nullptr);
        // Forgotten here so that the destructor and later calls do not use a dead handle.
        tooltip_ = nullptr;
        break;
    default:
        break;
    }
    return TContainerPeer::Message(msg, wParam, lParam);
}
