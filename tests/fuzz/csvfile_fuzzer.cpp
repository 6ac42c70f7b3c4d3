// The city file reader on any bytes, and the writer checked against it: a table it saved reads back
// with the same cells.
#include "citydata/CsvFile.h"
#include "platform/headless/PosixFileSystem.h"
#include "platform/rtl/ErrorReport.h"
#include "platform/ui/GridModel.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Raised by the sink that LLVMFuzzerInitialize sets, and put back to 0 before the first load
// alone, so the check after the second load covers the reports of both loads and of the save
// between them.
int reportCount = 0;
fs::path folder;

// The city table's shape.
void MakeCityTable(TGridModel& grid) {
    // With no fixed rows or columns, row 0 of the grid is the first line of the file, so the
    // checks can index the grid and the reference rows alike.
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetColCount(4);
}

// Aborting makes the fuzzer keep the input as a crash. The -1 defaults stand for a failure that
// concerns no single cell.
[[noreturn]] void Fail(const char* what, int row = -1, int col = -1) {
    std::fprintf(stderr, "csvfile_fuzzer: %s (row %d, column %d)\n", what, row, col);
    std::abort();
}

// Runs at exit, where an escaping exception would end in std::terminate, hence the overload that
// takes an error code.
void RemoveFolder() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// The reading rule one byte at a time, as plainly as it can be written, to hold the fast reader to.
std::vector<std::vector<AnsiString>> ReferenceRows(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    // A blank is any byte from 1 to 0x20, so a tab parts two fields just as a space does.
    auto blank = [](char c) {
        return static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 0x20;
    };
    std::vector<std::vector<AnsiString>> rows;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const std::string_view line = text.substr(pos, end - pos);
        // CR LF is one break and so is a lone CR or LF, but LF CR is two: a, LF, CR, b gives a row
        // for a, an empty row and a row for b. A break at the end of the text starts no further
        // row.
        pos = end;
        if (pos < text.size() && text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;

        std::vector<AnsiString> fields;
        auto put = [&](AnsiString f) {
            if (fields.size() < 4) fields.push_back(f.empty() ? AnsiString(" ") : f);
        };
        std::size_t i = 0;
        while (i < line.size() && blank(line[i]))
            ++i;
        while (i < line.size()) {
            AnsiString field;
            if (line[i] == '"') {
                bool closed = false;
                // Commas and blanks are plain text in here, and a doubled quote stands for one:
                // "a""b" reads as a"b.
                for (++i; i < line.size(); ++i) {
                    if (line[i] != '"') {
                        field += line[i];
                    } else if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        ++i;
                    } else {
                        closed = true;
                        ++i;
                        break;
                    }
                }
                // A quote left open loses its last character and ends the line: "abc reads as ab.
                // The walk steps over two-byte characters whole, so the cut takes both bytes of
                // one and leaves no stray lead byte.
                if (!closed) {
                    std::size_t last = 0; // start of the last whole Shift-JIS character
                    for (std::size_t k = 0; k < field.size();
                         k +=
                         IsLeadByte932(static_cast<unsigned char>(field[k])) && k + 1 < field.size() ? 2 : 1)
                        last = k;
                    if (!field.empty()) field.erase(last);
                    put(field);
                    break;
                }
            } else {
                // A blank ends an unquoted field as a comma does, so New York is two fields. A
                // comma met at once leaves the field empty, and put turns that into one blank.
                while (i < line.size() && line[i] != ',' && !blank(line[i]))
                    field += line[i++];
            }
            put(field);
            while (i < line.size() && blank(line[i]))
                ++i;
            if (i < line.size() && line[i] == ',') {
                // A comma as the last byte adds an empty field, so "a," has two. With a blank
                // after that comma the loop just runs out, and "a, " has one.
                if (i + 1 == line.size()) put(AnsiString());
                ++i;
                while (i < line.size() && blank(line[i]))
                    ++i;
            }
        }
        // Missing fields are padded with empty strings, not the blank that put stores for an empty
        // field: the line a gives a and three empty cells.
        fields.resize(4);
        rows.push_back(std::move(fields));
    }
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // tmpfs where there is one: the writer syncs every save to disk.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The process id keeps fuzzers running side by side out of each other's files.
    folder = base / ("quillmere-csvfuzz-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::atexit(RemoveFolder);
    SetErrorReportSink([](const AnsiString&, const AnsiString&) { ++reportCount; });
    SetFileSystem(&PosixFileSystem());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const fs::path input = folder / "input.csv";
    const fs::path saved = folder / "saved.csv";
    {
        // The block closes the stream, which flushes the bytes to disk before the grid loads them.
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) Fail("cannot write the input file");
    }

    TGridModel grid;
    MakeCityTable(grid);
    reportCount = 0;
    LoadGridFromCsvFile(grid, input);
    // The one content that fails: no line at all, an empty text or a NUL first.
    const bool noLine = bytes.empty() || bytes.front() == '\0';
    if (reportCount != (noLine ? 1 : 0)) Fail("unexpected error report");
    if (noLine && grid.RowCount() != 1) Fail("a file without lines must leave one row");

    if (!noLine) {
        const auto rows = ReferenceRows(bytes);
        // Compared before the cells, so that rows[r] is in range for each grid row below.
        if (static_cast<int>(rows.size()) != grid.RowCount()) Fail("row count differs from the reading rule");
        for (int r = 0; r < grid.RowCount(); ++r)
            for (int c = 0; c < 4; ++c)
                if (grid.Cells(c, r) != rows[r][c]) Fail("cell differs from the reading rule", r, c);
    }

    // The length 3 is given because a view built from the literal alone would stop before the NUL.
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < 4; ++c)
            if (grid.Cells(c, r).find_first_of(std::string_view("\r\n\0", 3)) != AnsiString::npos)
                Fail("a cell holds a line break or NUL", r, c);

    SaveGridToCsvFile(grid, saved);
    TGridModel again;
    MakeCityTable(again);
    LoadGridFromCsvFile(again, saved);
    // Not reset since the first load: an input without lines must still stand at 1 and any other
    // at 0, so neither the save nor the second load may report.
    if (reportCount != (noLine ? 1 : 0)) Fail("the saved file was reported");
    if (again.RowCount() != grid.RowCount()) Fail("row count changed on the way through the file");
    for (int r = 0; r < grid.RowCount(); ++r) {
        for (int c = 0; c < 4; ++c) {
            // An empty cell is written as nothing and read back as the one blank of an empty field.
            const std::string_view before = grid.Cells(c, r);
            const std::string_view expected = before.empty() ? " " : before;
            if (again.Cells(c, r) != expected) Fail("cell changed on the way through the file", r, c);
        }
    }
    return 0;
}
