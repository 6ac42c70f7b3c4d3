#include "platform/win32/Win32VersionService.h"

#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Text.h"

#include <windows.h>
#include <winver.h>

#include <cstdint>
#include <optional>
#include <string>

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
    dll->Module = SystemLibrary(L"version.dll");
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
    if (!dll || data.empty()) return false;
    // Strict: a key with bytes that are no Shift-JIS would look up another key.
    const std::optional<std::wstring> query = WideFrom932Strict(subBlock);
    if (!query) return false;
    void* found = nullptr;
    UINT length = 0;
    if (!dll->Query(data.data(), query->c_str(), &found, &length)) return false;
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
    // Lenient: a character code page 932 lacks shows as '?'.
    value = AnsiFromWide(std::wstring_view(text, n));
    return true;
}
