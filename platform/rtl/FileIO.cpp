#include "platform/rtl/FileIO.h"

#include "platform/rtl/FileSystem.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace {
// Larger single reads and writes than this are split, so that 32-bit counts never overflow.
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;
constexpr std::size_t kPiece = std::size_t{1} << 20;
constexpr int kCreateAttempts = 100;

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
        int local = 0;
        return static_cast<std::uint64_t>(FileSystem().Now()) ^ reinterpret_cast<std::uintptr_t>(&state) ^
               (std::uint64_t{reinterpret_cast<std::uintptr_t>(&local)} << 20);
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

// A fresh name beside target that no file is likely to have, "." target "." 16 hex digits suffix;
// creation checks that none does.
TPath NameBeside(const TPath& target, const char* suffix) {
    TPath name;
    name += ".";
    name += target.filename();
    name += "." + RandomHex() + suffix;
    return InFolder(target.parent_path(), name);
}

constexpr const char* kTempSuffix = ".tmp";
// A complete new table for a file written in place, until the rewrite is done (docs/behaviour.md).
constexpr const char* kJournalSuffix = ".journal";

// Whether name is one NameBeside(file, suffix) could have made.
template <typename Char>
bool IsNameBeside(std::basic_string_view<Char> name, std::basic_string_view<Char> file,
                  std::string_view suffix) {
    constexpr std::size_t kHex = 16;
    if (name.size() != file.size() + kHex + 2 + suffix.size() || name[0] != '.' ||
        name.substr(1, file.size()) != file)
        return false;
    std::size_t i = file.size() + 1;
    if (name[i++] != '.') return false;
    for (const std::size_t end = i + kHex; i < end; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'))) return false;
    for (const char c : suffix)
        if (name[i++] != static_cast<Char>(c)) return false;
    return true;
}

// Fills buffer by calls of read (-1 on failure, 0 at the end), growing it when the file has grown;
// with onPiece, a mebibyte at a time, each piece handed over as it arrives.
template <typename ReadFn>
bool ReadAll(std::string& buffer, std::uintmax_t expected,
             const std::function<void(std::string_view)>& onPiece, ReadFn read) {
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
// Reads the whole file again from its first byte.
std::string ReadFromStart(IFile& file, std::uintmax_t size) {
    std::string bytes;
    if (!file.Rewind() ||
        !ReadAll(bytes, size, {}, [&](char* to, std::size_t count) { return file.Read(to, count); }))
        ThrowWrite();
    return bytes;
}

bool RewriteFromStart(IFile& file, std::string_view bytes) {
    return file.Rewind() && file.Write(bytes) && file.Truncate() && file.Flush();
}

// The journals beside target, the newest first.
std::vector<TPath> JournalsOf(IFileSystem& files, const TPath& target) {
    const TPath folder = target.parent_path();
    const TPath file = target.filename();
    std::vector<std::pair<TFileTime, TPath>> found;
    files.ListFiles(folder, [&](const TPath& name, TFileTime written) {
        if (IsNameBeside<TPath::value_type>(name.native(), file.native(), kJournalSuffix))
            found.emplace_back(written, InFolder(folder, name));
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<TPath> journals;
    for (auto& [written, path] : found)
        journals.push_back(std::move(path));
    return journals;
}

// Once the file holds the newest journal's table, the journals go, the newest last: whatever a kill
// leaves still names the newest table.
void RemoveJournals(IFileSystem& files, const std::vector<TPath>& journals) {
    for (std::size_t i = journals.size(); i-- > 0;)
        files.Remove(journals[i]);
}

// A save killed part way leaves its temporary file; one older than this save is nobody's any more.
void RemoveStaleTempFiles(IFileSystem& files, const TPath& target, TFileTime start) {
    const TPath folder = target.parent_path();
    const TPath file = target.filename();
    files.ListFiles(folder, [&](const TPath& name, TFileTime written) {
        if (written < start && IsNameBeside<TPath::value_type>(name.native(), file.native(), kTempSuffix))
            files.Remove(InFolder(folder, name));
    });
}

// Removes the temporary file unless released. Declared before the files it outlives, so that
// every handle is closed before the removal: Windows refuses to delete a file that is open.
class TTempFile {
public:
    explicit TTempFile(IFileSystem& files) : files_(files) {}
    ~TTempFile() {
        if (!path_.empty()) files_.Remove(path_);
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    void Set(TPath path) { path_ = std::move(path); }
    void Release() { path_.clear(); }

private:
    IFileSystem& files_;
    TPath path_;
};
} // namespace

AnsiString PathToAnsi(const TPath& path) {
    return FileSystem().PathToAnsi(path);
}

TPath AnsiToPath(const AnsiString& text) {
    return FileSystem().AnsiToPath(text);
}

std::string ReadWholeFile(const TPath& path, const std::function<void(std::string_view)>& onPiece) {
    std::uintmax_t size = 0;
    const std::unique_ptr<IFile> file = FileSystem().OpenRead(path, size);
    if (!file) ThrowOpen(path);
    std::string bytes;
    if (!ReadAll(bytes, size, onPiece, [&](char* to, std::size_t count) { return file->Read(to, count); }))
        ThrowOpen(path);
    return bytes;
}

void WriteFileSafely(const TPath& path, std::string_view bytes) {
    IFileSystem& files = FileSystem();
    TTempFile temp(files), made(files);
    const TFileTime start = files.Now();
    TExistingFile existing = files.OpenExisting(path);
    if (existing.State == TExistingFile::TState::Dangling) {
        // The link stays a link: the file it names is made, and then saved as any other. Should the
        // save fail, the empty file goes again.
        if (!files.CreateLinked(path)) ThrowCreate(path);
        existing = files.OpenExisting(path);
        if (existing.State == TExistingFile::TState::Opened) made.Set(existing.FinalPath);
    }
    if (existing.State != TExistingFile::TState::Opened && existing.State != TExistingFile::TState::Missing)
        ThrowCreate(path);
    const bool replacing = existing.State == TExistingFile::TState::Opened;
    // Through a symbolic link the file it points to is written, and the link stays.
    const TPath target = replacing && !existing.FinalPath.empty() ? existing.FinalPath : path;
    // A file with several names is written in place, so that all of them see the new table.
    const bool inPlace = replacing && existing.Links > 1;
    if (!inPlace) existing.File.reset();
    // A leftover beside a missing file may be the only copy of the table (docs/behaviour.md).
    if (replacing) RemoveStaleTempFiles(files, target, start);

    TPath tempPath;
    std::unique_ptr<IFile> file;
    for (int attempt = 0; attempt < kCreateAttempts && !file; ++attempt) {
        tempPath = NameBeside(target, kTempSuffix);
        bool nameTaken = false;
        file = files.CreateNew(tempPath, nameTaken);
        if (!nameTaken) break;
    }
    if (!file) ThrowCreate(path);
    temp.Set(tempPath);
    if (!file->Write(bytes) || !file->Flush() || !file->Close()) ThrowWrite();
    file.reset();

    if (inPlace) {
        // Earlier journals are older tables; the rewrite below supersedes them.
        std::vector<TPath> journals = JournalsOf(files, target);
        // Renamed once it is complete: from here on a read completes the rewrite from it.
        const TPath journal = NameBeside(target, kJournalSuffix);
        if (!files.Rename(tempPath, journal)) ThrowCreate(path);
        temp.Set(journal); // while the file is untouched or whole again, the journal may go
        const std::string old = ReadFromStart(*existing.File, existing.Size);
        if (RewriteFromStart(*existing.File, bytes)) {
            existing.File.reset();
            temp.Release();
            made.Release();
            journals.insert(journals.begin(), journal);
            RemoveJournals(files, journals);
            return;
        }
        if (RewriteFromStart(*existing.File, old)) ThrowWrite();
        // The file may hold neither: the journal is the only whole table left (docs/behaviour.md).
        existing.File.reset();
        temp.Release();
        const AnsiString named = PathToAnsi(path), kept = PathToAnsi(journal);
        throw EWriteError(Format(Msg::kRewriteNotUndone, {std::string_view(named), std::string_view(kept)}));
    }
    // One rename, whether or not a file is there to be replaced: the name never goes missing.
    if (!(replacing ? files.Replace(target, tempPath) : files.Rename(tempPath, target))) ThrowCreate(path);
    temp.Release();
    made.Release();
    // A journal left by a roll-forward that failed holds an older table than the file now does.
    RemoveJournals(files, JournalsOf(files, target));
}

bool CompleteInterruptedSave(const TPath& path) {
    IFileSystem& files = FileSystem();
    TExistingFile existing = files.OpenExisting(path);
    const bool present = existing.State == TExistingFile::TState::Opened;
    const TPath target = present && !existing.FinalPath.empty() ? existing.FinalPath : path;
    const std::vector<TPath> journals = JournalsOf(files, target);
    if (journals.empty()) return false;
    // A link is never turned into a plain file.
    if (existing.State == TExistingFile::TState::Refused || existing.State == TExistingFile::TState::Dangling)
        ThrowCreate(path);
    if (!present) {
        // The file itself is gone; its journal becomes the file.
        if (!files.Rename(journals.front(), target)) ThrowCreate(path);
        RemoveJournals(files, std::vector<TPath>(journals.begin() + 1, journals.end()));
        return true;
    }
    const std::string bytes = ReadWholeFile(journals.front());
    if (!RewriteFromStart(*existing.File, bytes)) ThrowWrite();
    existing.File.reset();
    RemoveJournals(files, journals);
    return true;
}
