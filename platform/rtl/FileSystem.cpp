#include "platform/rtl/FileSystem.h"

namespace {

class TNoFileSystem : public IFileSystem {
public:
    std::unique_ptr<IFile> OpenRead(const TPath&, std::uintmax_t&) override { return nullptr; }
    TExistingFile OpenExisting(const TPath&) override {
        TExistingFile refused;
        // Refused, not Missing, so WriteFileSafely throws EFCreateError before it tries any
        // temporary name.
        refused.State = TExistingFile::TState::Refused;
        return refused;
    }
    bool CreateLinked(const TPath&) override { return false; }
    // nameTaken stays as the caller set it, false in WriteFileSafely, which then gives up after
    // one attempt instead of 100.
    std::unique_ptr<IFile> CreateNew(const TPath&, bool&) override { return nullptr; }
    bool Replace(const TPath&, const TPath&) override { return false; }
    bool Rename(const TPath&, const TPath&) override { return false; }
    void Remove(const TPath&) override {}
    void ListFiles(const TPath&, const std::function<void(const TPath&, TFileTime)>&) override {}
    TFileTime Now() override { return 0; }
    AnsiString PathToAnsi(const TPath&) override { return {}; }
    TPath AnsiToPath(const AnsiString&) override { return {}; }
};

TNoFileSystem noFileSystem;
// Never null, so FileSystem() needs no check; the pointer does not own what it points to.
IFileSystem* currentFileSystem = &noFileSystem;

} // namespace

IFileSystem& FileSystem() {
    return *currentFileSystem;
}

IFileSystem* SetFileSystem(IFileSystem* fileSystem) {
    // The default is reported as null, so handing the result back to SetFileSystem restores either
    // state.
    IFileSystem* previous = currentFileSystem == &noFileSystem ? nullptr : currentFileSystem;
    currentFileSystem = fileSystem ? fileSystem : &noFileSystem;
    return previous;
}
