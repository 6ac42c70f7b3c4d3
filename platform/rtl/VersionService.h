#pragma once
// The system's version-information service: reads a file's version data and looks values up in it.
#include "AnsiString.h"

#include "platform/rtl/Path.h"
#include <cstddef>
#include <cstdint>
#include <span>

class IVersionService {
public:
    virtual ~IVersionService() = default;
    // Bytes of the file's version data; 0 when it has none or cannot be read.
    virtual std::uint32_t InfoSize(const TPath& file) = 0;
    // Copies the version data into buffer (InfoSize bytes); false on failure.
    virtual bool LoadInfo(const TPath& file, std::span<std::byte> buffer) = 0;
    // The text filed at subBlock ("\StringFileInfo\041103A4\Key", code page 932) in data that
    // LoadInfo filled, in code page 932; false when it is missing. Never reads outside data.
    virtual bool QueryText(std::span<const std::byte> data, const AnsiString& subBlock,
                           AnsiString& value) = 0;
};

// The service in use. Until one is installed it is one that finds no version data.
IVersionService& VersionService();
// Installs a service the caller keeps alive; null puts the default back. Returns the previous one.
IVersionService* SetVersionService(IVersionService* service);
