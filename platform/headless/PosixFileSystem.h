#pragma once
// The file system of the native build: POSIX calls, paths as bytes, the texts of paths unchanged.
#include "platform/rtl/FileSystem.h"

// Not final: tests derive from it to fail one call and pass the rest through.
class TPosixFileSystem : public IFileSystem {
public:
    std::unique_ptr<IFile> OpenRead(const TPath& path, std::uintmax_t& size) override;
    TExistingFile OpenExisting(const TPath& path) override;
    bool CreateLinked(const TPath& link) override;
    std::unique_ptr<IFile> CreateNew(const TPath& path, bool& nameTaken) override;
    bool Replace(const TPath& target, const TPath& replacement) override;
    bool Rename(const TPath& from, const TPath& to) override;
    void Remove(const TPath& path) override;
    void ListFiles(const TPath& folder,
                   const std::function<void(const TPath& name, TFileTime written)>& each) override;
    TFileTime Now() override;
    AnsiString PathToAnsi(const TPath& path) override;
    TPath AnsiToPath(const AnsiString& text) override;
};

// One for the whole process, for the native programs to install.
TPosixFileSystem& PosixFileSystem();
