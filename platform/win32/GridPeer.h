#pragma once
// The string grid: a window of ours that paints the cells in view, scrolls, and moves the current
// cell by mouse and keys.
#include "platform/ui/GridGeometry.h"
#include "platform/win32/Win32Accessible.h"
#include "platform/win32/Win32Peer.h"

class TGridPeer : public TWin32Peer, public TAccessibleGridView {
public:
    TGridPeer(TStringGrid& grid, int dpi) : TWin32Peer(grid, dpi) {}
    TStringGrid& Grid() const override { return static_cast<TStringGrid&>(Control()); }
    void Create(HWND parent);
    // Where a cell is drawn, in the window's client pixels; outside the client area when scrolled away.
    RECT CellRect(int col, int row) const override;

protected:
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void ApplyText() override {}
    void ContentChanged(TChange what) override;

private:
    // The grid's geometry in the client area as it is now.
    TGridGeometry Geometry() const;
    void Paint();
    void UpdateScrollBars();
    void ScrollIntoView();
    // A scroll bar's request; bar: SB_VERT or SB_HORZ.
    void Scroll(UINT bar, UINT code);
    void KeyDown(UINT key);
    void MoveTo(TGridCell cell);
    void RequestRefresh();
    void NotifyCellFocus() const;

    int leftOffset_ = 0; // scrolled-away pixels of the scrollable columns
    int knownRow_ = -1, knownCol_ = -1;
    bool refreshPending_ = false;
    bool rowsChanged_ = false; // a reorder event is due with the refresh
    bool inScrollUpdate_ = false;
    bool focused_ = false;
};
