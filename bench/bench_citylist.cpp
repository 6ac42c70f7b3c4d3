// Loading and building large city lists, and one clock refresh, each beside a yardstick:
// libcsv and a bare line count for loading, gmtime_r + strftime for the clock texts.
#include "app/FormMain.h"
#include "app/MapNavigator.h"
#include "platform/headless/Headless.h"
#include "platform/headless/PosixFileSystem.h"
#include "platform/rtl/ErrorReport.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <csv.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// The city files are real files, read through the native file system.
[[maybe_unused]] const bool installed = (SetFileSystem(&PosixFileSystem()), true);

// Rows as the shipped file has them: Shift-JIS names (some with 0x5C trail bytes, as in ソ and 表)
// or ASCII ones, whole, half and three-quarter hour differences, marker positions on the map.
const char* const kJapaneseNames[] = {
    "ロンドン",         "ニューヨーク", "東京",       "ソウル",    "香港",
    "シンガポール",     "モスクワ",     "カイロ",     "表参道",    "ブエノスアイレス",
    "リオデジャネイロ", "那覇",         "カトマンズ", "アデレード"};
const char* const kAsciiNames[] = {"London",    "Paris",     "Reykjavik", "Honolulu",
                                   "Anchorage", "Kathmandu", "Caracas"};
const char* const kDifferences[] = {"-12",  "-11", "-10",  "-9.5", "-9", "-8",    "-7", "-6", "-5",   "-4",
                                    "-3.5", "-3",  "-2",   "-1",   "0",  "1",     "2",  "3",  "3.5",  "4",
                                    "4.5",  "5",   "5.5",  "5.75", "6",  "6.5",   "7",  "8",  "8.75", "9",
                                    "9.5",  "10",  "10.5", "11",   "12", "12.75", "13", "14"};

template <class T, std::size_t N> const T& Pick(const T (&pool)[N], std::uint64_t r) {
    return pool[r % N];
}

std::string CityRows(int rows) {
    std::string text;
    text.reserve(static_cast<std::size_t>(rows) * 28);
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    auto next = [&state] {
        // xorshift64*: the same file every run.
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Du;
    };
    for (int i = 0; i < rows; ++i) {
        const std::uint64_t r = next();
        text += r % 10 < 7 ? Pick(kJapaneseNames, r >> 8) : Pick(kAsciiNames, r >> 8);
        text += ',';
        text += Pick(kDifferences, r >> 20);
        text += ',';
        text += std::to_string(2 + (r >> 32) % 360);
        text += ',';
        text += std::to_string(2 + (r >> 44) % 181);
        text += "\r\n";
    }
    return text;
}

struct TCityFile {
    std::filesystem::path folder;
    std::filesystem::path file;
    std::uintmax_t size = 0;
};

