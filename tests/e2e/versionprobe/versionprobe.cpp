// Prints what the version reader finds in a file, one "Key=value" line each, in UTF-8: the
// end-to-end tests run it under Wine on our own exe and on the fixtures.
#include "mylib/versioninformation/VersionInformation.h"
#include "platform/rtl/VersionService.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32VersionService.h"

#include <cstdio>
#include <string>

namespace {
void Print(const char* key, const AnsiString& value) {
    const std::wstring wide = WideFrom932(value);
    // One UTF-16 unit becomes at most three UTF-8 bytes (a surrogate pair, two units, becomes
    // four), so the buffer fits without a sizing call first.
    std::string utf8(static_cast<std::size_t>(wide.size()) * 3 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                                      static_cast<int>(utf8.size()), nullptr, nullptr);
    // For an empty value the conversion returns 0, and the line still comes out as "Key=" with
    // nothing after it.
    utf8.resize(n > 0 ? n : 0);
    std::printf("%s=%s\n", key, utf8.c_str());
}
} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: versionprobe FILE\n");
        return 2;
    }
    // From here on a DLL loaded by bare name is looked for in System32 alone, so this goes before
    // the version service is put to work.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    TWin32VersionService service;
    SetVersionService(&service);
    TFileVersionInfo info(nullptr);
    try {
        info.SetFullPath(TPath(argv[1]));
    } catch (const Exception& e) {
        // The run goes on after an error: the lines below show whatever was stored before the
        // throw and the exit code stays 0, so a caller has to look for the "Error" line.
        Print("Error", e.Message());
    }
    Print("Comments", info.Comments());
    Print("CompanyName", info.CompanyName());
    Print("FileVersion", info.FileVersion());
    Print("FileDescription", info.FileDescription());
    Print("InternalName", info.InternalName());
    Print("LegalTrademarks", info.LegalTrademarks());
    Print("LegalCopyright", info.LegalCopyright());
    Print("OriginalFilename", info.OriginalFilename());
    Print("PrivateBuild", info.PrivateBuild());
    Print("ProductName", info.ProductName());
    Print("ProductVersion", info.ProductVersion());
    Print("SpecialBuild", info.SpecialBuild());
    Print("FormattedVersion", info.FormattedVersion());
    SetVersionService(nullptr);
    return 0;
}
