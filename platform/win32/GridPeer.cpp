#include "platform/win32/GridPeer.h"

#include "platform/ui/Contrast.h"

#include "platform/win32/Win32Context.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Text.h"

#include <algorithm>

namespace {
constexpr int kCellPadding = 2;
constexpr int kWheelRows = 3;

void FillColor(HDC dc, const RECT& r, COLORREF color) {
    SetDCBrushColor(dc, color);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}
} // namespace

void TGridPeer::Create(HWND parent) {
    TStringGrid& grid = Grid();
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL;
    if (grid.Visible()) style |= WS_VISIBLE;
    if (!grid.Enabled()) style |= WS_DISABLED;
    if (grid.TabStop()) style |= WS_TABSTOP;
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(Win32Context().NextControlId()));
    CreateHandle(kGridClass, style, WS_EX_CLIENTEDGE, parent, DeviceBounds(), std::wstring(), true, id);
    ScrollIntoView();
    UpdateScrollBars();
    UpdateToolTip();
}

TGridGeometry TGridPeer::Geometry() const {
    // The real client area: a horizontal scroll bar takes rows away.
    RECT r{};
    GetClientRect(Handle(), &r);
    return TGridGeometry(Grid(), leftOffset_, TSize{Scale().Logical(r.right), Scale().Logical(r.bottom)});
}

void TGridPeer::Paint() {
    PAINTSTRUCT ps;
    HDC target = BeginPaint(Handle(), &ps);
    if (!target) return;
    if (IsRectEmpty(&ps.rcPaint)) {
        EndPaint(Handle(), &ps);
        return;
    }
    TPaintBuffer buffer(target, ps.rcPaint);
    HDC dc = buffer.Dc();
    const TStringGrid& g = Grid();
    const TScale& s = Scale();
    RECT client;
    GetClientRect(Handle(), &client);
    FillRect(dc, &client, Win32Context().Gdi().Brush(g.EffectiveColor()));
    TSelection font(dc, FontHandle());
    SetBkMode(dc, TRANSPARENT);

    const int cols = g.ColCount(), fixedCols = g.FixedCols(), fixedRows = g.FixedRows();
    const TGridGeometry geo = Geometry();
    const SIZE view{geo.View().Width, geo.View().Height};
    std::vector<int> left(static_cast<std::size_t>(cols));
    for (int c = 0, x = 0; c < fixedCols; x += geo.ColPitch(c), ++c)
        left[c] = x;
    for (int c = fixedCols, x = geo.FixedWidth() - leftOffset_; c < cols; x += geo.ColPitch(c), ++c)
        left[c] = x;

    const bool high = Realisation().HighContrast();
    const TShownColors cells =
        ShownColors(g.EffectiveFont().Color(), g.EffectiveColor(), TColorKind::Plain, high);
    const COLORREF textColor = ColorRef(cells.Text),
                   fixedText = ColorRef(
                       ShownColors(g.EffectiveFont().Color(), clBtnFace, TColorKind::Plain, high).Text);
    const COLORREF cellLine = GetSysColor(COLOR_BTNFACE), fixedLine = GetSysColor(COLOR_WINDOWFRAME);
    auto paintCell = [&](int col, int row, int y) {
        const int x = left[col], w = std::max(g.ColWidths(col), 0), h = g.RowPitch() - 1;
        RECT cell{s.Device(x), s.Device(y), s.Device(x + w), s.Device(y + h)};
        RECT outer{cell.left, cell.top, s.Device(x + w + 1), s.Device(y + h + 1)}, hit;
        if (!IntersectRect(&hit, &outer, &ps.rcPaint)) return;
        const bool fixed = row < fixedRows || col < fixedCols;
        const bool current = !fixed && row == g.Row() && col == g.Col();
        COLORREF back = fixed     ? GetSysColor(COLOR_BTNFACE)
                        : current ? GetSysColor(COLOR_HIGHLIGHT)
                                  : ColorRef(cells.Back);
        FillColor(dc, cell, back);
        if (fixed) {
            RECT edge = cell;
            DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
        }
        FillColor(dc, RECT{cell.right, cell.top, outer.right, outer.bottom}, fixed ? fixedLine : cellLine);
        FillColor(dc, RECT{cell.left, cell.bottom, outer.right, outer.bottom}, fixed ? fixedLine : cellLine);
        const std::wstring text = WideFrom932(g.Cells(col, row));
        SetTextColor(dc, current ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fixed ? fixedText : textColor);
        ExtTextOutW(dc, cell.left + s.Device(kCellPadding), cell.top + s.Device(kCellPadding), ETO_CLIPPED,
                    &cell, text.c_str(), static_cast<UINT>(text.size()), nullptr);
        if (current && focused_) DrawFocusRect(dc, &cell);
    };
    // Only the rows in view: the fixed ones, then the scrolled ones from TopRow down.
    auto paintRow = [&](int row, int y) {
        SaveDC(dc);
        IntersectClipRect(dc, s.Device(geo.FixedWidth()), client.top, client.right, client.bottom);
        for (int c = fixedCols; c < cols && left[c] < view.cx; ++c)
            if (left[c] + geo.ColPitch(c) > geo.FixedWidth()) paintCell(c, row, y);
        RestoreDC(dc, -1);
        for (int c = 0; c < fixedCols && left[c] < view.cx; ++c)
            paintCell(c, row, y);
    };
    for (int r = 0; r < fixedRows; ++r)
        paintRow(r, r * g.RowPitch());
    SaveDC(dc);
    IntersectClipRect(dc, client.left, s.Device(geo.FixedHeight()), client.right, client.bottom);
    for (int r = g.TopRow(), y = geo.FixedHeight(); r < g.RowCount() && y < view.cy; ++r, y += g.RowPitch())
        if (r >= fixedRows) paintRow(r, y);
    RestoreDC(dc, -1);
    buffer.Present();
    EndPaint(Handle(), &ps);
}