// One folder per size, written once per run and shared by every benchmark of that size.
const TCityFile& CityFile(int rows) {
    static std::map<int, TCityFile> files;
    auto found = files.find(rows);
    if (found != files.end()) return found->second;
    TCityFile city;
    city.folder = std::filesystem::temp_directory_path() / ("quillmere-bench-" + std::to_string(rows));
    city.file = city.folder / "citydata.csv";
    std::filesystem::create_directories(city.folder);
    const std::string text = CityRows(rows);
    // Written aside and renamed, so that a second run at the same time never reads half a file.
    const auto partial = city.folder / ("citydata.csv." + std::to_string(getpid()));
    std::ofstream(partial, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    std::filesystem::rename(partial, city.file);
    city.size = std::filesystem::file_size(city.file);
    return files.emplace(rows, city).first->second;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TProgram {
    explicit TProgram(const std::filesystem::path& folder) {
        app.Title = "Quillmere";
        app.ExeName = folder / "Quillmere.exe";
        SetErrorReportSink([this](const AnsiString&, const AnsiString&) { ++errors; });
    }
    ~TProgram() { SetErrorReportSink({}); }
    THeadless headless;
    TApplication app;
    int errors = 0;
};

// --- Loading: the same bytes three ways -------------------------------------------------------

void LoadOurs(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const TCityFile& city = CityFile(rows);
    TProgram program(city.folder);
    TCustomStringGrid grid(nullptr);
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetColCount(4);
    const auto heap = [] {
        const struct mallinfo2 info = mallinfo2();
        return static_cast<double>(info.uordblks + info.hblkhd);
    };
    const double empty = heap();
    for (auto _ : state)
        grid.LoadFromCsvFile(city.file);
    if (program.errors != 0 || grid.RowCount() != rows)
        state.SkipWithError("the city file did not load whole");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(city.size));
    state.SetItemsProcessed(state.iterations() * rows);
    // Heap in use with the table loaded against with it empty: what one row costs.
    state.counters["bytes_per_row"] = (heap() - empty) / rows;
}

struct TCsvCells {
    std::vector<std::vector<std::string>> rows;
    bool inRow = false;
};

void CsvField(void* text, std::size_t length, void* data) {
    auto& cells = *static_cast<TCsvCells*>(data);
    if (!cells.inRow) {
        cells.rows.emplace_back().reserve(4);
        cells.inRow = true;
    }
    cells.rows.back().emplace_back(static_cast<const char*>(text), length);
}

void CsvRowEnd(int, void* data) {
    static_cast<TCsvCells*>(data)->inRow = false;
}

void LoadLibcsv(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string bytes = ReadBytes(CityFile(rows).file);
    csv_parser parser;
    if (csv_init(&parser, 0) != 0) {
        state.SkipWithError("csv_init failed");
        return;
    }
    TCsvCells cells;
    bool parsed = true;
    for (auto _ : state) {
        cells.rows.clear();
        cells.inRow = false;
        parsed =
            csv_parse(&parser, bytes.data(), bytes.size(), CsvField, CsvRowEnd, &cells) == bytes.size() &&
            csv_fini(&parser, CsvField, CsvRowEnd, &cells) == 0 && parsed;
        benchmark::DoNotOptimize(cells.rows.data());
    }
    csv_free(&parser);
    if (!parsed || cells.rows.size() != static_cast<std::size_t>(rows) || cells.rows.back().size() != 4)
        state.SkipWithError("libcsv did not read every row");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.SetItemsProcessed(state.iterations() * rows);
}

// The floor: finding every line end, and nothing else.
void LoadMemchr(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string bytes = ReadBytes(CityFile(rows).file);
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        const char* p = bytes.data();
        const char* const end = p + bytes.size();
        while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
            ++lines;
            ++p;
        }
        benchmark::DoNotOptimize(lines);
    }
    if (lines != static_cast<std::size_t>(rows)) state.SkipWithError("line count differs from the row count");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.SetItemsProcessed(state.iterations() * rows);
}

BENCHMARK(LoadOurs)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadLibcsv)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadMemchr)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// --- Building the markers ----------------------------------------------------------------------

