#pragma once
// What accessibility clients read of the windowless parts: a container's navigable children, the
// grid's rows and cells, and the accessible names of edits.
#include "platform/win32/Win32Gdi.h"

// What the grid's accessible object reads of the grid's window: the grid and where a cell is drawn,
// in the window's client pixels (outside the client area when scrolled away).
class TAccessibleGridView {
public:
    virtual const TStringGrid& Grid() const = 0;
    virtual RECT CellRect(int col, int row) const = 0;

protected:
    ~TAccessibleGridView() = default;
};

// The answer to WM_GETOBJECT for a container with a navigator: its client object, or 0 for any
// other object (the default window procedure answers those).
LRESULT AccessibleContainer(HWND window, WPARAM wParam, LPARAM lParam);
// An edit whose accessible name is that of its control.
LRESULT AccessibleNamedClient(HWND window, WPARAM wParam, LPARAM lParam);
// The grid as a table of rows of cells. Row objects are made when a client asks for them, and
// cells are simple elements of their row; the table also answers for a cell by the id below, which
// focus events carry.
LRESULT AccessibleGrid(HWND window, WPARAM wParam, LPARAM lParam);
LONG GridCellChildId(const TStringGrid& grid, int col, int row);
