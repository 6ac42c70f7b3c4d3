// Saving a large city table: the whole save as the edit window's データ保存 makes it, onto a real
// disk with its flushes, into a plain file and into a file with a second name.
#include "citydata/CsvFile.h"
#include "platform/headless/PosixFileSystem.h"
#include "platform/rtl/FileIO.h"
#include "platform/ui/GridModel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
[[maybe_unused]] const bool installed = (SetFileSystem(&PosixFileSystem()), true);

// Rows of the shipped file's shape, a different city on each.
void FillTable(TGridModel& grid, int rows) {
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetColCount(4);
    grid.SetRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        grid.SetCells(0, r, r % 3 ? "ロンドン" : "Reykjavik");
        grid.SetCells(1, r, std::to_string(r % 27 - 12));
        grid.SetCells(2, r, std::to_string(2 + r % 360));
        grid.SetCells(3, r, std::to_string(2 + r % 181));
    }
}

// Arg 0: a plain file; 1: the file has a second name, so it is written in place.
void SaveTable(benchmark::State& state) {
    const int rows = 1000000;
    const bool linked = state.range(0) != 0;
    // Beside the build, on the machine's disk: a temporary folder may be memory, where flushes are free.
    const std::filesystem::path folder =
        std::filesystem::current_path() / ("quillmere-bench-save-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "citydata.csv";
    std::ofstream(file, std::ios::binary) << "old\r\n";
    if (linked) std::filesystem::create_hard_link(file, folder / "other.csv");
    TGridModel grid;
    FillTable(grid, rows);
    for (auto _ : state)
        SaveGridToCsvFile(grid, file);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(file)));
    state.SetItemsProcessed(state.iterations() * rows);
    std::filesystem::remove_all(folder);
}
} // namespace

BENCHMARK(SaveTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