// setCity with the table already loaded, followed by setStartupCity as every load in the program is.
void BuildMarkers(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const TCityFile& city = CityFile(rows);
    TProgram program(city.folder);
    program.app.CreateForm(FormMain);
    // Heap in use with no markers against with the whole set: what one marker costs.
    FormMain->CityGrid->SetRowCount(1);
    FormMain->CityGrid->SetCells(3, 0, "x");
    FormMain->setCity();
    FormMain->CityGrid->LoadFromCsvFile(city.file);
    // Blocks malloc maps on their own count too.
    auto heap = [] {
        const struct mallinfo2 info = mallinfo2();
        return static_cast<double>(info.uordblks + info.hblkhd);
    };
    const double table = heap();
    FormMain->setCity();
    FormMain->Panel->ControlAtPos(0, 0); // the grid the markers are found through counts too
    const double after = heap();
    state.counters["bytes_per_marker"] = (after - table) / rows;
    for (auto _ : state) {
        if (state.range(1)) {
            // The set before goes outside the timing: building alone.
            state.PauseTiming();
            FormMain->CityGrid->SetRowCount(1);
            FormMain->CityGrid->SetCells(3, 0, "x");
            FormMain->setCity();
            FormMain->CityGrid->LoadFromCsvFile(city.file);
            state.ResumeTiming();
        }
        FormMain->setCity();
        FormMain->setStartupCity();
        // The first paint or pointer message after a load sorts the markers into the grid.
        benchmark::DoNotOptimize(FormMain->Panel->ControlAtPos(0, 0));
    }
    if (program.errors != 0 || FormMain->ShapeCities.size() != static_cast<std::size_t>(rows))
        state.SkipWithError("not one marker per row");
    state.SetItemsProcessed(state.iterations() * rows);
    FormMain = nullptr;
}
BENCHMARK(BuildMarkers)->ArgsProduct({{1000, 10000, 40000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);

// --- Pointer and paint on the map --------------------------------------------------------------

// What a press, a move and the repaint of one marker's square look at: a left press and release
// on a marker (the line-1 handler runs and recolours two markers), a move elsewhere, then the
// paint order of the two recoloured squares as the realisation would draw them, with a canvas that
// only counts. Counters: children visited per operation (mean and worst) and markers drawn.
void MapInteraction(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const TCityFile& city = CityFile(rows);
    TProgram program(city.folder);
    program.app.CreateForm(FormMain);
    TPanel& panel = *FormMain->Panel;
    std::vector<TControl*> order;
    std::uint64_t press = 0, move = 0, paint = 0, drawn = 0, presses = 0, paints = 0;
    std::uint64_t worstPress = 0, worstMove = 0, worstPaint = 0;
    std::uint64_t pick = 0x9E3779B97F4A7C15u;
    auto visited = [&](std::uint64_t& sum, std::uint64_t& worst, auto&& op) {
        const std::uint64_t before = panel.ControlsVisited();
        op();
        const std::uint64_t n = panel.ControlsVisited() - before;
        sum += n;
        worst = std::max(worst, n);
    };
    panel.ControlAtPos(0, 0);
    for (auto _ : state) {
        pick = pick * 6364136223846793005u + 1442695040888963407u;
        const TShapeCity* target = FormMain->ShapeCities[(pick >> 33) % FormMain->ShapeCities.size()];
        const TShapeCity* old = FormMain->City1;
        const int x = target->Left() + 2, y = target->Top() + 2;
        visited(press, worstPress, [&] {
            panel.DispatchMouseDown(TMouseButton::mbLeft, 0, x, y);
            panel.DispatchMouseUp(TMouseButton::mbLeft, 0, x, y);
        });
        visited(move, worstMove, [&] { panel.DispatchMouseMove(0, x + 1, y + 1); });
        for (const TShapeCity* square : {old, static_cast<const TShapeCity*>(FormMain->City1)}) {
            visited(paint, worstPaint, [&] { panel.PaintOrder(square->BoundsArea(), order); });
            drawn += order.size();
            ++paints;
        }
        ++presses;
    }
    // The worst square of all, at 96 dpi and at a fractional scale: the random picks above rarely
    // meet the few markers in the map's corners.
    std::uint64_t sweep96 = 0, sweep144 = 0, sweepSum = 0;
    for (const TShapeCity* marker : FormMain->ShapeCities) {
        visited(sweepSum, sweep96, [&] { panel.PaintOrder(marker->BoundsArea(), order); });
        visited(sweepSum, sweep144, [&] { panel.PaintOrder(marker->BoundsArea(), order, 144); });
    }
    if (program.errors != 0 || FormMain->ShapeCities.size() != static_cast<std::size_t>(rows))
        state.SkipWithError("not one marker per row");
    const double n = static_cast<double>(std::max<std::uint64_t>(presses, 1));
    const double p = static_cast<double>(std::max<std::uint64_t>(paints, 1));
    state.counters["press_visits"] = static_cast<double>(press) / n;
    state.counters["press_worst"] = static_cast<double>(worstPress);
    state.counters["move_visits"] = static_cast<double>(move) / n;
    state.counters["move_worst"] = static_cast<double>(worstMove);
    state.counters["repaint_visits"] = static_cast<double>(paint) / p;
    state.counters["repaint_worst"] = static_cast<double>(worstPaint);
    state.counters["repaint_drawn"] = static_cast<double>(drawn) / p;
    state.counters["every_square_worst"] = static_cast<double>(sweep96);
    state.counters["every_square_worst_144dpi"] = static_cast<double>(sweep144);
    FormMain = nullptr;
}
BENCHMARK(MapInteraction)->Arg(45)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// --- Type to find on the map ---------------------------------------------------------------------

// One typed character that no city's name starts with, each a new text, the focus on a random
// city: the longest search there is, every name looked at once.
void TypeToFindMiss(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    TProgram program(CityFile(rows).folder);
    program.app.CreateForm(FormMain);
    TChildNavigator& navigator = *FormMain->Panel->Navigator();
    std::uint32_t ms = 0;
    std::uint64_t pick = 0x9E3779B97F4A7C15u, found = 0;
    for (auto _ : state) {
        pick = pick * 6364136223846793005u + 1442695040888963407u;
        navigator.SetFocused(1 + static_cast<int>((pick >> 33) % static_cast<std::uint64_t>(rows)));
        ms += 2000;
        found += navigator.KeyPress("~", ms) ? 1 : 0;
    }
    if (program.errors != 0 || found != 0) state.SkipWithError("a name starts with the probe");
    FormMain = nullptr;
}
BENCHMARK(TypeToFindMiss)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One arrow key on the map: the nearest marker that way, found through the grid of buckets, and the
// focus moved to it. Every 64 keys the focus jumps to a random marker, so the keys walk all of the map.
void ArrowKeys(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const TCityFile& city = CityFile(rows);
    TProgram program(city.folder);
    program.app.CreateForm(FormMain);
    TPanel& panel = *FormMain->Panel;
    TMapNavigator& navigator = FormMain->MapNavigator();
    const unsigned short keys[] = {vkRight, vkDown, vkLeft, vkUp};
    std::uint64_t pick = 0x9E3779B97F4A7C15u, n = 0, moved = 0;
    panel.DispatchKeyDown(vkRight, 0);
    for (auto _ : state) {
        if (n % 64 == 0) {
            pick = pick * 6364136223846793005u + 1442695040888963407u;
            navigator.SetFocused(1 + static_cast<int>((pick >> 33) % FormMain->ShapeCities.size()));
        }
        const int before = navigator.Focused();
        panel.DispatchKeyDown(keys[n++ % 4], 0);
        moved += navigator.Focused() != before;
    }
    if (program.errors != 0 || FormMain->ShapeCities.size() != static_cast<std::size_t>(rows))
        state.SkipWithError("not one marker per row");
    state.counters["moved"] = static_cast<double>(moved) / static_cast<double>(std::max<std::uint64_t>(n, 1));
    FormMain = nullptr;
}
BENCHMARK(ArrowKeys)->Arg(45)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// --- One clock refresh: three time texts -------------------------------------------------------

// The timer's view of the clock: each reading 200 ms after the last, so one refresh in five
// turns a second over and rewrites the texts, as in the running program. Reading it costs next to
// nothing, as time() does for the baseline; the program's own clock is GetLocalTime on Windows.
class TTickingClock : public IClock {
public:
    TDateTime Now() const override { return now_ += 0.2 / 86400.0; }

private:
    mutable TDateTime now_ = EncodeDateTime(2026, 12, 20, 12, 0, 0, 0);
};

void ClockRefresh(benchmark::State& state) {
    const TCityFile& city = CityFile(40);
    TProgram program(city.folder);
    TTickingClock clock;
    SetClock(&clock);
    program.app.CreateForm(FormMain);
    for (auto _ : state)
        FormMain->TimerTimer(FormMain);
    if (program.errors != 0 || FormMain->LabelTime2->Caption().size() != 19)
        state.SkipWithError("the clock lines show no time");
    FormMain = nullptr;
    SetClock(nullptr);
}
BENCHMARK(ClockRefresh)->Unit(benchmark::kNanosecond);

// The same three "YYYY/MM/DD HH:MM:SS" texts from one reading of the clock, the C library's way.
void ClockBaseline(benchmark::State& state) {
    constexpr std::time_t kOffsets[3] = {9 * 3600, 5 * 3600 + 1800, -5 * 3600};
    char texts[3][20];
    for (auto _ : state) {
        const std::time_t now = std::time(nullptr);
        for (int i = 0; i < 3; ++i) {
            const std::time_t t = now + kOffsets[i];
            std::tm parts;
            gmtime_r(&t, &parts);
            benchmark::DoNotOptimize(std::strftime(texts[i], sizeof texts[i], "%Y/%m/%d %H:%M:%S", &parts));
        }
        benchmark::DoNotOptimize(texts);
        benchmark::ClobberMemory();
    }
    if (std::strlen(texts[2]) != 19) state.SkipWithError("strftime made no time text");
}
BENCHMARK(ClockBaseline)->Unit(benchmark::kNanosecond);

} // namespace