void TGridPeer::UpdateScrollBars() {
    if (!Handle() || inScrollUpdate_) return;
    inScrollUpdate_ = true;
    TStringGrid& g = Grid();
    // Showing one bar narrows the room for the other; a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        RECT before;
        GetClientRect(Handle(), &before);
        const TGridGeometry geo = Geometry();
        const int visible = geo.VisibleRows(), scrollable = g.RowCount() - g.FixedRows();
        if (g.TopRow() > geo.MaxTopRow()) g.SetTopRow(geo.MaxTopRow());
        leftOffset_ = std::clamp(leftOffset_, 0, geo.MaxLeftOffset());

        SCROLLINFO v{};
        v.cbSize = sizeof v;
        v.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        v.nMax = std::max(scrollable - 1, 0);
        v.nPage = static_cast<UINT>(visible);
        v.nPos = g.TopRow() - g.FixedRows();
        SetScrollInfo(Handle(), SB_VERT, &v, TRUE);

        SCROLLINFO h{};
        h.cbSize = sizeof h;
        h.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        h.nMax = std::max(geo.ScrollWidth() - 1, 0);
        h.nPage = static_cast<UINT>(std::max(0, geo.View().Width - geo.FixedWidth()));
        h.nPos = leftOffset_;
        SetScrollInfo(Handle(), SB_HORZ, &h, TRUE);

        RECT after;
        GetClientRect(Handle(), &after);
        if (EqualRect(&before, &after)) break;
    }
    inScrollUpdate_ = false;
}

void TGridPeer::ScrollIntoView() {
    TStringGrid& g = Grid();
    knownRow_ = g.Row();
    knownCol_ = g.Col();
    const TGridGeometry geo = Geometry();
    g.SetTopRow(geo.TopRowShowingCurrent());
    leftOffset_ = geo.LeftOffsetShowingCurrent();
}

void TGridPeer::RequestRefresh() {
    if (refreshPending_) return;
    refreshPending_ = PostMessageW(Handle(), kMsgFlush, 0, 0) != FALSE;
    if (!refreshPending_) {
        UpdateScrollBars();
        InvalidateRect(Handle(), nullptr, FALSE);
    }
}

void TGridPeer::ContentChanged(TChange what) {
    // Content changes come cell by cell (a grid of 100,000 rows fills 400,000 of them): they
    // are gathered into one refresh. A new current cell scrolls into view at once.
    if (what == TChange::Focus && (Grid().Row() != knownRow_ || Grid().Col() != knownCol_)) {
        ScrollIntoView();
        NotifyCellFocus();
    }
    // Told once the rows settle: a fill of many rows is one change.
    if (what == TChange::Children) rowsChanged_ = true;
    RequestRefresh();
}

void TGridPeer::NotifyCellFocus() const {
    if (focused_)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT,
                       GridCellChildId(Grid(), Grid().Col(), Grid().Row()));
}

RECT TGridPeer::CellRect(int col, int row) const {
    const TRect r = Geometry().CellRect(col, row);
    const TScale& s = Scale();
    return {s.Device(r.Left), s.Device(r.Top), s.Device(r.Right), s.Device(r.Bottom)};
}

void TGridPeer::MoveTo(TGridCell cell) {
    TStringGrid& g = Grid();
    g.SetCol(cell.Col);
    g.SetRow(cell.Row);
}

