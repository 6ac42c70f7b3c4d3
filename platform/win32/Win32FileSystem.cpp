#include "platform/win32/Win32FileSystem.h"

#include "platform/win32/Win32Text.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {
// Larger single reads and writes than this are split, so that 32-bit counts never overflow.
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;

class TWin32File final : public IFile {
public:
    explicit TWin32File(HANDLE handle) : handle_(handle) {}
    ~TWin32File() override {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    TWin32File(const TWin32File&) = delete;
    TWin32File& operator=(const TWin32File&) = delete;

    HANDLE Get() const { return handle_; }

    long long Read(char* to, std::size_t count) override {
        DWORD got = 0;
        if (!ReadFile(handle_, to, static_cast<DWORD>(std::min(count, kMaxChunk)), &got, nullptr)) return -1;
        return got;
    }
    bool Write(std::string_view bytes) override {
        for (std::size_t done = 0; done < bytes.size();) {
            DWORD written = 0;
            const auto chunk = static_cast<DWORD>(std::min(bytes.size() - done, kMaxChunk));
            if (!WriteFile(handle_, bytes.data() + done, chunk, &written, nullptr) || written == 0)
                return false;
            done += written;
        }
        return true;
    }
    bool Rewind() override { return SetFilePointerEx(handle_, LARGE_INTEGER{}, nullptr, FILE_BEGIN) != 0; }
    bool Truncate() override { return SetEndOfFile(handle_) != 0; }
    bool Flush() override { return FlushFileBuffers(handle_) != 0; }
    bool Close() override { return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

private:
    HANDLE handle_;
};

// The file called name in folder.
std::wstring InFolder(const TPath& folder, std::wstring_view name) {
    std::wstring path = folder.native();
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
    path += name;
    return path;
}

// The file a name finally refers to, through any symbolic links; empty when that cannot be told.
TPath FinalPath(HANDLE file) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                       VOLUME_NAME_DOS);
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return TPath(buffer);
        }
        buffer.resize(length);
    }
}

// Each entry of folder matching pattern, with its find data.
template <typename Each> void FindFiles(const TPath& folder, std::wstring_view pattern, Each each) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(InFolder(folder, pattern).c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    do
        each(found);
    while (FindNextFileW(search, &found));
    FindClose(search);
}

} // namespace

std::unique_ptr<IFile> TWin32FileSystem::OpenRead(const TPath& path, std::uintmax_t& size) {
    auto file = std::make_unique<TWin32File>(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER length{};
    if (file->Get() == INVALID_HANDLE_VALUE || !GetFileSizeEx(file->Get(), &length) || length.QuadPart < 0)
        return nullptr;
    size = static_cast<std::uintmax_t>(length.QuadPart);
    return file;
}

// Whether path is a symbolic link that leads to no file. Windows lists the link itself, a reparse
// point; Wine lists nothing for it, but finds the name taken.
bool IsDanglingLink(const TPath& path) {
    WIN32_FIND_DATAW found;
    HANDLE search =
        FindFirstFileExW(path.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

TExistingFile TWin32FileSystem::OpenExisting(const TPath& path) {
    TExistingFile existing;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // Anything else, such as a loop of links, is a name that cannot be written.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            existing.State = TExistingFile::TState::Refused;
        else if (IsDanglingLink(path))
            existing.State = TExistingFile::TState::Dangling;
        return existing;
    }
    existing.State = TExistingFile::TState::Refused;
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return existing;
    // Fails when the rights forbid writing or another program holds the file without sharing.
    auto file = std::make_unique<TWin32File>(CreateFileW(
        path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (file->Get() == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND &&
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        existing.State = TExistingFile::TState::Dangling; // Windows: the link's own attributes
    if (file->Get() == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file->Get(), &info))
        return existing;
    // Through a link these are the file's own, which may differ from the link's.
    if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return existing;
    existing.State = TExistingFile::TState::Opened;
    existing.Size = (std::uintmax_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    existing.Links = info.nNumberOfLinks;
    existing.FinalPath = FinalPath(file->Get());
    existing.File = std::move(file);
    return existing;
}

bool TWin32FileSystem::CreateLinked(const TPath& link) {
    // Opening through the link, unlike creating a new name, makes the file it names.
    TWin32File file(
        CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.Get() != INVALID_HANDLE_VALUE;
}

std::unique_ptr<IFile> TWin32FileSystem::CreateNew(const TPath& path, bool& nameTaken) {
    HANDLE created =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created != INVALID_HANDLE_VALUE) return std::make_unique<TWin32File>(created);
    const DWORD error = GetLastError();
    nameTaken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
    return nullptr;
}

bool TWin32FileSystem::Replace(const TPath& target, const TPath& replacement) {
    // The new file is a new one; these are what the user set on the old one.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const DWORD kept = attributes == INVALID_FILE_ATTRIBUTES
                           ? 0
                           : attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                           FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (kept) SetFileAttributesW(replacement.c_str(), kept);
    // One rename: at every instant the name holds the old file or the new one. ReplaceFileW would
    // keep more of the old file, but Wine's takes three steps, between which the name holds nothing.
    return MoveFileExW(replacement.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool TWin32FileSystem::Rename(const TPath& from, const TPath& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

void TWin32FileSystem::Remove(const TPath& path) {
    DeleteFileW(path.c_str());
}

void TWin32FileSystem::ListFiles(const TPath& folder,
                                 const std::function<void(const TPath&, TFileTime)>& each) {
    FindFiles(folder.empty() ? TPath(L".") : folder, L"*", [&](const WIN32_FIND_DATAW& found) {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return;
        const auto written =
            (TFileTime{found.ftLastWriteTime.dwHighDateTime} << 32) | found.ftLastWriteTime.dwLowDateTime;
        each(TPath(found.cFileName), written);
    });
}

TFileTime TWin32FileSystem::Now() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (TFileTime{now.dwHighDateTime} << 32) | now.dwLowDateTime;
}

// Paths read as shown texts: the lenient conversions.
AnsiString TWin32FileSystem::PathToAnsi(const TPath& path) {
    return AnsiFromWide(path.native());
}

TPath TWin32FileSystem::AnsiToPath(const AnsiString& text) {
    return TPath(WideFrom932(text));
}
