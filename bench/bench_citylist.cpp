// Loading and building large city lists, and one clock refresh.
#include "app/FormMain.h"
#include "platform/headless/Headless.h"
#include "platform/rtl/ErrorReport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <malloc.h>
#include <fstream>

namespace {

std::filesystem::path MakeFolder(int rows) {
    auto folder = std::filesystem::temp_directory_path() / ("quillmere-bench-" + std::to_string(rows));
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / "citydata.csv", std::ios::binary);
    for (int i = 0; i < rows; ++i) out << "都市" << i << ',' << (i % 25 - 12) << ".5," << (i % 360 + 2) << ',' << (i % 181 + 2) << "\r\n";
    return folder;
}

struct TProgram {
    explicit TProgram(const std::filesystem::path& folder) {
        app.Title = "Quillmere";
        app.ExeName = folder / "Quillmere.exe";
    }
    THeadless headless;
    TApplication app;
};

void LoadCityFile(benchmark::State& state) {
    auto folder = MakeFolder(static_cast<int>(state.range(0)));
    TProgram program(folder);
    TCustomStringGrid grid(nullptr);
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetColCount(4);
    for (auto _ : state) grid.LoadFromCsvFile(folder / "citydata.csv");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LoadCityFile)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BuildMarkers(benchmark::State& state) {
    auto folder = MakeFolder(static_cast<int>(state.range(0)));
    TProgram program(folder);
    program.app.CreateForm(FormMain);
    // Heap in use with no markers against with the whole set: what one marker costs.
    FormMain->CityGrid->SetRowCount(1);
    FormMain->CityGrid->SetCells(3, 0, "x");
    FormMain->setCity();
    FormMain->CityGrid->LoadFromCsvFile(folder / "citydata.csv");
    const double table = static_cast<double>(mallinfo2().uordblks);
    FormMain->setCity();
    const double after = static_cast<double>(mallinfo2().uordblks);
    state.counters["bytes_per_marker"] = (after - table) / state.range(0);
    for (auto _ : state) {
        FormMain->setCity();
        FormMain->setStartupCity();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    FormMain = nullptr;
}
BENCHMARK(BuildMarkers)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void ClockRefresh(benchmark::State& state) {
    auto folder = MakeFolder(40);
    TProgram program(folder);
    program.app.CreateForm(FormMain);
    for (auto _ : state) FormMain->TimerTimer(FormMain);
    FormMain = nullptr;
}
BENCHMARK(ClockRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
