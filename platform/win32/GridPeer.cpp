#include "platform/win32/GridPeer.h"

#include "platform/win32/Win32Context.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Text.h"

#include <algorithm>

namespace {
constexpr int kCellPadding = 2;
constexpr int kScrollLine = 16;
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

int TGridPeer::RowPitch() const {
    return Grid().RowPitch();
}
int TGridPeer::ColPitch(int col) const {
    return std::max(Grid().ColWidths(col), 0) + TStringGrid::kGridLineWidth;
}
int TGridPeer::FixedHeight() const {
    return Grid().FixedRows() * RowPitch();
}

int TGridPeer::FixedWidth() const {
    int w = 0;
    for (int c = 0; c < Grid().FixedCols(); ++c)
        w += ColPitch(c);
    return w;
}

int TGridPeer::TotalWidth() const {
    int w = 0;
    for (int c = Grid().FixedCols(); c < Grid().ColCount(); ++c)
        w += ColPitch(c);
    return w;
}

namespace {
SIZE LogicalClient(HWND window, const TScale& scale) {
    RECT r{};
    GetClientRect(window, &r);
    return {scale.Logical(r.right), scale.Logical(r.bottom)};
}
} // namespace

int TGridPeer::VisibleRows() const {
    // The real client area: a horizontal scroll bar takes rows away.
    return Grid().RowsInView(LogicalClient(Handle(), Scale()).cy);
}

TGridPeer::TCellAt TGridPeer::CellAt(int x, int y) const {
    const TStringGrid& g = Grid();
    TCellAt at;
    if (x < 0 || y < 0) return at;
    int row = y < FixedHeight() ? y / RowPitch() : g.TopRow() + (y - FixedHeight()) / RowPitch();
    if (row >= g.RowCount()) return at;
    int col = -1;
    if (x < FixedWidth()) {
        for (int c = 0, left = 0; c < g.FixedCols(); left += ColPitch(c), ++c)
            if (x < left + ColPitch(c)) {
                col = c;
                break;
            }
    } else {
        int left = 0;
        const int sx = x - FixedWidth() + leftOffset_;
        for (int c = g.FixedCols(); c < g.ColCount(); left += ColPitch(c), ++c)
            if (sx < left + ColPitch(c)) {
                col = c;
                break;
            }
    }
    if (col < 0) return at;
    return {col, row};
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
    const SIZE view = LogicalClient(Handle(), s);
    std::vector<int> left(static_cast<std::size_t>(cols));
    for (int c = 0, x = 0; c < fixedCols; x += ColPitch(c), ++c)
        left[c] = x;
    for (int c = fixedCols, x = FixedWidth() - leftOffset_; c < cols; x += ColPitch(c), ++c)
        left[c] = x;

    const COLORREF textColor = ColorRef(g.EffectiveFont().Color());
    const COLORREF cellLine = GetSysColor(COLOR_BTNFACE), fixedLine = GetSysColor(COLOR_WINDOWFRAME);
    auto paintCell = [&](int col, int row, int y) {
        const int x = left[col], w = std::max(g.ColWidths(col), 0), h = RowPitch() - 1;
        RECT cell{s.Device(x), s.Device(y), s.Device(x + w), s.Device(y + h)};
        RECT outer{cell.left, cell.top, s.Device(x + w + 1), s.Device(y + h + 1)}, hit;
        if (!IntersectRect(&hit, &outer, &ps.rcPaint)) return;
        const bool fixed = row < fixedRows || col < fixedCols;
        const bool current = !fixed && row == g.Row() && col == g.Col();
        COLORREF back = fixed     ? GetSysColor(COLOR_BTNFACE)
                        : current ? GetSysColor(COLOR_HIGHLIGHT)
                                  : ColorRef(g.EffectiveColor());
        FillColor(dc, cell, back);
        if (fixed) {
            RECT edge = cell;
            DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
        }
        FillColor(dc, RECT{cell.right, cell.top, outer.right, outer.bottom}, fixed ? fixedLine : cellLine);
        FillColor(dc, RECT{cell.left, cell.bottom, outer.right, outer.bottom}, fixed ? fixedLine : cellLine);
        const std::wstring text = WideFrom932(g.Cells(col, row));
        SetTextColor(dc, current ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor);
        ExtTextOutW(dc, cell.left + s.Device(kCellPadding), cell.top + s.Device(kCellPadding), ETO_CLIPPED,
                    &cell, text.c_str(), static_cast<UINT>(text.size()), nullptr);
        if (current && focused_) DrawFocusRect(dc, &cell);
    };
    // Only the rows in view: the fixed ones, then the scrolled ones from TopRow down.
    auto paintRow = [&](int row, int y) {
        SaveDC(dc);
        IntersectClipRect(dc, s.Device(FixedWidth()), client.top, client.right, client.bottom);
        for (int c = fixedCols; c < cols && left[c] < view.cx; ++c)
            if (left[c] + ColPitch(c) > FixedWidth()) paintCell(c, row, y);
        RestoreDC(dc, -1);
        for (int c = 0; c < fixedCols && left[c] < view.cx; ++c)
            paintCell(c, row, y);
    };
    for (int r = 0; r < fixedRows; ++r)
        paintRow(r, r * RowPitch());
    SaveDC(dc);
    IntersectClipRect(dc, client.left, s.Device(FixedHeight()), client.right, client.bottom);
    for (int r = g.TopRow(), y = FixedHeight(); r < g.RowCount() && y < view.cy; ++r, y += RowPitch())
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
        const int visible = VisibleRows(), scrollable = g.RowCount() - g.FixedRows();
        const int maxTop = std::max(g.FixedRows(), g.RowCount() - visible);
        if (g.TopRow() > maxTop) g.SetTopRow(maxTop);
        const int view = std::max(0, static_cast<int>(LogicalClient(Handle(), Scale()).cx) - FixedWidth());
        leftOffset_ = std::clamp(leftOffset_, 0, std::max(0, TotalWidth() - view));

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
        h.nMax = std::max(TotalWidth() - 1, 0);
        h.nPage = static_cast<UINT>(view);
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
    if (g.Row() >= g.FixedRows()) {
        const int visible = VisibleRows();
        if (g.Row() < g.TopRow())
            g.SetTopRow(g.Row());
        else if (g.Row() >= g.TopRow() + visible)
            g.SetTopRow(g.Row() - visible + 1);
    }
    if (g.Col() >= g.FixedCols()) {
        int start = 0;
        for (int c = g.FixedCols(); c < g.Col(); ++c)
            start += ColPitch(c);
        const int end = start + ColPitch(g.Col());
        const int view = static_cast<int>(LogicalClient(Handle(), Scale()).cx) - FixedWidth();
        if (start < leftOffset_)
            leftOffset_ = start;
        else if (end > leftOffset_ + view)
            leftOffset_ = std::max(0, std::min(start, end - view));
    }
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
    const TStringGrid& g = Grid();
    int x = col < g.FixedCols() ? 0 : FixedWidth() - leftOffset_;
    for (int c = col < g.FixedCols() ? 0 : g.FixedCols(); c < col; ++c)
        x += ColPitch(c);
    const int y = row < g.FixedRows() ? row * RowPitch() : FixedHeight() + (row - g.TopRow()) * RowPitch();
    const TScale& s = Scale();
    return {s.Device(x), s.Device(y), s.Device(x + std::max(g.ColWidths(col), 0)),
            s.Device(y + RowPitch() - 1)};
}

void TGridPeer::MoveTo(int col, int row) {
    TStringGrid& g = Grid();
    g.SetCol(std::clamp(col, g.FixedCols(), g.ColCount() - 1));
    g.SetRow(std::clamp(row, g.FixedRows(), g.RowCount() - 1));
}

void TGridPeer::KeyDown(UINT key) {
    TStringGrid& g = Grid();
    int row = g.Row(), col = g.Col();
    const int page = VisibleRows();
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
    case VK_UP:
        --row;
        break;
    case VK_DOWN:
        ++row;
        break;
    case VK_LEFT:
        --col;
        break;
    case VK_RIGHT:
        ++col;
        break;
    case VK_PRIOR:
        row -= page;
        g.SetTopRow(g.TopRow() - page);
        break;
    case VK_NEXT:
        row += page;
        g.SetTopRow(g.TopRow() + page);
        break;
    case VK_HOME:
        (ctrl ? row : col) = ctrl ? g.FixedRows() : g.FixedCols();
        break;
    case VK_END:
        (ctrl ? row : col) = ctrl ? g.RowCount() - 1 : g.ColCount() - 1;
        break;
    default:
        return;
    }
    MoveTo(col, row);
}

