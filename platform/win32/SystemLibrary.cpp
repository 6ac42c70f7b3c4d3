/*
 * Loads a DLL by name from the Windows system folder alone.
 */
#include "platform/win32/SystemLibrary.h"

HMODULE SystemLibrary(const wchar_t* name) {
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}
