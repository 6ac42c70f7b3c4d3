#include "citydata/CsvFile.h"

#include "platform/rtl/CommaText.h"
#include "platform/rtl/ErrorReport.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {
constexpr const char* kLineBreakInCell = "%d 行目に改行を含むセルがあるため保存できません";

// Counts the lines of a text fed piece by piece as it is read, up to its first NUL. Lines end at
// CR, LF or CR LF; a break at the very end starts no further line.
class TLineCounter {
public:
    void Feed(std::string_view piece) {
        if (ended_ || piece.empty()) return;
        if (const void* nul = std::memchr(piece.data(), '\0', piece.size())) {
            piece = piece.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - piece.data()));
            ended_ = true;
            if (piece.empty()) return;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
        const std::size_t n = piece.size();
        if (pendingCr_) breaks_ += p[0] != '\n'; // a CR that ended the last piece
        // Branch-free, so the compiler can take many bytes at a time.
        std::size_t breaks = 0;
        for (std::size_t i = 0; i + 1 < n; ++i)
            breaks += static_cast<std::size_t>((p[i] == '\n') | ((p[i] == '\r') & (p[i + 1] != '\n')));
        breaks_ += breaks + (p[n - 1] == '\n' ? 1 : 0);
        pendingCr_ = p[n - 1] == '\r';
        last_ = p[n - 1];
        size_ += n;
    }

    // The bytes before the first NUL: the text the lines are in.
    std::size_t Size() const { return size_; }

    std::size_t Lines() const {
        if (size_ == 0) return 0;
        const bool open = last_ != '\n' && last_ != '\r';
        return breaks_ + (pendingCr_ ? 1 : 0) + (open ? 1 : 0);
    }

private:
    std::size_t breaks_ = 0;
    bool pendingCr_ = false;
    bool ended_ = false;
    std::size_t size_ = 0;
    unsigned char last_ = 0;
};

// The lines of a text one after the other. The next CR and LF are each searched for once, so
// a file with only one kind of break still takes one pass.
class TLineSplitter {
public:
    explicit TLineSplitter(std::string_view text) : text_(text), cr_(Find('\r', 0)), lf_(Find('\n', 0)) {}

    std::string_view Next() {
        const std::size_t start = pos_;
        if (cr_ < start) cr_ = Find('\r', start);
        if (lf_ < start) lf_ = Find('\n', start);
        const std::size_t end = cr_ < lf_ ? cr_ : lf_;
        pos_ = end;
        if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        return text_.substr(start, end - start);
    }

private:
    std::size_t Find(char c, std::size_t from) const {
        const void* hit = std::memchr(text_.data() + from, c, text_.size() - from);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data()) : text_.size();
    }

    std::string_view text_;
    std::size_t cr_, lf_;
    std::size_t pos_ = 0;
};

// The files whose last load could not read them (docs/behaviour.md).
std::vector<TPath>& UnreadFiles() {
    static std::vector<TPath> files;
    return files;
}

void MarkUnread(const TPath& path, bool unread) {
    std::vector<TPath>& files = UnreadFiles();
    const auto found = std::find(files.begin(), files.end(), path);
    if (unread && found == files.end()) files.push_back(path);
    if (!unread && found != files.end()) files.erase(found);
}

// False when the file holds no line.
bool Load(TGridModel& grid, const TPath& path) {
    // Lines are counted while each piece is fresh in the caches: one pass less over a large file.
    TLineCounter counter;
    const std::string bytes =
        ReadWholeFile(path, [&counter](std::string_view piece) { counter.Feed(piece); });
    const std::string_view text(bytes.data(), counter.Size()); // up to the first NUL
    const std::size_t lines = counter.Lines();

    if (lines > static_cast<std::size_t>(std::numeric_limits<int>::max() - grid.FixedRows()))
        throw EOutOfMemory(Msg::kOutOfMemory);
    grid.SetRowCount(static_cast<int>(lines) + grid.FixedRows());
    if (lines == 0) return false;

    // Straight into the table's cells: one notice at the end, no field copied twice. The fields'
    // bytes are the file's less its separators: the file's size is about the room they take.
    const int cols = grid.ColCount();
    const int first = grid.FixedRows();
    grid.StartFill(first, text.size());
    TCommaFieldReader reader;
    TLineSplitter splitter(text);
    for (std::size_t k = 0; k < lines; ++k) {
        reader.Reset(splitter.Next(), text.data() + text.size());
        const int row = first + static_cast<int>(k);
        int c = 0;
        for (std::string_view field; c < cols && reader.Next(field); ++c)
            grid.FillCell(c, row, field);
    }
    grid.EndFill();
    return true;
}
} // namespace

void SaveGridToCsvFile(const TGridModel& grid, const TPath& path) {
    const int cols = grid.ColCount();
    AnsiString text;
    for (int r = 0; r < grid.RowCount(); ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c > 0) text += ',';
            const std::string_view cell = grid.Cells(c, r);
            // The reader splits lines before fields, quoted or not: such a row could not be read back
            // (docs/behaviour.md).
            if (cell.find_first_of("\r\n") != AnsiString::npos)
                throw EWriteError(Format(kLineBreakInCell, {std::int64_t{r} + 1}));
            // A blank at the end of a line is skipped on reading; the bare comma alone reads back as " ".
            if (c > 0 && c == cols - 1 && cell == " ") continue;
            text += QuoteCommaField(cell);
        }
        text += "\r\n";
    }
    WriteFileSafely(path, text);
    MarkUnread(path, false);
}

void LoadGridFromCsvFile(TGridModel& grid, const TPath& path,
                         const std::function<void(const AnsiString&)>& tell) {
    bool unread = true;
    try {
        if (CompleteInterruptedSave(path) && tell)
            tell(Format(kCompletedFromJournal, {std::string_view(PathToAnsi(path))}));
        const bool anyLine = Load(grid, path);
        // An empty file was read: there is nothing in it a save could lose.
        unread = false;
        if (!anyLine) throw EListError(Format(Msg::kListIndex, {std::int64_t{0}}));
    } catch (const Exception& error) {
        ReportError(error);
    } catch (const std::bad_alloc&) {
        ReportError(EOutOfMemory(Msg::kOutOfMemory));
    } catch (const std::length_error&) {
        ReportError(EOutOfMemory(Msg::kOutOfMemory));
    } catch (const std::exception& error) {
        ReportError(Exception(error.what()));
    } catch (...) {
        ReportError(Exception(AnsiString()));
    }
    MarkUnread(path, unread);
}

bool CsvFileUnread(const TPath& path) {
    const std::vector<TPath>& files = UnreadFiles();
    if (std::find(files.begin(), files.end(), path) == files.end()) return false;
    // A link to no file has no table to lose either.
    const TExistingFile::TState state = FileSystem().OpenExisting(path).State;
    return state != TExistingFile::TState::Missing && state != TExistingFile::TState::Dangling;
}
