#include "citydata/CsvFile.h"

#include "platform/rtl/CommaText.h"
#include "platform/rtl/ErrorReport.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/SysUtils.h"

#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {
// Lines end at CR, LF or CR LF; a break at the very end starts no further line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size() && text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
    return lines;
}

void Load(TGridModel& grid, const TPath& path) {
    const std::string bytes = ReadWholeFile(path);
    std::string_view text(bytes);
    if (const void* nul = std::memchr(text.data(), '\0', text.size()))
        text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
    const std::vector<std::string_view> lines = SplitLines(text);

    if (lines.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - grid.FixedRows()))
        throw EOutOfMemory(Msg::kOutOfMemory);
    grid.SetRowCount(static_cast<int>(lines.size()) + grid.FixedRows());
    if (lines.empty()) throw EListError(Format(Msg::kListIndex, {std::int64_t{0}}));

    const int cols = grid.ColCount();
    const int first = grid.FixedRows();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::vector<AnsiString> fields = SplitCommaText(lines[k], static_cast<std::size_t>(cols));
        const int row = first + static_cast<int>(k);
        for (int c = 0; c < cols; ++c)
            grid.SetCells(c, row,
                          static_cast<std::size_t>(c) < fields.size() ? std::move(fields[c]) : AnsiString());
    }
}
} // namespace

void SaveGridToCsvFile(const TGridModel& grid, const TPath& path) {
    const int cols = grid.ColCount();
    AnsiString text;
    for (int r = 0; r < grid.RowCount(); ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c > 0) text += ',';
            const AnsiString& cell = grid.Cells(c, r);
            // A blank at the end of a line is skipped on reading; the bare comma alone reads back as " ".
            if (c > 0 && c == cols - 1 && cell == " ") continue;
            text += QuoteCommaField(cell);
        }
        text += "\r\n";
    }
    WriteFileSafely(path, text);
}

void LoadGridFromCsvFile(TGridModel& grid, const TPath& path) {
    try {
        Load(grid, path);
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
}
