// The city file reader on any bytes, and the writer checked against it: a table it saved reads back
// with the same cells.
#include "citydata/CsvFile.h"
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

namespace fs = std::filesystem;

namespace {

int reportCount = 0;
fs::path folder;

// The city table's shape.
void MakeCityTable(TGridModel& grid) {
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetColCount(4);
}

[[noreturn]] void Fail(const char* what, int row = -1, int col = -1) {
    std::fprintf(stderr, "csvfile_fuzzer: %s (row %d, column %d)\n", what, row, col);
    std::abort();
}

void RemoveFolder() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // tmpfs where there is one: the writer syncs every save to disk.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    folder = base / ("quillmere-csvfuzz-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::atexit(RemoveFolder);
    SetErrorReportSink([](const AnsiString&, const AnsiString&) { ++reportCount; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const fs::path input = folder / "input.csv";
    const fs::path saved = folder / "saved.csv";
    {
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

    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < 4; ++c)
            if (grid.Cells(c, r).find_first_of(std::string_view("\r\n\0", 3)) != AnsiString::npos)
                Fail("a cell holds a line break or NUL", r, c);

    SaveGridToCsvFile(grid, saved);
    TGridModel again;
    MakeCityTable(again);
    LoadGridFromCsvFile(again, saved);
    if (reportCount != (noLine ? 1 : 0)) Fail("the saved file was reported");
    if (again.RowCount() != grid.RowCount()) Fail("row count changed on the way through the file");
    for (int r = 0; r < grid.RowCount(); ++r) {
        for (int c = 0; c < 4; ++c) {
            // An empty cell is written as nothing and read back as the one blank of an empty field.
            const AnsiString& before = grid.Cells(c, r);
            const AnsiString expected = before.empty() ? AnsiString(" ") : before;
            if (again.Cells(c, r) != expected) Fail("cell changed on the way through the file", r, c);
        }
    }
    return 0;
}
