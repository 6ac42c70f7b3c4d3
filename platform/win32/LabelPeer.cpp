#include "platform/win32/LabelPeer.h"

#include "platform/ui/Contrast.h"

#include "platform/win32/Win32Context.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Text.h"

#include <optional>
#include <vector>

namespace {
// The beginning of a label's text that its window keeps (WM_GETTEXT, screen readers); the label
// paints from its caption. Wine refuses a window text of a million characters, and a new window
// with it (docs/behaviour.md).
std::wstring LabelWindowText(const TLabel& label) {
    constexpr size_t kKept = 65536;
    std::wstring text = WideFrom932(label.Caption());
    if (text.size() > kKept) {
        text.resize(kKept);
        if (IS_HIGH_SURROGATE(text.back())) text.pop_back();
    }
    return text;
}
} // namespace

void TLabelPeer::Create(HWND parent) {
    TLabel& label = Label();
    // Owner-drawn for the colours and the vertical placement; the text stays the window's own,
    // so WM_GETTEXT and screen readers see it.
    DWORD style = ChildStyle(label) | SS_OWNERDRAW | SS_NOTIFY;
    if (!label.ShowAccelChar()) style |= SS_NOPREFIX;
    CreateHandle(L"STATIC", style, 0, parent, DeviceBounds(), LabelWindowText(label), false, NextId());
    ApplyFont();
    UpdateToolTip();
}

UINT TLabelPeer::DrawFlags() const {
    const TLabel& label = Label();
    UINT flags = DT_EXPANDTABS;
    switch (label.Alignment()) {
    case TAlignment::taLeftJustify:
        flags |= DT_LEFT;
        break;
    case TAlignment::taRightJustify:
        flags |= DT_RIGHT;
        break;
    case TAlignment::taCenter:
        flags |= DT_CENTER;
        break;
    }
    if (label.WordWrap()) flags |= DT_WORDBREAK;
    if (!label.ShowAccelChar()) flags |= DT_NOPREFIX;
    return flags;
}

bool TLabelPeer::DrawItem(const DRAWITEMSTRUCT& item) {
    const TLabel& label = Label();
    const RECT r = item.rcItem;
    const TWinControl* parent = label.Parent();
    // A transparent label shows its parent's colour; the windowless pictures under it do not show.
    const TShownColors shown =
        ShownColors(label.EffectiveFont().Color(),
                    label.Transparent() && parent ? parent->EffectiveColor() : label.EffectiveColor(),
                    ColorKind(label), Realisation().HighContrast());
    const TColor back = shown.Back;
    const std::wstring text = WideFrom932(label.Caption());
    const UINT flags = DrawFlags();
    const bool oneLine = !label.WordWrap() && text.find_first_of(L"\r\n") == std::wstring::npos;
    // One line is drawn straight, every pixel once: the text over its own opaque background, the
    // rest filled around it. Only wrapped text goes through an off-screen copy. (The clock lines
    // change every second; on Wine each off-screen copy costs a check of the display devices.)
    std::optional<TPaintBuffer> buffer;
    if (!oneLine) buffer.emplace(item.hDC, r);
    HDC dc = buffer ? buffer->Dc() : item.hDC;
    TSelection font(dc, FontHandle());
    SetTextColor(dc, label.Enabled() ? ColorRef(shown.Text) : GetSysColor(COLOR_GRAYTEXT));
    RECT measured = r;
    DrawTextW(dc, text.empty() ? L" " : text.c_str(), text.empty() ? 1 : static_cast<int>(text.size()),
              &measured, flags | DT_CALCRECT);
    RECT textRect = r;
    const int spare = (r.bottom - r.top) - (measured.bottom - measured.top);
    if (label.Layout() == TTextLayout::tlCenter) textRect.top += spare / 2;
    if (label.Layout() == TTextLayout::tlBottom) textRect.top += spare;
    if (oneLine && !text.empty()) {
        // Where DrawText puts the line, so that the fill can go around it.
        const int width = measured.right - measured.left, room = (r.right - r.left) - width;
        RECT line{textRect.left, textRect.top, textRect.left + width,
                  textRect.top + (measured.bottom - measured.top)};
        if (flags & DT_CENTER) OffsetRect(&line, room / 2, 0);
        if (flags & DT_RIGHT) OffsetRect(&line, room, 0);
        IntersectRect(&line, &line, &r);
        const int saved = SaveDC(dc);
        ExcludeClipRect(dc, line.left, line.top, line.right, line.bottom);
        FillRect(dc, &r, Win32Context().Gdi().Brush(back));
        RestoreDC(dc, saved);
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, ColorRef(back));
    } else {
        FillRect(dc, &r, Win32Context().Gdi().Brush(back));
        SetBkMode(dc, TRANSPARENT);
    }
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, flags);
    if (buffer) buffer->Present();
    return true;
}

void TLabelPeer::FitToText() {
    TLabel& label = Label();
    if (!label.AutoSize() || !Handle()) return;
    HDC dc = GetDC(Handle());
    if (!dc) return;
    RECT measured{0, 0, Scale().Device(label.Width()), 0};
    {
        TSelection font(dc, FontHandle());
        std::wstring text = WideFrom932(label.Caption());
        if (text.empty()) text = L" ";
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, DrawFlags() | DT_CALCRECT);
    }
    ReleaseDC(Handle(), dc);
    const int width = -Scale().Logical(-measured.right), height = -Scale().Logical(-measured.bottom);
    label.SetBounds(label.Left(), label.Top(), width, height);
}

