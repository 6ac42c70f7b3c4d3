#pragma once
// What accessibility clients read of the windowless parts: a container's navigable children.
#include "platform/win32/Win32Peers.h"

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
