#pragma once
// The version service on Windows: version.dll's W functions, texts in code page 932.
#include "platform/rtl/VersionService.h"

#include <memory>

class TWin32VersionService final : public IVersionService {
public:
    TWin32VersionService();
    ~TWin32VersionService() override;
    TWin32VersionService(const TWin32VersionService&) = delete;
    TWin32VersionService& operator=(const TWin32VersionService&) = delete;

    std::uint32_t InfoSize(const TPath& file) override;
    bool LoadInfo(const TPath& file, std::span<std::byte> buffer) override;
    bool QueryText(std::span<const std::byte> data, const AnsiString& subBlock, AnsiString& value) override;

private:
    struct TVersionDll;
    // version.dll, loaded on first use; null when it could not be loaded.
    const TVersionDll* Dll();

    std::unique_ptr<TVersionDll> dll_;
    bool tried_ = false;
};