void TLabelPeer::ApplyBounds() {
    TWin32Peer::ApplyBounds();
    FitToText();
    if (const TWinControl* parent = Label().Parent()) ClipOverlapped(*parent);
}

void TLabelPeer::ClipOverlapped(const TWinControl& parent) {
    std::vector<TLabelPeer*> labels;
    parent.ForEachControl([&](TControl* c) {
        if (auto* peer = dynamic_cast<TLabelPeer*>(c->Peer());
            peer && peer->Handle() && dynamic_cast<TLabel*>(c))
            labels.push_back(peer);
    });
    for (std::size_t i = 0; i < labels.size(); ++i) {
        TLabelPeer& label = *labels[i];
        const RECT own = label.DeviceBounds();
        HRGN region = nullptr;
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            RECT covered;
            const RECT other = labels[j]->DeviceBounds();
            if (!labels[j]->Control().Visible() || !IntersectRect(&covered, &own, &other)) continue;
            if (!region) region = CreateRectRgn(0, 0, own.right - own.left, own.bottom - own.top);
            OffsetRect(&covered, -own.left, -own.top);
            if (HRGN cut = CreateRectRgnIndirect(&covered)) {
                CombineRgn(region, region, cut, RGN_DIFF);
                DeleteObject(cut);
            }
        }
        // The window owns the region from here on.
        if (region && !SetWindowRgn(label.Handle(), region, TRUE))
            DeleteObject(region);
        else if (!region && label.clipped_)
            SetWindowRgn(label.Handle(), nullptr, TRUE);
        label.clipped_ = region != nullptr;
    }
}

void TLabelPeer::ApplyText() {
    TLabel& label = Label();
    const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    const LONG_PTR wanted =
        label.ShowAccelChar() ? style & ~static_cast<LONG_PTR>(SS_NOPREFIX) : style | SS_NOPREFIX;
    if (wanted != style) SetWindowLongPtrW(Handle(), GWL_STYLE, wanted);
    // The text alone, then one paint of ours: not every static repaints an owner-drawn face on a
    // new text, and Wine's paints it at once, which made two paints a change.
    StoreText(LabelWindowText(label));
    FitToText();
    PaintNow();
}

void TLabelPeer::PaintNow() {
    HWND window = Handle();
    // A hidden label is painted when it shows.
    if (!IsWindowVisible(window)) return;
    // Through the window's own DC at once, as a static control paints a new text: a repaint by
    // WM_PAINT cost Wine seven server round trips a change, and the clocks change three a second.
    HDC dc = GetDC(window);
    if (!dc) {
        InvalidateRect(window, nullptr, FALSE);
        return;
    }
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_STATIC;
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = window;
    item.hDC = dc;
    GetClientRect(window, &item.rcItem);
    DrawItem(item);
    ReleaseDC(window, dc);
}

void TLabelPeer::ApplyFont() {
    TWin32Peer::ApplyFont();
    InvalidateRect(Handle(), nullptr, FALSE);
    FitToText();
}

void TLabelPeer::ContentChanged(TChange what) {
    // The window's client object is the label to a client, named by the window's text; a choice
    // may leave the text as it was, so the change is told here rather than left to its setting.
    if (what == TChange::Announce)
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Handle(), OBJID_CLIENT, CHILDID_SELF);
    else
        InvalidateRect(Handle(), nullptr, FALSE);
}

LRESULT TLabelPeer::Message(UINT msg, WPARAM wParam, LPARAM lParam) {
    TLabel& label = Label();
    const auto token = Token();
    const int x = Scale().Logical(GET_X_LPARAM(lParam)), y = Scale().Logical(GET_Y_LPARAM(lParam));
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE:
        if (!tracking_) {
            TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, Handle(), 0};
            tracking_ = TrackMouseEvent(&t) != FALSE;
            GuardedCall(&label, [&label] { label.MouseEnter(); });
            if (token.expired()) return 0;
        }
        GuardedCall(&label, [&] { label.MouseMove(ShiftFromKeys(wParam), x, y); });
        return 0;
    case WM_MOUSELEAVE:
        tracking_ = false;
        GuardedCall(&label, [&label] { label.MouseLeave(); });
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        TButtonMessage b;
        ButtonMessage(msg, b);
        const TMouseButton button = b.Button;
        SetCapture(Handle());
        if (button == TMouseButton::mbLeft) pressed_ = true;
        TShiftState shift = ShiftFromKeys(wParam);
        if (b.Double) {
            shift |= ssDouble;
            GuardedCall(&label, [&label] { label.DblClick(); });
            if (token.expired()) return 0;
        }
        GuardedCall(&label, [&] { label.MouseDown(button, shift, x, y); });
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        TButtonMessage b;
        ButtonMessage(msg, b);
        const TMouseButton button = b.Button;
        const bool click = button == TMouseButton::mbLeft && pressed_ && x >= 0 && y >= 0 &&
                           x < label.Width() && y < label.Height();
        if (button == TMouseButton::mbLeft) pressed_ = false;
        if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == Handle()) ReleaseCapture();
        if (token.expired()) return 0;
        GuardedCall(&label, [&] { label.MouseUp(button, ShiftFromKeys(wParam), x, y); });
        if (click && !token.expired()) GuardedCall(&label, [&label] { label.Click(); });
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != Handle()) pressed_ = false;
        return 0;
    default:
        break;
    }
    return TWin32Peer::Message(msg, wParam, lParam);
}
