#pragma once
// The screens: the dpi of a window and the system metrics at a dpi, on systems with and without
// per-monitor dpi, and the work areas of the monitors.
#include "platform/win32/Win32Api.h"

#include "platform/ui/DpiScale.h"

#include <vector>

int WindowDpi(HWND window);
// The work areas of every monitor.
std::vector<TRect> WorkAreas();
// A system metric (SM_CXICON, ...) as a window at that dpi needs it.
int SystemMetricForDpi(int index, int dpi);
// The monitor's work area (the screen less the task bar); the primary one's when there is no
// such monitor.
TRect WorkAreaOf(HMONITOR monitor);
