/*
 * Holds the version service in use behind a pointer that is never null, so callers of
 * VersionService need no check before one is installed.
 */
#include "platform/rtl/VersionService.h"

namespace {

class TNoVersionService : public IVersionService {
public:
    std::uint32_t InfoSize(const TPath&) override { return 0; }
    bool LoadInfo(const TPath&, std::span<std::byte>) override { return false; }
    bool QueryText(std::span<const std::byte>, const AnsiString&, AnsiString&) override { return false; }
};

TNoVersionService noVersionService;
IVersionService* currentVersionService = &noVersionService;

} // namespace

IVersionService& VersionService() {
    return *currentVersionService;
}

IVersionService* SetVersionService(IVersionService* service) {
    // Null stands for the built-in service, so a caller can hand the result back later to restore
    // what was there.
    IVersionService* previous = currentVersionService == &noVersionService ? nullptr : currentVersionService;
    currentVersionService = service ? service : &noVersionService;
    return previous;
}
