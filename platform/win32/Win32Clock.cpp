/*
 * Reads the system's local time and packs it, milliseconds included, into a TDateTime.
 */
#include "platform/win32/Win32Clock.h"

#include "platform/win32/Win32Api.h"

TDateTime TWin32Clock::Now() const {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return EncodeDateTime(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
}
