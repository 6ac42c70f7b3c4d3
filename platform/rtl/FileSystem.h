#pragma once
// The system's files, as whole-file reading and safe saving (FileIO) need them: open, read, write,
// flush, rename, list. Each realisation brings its own; FileIO holds the rules on top.
#include "AnsiString.h"

#include "platform/rtl/Path.h"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

// An open file, closed when destroyed.
class IFile {
public:
    virtual ~IFile() = default;
    // Up to count bytes from the current position: how many came, 0 at the end, -1 on failure.
    virtual long long Read(char* to, std::size_t count) = 0;
    // All of bytes at the current position; false when they did not all reach the file.
    virtual bool Write(std::string_view bytes) = 0;
    // Back to the first byte.
    virtual bool Rewind() = 0;
    // Ends the file at the current position.
    virtual bool Truncate() = 0;
    // Returns once what was written is on the disk.
    virtual bool Flush() = 0;
    // Closes it now; false when the system reports that earlier writes failed.
    virtual bool Close() = 0;
};

// A moment in the file system's own clock; only compared with others of the same system.
using TFileTime = std::int64_t;

// A file opened to be written over, and what the save needs to know of it.
struct TExistingFile {
    // Dangling: a symbolic link to a file that does not exist.
    enum class TState { Missing, Refused, Opened, Dangling };
    TState State = TState::Missing;
    std::unique_ptr<IFile> File; // for reading and writing, when Opened
    std::uintmax_t Size = 0;
    unsigned Links = 1; // names the file has
    TPath FinalPath;    // what the name finally refers to, through symbolic links
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    // For reading: others may read meanwhile, not write. Null when it cannot be opened or is a
    // folder. size is its length as the system tells it (0 when it cannot tell, as for a pipe).
    virtual std::unique_ptr<IFile> OpenRead(const TPath& path, std::uintmax_t& size) = 0;
    // An existing plain file for reading and writing, shared with others. Refused when it is a
    // folder, read-only, held by another program without sharing, or a loop of links; Missing when
    // there is none; Dangling when it is a symbolic link to nothing.
    virtual TExistingFile OpenExisting(const TPath& path) = 0;
    // Creates, empty, the file a dangling symbolic link names; false when it cannot be made (its
    // folder is missing).
    virtual bool CreateLinked(const TPath& link) = 0;
    // A new file for writing that no one else may open; null when it cannot be made. nameTaken
    // tells that a file of that name is in the way, so that another name may do.
    virtual std::unique_ptr<IFile> CreateNew(const TPath& path, bool& nameTaken) = 0;
    // Puts the closed file replacement in target's place in one rename that reaches the disk before
    // it returns, carrying target's rights and attributes over where the system can; false when it fails.
    virtual bool Replace(const TPath& target, const TPath& replacement) = 0;
    // Gives the closed file from the name to, which no file has.
    virtual bool Rename(const TPath& from, const TPath& to) = 0;
    virtual void Remove(const TPath& path) = 0;
    // Each plain file of folder (no folders, no links) with the time of its last write.
    virtual void ListFiles(const TPath& folder,
                           const std::function<void(const TPath& name, TFileTime written)>& each) = 0;
    virtual TFileTime Now() = 0;

    // A path as the user reads it, in code page 932, for messages; and the path a text names.
    virtual AnsiString PathToAnsi(const TPath& path) = 0;
    virtual TPath AnsiToPath(const AnsiString& text) = 0;
};

// The file system in use. Until one is installed, one in which nothing opens.
IFileSystem& FileSystem();
// Installs a file system the caller keeps alive; null puts the default back. Returns the previous one.
IFileSystem* SetFileSystem(IFileSystem* fileSystem);
