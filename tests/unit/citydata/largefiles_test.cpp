// Large and hostile city files: generated here, in a temporary folder, and read by the same rules as
// small ones, without crash and with memory proportional to the file.
#include "citydata/CsvFile.h"
#include "platform/rtl/ErrorReport.h"
#include "platform/ui/GridModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <time.h>
#include <vector>

#include "HeapInUse.h"

namespace fs = std::filesystem;
using namespace std::string_literals;
using Row = std::vector<AnsiString>;

namespace {

// <chrono> cannot be compiled with the Shift-JIS execution character set.
double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

long MaxRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

Row RowOf(const TGridModel& grid, int row) {
    Row cells;
    for (int c = 0; c < grid.ColCount(); ++c)
        cells.emplace_back(grid.Cells(c, row));
    return cells;
}

// The number of lines the reading rules find: the text ends at a NUL; CR LF, CR and LF each end a
// line; text after the last break is one more line.
int CountLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    int lines = 0;
    for (std::size_t i = 0; i < text.size(); ++lines) {
        while (i < text.size() && text[i] != '\r' && text[i] != '\n')
            ++i;
        if (i < text.size() && text[i] == '\r') ++i;
        if (i < text.size() && text[i] == '\n') ++i;
    }
    return lines;
}

// A city line with a double-byte name, a fractional difference and positions on the map.
std::string CityLine(int i) {
    char line[64];
    std::snprintf(line, sizeof line, "都市%07d,%.1f,%d,%d\r\n", i, (i % 25 - 12) * 0.5, i % 360 + 2,
                  i % 181 + 2);
    return line;
}

Row CityRow(int i) {
    const std::string line = CityLine(i);
    Row row;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find_first_of(",\r", start)) != std::string::npos;
         start = comma + 1)
        row.push_back(line.substr(start, comma - start));
    return row;
}

class LargeCityFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("quillmere-large-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        SetErrorReportSink([this](const AnsiString&, const AnsiString& text) { reports_.push_back(text); });
    }
    void TearDown() override {
        SetErrorReportSink(nullptr);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Writes the bytes and frees them, so that only the loader's memory is measured.
    fs::path Write(std::string&& bytes) {
        const fs::path path = folder_ / "citydata.csv";
        std::ofstream(path, std::ios::binary) << bytes;
        std::string().swap(bytes);
        return path;
    }

    void LoadCityTable(TGridModel& grid, const fs::path& path) {
        grid.SetFixedRows(0);
        grid.SetFixedCols(0);
        grid.SetColCount(4);
        LoadGridFromCsvFile(grid, path);
    }

    fs::path folder_;
    std::vector<AnsiString> reports_;
};

} // namespace

TEST_F(LargeCityFiles, AHundredMegabytesOfCitiesLoadInMemoryProportionalToTheFile) {
    std::string bytes;
    bytes.reserve(101u << 20);
    int cities = 0;
    while (bytes.size() < (100u << 20))
        bytes += CityLine(cities++);
    const std::size_t fileSize = bytes.size();
    const fs::path path = Write(std::move(bytes));

    const std::size_t heapBefore = HeapInUse();
    const long rssBefore = MaxRssKiB();
    const double start = MonotonicSeconds();
    TGridModel grid;
    LoadCityTable(grid, path);
    const double seconds = MonotonicSeconds() - start;
    const std::size_t heapGrowth = HeapInUse() - heapBefore;
    RecordProperty("file_bytes", std::to_string(fileSize));
    RecordProperty("rows", std::to_string(cities));
    RecordProperty("load_seconds", std::to_string(seconds));
    RecordProperty("table_heap_bytes", std::to_string(heapGrowth));
    RecordProperty("max_rss_growth_kib", std::to_string(MaxRssKiB() - rssBefore));

    EXPECT_TRUE(reports_.empty());
    ASSERT_EQ(grid.RowCount(), cities);
    for (int i : {0, 1, cities / 2, cities - 1})
        EXPECT_EQ(RowOf(grid, i), CityRow(i)) << "row " << i;
    // A row is four cells of four bytes; the texts too long for a cell, with their lengths, take
    // fewer bytes than the file. Nothing else may stay behind.
    const std::size_t perRow = 4 * TCellTexts::kCellBytes;
    EXPECT_LE(heapGrowth, static_cast<std::size_t>(cities) * perRow + fileSize);
}

TEST_F(LargeCityFiles, TenMegabyteLinesKeepTheirFieldWhole) {
    std::string plain(10u << 20, 'a');
    plain.replace(plain.size() / 2, 2, "東"); // a double-byte character deep inside
    std::string quoted;
    quoted.reserve(12u << 20);
    while (quoted.size() < (10u << 20))
        quoted += "x, \"\"y\t"; // comma, blank, a doubled quote and a tab inside the quotes
    std::string quotedCell;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        quotedCell += quoted[i];
        if (quoted[i] == '"') ++i; // the pair stands for one
    }
    const struct {
        const char* what;
        std::string line;
        AnsiString cell;
    } cases[] = {
        {"bare", plain + ",9,307,79\r\n", plain},
        {"quoted", "\"" + quoted + "\",9,307,79\r\n", quotedCell},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TGridModel grid;
        LoadCityTable(grid, Write(std::string(c.line)));
        ASSERT_EQ(grid.RowCount(), 1);
        EXPECT_TRUE(grid.Cells(0, 0) == c.cell) << "cell 0 differs, " << grid.Cells(0, 0).size() << " bytes";
        EXPECT_EQ(grid.Cells(1, 0), "9");
        EXPECT_EQ(grid.Cells(3, 0), "79");
    }
    EXPECT_TRUE(reports_.empty());
}

