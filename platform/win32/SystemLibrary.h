#pragma once
// DLLs and functions the program does not import: loaded from the system folder only, so that
// nothing placed beside the exe is ever loaded in their stead.
#include <windows.h>

// A system DLL, loaded on first use; null when it is not there.
HMODULE SystemLibrary(const wchar_t* name);

// A function of a module already loaded (user32, comctl32), or null on a system that lacks it:
// the newer ones (per-monitor dpi) are looked up rather than imported.
template <class F> F SystemFunction(const wchar_t* module, const char* name) {
    HMODULE m = GetModuleHandleW(module);
    return m ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, name))) : nullptr;
}