void TGridPeer::KeyDown(UINT key) {
    const std::optional<TGridKeyMove> move = Geometry().KeyMove(static_cast<unsigned short>(key), KeyShift());
    if (!move) return;
    if (move->TopRow) Grid().SetTopRow(*move->TopRow);
    MoveTo(move->Cell);
}

void TGridPeer::Scroll(UINT bar, UINT code) {
    TScrollRequest request;
    switch (code) {
    case SB_LINEUP: // SB_LINELEFT
        request = TScrollRequest::LineBack;
        break;
    case SB_LINEDOWN: // SB_LINERIGHT
        request = TScrollRequest::LineForward;
        break;
    case SB_PAGEUP: // SB_PAGELEFT
        request = TScrollRequest::PageBack;
        break;
    case SB_PAGEDOWN: // SB_PAGERIGHT
        request = TScrollRequest::PageForward;
        break;
    case SB_TOP: // SB_LEFT
        request = TScrollRequest::Start;
        break;
    case SB_BOTTOM: // SB_RIGHT
        request = TScrollRequest::End;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        request = TScrollRequest::Thumb;
        break;
    default:
        return;
    }
    int thumb = 0;
    if (request == TScrollRequest::Thumb) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(Handle(), bar, &si);
        thumb = si.nTrackPos;
    }
    const TGridGeometry geo = Geometry();
    if (bar == SB_VERT) {
        Grid().SetTopRow(geo.ScrolledTopRow(request, thumb));
        return;
    }
    const int offset = geo.ScrolledLeftOffset(request, thumb);
    if (offset == leftOffset_) return;
    leftOffset_ = offset;
    RequestRefresh();
}

LRESULT TGridPeer::Message(UINT msg, WPARAM wParam, LPARAM lParam) {
    TStringGrid& g = Grid();
    const auto token = Token();
    const int x = Scale().Logical(GET_X_LPARAM(lParam)), y = Scale().Logical(GET_Y_LPARAM(lParam));
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint();
        return 0;
    case kMsgFlush:
        refreshPending_ = false;
        if (g.Row() != knownRow_ || g.Col() != knownCol_) ScrollIntoView();
        UpdateScrollBars();
        InvalidateRect(Handle(), nullptr, FALSE);
        if (rowsChanged_) {
            rowsChanged_ = false;
            NotifyWinEvent(EVENT_OBJECT_REORDER, Handle(), OBJID_CLIENT, CHILDID_SELF);
        }
        return 0;
    case WM_SIZE:
        UpdateScrollBars();
        InvalidateRect(Handle(), nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE: {
        // Enter is the grid's too: it fills the edit boxes as a double click does.
        const MSG* m = reinterpret_cast<const MSG*>(lParam);
        const bool enter = m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN;
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (enter ? DLGC_WANTMESSAGE : 0);
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        focused_ = msg == WM_SETFOCUS;
        InvalidateRect(Handle(), nullptr, FALSE);
        NotifyCellFocus();
        return 0;
    case WM_GETOBJECT:
        if (LRESULT r = AccessibleGrid(Handle(), wParam, lParam)) return r;
        break;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            Grid().DispatchKeyDown(vkReturn, KeyShift());
        } else {
            KeyDown(static_cast<UINT>(wParam));
        }
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        Scroll(msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        g.SetTopRow(Geometry().WheelTopRow(-GET_WHEEL_DELTA_WPARAM(wParam) * kWheelRows / WHEEL_DELTA));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
        TButtonMessage b;
        ButtonMessage(msg, b);
        const bool left = b.Button == TMouseButton::mbLeft;
        if (GetFocus() != Handle()) SetFocus(Handle());
        if (token.expired()) return 0;
        if (const auto cell = Geometry().PressTarget(x, y); left && cell) MoveTo(*cell);
        SetCapture(Handle());
        TShiftState shift = ShiftFromKeys(wParam);
        if (b.Double) {
            shift |= ssDouble;
            g.DispatchDblClick(x, y);
            if (token.expired()) return 0;
        }
        g.DispatchMouseDown(left ? TMouseButton::mbLeft : TMouseButton::mbRight, shift, x, y);
        return 0;
    }
    case WM_MOUSEMOVE:
        if ((wParam & MK_LBUTTON) && GetCapture() == Handle()) {
            if (const auto cell = Geometry().DragTarget(x, y)) MoveTo(*cell);
        }
        g.DispatchMouseMove(ShiftFromKeys(wParam), x, y);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        if (!(wParam & (MK_LBUTTON | MK_RBUTTON)) && GetCapture() == Handle()) ReleaseCapture();
        TButtonMessage b;
        ButtonMessage(msg, b);
        g.DispatchMouseUp(b.Button, ShiftFromKeys(wParam), x, y);
        return 0;
    }
    default:
        break;
    }
    return TWin32Peer::Message(msg, wParam, lParam);
}
