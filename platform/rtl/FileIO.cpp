#include "platform/rtl/FileIO.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using FileIOTest::TSaveStep;

namespace {
// Larger single reads and writes than this are split, so that 32-bit counts never overflow.
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;
constexpr std::size_t kPiece = std::size_t{1} << 20;
constexpr int kCreateAttempts = 100;

std::optional<TSaveStep>& SaveFault() {
    static std::optional<TSaveStep> step;
    return step;
}

bool Faulty(TSaveStep step) {
    return SaveFault() == step;
}

[[noreturn]] void ThrowOpen(const TPath& path) {
    throw EFOpenError(Format(Msg::kFOpen, {std::string_view(PathToAnsi(path))}));
}

[[noreturn]] void ThrowCreate(const TPath& path) {
    throw EFCreateError(Format(Msg::kFCreate, {std::string_view(PathToAnsi(path))}));
}

[[noreturn]] void ThrowWrite() {
    throw EWriteError(Msg::kWriteError);
}

// Names only need to differ between attempts and programs: creation refuses a name in use.
std::uint64_t NextNameBits() {
    static std::uint64_t state = [] {
        std::uint64_t seed = reinterpret_cast<std::uintptr_t>(&state);
#ifdef _WIN32
        LARGE_INTEGER counter{};
        QueryPerformanceCounter(&counter);
        seed ^= static_cast<std::uint64_t>(counter.QuadPart) ^ (std::uint64_t{GetCurrentProcessId()} << 40);
#else
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        seed ^= static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(now.tv_nsec);
        seed ^= static_cast<std::uint64_t>(getpid()) << 40;
#endif
        return seed;
    }();
    // splitmix64: every call a well-mixed 64 bits
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

std::string RandomHex() {
    std::uint64_t bits = NextNameBits();
    std::string text(16, '0');
    for (std::size_t i = text.size(); i-- > 0; bits >>= 4)
        text[i] = "0123456789abcdef"[bits & 15];
    return text;
}

// The file called name in folder.
TPath InFolder(const TPath& folder, const TPath& name) {
    TPath path = folder.empty() ? TPath() : folder / "";
    path += name;
    return path;
}

// A fresh name beside target that no file is likely to have; creation checks that none does.
TPath TempNameFor(const TPath& target) {
    TPath name;
    name += ".";
    name += target.filename();
    name += "." + RandomHex() + ".tmp";
    return InFolder(target.parent_path(), name);
}

// Whether name is one TempNameFor(file) could have made: "." file "." sixteen hex digits ".tmp".
template <typename Char>
bool IsTempNameFor(std::basic_string_view<Char> name, std::basic_string_view<Char> file) {
    constexpr std::size_t kHex = 16;
    if (name.size() != file.size() + kHex + 6 || name[0] != '.' || name.substr(1, file.size()) != file)
        return false;
    std::size_t i = file.size() + 1;
    if (name[i++] != '.') return false;
    for (const std::size_t end = i + kHex; i < end; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'))) return false;
    return name[i] == '.' && name[i + 1] == 't' && name[i + 2] == 'm' && name[i + 3] == 'p';
}

// Fills buffer by calls of read (-1 on failure, 0 at the end), growing it when the file has grown;
// with onPiece, a mebibyte at a time, each piece handed over as it arrives.
template <typename ReadFn>
bool ReadAll(std::string& buffer, std::uintmax_t expected, const std::function<void(std::string_view)>& onPiece,
             ReadFn read) {
    const std::size_t most = onPiece ? kPiece : kMaxChunk;
    if (expected >= buffer.max_size()) throw EOutOfMemory(Msg::kOutOfMemory);
    buffer.resize(static_cast<std::size_t>(expected) + 1); // the spare byte shows whether the file grew
    std::size_t have = 0;
    for (;;) {
        if (have == buffer.size()) buffer.resize(buffer.size() + std::max<std::size_t>(buffer.size(), 65536));
        const long long got = read(buffer.data() + have, std::min(buffer.size() - have, most));
        if (got < 0) return false;
        if (got == 0) break;
        if (onPiece) onPiece(std::string_view(buffer.data() + have, static_cast<std::size_t>(got)));
        have += static_cast<std::size_t>(got);
    }
    buffer.resize(have);
    return true;
}
// Puts bytes over the content of a file that has other names too, so that every name sees them;
// rewrite(text) writes text from the start, cuts the file there and flushes it. The new bytes are
// already complete on disk beside it, so a failure here is rare; it puts the old bytes back.
template <typename Rewrite>
void RewriteInPlace(const std::string& old, std::string_view bytes, Rewrite rewrite) {
    if (Faulty(TSaveStep::Replace)) {
        rewrite(bytes.substr(0, bytes.size() / 2));
    } else if (rewrite(bytes)) {
        return;
    }
    rewrite(old);
    ThrowWrite();
}
} // namespace

void FileIOTest::SetSaveFault(std::optional<TSaveStep> step) {
    SaveFault() = step;
}

#ifdef _WIN32

namespace {
class THandle {
public:
    explicit THandle(HANDLE handle) : handle_(handle) {}
    ~THandle() {
        if (Valid()) CloseHandle(handle_);
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    bool Close() {
        HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
        return CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

class TTempFile {
public:
    explicit TTempFile(TPath path) : path_(std::move(path)) {}
    ~TTempFile() {
        if (!path_.empty()) DeleteFileW(path_.c_str());
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    void Release() { path_.clear(); }

private:
    TPath path_;
};
} // namespace

AnsiString PathToAnsi(const TPath& path) {
    const std::wstring& wide = path.native();
    if (wide.empty()) return {};
    const int length = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(),
                                           static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    AnsiString text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), text.data(),
                        length, nullptr, nullptr);
    return text;
}

TPath AnsiToPath(const AnsiString& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(932, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(932, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return TPath(wide);
}

std::string ReadWholeFile(const TPath& path, const std::function<void(std::string_view)>& onPiece) {
    THandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid()) ThrowOpen(path);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0) ThrowOpen(path);
    std::string bytes;
    const bool ok =
        ReadAll(bytes, static_cast<std::uintmax_t>(size.QuadPart), onPiece, [&](char* to, std::size_t count) {
            DWORD got = 0;
            if (!ReadFile(file.Get(), to, static_cast<DWORD>(count), &got, nullptr)) return -1LL;
            return static_cast<long long>(got);
        });
    if (!ok) ThrowOpen(path);
    return bytes;
}

namespace {
// The file a name finally refers to, through any symbolic links; the name itself when that cannot be told.
TPath FinalPath(HANDLE file, const TPath& path) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()), VOLUME_NAME_DOS);
        if (length == 0) return path;
        if (length < buffer.size()) {
            buffer.resize(length);
            return TPath(buffer);
        }
        buffer.resize(length);
    }
}

bool WriteAllAt0(HANDLE file, std::string_view bytes) {
    if (!SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN)) return false;
    for (std::size_t done = 0; done < bytes.size();) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min(bytes.size() - done, kMaxChunk));
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return SetEndOfFile(file) && FlushFileBuffers(file);
}