TEST_F(LargeCityFiles, AMillionEmptyLinesOfMixedBreaksAreAMillionEmptyRows) {
    // CR LF, LF, CR in turn: a CR is never followed by a lone LF, so each break ends one line.
    static constexpr const char* kBreaks[] = {"\r\n", "\n", "\r"};
    constexpr int kLines = 1'000'000;
    std::string bytes;
    for (int i = 0; i < kLines; ++i)
        bytes += kBreaks[i % 3];
    TGridModel grid;
    LoadCityTable(grid, Write(std::move(bytes)));
    EXPECT_TRUE(reports_.empty());
    ASSERT_EQ(grid.RowCount(), kLines);
    for (int r : {0, 1, 2, kLines / 2, kLines - 1})
        EXPECT_EQ(RowOf(grid, r), Row(4, "")) << "row " << r;
}

TEST_F(LargeCityFiles, AMegabyteOfRandomBytesGivesTheRowsOfItsLineBreaks) {
    // Bytes 1 to 255, so the whole megabyte is text; the first and last lines are known.
    std::mt19937 random(20050301);
    std::uniform_int_distribution<int> byte(1, 255);
    std::string bytes = "Start,1,2,3\r\n";
    for (int i = 0; i < (1 << 20); ++i)
        bytes += static_cast<char>(byte(random));
    bytes += "\r\n\"End, quoted\" , 4 ,5,6,7\r\n";
    const int lines = CountLines(bytes);
    TGridModel grid;
    LoadCityTable(grid, Write(std::move(bytes)));

    EXPECT_TRUE(reports_.empty());
    ASSERT_EQ(grid.RowCount(), lines);
    EXPECT_GT(lines, 4000); // about two breaks in 256 bytes
    EXPECT_EQ(RowOf(grid, 0), (Row{"Start", "1", "2", "3"}));
    EXPECT_EQ(RowOf(grid, lines - 1), (Row{"End, quoted", "4", "5", "6"}));
    for (int r = 0; r < lines; ++r)
        for (int c = 0; c < 4; ++c)
            ASSERT_EQ(grid.Cells(c, r).find_first_of("\r\n"s + '\0'), AnsiString::npos) << r << ", " << c;
}

TEST_F(LargeCityFiles, HostileBytesAtTheEndsOfLinesAndFields) {
    const struct {
        const char* what;
        std::string bytes;
        std::vector<Row> rows;
    } cases[] = {
        {"lead byte before a line break and at the end of the file",
         "東京\x81\r\nロンドン,0,169,58\x81",
         {{"東京\x81", "", "", ""}, {"ロンドン", "0", "169", "58\x81"}}},
        {"lead byte before a comma", "\x81,9,\x9f,\xfc", {{"\x81", "9", "\x9f", "\xfc"}}},
        {"quote never closed, its last character dropped",
         "A,\"never closed, x y\r\nB,1,2,3\r\n",
         {{"A", "never closed, x ", "", ""}, {"B", "1", "2", "3"}}},
        {"unclosed quote ending in a double-byte character", "\"ab東\r\n", {{"ab", "", "", ""}}},
        {"unclosed quote ending in a lone lead byte", "\"ab\x81", {{"ab", "", "", ""}}},
        {"unclosed quote ending in a doubled quote", "\"ab\"\"", {{"ab", "", "", ""}}},
        {"a lone quote", "\"", {{" ", "", "", ""}}},
    };
    for (const auto& c : cases) {
        TGridModel grid;
        LoadCityTable(grid, Write(std::string(c.bytes)));
        ASSERT_EQ(grid.RowCount(), static_cast<int>(c.rows.size())) << c.what;
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(RowOf(grid, static_cast<int>(r)), c.rows[r]) << c.what << ", row " << r;
    }
    EXPECT_TRUE(reports_.empty());
}

TEST_F(LargeCityFiles, AQuoteThatNeverClosesTakesTheRestOfAHugeLineOnly) {
    std::string rest;
    while (rest.size() < (5u << 20))
        rest += "ab, \"\"cd ";
    const std::string bytes = "Name,\"" + rest + "z\r\nB,1,2,3\r\n";
    std::string cell;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        cell += rest[i];
        if (rest[i] == '"') ++i;
    }
    TGridModel grid;
    LoadCityTable(grid, Write(std::string(bytes)));
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(0, 0), "Name");
    EXPECT_TRUE(grid.Cells(1, 0) == cell) << grid.Cells(1, 0).size() << " bytes instead of " << cell.size();
    EXPECT_EQ(grid.Cells(2, 0), "");
    EXPECT_EQ(RowOf(grid, 1), (Row{"B", "1", "2", "3"}));
}
