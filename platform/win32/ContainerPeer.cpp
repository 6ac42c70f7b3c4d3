#include "platform/win32/ContainerPeer.h"

#include "platform/win32/LabelPeer.h"
#include "platform/win32/Win32Context.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Text.h"

#include <algorithm>
#include <climits>

namespace {
constexpr std::size_t kMaxDirtyRects = 64;
} // namespace

std::vector<TWinControl*> TContainerPeer::TabOrdered(const TWinControl& parent) {
    std::vector<TWinControl*> children;
    parent.ForEachControl([&](TControl* c) {
        if (c->IsWindowed()) children.push_back(static_cast<TWinControl*>(c));
    });
    std::stable_sort(children.begin(), children.end(), [](const TWinControl* a, const TWinControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    return children;
}

TContainerPeer::TContainerPeer(TWinControl& control, int dpi) : TWin32Peer(control, dpi) {}

TContainerPeer::~TContainerPeer() {
    DropHotTip();
    keyFocus_.DropTip();
}

void TContainerPeer::RealiseChildren() {
    if (!Handle()) return;
    Container().OnChildChanged = [this, token = Token()](TControl& child, TChange what) {
        if (!token.expired()) ChildChanged(child, what);
    };
    for (TWinControl* c : TabOrdered(Container()))
        Win32Context().RealiseChild(*c, *this);
    // Labels in reading order, the order screen readers take windows in.
    Container().ForEachControl([&](TControl* c) {
        if (dynamic_cast<TLabel*>(c)) Win32Context().RealiseChild(*c, *this);
    });
    TLabelPeer::ClipOverlapped(Container());
}

void TContainerPeer::SetDpi(int dpi) {
    TWin32Peer::SetDpi(dpi);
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
    if (what == TChange::Visible && child.Parent() == &Container() &&
        (child.IsWindowed() || dynamic_cast<TLabel*>(&child))) {
        Win32Context().RealiseChild(child, *this);
        return;
    }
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
        Invalidate(Scale().Device(child));
        break;
    default:
        break;
    }
}

void TContainerPeer::ContentChanged(TChange what) {
    if (what == TChange::Focus || what == TChange::Children)
        return keyFocus_.Changed(what == TChange::Children);
    InvalidateAll();
}

void TContainerPeer::Invalidate(const RECT& area) {
    if (!Handle()) return;
    if (!dirtyAll_) {
        if (dirty_.size() >= kMaxDirtyRects) {
            dirtyAll_ = true;
            dirty_.clear();
        } else {
            dirty_.push_back(area);
        }
    }
    RequestFlush();
}

void TContainerPeer::RequestFlush() {
    if (flushPending_ || !Handle()) return;
    flushPending_ = PostMessageW(Handle(), kMsgFlush, 0, 0) != FALSE;
    if (!flushPending_) Flush();
}

void TContainerPeer::InvalidateAll() {
    if (!Handle()) return;
    dirtyAll_ = true;
    dirty_.clear();
    Invalidate(RECT{});
}

void TContainerPeer::Flush() {
    flushPending_ = false;
    if (!Handle()) return;
    if (dirtyAll_) {
        InvalidateRect(Handle(), nullptr, FALSE);
    } else {
        for (const RECT& r : dirty_)
            InvalidateRect(Handle(), &r, FALSE);
    }
    dirty_.clear();
    dirtyAll_ = false;
    keyFocus_.Flushed();
}

void TContainerPeer::PaintBackground(HDC dc, const RECT& client) {
    FillRect(dc, &client, Win32Context().Gdi().Brush(Control().EffectiveColor()));
}

namespace {
// The rectangles of a window's update region (at most 64, else its bounding box): squares far apart
// are painted each on its own, not as the one box around them all.
std::vector<RECT> UpdateParts(HWND window) {
    std::vector<RECT> parts;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (!region) return parts;
    if (GetUpdateRgn(window, region, FALSE) == COMPLEXREGION) {
        const DWORD size = GetRegionData(region, 0, nullptr);
        std::vector<char> data(size);
        auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
        if (size && GetRegionData(region, size, rgn) && rgn->rdh.nCount <= 64) {
            const RECT* r = reinterpret_cast<const RECT*>(rgn->Buffer);
            parts.assign(r, r + rgn->rdh.nCount);
        }
    }
    DeleteObject(region);
    return parts;
}
} // namespace

void TContainerPeer::Paint() {
    std::vector<RECT> parts = UpdateParts(Handle());
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    if (!dc) return;
    if (!IsRectEmpty(&ps.rcPaint)) {
        TPaintBuffer buffer(dc, ps.rcPaint);
        RECT client;
        GetClientRect(Handle(), &client);
        PaintBackground(buffer.Dc(), client);
        TGdiCache& gdi = Win32Context().Gdi();
        const TScale& scale = Scale();
        if (parts.empty()) parts.push_back(ps.rcPaint);
        for (const RECT& part : parts) {
            // Bottom of the stack first; only what the part touches and nothing hidden there, drawn
            // within the part alone.
            const TArea area{scale.Logical(part.left), scale.Logical(part.top),
                             scale.Logical(part.right - 1) + 1LL, scale.Logical(part.bottom - 1) + 1LL};
            Container().PaintOrder(area, paintOrder_, scale.Dpi);
            const bool clip = parts.size() > 1;
            if (clip) {
                SaveDC(buffer.Dc());
                IntersectClipRect(buffer.Dc(), part.left, part.top, part.right, part.bottom);
            }
            for (TControl* c : paintOrder_)
                PaintGraphicControl(buffer.Dc(), *c, scale, gdi);
            if (clip) RestoreDC(buffer.Dc(), -1);
        }
        paintOrder_.clear();
        keyFocus_.Paint(buffer.Dc());
        buffer.Present();
    }
    EndPaint(Handle(), &ps);
}

bool TContainerPeer::SetCursorFromControl() {
    POINT p;
    if (!GetCursorPos(&p) || !ScreenToClient(Handle(), &p)) return false;
    TControl* over = Container().ControlAtPos(Scale().Logical(p.x), Scale().Logical(p.y));
    TCursor cursor = over ? over->Cursor() : crDefault;
    if (cursor == crDefault) cursor = Container().Cursor();
    if (cursor == crDefault) return false;
    SetCursor(LoadCursorW(nullptr, cursor == crHandPoint ? IDC_HAND : IDC_ARROW));
    return true;
}

void TContainerPeer::DropHotTip() {
    if (!tipControl_) return;
    if (IsWindow(tipWindow_)) {
        TTTOOLINFOW info{};
        info.cbSize = sizeof info;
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
    if (hot && hot != &Container() && !hot->IsWindowed() && !hot->Peer() && hot->EffectiveShowHint() &&
        !hot->Hint().empty())
        wanted = hot;
    if (wanted == tipControl_) return;
    DropHotTip();
    if (!wanted) return;
    HWND tip = FormToolTip(true);
    if (!tip) return;
    // A new tool for every control, so the tooltip waits its delay again for each one.
    static UINT_PTR nextId = 1;
    std::wstring text = WideFrom932(wanted->Hint());
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = Handle();
    info.uId = nextId++;
    info.rect = Scale().Device(*wanted);
    info.lpszText = text.data();
    if (!SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info))) return;
    tipControl_ = wanted;
    tipWindow_ = tip;
    tipId_ = info.uId;
    // The tool did not see the move that made it; hand it over so the delay starts now.
    MSG relay{Handle(), msg, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
}

LRESULT TContainerPeer::Mouse(UINT msg, WPARAM wParam, LPARAM lParam) {
    const int x = Scale().Logical(GET_X_LPARAM(lParam)), y = Scale().Logical(GET_Y_LPARAM(lParam));
    const TShiftState shift = ShiftFromKeys(wParam);
    const auto token = Token();
    TWinControl& container = Container();
    TButtonMessage b;
    if (msg == WM_MOUSEMOVE) {
        if (!tracking_) {
            TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, Handle(), 0};
            tracking_ = TrackMouseEvent(&t) != FALSE;
        }
        container.DispatchMouseMove(shift, x, y);
        if (!token.expired()) UpdateHotTip(msg, wParam, lParam);
    } else if (msg == WM_MOUSELEAVE) {
        tracking_ = false;
        if (!buttons_) container.DispatchMouseLeave();
        if (!token.expired()) DropHotTip();
    } else if (msg == WM_CAPTURECHANGED) {
        if (buttons_ && reinterpret_cast<HWND>(lParam) != Handle()) {
            // Someone else took the pointer (a message box opened by a press): end the press far
            // away, so it counts as no click.
            const unsigned pressed = buttons_;
            buttons_ = 0;
            for (auto [bit, button] :
                 {std::pair{1u, TMouseButton::mbLeft}, std::pair{2u, TMouseButton::mbRight},
                  std::pair{4u, TMouseButton::mbMiddle}}) {
                if ((pressed & bit) && !token.expired())
                    container.DispatchMouseUp(button, 0, INT_MIN / 2, INT_MIN / 2);
            }
        }
    } else if (ButtonMessage(msg, b)) {
        if (b.Down) {
            if (!buttons_) SetCapture(Handle());
            buttons_ |= b.Bit;
            if (b.Double && b.Button == TMouseButton::mbLeft) container.DispatchDblClick(x, y);
            if (!token.expired())
                container.DispatchMouseDown(
                    b.Button, shift | (b.Double ? TShiftState{ssDouble} : TShiftState{0}), x, y);
        } else {
            buttons_ &= ~b.Bit;
            if (!buttons_ && GetCapture() == Handle()) ReleaseCapture();
            container.DispatchMouseUp(b.Button, shift, x, y);
        }
        if (!token.expired()) UpdateHotTip(msg, wParam, lParam);
    }
    return 0;
}

LRESULT TContainerPeer::Message(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result = 0; Container().Navigator() && keyFocus_.Message(msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_ERASEBKGND:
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
        if (reinterpret_cast<HWND>(wParam) == Handle() && LOWORD(lParam) == HTCLIENT &&
            SetCursorFromControl())
            return TRUE;
        break;
    case WM_COMMAND:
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
        if (auto* child = FromHandle(reinterpret_cast<HWND>(lParam)))
            if (HBRUSH brush = child->ControlColor(reinterpret_cast<HDC>(wParam)))
                return reinterpret_cast<LRESULT>(brush);
        break;
    default:
        break;
    }
    return TWin32Peer::Message(msg, wParam, lParam);
}
