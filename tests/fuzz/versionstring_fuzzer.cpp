// The version-string formatter on any FileVersion text: a formatted result of the documented shape,
// or one of its two documented errors.
#include "mylib/versioninformation/VersionInformation.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/VersionService.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// Version data holding nothing but a FileVersion text.
class TFileVersionService : public IVersionService {
public:
    AnsiString FileVersion;

    std::uint32_t InfoSize(const TPath&) override { return 16; }
    bool LoadInfo(const TPath&, std::span<std::byte>) override { return true; }
    bool QueryText(std::span<const std::byte>, const AnsiString& subBlock, AnsiString& value) override {
        if (subBlock != "\\StringFileInfo\\041103A4\\FileVersion") return false;
        value = FileVersion;
        return true;
    }
};

TFileVersionService service;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "versionstring_fuzzer: %s\n", what);
    std::abort();
}

// A part as the About box shows it: unchanged when longer than width, else its number with at
// least width digits and the minus sign in front.
AnsiString Expected(const AnsiString& part, int width) {
    if (part.size() > static_cast<std::size_t>(width)) return part;
    const long long value = StrToInt(part);
    char text[32];
    std::snprintf(text, sizeof text, "%s%0*lld", value < 0 ? "-" : "", width, value < 0 ? -value : value);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetVersionService(&service);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    service.FileVersion.assign(reinterpret_cast<const char*>(data), size);
    // The service hands back a NUL-terminated text.
    const AnsiString fileVersion = service.FileVersion.substr(0, service.FileVersion.find('\0'));

    TFileVersionInfo info(nullptr);
    try {
        info.SetFullPath("fuzz.exe");
    } catch (const EStringListError&) {
        if (info.FileVersion() != fileVersion) Fail("FileVersion not stored before the error");
        return 0;
    } catch (const EConvertError&) {
        if (info.FileVersion() != fileVersion) Fail("FileVersion not stored before the error");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "versionstring_fuzzer: undocumented exception: %s\n", e.what());
        std::abort();
    }

    if (info.FileVersion() != fileVersion) Fail("FileVersion is not the service's text");
    if (fileVersion.empty()) {
        if (!info.FormattedVersion().empty() || !info.VersionMajor().empty() || !info.VersionBuild().empty())
            Fail("an empty FileVersion must give empty texts");
        return 0;
    }
    if (info.VersionMajor().empty() || info.VersionMinor().empty() || info.VersionRelease().empty() ||
        info.VersionBuild().empty())
        Fail("a part is empty");
    const AnsiString expected = info.VersionMajor() + "." + Expected(info.VersionMinor(), 2) + "." +
                                Expected(info.VersionRelease(), 2) + "." + Expected(info.VersionBuild(), 4);
    if (info.FormattedVersion() != expected) Fail("FormattedVersion is not the padded parts");
    if (info.GetVersionString() != expected) Fail("GetVersionString does not repeat itself");
    return 0;
}
