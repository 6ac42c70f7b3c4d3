#include "platform/win32/Win32Screen.h"

#include "platform/win32/SystemLibrary.h"

#include <algorithm>

int WindowDpi(HWND window) {
    // Windows 10 and later know a dpi per window; older ones one for the whole screen.
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = SystemFunction<TGetDpiForWindow>(L"user32.dll", "GetDpiForWindow");
    if (getDpiForWindow && window)
        if (UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? std::clamp(dpi, kMinDpi, kMaxDpi) : 96;
}

namespace {
// The one reading of a monitor's work area (the screen less the task bar).
bool MonitorWork(HMONITOR monitor, TRect& work) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!monitor || !GetMonitorInfoW(monitor, &info)) return false;
    work = {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    return true;
}

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    if (TRect work; MonitorWork(monitor, work)) reinterpret_cast<std::vector<TRect>*>(data)->push_back(work);
    return TRUE;
}
} // namespace

std::vector<TRect> WorkAreas() {
    std::vector<TRect> areas;
    EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

int SystemMetricForDpi(int index, int dpi) {
    using TGetSystemMetricsForDpi = int(WINAPI*)(int, UINT);
    static const auto forDpi =
        SystemFunction<TGetSystemMetricsForDpi>(L"user32.dll", "GetSystemMetricsForDpi");
    if (forDpi) return forDpi(index, static_cast<UINT>(dpi));
    // Older systems know one dpi, the screen's, and size their metrics for it.
    return GetSystemMetrics(index);
}

TRect WorkAreaOf(HMONITOR monitor) {
    TRect work;
    if (MonitorWork(monitor, work)) return work;
    RECT r{0, 0, 1024, 768};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return {r.left, r.top, r.right, r.bottom};
}
