/*
 * Reaches files through POSIX calls, each open file being an object that owns its descriptor and
 * closes it when destroyed. Failed system calls come back as null, false or a state. OpenExisting
 * sorts out what a path names and hands back the path behind any link. Replace copies the old
 * file's owner and mode to the new one and then goes through Rename, which also syncs the folder.
 * Now and ListFiles give times on the same nanosecond scale, so they can be compared.
 */
#include "platform/headless/PosixFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
// Larger single reads and writes than this are split, as on 32-bit systems.
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;

class TPosixFile final : public IFile {
public:
    // Takes ownership of fd, which may be -1 from a failed open; callers test Get() before using
    // the file.
    explicit TPosixFile(int fd) : fd_(fd) {}
    ~TPosixFile() override {
        if (fd_ >= 0) ::close(fd_);
    }
    TPosixFile(const TPosixFile&) = delete;
    TPosixFile& operator=(const TPosixFile&) = delete;

    int Get() const { return fd_; }

    // Returns the bytes read, possibly fewer than count, 0 at the end of the file and -1 on an
    // error. A call interrupted by a signal is repeated.
    long long Read(char* to, std::size_t count) override {
        ssize_t got;
        do
            got = ::read(fd_, to, std::min(count, kMaxChunk));
        while (got < 0 && errno == EINTR);
        return got;
    }
    bool Write(std::string_view bytes) override {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t written =
                ::write(fd_, bytes.data() + done, std::min(bytes.size() - done, kMaxChunk));
            if (written < 0 && errno == EINTR) continue;
            // Zero counts as failure too, or the loop could spin without progress. On false, part
            // of the bytes may already be in the file.
            if (written <= 0) return false;
            done += static_cast<std::size_t>(written);
        }
        return true;
    }
    bool Rewind() override { return ::lseek(fd_, 0, SEEK_SET) == 0; }
    // Cuts at the current position, so it belongs after the writing: 10 bytes written from the
    // start of a 25-byte file leave 10.
    bool Truncate() override {
        const off_t at = ::lseek(fd_, 0, SEEK_CUR);
        return at >= 0 && ::ftruncate(fd_, at) == 0;
    }
    bool Flush() override { return ::fsync(fd_) == 0; }
    // The member becomes -1 before the close, so the destructor can't close a number the system
    // has since given to another file.
    bool Close() override { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

TFileTime Nanoseconds(const timespec& at) {
    // Converted before multiplying, so the product isn't limited to the width of tv_sec: 2 s and 5
    // ns give 2000000005.
    return TFileTime{at.tv_sec} * 1'000'000'000 + at.tv_nsec;
}

// A rename changes the folder, not the file, so the folder needs its own fsync to outlast a crash.
// A bare name such as "a.txt" has no parent and means ".".
void SyncFolder(const TPath& file) {
    const TPath folder = file.parent_path().empty() ? TPath(".") : file.parent_path();
    TPosixFile dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get()); // best effort: the data itself is already safe
}
} // namespace

std::unique_ptr<IFile> TPosixFileSystem::OpenRead(const TPath& path, std::uintmax_t& size) {
    auto file = std::make_unique<TPosixFile>(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (file->Get() < 0 || ::fstat(file->Get(), &info) != 0 || S_ISDIR(info.st_mode)) return nullptr;
    // Pipes and devices report 0, so a size of 0 doesn't prove there is nothing to read.
    size = S_ISREG(info.st_mode) ? static_cast<std::uintmax_t>(info.st_size) : 0;
    return file;
}

TExistingFile TPosixFileSystem::OpenExisting(const TPath& path) {
    TExistingFile existing;
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
        if (errno != ENOENT) existing.State = TExistingFile::TState::Refused;
        return existing;
    }
    if (S_ISLNK(entry.st_mode) && ::stat(path.c_str(), &entry) != 0) {
        // A link to nothing can be given its file; a loop cannot.
        existing.State = errno == ENOENT ? TExistingFile::TState::Dangling : TExistingFile::TState::Refused;
        return existing;
    }
    TPath target = path;
    std::error_code error;
    if (std::filesystem::is_symlink(path.native(), error)) {
        std::filesystem::path resolved = std::filesystem::weakly_canonical(path.native(), error);
        // Renaming onto the resolved path replaces the linked file and keeps the link; if
        // resolving fails, the path stays as given.
        if (!error) target = resolved;
    }
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        if (errno != ENOENT) existing.State = TExistingFile::TState::Refused;
        return existing;
    }
    // Set ahead of the checks below, so that their early returns report a refusal.
    existing.State = TExistingFile::TState::Refused;
    if (!S_ISREG(info.st_mode)) return existing;
    // rename() would replace a read-only file; refuse as creating it anew would. A file written in
    // place is read first.
    const int access = info.st_nlink > 1 ? O_RDWR : O_WRONLY;
    auto file =
        std::make_unique<TPosixFile>(::open(target.c_str(), access | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file->Get() < 0) return existing;
    existing.State = TExistingFile::TState::Opened;
    existing.File = std::move(file);
    existing.Size = static_cast<std::uintmax_t>(info.st_size);
    existing.Links = static_cast<unsigned>(info.st_nlink);
    existing.FinalPath = target;
    return existing;
}

bool TPosixFileSystem::CreateLinked(const TPath& link) {
    // Without O_EXCL, open follows the link and makes the file it names.
    TPosixFile file(::open(link.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
    return file.Get() >= 0;
}

std::unique_ptr<IFile> TPosixFileSystem::CreateNew(const TPath& path, bool& nameTaken) {
    // O_EXCL makes an existing name fail, even a link to nothing. nameTaken is written only on
    // failure.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0) return std::make_unique<TPosixFile>(fd);
    nameTaken = errno == EEXIST;
    return nullptr;
}

bool TPosixFileSystem::Replace(const TPath& target, const TPath& replacement) {
    // The new file takes over the old one's rights; failures leave the defaults, which still work.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        // Owner before mode, because chown can clear the set-user-ID and set-group-ID bits that
        // chmod then restores.
        if (::chown(replacement.c_str(), old.st_uid, old.st_gid) != 0) {
        }
        ::chmod(replacement.c_str(), old.st_mode & 07777);
    }
    return Rename(replacement, target);
}

bool TPosixFileSystem::Rename(const TPath& from, const TPath& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    SyncFolder(to);
    return true;
}

void TPosixFileSystem::Remove(const TPath& path) {
    ::unlink(path.c_str());
}

void TPosixFileSystem::ListFiles(const TPath& folder,
                                 const std::function<void(const TPath&, TFileTime)>& each) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info {};
        // Links are not followed and so are left out, as is an entry that vanished since it was
        // read. The callback gets the bare name without the folder.
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            each(TPath(entry->d_name), Nanoseconds(info.st_mtim));
    }
    ::closedir(dir);
}

TFileTime TPosixFileSystem::Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

AnsiString TPosixFileSystem::PathToAnsi(const TPath& path) {
    return AnsiString(path.native());
}

TPath TPosixFileSystem::AnsiToPath(const AnsiString& text) {
    return TPath(std::string(text));
}

TPosixFileSystem& PosixFileSystem() {
    static TPosixFileSystem fileSystem;
    return fileSystem;
}
