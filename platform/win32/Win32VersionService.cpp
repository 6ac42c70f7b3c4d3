#include "platform/win32/Win32VersionService.h"

#include <windows.h>
#include <winver.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

constexpr UINT kCodePage = 932;

// Shift-JIS to UTF-16; false for bytes that are not Shift-JIS.
bool ToWide(const AnsiString& text, std::wstring& wide) {
    wide.clear();
    if (text.empty()) return true;
    if (text.size() > INT_MAX) return false;
    int size = static_cast<int>(text.size());
    int n = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (n <= 0) return false;
    wide.resize(n);
    return MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), n) == n;
}

AnsiString ToAnsi(const wchar_t* text, std::size_t length) {
    if (length == 0 || length > INT_MAX) return {};
    int size = static_cast<int>(length);
    // No best fit: a character the code page lacks shows as '?', not as a look-alike.
    int n = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text, size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    AnsiString ansi(n, '\0');
    if (WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text, size, ansi.data(), n, nullptr, nullptr) !=
        n)
        return {};
    return ansi;
}

} // namespace

struct TWin32VersionService::TVersionDll {
    HMODULE Module = nullptr;
    decltype(&::GetFileVersionInfoSizeW) GetSize = nullptr;
    decltype(&::GetFileVersionInfoW) GetInfo = nullptr;
    decltype(&::VerQueryValueW) Query = nullptr;

    ~TVersionDll() {
        if (Module) FreeLibrary(Module);
    }
};

TWin32VersionService::TWin32VersionService() = default;
TWin32VersionService::~TWin32VersionService() = default;

const TWin32VersionService::TVersionDll* TWin32VersionService::Dll() {
    if (tried_) return dll_.get();
    tried_ = true;
    // Not a known DLL: only the system folder's copy may load, never one planted beside the program.
    auto dll = std::make_unique<TVersionDll>();
    dll->Module = LoadLibraryExW(L"version.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!dll->Module) return nullptr;
    dll->GetSize = reinterpret_cast<decltype(dll->GetSize)>(
        reinterpret_cast<void (*)()>(GetProcAddress(dll->Module, "GetFileVersionInfoSizeW")));
    dll->GetInfo = reinterpret_cast<decltype(dll->GetInfo)>(
        reinterpret_cast<void (*)()>(GetProcAddress(dll->Module, "GetFileVersionInfoW")));
    dll->Query = reinterpret_cast<decltype(dll->Query)>(
        reinterpret_cast<void (*)()>(GetProcAddress(dll->Module, "VerQueryValueW")));
    if (!dll->GetSize || !dll->GetInfo || !dll->Query) return nullptr;
    dll_ = std::move(dll);
    return dll_.get();
}

std::uint32_t TWin32VersionService::InfoSize(const TPath& file) {
    const TVersionDll* dll = Dll();
    if (!dll) return 0;
    DWORD handle = 0;
    return dll->GetSize(file.c_str(), &handle);
}

bool TWin32VersionService::LoadInfo(const TPath& file, std::span<std::byte> buffer) {
    const TVersionDll* dll = Dll();
    if (!dll || buffer.empty() || buffer.size() > MAXDWORD) return false;
    return dll->GetInfo(file.c_str(), 0, static_cast<DWORD>(buffer.size()), buffer.data()) != FALSE;
}

bool TWin32VersionService::QueryText(std::span<const std::byte> data, const AnsiString& subBlock,
                                     AnsiString& value) {
    value.clear();
    const TVersionDll* dll = Dll();
    std::wstring query;
    if (!dll || data.empty() || !ToWide(subBlock, query)) return false;
    void* found = nullptr;
    UINT length = 0;
    if (!dll->Query(data.data(), query.c_str(), &found, &length)) return false;
    if (!found) return false;
    // The answer must lie inside the data; its length counts characters and may or may not
    // include the terminating NUL, so read no further than either that length or the data's end.
    auto at = reinterpret_cast<std::uintptr_t>(found);
    auto first = reinterpret_cast<std::uintptr_t>(data.data());
    if (at < first || at - first >= data.size()) return false;
    std::size_t available = (data.size() - (at - first)) / sizeof(wchar_t);
    std::size_t count = length < available ? length : available;
    const auto* text = static_cast<const wchar_t*>(found);
    std::size_t n = 0;
    while (n < count && text[n] != L'\0')
        ++n;
    value = ToAnsi(text, n);
    return true;
}