std::string ReadFromStart(HANDLE file, std::uintmax_t size) {
    std::string bytes;
    const bool ok = SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN) &&
                    ReadAll(bytes, size, {}, [&](char* to, std::size_t count) {
                        DWORD got = 0;
                        if (!ReadFile(file, to, static_cast<DWORD>(count), &got, nullptr)) return -1LL;
                        return static_cast<long long>(got);
                    });
    if (!ok) ThrowWrite();
    return bytes;
}
} // namespace

// A save killed part way leaves its temporary file; one older than this save is nobody's any more.
void RemoveStaleTempFiles(const TPath& target, const FILETIME& start) {
    const std::wstring file = target.filename().native();
    const TPath folder = target.parent_path();
    const TPath pattern = InFolder(folder, L"." + file + L".*.tmp");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring_view name = found.cFileName;
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
            IsTempNameFor(name, std::wstring_view(file)) && CompareFileTime(&found.ftLastWriteTime, &start) < 0)
            DeleteFileW(InFolder(folder, std::wstring(name)).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// The empty "rf*.tmp" files in folder: Wine's ReplaceFileW makes one to move the old file to, and
// leaves it behind when the move fails.
std::vector<std::wstring> EmptyReplaceFiles(const TPath& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search =
        FindFirstFileExW(InFolder(folder, L"rf*.tmp").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && found.nFileSizeLow == 0 &&
            found.nFileSizeHigh == 0)
            names.emplace_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// ReplaceFileW, taking away the empty file it may leave when it fails: one that was not there before.
bool ReplaceLeavingNothing(const TPath& target, const TPath& replacement) {
    const TPath folder = target.parent_path();
    const std::vector<std::wstring> before = EmptyReplaceFiles(folder);
    if (ReplaceFileW(target.c_str(), replacement.c_str(), nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr))
        return true;
    const DWORD error = GetLastError();
    for (const std::wstring& name : EmptyReplaceFiles(folder))
        if (std::find(before.begin(), before.end(), name) == before.end()) DeleteFileW(InFolder(folder, name).c_str());
    SetLastError(error);
    return false;
}

void WriteFileSafely(const TPath& path, std::string_view bytes) {
    FILETIME start;
    GetSystemTimeAsFileTime(&start);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
    // Through a symbolic link the file it points to is written, and the link stays.
    TPath target = path;
    BY_HANDLE_FILE_INFORMATION info{};
    // Fails when the rights forbid writing or another program holds the file without sharing.
    THandle existing(replacing ? CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                               : INVALID_HANDLE_VALUE);
    if (replacing) {
        if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) ThrowCreate(path);
        if (!existing.Valid() || !GetFileInformationByHandle(existing.Get(), &info)) ThrowCreate(path);
        if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) ThrowCreate(path);
        target = FinalPath(existing.Get(), path);
    }
    // A file with several names is written in place, so that all of them see the new table.
    const bool inPlace = replacing && info.nNumberOfLinks > 1;
    if (!inPlace && existing.Valid()) existing.Close();
    RemoveStaleTempFiles(target, start);

    TPath tempPath;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kCreateAttempts && !Faulty(TSaveStep::Create); ++attempt) {
        tempPath = TempNameFor(target);
        created = CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
        if (created != INVALID_HANDLE_VALUE) break;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    if (created == INVALID_HANDLE_VALUE) ThrowCreate(path);
    TTempFile temp(tempPath); // declared first so that the handle is closed before the file is deleted
    THandle file(created);

    const bool writeFault = Faulty(TSaveStep::Write);
    const std::size_t limit = writeFault ? bytes.size() / 2 : bytes.size();
    for (std::size_t done = 0; done < limit;) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min(limit - done, kMaxChunk));
        if (!WriteFile(file.Get(), bytes.data() + done, chunk, &written, nullptr) || written == 0)
            ThrowWrite();
        done += written;
    }
    if (writeFault) ThrowWrite();
    if (Faulty(TSaveStep::Flush) || !FlushFileBuffers(file.Get())) ThrowWrite();
    if (!file.Close()) ThrowWrite();

    if (inPlace) {
        const auto size = (std::uintmax_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
        const std::string old = ReadFromStart(existing.Get(), size);
        RewriteInPlace(old, bytes, [&](std::string_view text) { return WriteAllAt0(existing.Get(), text); });
        return; // the temporary copy goes with temp
    }

    if (Faulty(TSaveStep::Replace)) ThrowCreate(path);
    bool moved = false;
    if (replacing) {
        // ReplaceFileW carries over rights and identity but not these.
        const DWORD kept = info.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                                    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        if (kept) SetFileAttributesW(tempPath.c_str(), kept);
        // Keeps the old file's rights, creation time and streams.
        moved = ReplaceLeavingNothing(target, tempPath);
        if (!moved && GetLastError() == ERROR_FILE_NOT_FOUND) replacing = false; // removed meanwhile
    }
    if (!replacing) moved = MoveFileExW(tempPath.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    if (!moved) ThrowCreate(path);
    temp.Release();
}

#else

namespace {
class TFd {
public:
    explicit TFd(int fd) : fd_(fd) {}
    ~TFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fd_; }
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

class TTempFile {
public:
    explicit TTempFile(TPath path) : path_(std::move(path)) {}
    ~TTempFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    void Release() { path_.clear(); }

private:
    TPath path_;
};

bool WriteAllAt0(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::pwrite(fd, bytes.data() + done, std::min(bytes.size() - done, kMaxChunk),
                                         static_cast<off_t>(done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

std::string ReadFromStart(int fd, std::uintmax_t size) {
    std::string bytes;
    off_t at = 0;
    const bool ok = ReadAll(bytes, size, {}, [&](char* to, std::size_t count) {
        ssize_t got;
        do
            got = ::pread(fd, to, count, at);
        while (got < 0 && errno == EINTR);
        if (got > 0) at += got;
        return static_cast<long long>(got);
    });
    if (!ok) ThrowWrite();
    return bytes;
}

// A save killed part way leaves its temporary file; one older than this save is nobody's any more.
void RemoveStaleTempFiles(const TPath& target, const timespec& start) {
    const std::string file = target.filename().native();
    const TPath folder = target.parent_path().empty() ? TPath(".") : target.parent_path();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info {};
        if (!IsTempNameFor(std::string_view(entry->d_name), std::string_view(file)) ||
            ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        const timespec& written = info.st_mtim;
        if (written.tv_sec < start.tv_sec || (written.tv_sec == start.tv_sec && written.tv_nsec < start.tv_nsec))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

void SyncFolder(const TPath& file) {
    const TPath folder = file.parent_path().empty() ? TPath(".") : file.parent_path();
    TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get()); // best effort: the data itself is already safe
}
} // namespace

AnsiString PathToAnsi(const TPath& path) {
    return AnsiString(path.native());
}

TPath AnsiToPath(const AnsiString& text) {
    return TPath(std::string(text));
}

std::string ReadWholeFile(const TPath& path, const std::function<void(std::string_view)>& onPiece) {
    TFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) ThrowOpen(path);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || S_ISDIR(info.st_mode)) ThrowOpen(path);
    const std::uintmax_t expected = S_ISREG(info.st_mode) ? static_cast<std::uintmax_t>(info.st_size) : 0;
    std::string bytes;
    const bool ok = ReadAll(bytes, expected, onPiece, [&](char* to, std::size_t count) {
        ssize_t got;
        do
            got = ::read(file.Get(), to, count);
        while (got < 0 && errno == EINTR);
        return static_cast<long long>(got);
    });
    if (!ok) ThrowOpen(path);
    return bytes;
}

void WriteFileSafely(const TPath& path, std::string_view bytes) {
    timespec start{};
    clock_gettime(CLOCK_REALTIME, &start);
    // Through a symbolic link the file it points to is replaced, not the link.
    TPath target = path;
    std::error_code error;
    if (std::filesystem::is_symlink(path.native(), error)) {
        std::filesystem::path resolved = std::filesystem::weakly_canonical(path.native(), error);
        if (!error) target = resolved;
    }

    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing) {
        if (!S_ISREG(old.st_mode)) ThrowCreate(path);
    } else if (errno != ENOENT) {
        ThrowCreate(path);
    }
    // A file with several names is written in place, so that all of them see the new table.
    const bool inPlace = replacing && old.st_nlink > 1;
    // rename() would replace a read-only file; refuse as creating it anew would.
    const int access = inPlace ? O_RDWR : O_WRONLY;
    TFd existing(replacing ? ::open(target.c_str(), access | O_NONBLOCK | O_CLOEXEC | O_NOCTTY) : -1);
    if (replacing && existing.Get() < 0) ThrowCreate(path);
    RemoveStaleTempFiles(target, start);

    TPath tempPath;
    int created = -1;
    for (int attempt = 0; attempt < kCreateAttempts && !Faulty(TSaveStep::Create); ++attempt) {
        tempPath = TempNameFor(target);
        created = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (created >= 0 || errno != EEXIST) break;
    }
    if (created < 0) ThrowCreate(path);
    TTempFile temp(tempPath); // declared first so that the file is closed before it is removed
    TFd file(created);
    if (replacing) {
        // The new file takes over the old one's rights; failures leave the defaults, which still work.
        if (::fchown(file.Get(), old.st_uid, old.st_gid) != 0) {
        }
        ::fchmod(file.Get(), old.st_mode & 07777);
    }

    const bool writeFault = Faulty(TSaveStep::Write);
    const std::size_t limit = writeFault ? bytes.size() / 2 : bytes.size();
    for (std::size_t done = 0; done < limit;) {
        const ssize_t written = ::write(file.Get(), bytes.data() + done, std::min(limit - done, kMaxChunk));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) ThrowWrite();
        done += static_cast<std::size_t>(written);
    }
    if (writeFault) ThrowWrite();
    if (Faulty(TSaveStep::Flush) || ::fsync(file.Get()) != 0) ThrowWrite();
    if (!file.Close()) ThrowWrite();

    if (inPlace) {
        const std::string before = ReadFromStart(existing.Get(), static_cast<std::uintmax_t>(old.st_size));
        RewriteInPlace(before, bytes, [&](std::string_view text) { return WriteAllAt0(existing.Get(), text); });
        return; // the temporary copy goes with temp
    }
    if (Faulty(TSaveStep::Replace) || ::rename(tempPath.c_str(), target.c_str()) != 0) ThrowCreate(path);
    temp.Release();
    SyncFolder(target);
}

#endif