void TGridPeer::VScroll(UINT code) {
    TStringGrid& g = Grid();
    const int page = VisibleRows();
    int top = g.TopRow();
    switch (code) {
    case SB_LINEUP:
        --top;
        break;
    case SB_LINEDOWN:
        ++top;
        break;
    case SB_PAGEUP:
        top -= page;
        break;
    case SB_PAGEDOWN:
        top += page;
        break;
    case SB_TOP:
        top = g.FixedRows();
        break;
    case SB_BOTTOM:
        top = g.RowCount() - page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(Handle(), SB_VERT, &si);
        top = g.FixedRows() + si.nTrackPos;
        break;
    }
    default:
        return;
    }
    g.SetTopRow(std::clamp(top, g.FixedRows(), std::max(g.FixedRows(), g.RowCount() - page)));
}

void TGridPeer::SetLeftOffset(int offset) {
    const int view = std::max(0, static_cast<int>(LogicalClient(Handle(), Scale()).cx) - FixedWidth());
    offset = std::clamp(offset, 0, std::max(0, TotalWidth() - view));
    if (offset == leftOffset_) return;
    leftOffset_ = offset;
    RequestRefresh();
}

void TGridPeer::HScroll(UINT code) {
    const int view = std::max(1, static_cast<int>(LogicalClient(Handle(), Scale()).cx) - FixedWidth());
    switch (code) {
    case SB_LINELEFT:
        SetLeftOffset(leftOffset_ - kScrollLine);
        break;
    case SB_LINERIGHT:
        SetLeftOffset(leftOffset_ + kScrollLine);
        break;
    case SB_PAGELEFT:
        SetLeftOffset(leftOffset_ - view);
        break;
    case SB_PAGERIGHT:
        SetLeftOffset(leftOffset_ + view);
        break;
    case SB_LEFT:
        SetLeftOffset(0);
        break;
    case SB_RIGHT:
        SetLeftOffset(TotalWidth());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(Handle(), SB_HORZ, &si);
        SetLeftOffset(si.nTrackPos);
        break;
    }
    default:
        break;
    }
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
            TShiftState shift = 0;
            if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
            if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
            Grid().DispatchKeyDown(vkReturn, shift);
        } else {
            KeyDown(static_cast<UINT>(wParam));
        }
        return 0;
    case WM_VSCROLL:
        VScroll(LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        HScroll(LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL: {
        const int rows = -GET_WHEEL_DELTA_WPARAM(wParam) * kWheelRows / WHEEL_DELTA;
        const int page = VisibleRows();
        g.SetTopRow(
            std::clamp(g.TopRow() + rows, g.FixedRows(), std::max(g.FixedRows(), g.RowCount() - page)));
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
        TButtonMessage b;
        ButtonMessage(msg, b);
        const bool left = b.Button == TMouseButton::mbLeft;
        if (GetFocus() != Handle()) SetFocus(Handle());
        if (token.expired()) return 0;
        const TCellAt cell = CellAt(x, y);
        if (left && cell.Row >= g.FixedRows() && cell.Col >= g.FixedCols()) MoveTo(cell.Col, cell.Row);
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
            const TCellAt cell = CellAt(std::max(x, FixedWidth()), std::max(y, FixedHeight()));
            if (cell.Row >= g.FixedRows() && cell.Col >= g.FixedCols()) MoveTo(cell.Col, cell.Row);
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
