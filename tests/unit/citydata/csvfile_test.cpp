/*
 * Checks how a table is loaded from and saved to a CSV file, above all what stays on disk when a
 * save breaks off. Failures are staged by TFaultyFileSystem, which takes the place of the current
 * file system while it lives and breaks one chosen step, with TFaultyFile cutting writes short.
 * Loading hands its errors to the report sink, which the fixture collects in reports_; saving
 * throws them, and CatchFrom turns them into values to compare. Comparing the folder's file names
 * before and after shows whether a temporary file or journal was left.
 */
#include "citydata/CsvFile.h"
#include "platform/headless/PosixFileSystem.h"
#include "platform/rtl/ErrorReport.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/SysUtils.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;
using Rows = std::vector<std::vector<AnsiString>>;

namespace {
// Journal: the complete new bytes cannot be renamed to the journal. Restore: the rewrite in place
// fails, and so does putting the old bytes back. Locked: the file cannot be opened for writing, as
// when another program holds it without sharing.
enum class TSaveStep { Create, Write, Flush, Journal, Replace, Restore, Locked };

// Tells a journal by its ending alone. The length test comes first because size() - 8 is unsigned
// and would wrap round for a shorter name.
bool IsJournal(const TPath& path) {
    const std::string name = path.native();
    return name.size() > 8 && name.compare(name.size() - 8, 8, ".journal") == 0;
}

// The first failWrites writes fail after half of their bytes; later ones pass. While open it counts
// in openCount, when given.
class TFaultyFile final : public IFile {
public:
    TFaultyFile(std::unique_ptr<IFile> file, int failWrites, bool failFlush, int* openCount = nullptr)
        : file_(std::move(file)), failWrites_(failWrites), failFlush_(failFlush), openCount_(openCount) {
        if (openCount_) ++*openCount_;
    }
    ~TFaultyFile() override { Close(); }
    long long Read(char* to, std::size_t count) override { return file_->Read(to, count); }
    // A failing write still puts half of its bytes on disk, so the code under test has to deal
    // with a torn file and not merely with an error. Each failure uses up one of failWrites_; at 0
    // writes go straight through.
    bool Write(std::string_view bytes) override {
        if (failWrites_ == 0) return file_->Write(bytes);
        --failWrites_;
        file_->Write(bytes.substr(0, bytes.size() / 2));
        return false;
    }
    bool Rewind() override { return file_->Rewind(); }
    bool Truncate() override { return file_->Truncate(); }
    bool Flush() override { return !failFlush_ && file_->Flush(); }
    bool Close() override {
        // The pointer is cleared as the count goes down, so an explicit Close followed by the one
        // in the destructor counts only once.
        if (openCount_) --*std::exchange(openCount_, nullptr);
        return file_->Close();
    }

private:
    std::unique_ptr<IFile> file_;
    int failWrites_;
    bool failFlush_;
    int* openCount_;
};

// While it lives, saves go through the native file system and fail at one step: creating the
// temporary file, writing or flushing it, or putting it in place (or rewriting the file in place).
// As on Windows, a file made by CreateNew cannot be removed while it is open.
class TFaultyFileSystem final : public TPosixFileSystem {
public:
    // SetFileSystem hands back the file system it replaces, which the destructor puts back.
    // Instances must therefore end in the reverse order of their creation; the tests keep them
    // inside a lambda or block for this.
    explicit TFaultyFileSystem(TSaveStep step) : step_(step), previous_(SetFileSystem(this)) {}
    ~TFaultyFileSystem() override { SetFileSystem(previous_); }

    TExistingFile OpenExisting(const TPath& path) override {
        TExistingFile existing = TPosixFileSystem::OpenExisting(path);
        // Only a file that really opened is turned into a refused one, so a missing file is still
        // reported as missing. Assigning {} first drops the open handle.
        if (step_ == TSaveStep::Locked && existing.State == TExistingFile::TState::Opened) {
            existing = {};
            existing.State = TExistingFile::TState::Refused;
        }
        // In a rewrite in place the first write carries the new bytes and the second puts the old
        // ones back. One failure therefore tests a rewrite that is undone, two a rewrite that
        // cannot be.
        const int failWrites = step_ == TSaveStep::Replace ? 1 : step_ == TSaveStep::Restore ? 2 : 0;
        if (existing.File)
            existing.File = std::make_unique<TFaultyFile>(std::move(existing.File), failWrites, false);
        return existing;
    }
    std::unique_ptr<IFile> CreateNew(const TPath& path, bool& nameTaken) override {
        if (step_ == TSaveStep::Create) return nullptr;
        std::unique_ptr<IFile> file = TPosixFileSystem::CreateNew(path, nameTaken);
        if (!file) return file;
        // The count lives in a std::map, whose elements keep their address when others are added,
        // so the pointer stays good while more files are made. The file must not outlive this
        // object.
        return std::make_unique<TFaultyFile>(std::move(file), step_ == TSaveStep::Write ? 1 : 0,
                                             step_ == TSaveStep::Flush, &open_[path.native()]);
    }
    bool Replace(const TPath& target, const TPath& replacement) override {
        return step_ != TSaveStep::Replace && TPosixFileSystem::Replace(target, replacement);
    }
    bool Rename(const TPath& from, const TPath& to) override {
        // One call serves two steps, told apart by the target: renaming to a journal fails in the
        // Journal step, renaming to another name in the Replace step.
        if (step_ == (IsJournal(to) ? TSaveStep::Journal : TSaveStep::Replace)) return false;
        return TPosixFileSystem::Rename(from, to);
    }
    void Remove(const TPath& path) override {
        // Does nothing while a file made here under that name is open, so a save that removes its
        // temporary file before closing it leaves the file behind and fails the folder check. For
        // a name it never made, the lookup adds a count of 0 and the removal goes ahead.
        if (open_[path.native()] == 0) TPosixFileSystem::Remove(path);
    }

private:
    TSaveStep step_;
    IFileSystem* previous_;
    std::map<std::string, int> open_; // handles open on each file it made
};

struct Report {
    AnsiString caption, text;
};

struct Caught {
    AnsiString className, message;
};

// Runs fn and returns what it threw as class name and message. Only Exception and its descendants
// are caught; anything else passes through and fails the test. Objects local to fn, such as a
// TFaultyFileSystem, are gone by the time this returns, so the checks that follow run on the
// restored file system.
template <typename Fn> Caught CatchFrom(Fn fn) {
    try {
        fn();
    } catch (const Exception& e) {
        return {e.ClassName(), e.Message()};
    }
    return {"(nothing thrown)", ""};
}

// A file that is missing or cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces earlier contents. The stream is a temporary, so the file is flushed and closed when the
// statement ends.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Lists the names directly in the folder, including dot files, links and subfolders, without going
// into the latter. Temporary files and journals start with a dot, so they show up here.
std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The city table's shape: no fixed rows or columns, four columns.
void MakeCityTable(TGridModel& grid) {
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetColCount(4);
}

// A row shorter than the grid leaves its remaining cells as they were. Cells are addressed column
// first, then row.
void SetRows(TGridModel& grid, const Rows& rows) {
    grid.SetRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            grid.SetCells(int(c), int(r), rows[r][c]);
}

// Returns every row at the grid's full width, fixed ones included, so expected rows must spell out
// empty cells as "".
Rows RowsOf(const TGridModel& grid) {
    Rows rows(grid.RowCount());
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c)
            rows[r].emplace_back(grid.Cells(c, r));
    return rows;
}

// "<kind>がモジュール Quillmere.exe の <any position> で発生しました。\n<message>"
// secondLine: the message as the report shows it.
void ExpectReport(const Report& report, const AnsiString& kind, const AnsiString& secondLine) {
    EXPECT_EQ(report.caption, "アプリケーション エラー");
    const AnsiString head = kind + "がモジュール Quillmere.exe の ";
    const AnsiString tail = " で発生しました。\n" + secondLine;
    EXPECT_EQ(report.text.substr(0, head.size()), head) << report.text;
    // Keeps the subtraction below from wrapping round on a short text, and makes sure head and
    // tail do not overlap. The position between them is left unchecked, as it differs from run to
    // run.
    ASSERT_GE(report.text.size(), head.size() + tail.size()) << report.text;
    EXPECT_EQ(report.text.substr(report.text.size() - tail.size()), tail) << report.text;
}

class CsvFile : public ::testing::Test {
protected:
    void SetUp() override {
        // A random number in the name keeps test runs going on at the same time out of each
        // other's folders.
        folder_ = fs::temp_directory_path() / ("quillmere-csv-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        SetErrorReportSink([this](const AnsiString& caption, const AnsiString& text) {
            reports_.push_back({caption, text});
        });
    }
    void TearDown() override {
        // The sink holds this fixture's address, so it is taken away before the fixture is
        // destroyed.
        SetErrorReportSink(nullptr);
        std::error_code ignored;
        // Owner rights are given back first, as a folder without them could not be emptied. Errors
        // go into the error code, so cleaning up never throws.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }

    // Writes the bytes as citydata.csv, loads them into the grid and returns the grid as it then
    // stands. A load that fails does not show in the result; look in reports_ for it.
    Rows Load(const std::string& bytes, TGridModel& grid) {
        WriteBytes(folder_ / "citydata.csv", bytes);
        LoadGridFromCsvFile(grid, folder_ / "citydata.csv");
        return RowsOf(grid);
    }

    fs::path folder_;
    std::vector<Report> reports_;
};
} // namespace

TEST(ErrorReportText, NamesKindModulePositionThenTheMessageEndingInAFullStop) {
    // The position is written as eight hexadecimal digits, so a null address becomes 00000000. A
    // full stop is added unless the message already ends in one, and an empty message becomes a
    // lone full stop.
    EXPECT_EQ(ErrorReportText(EFOpenError("ファイル C:\\a.csv は開けません"), "Quillmere.exe",
                              reinterpret_cast<const void*>(std::uintptr_t{0x0040ABCD})),
              "EFOpenErrorがモジュール Quillmere.exe の 0040ABCD で発生しました。\nファイル C:\\a.csv "
              "は開けません.");
    // Unlike the ordinary error box, a message ending in a parenthesis or a blank gets one too.
    const struct {
        const char *message, *secondLine;
    } cases[] = {
        {"リストのインデックスが範囲を超えています (0)", "リストのインデックスが範囲を超えています (0)."},
        {"(0)", "(0)."},
        {"a ", "a ."},
        {"done.", "done."},
        {"", "."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorReportText(EListError(c.message), "x.exe", nullptr),
                  AnsiString("EListErrorがモジュール x.exe の 00000000 で発生しました。\n") + c.secondLine)
            << c.message;
}

TEST_F(CsvFile, LineBreaksNulAndFieldsMakeRows) {
    // CR, LF and CR LF each end a row, so LF CR makes two breaks with an empty row between. A
    // final break adds no row. A NUL ends the whole text: in "b\0c" the row keeps "b", and the "d"
    // line is never read. Fields past the grid's fourth column are dropped. A field that is
    // present but empty becomes one blank, while a field the line does not reach becomes "".
    const struct {
        const char* what;
        std::string bytes;
        Rows rows;
    } cases[] = {
        {"CR LF", "a,1\r\nb,2\r\n", {{"a", "1", "", ""}, {"b", "2", "", ""}}},
        {"LF", "a,1\nb,2\n", {{"a", "1", "", ""}, {"b", "2", "", ""}}},
        {"CR", "a,1\rb,2\r", {{"a", "1", "", ""}, {"b", "2", "", ""}}},
        {"LF CR", "a\n\rb", {{"a", "", "", ""}, {"", "", "", ""}, {"b", "", "", ""}}},
        {"CR CR LF", "a\r\r\nb", {{"a", "", "", ""}, {"", "", "", ""}, {"b", "", "", ""}}},
        {"no final break", "a\r\nb", {{"a", "", "", ""}, {"b", "", "", ""}}},
        {"two final CR LF", "a\r\n\r\n", {{"a", "", "", ""}, {"", "", "", ""}}},
        {"NUL in the middle", "a\r\nb\0c\r\nd\r\n"s, {{"a", "", "", ""}, {"b", "", "", ""}}},
        {"CR LF only", "\r\n", {{"", "", "", ""}}},
        {"five fields", "ロンドン,0,169,58,9\r\n", {{"ロンドン", "0", "169", "58"}}},
        {"trailing comma", "ロンドン,0,169,58,\r\n", {{"ロンドン", "0", "169", "58"}}},
        {"empty field", "ロンドン,,169\r\n", {{"ロンドン", " ", "169", ""}}},
    };
    for (const auto& c : cases) {
        TGridModel grid;
        MakeCityTable(grid);
        // Old cells fill the first row beforehand, so a load that failed to clear the fields
        // missing from a line would show "old" in the result.
        SetRows(grid, {{"old", "old", "old", "old"}});
        EXPECT_EQ(Load(c.bytes, grid), c.rows) << c.what;
    }
    EXPECT_TRUE(reports_.empty());
}

TEST_F(CsvFile, LinesAreCountedAcrossTheReadersPieces) {
    // The reader hands its lines over a mebibyte at a time: breaks and NULs on either side of a
    // piece's edge count as in one text.
    const std::size_t edge = std::size_t{1} << 20;
    // One byte short of a mebibyte, so the byte that follows is the last of the first piece and
    // the one after it the first of the second. In the first case that parts CR from LF, which
    // still have to count as a single break.
    const std::string head(edge - 1, 'a');
    // A null last marks the cases where the long row is the only one, as its text is checked
    // anyway.
    const struct {
        const char* what;
        std::string bytes;
        std::size_t rows;
        const char* last;
    } cases[] = {
        {"CR LF over the edge", head + "\r\nb\r\n", 2, "b"},
        {"CR at the edge, then a line", head + "\rb", 2, "b"},
        {"CR at the edge, then CR", head + "\r\rb", 3, "b"},
        {"LF at the edge", head + "\nb", 2, "b"},
        {"CR at the very end, on the edge", head + "\r", 1, nullptr},
        {"NUL after the edge", head + "\r\nb\0c\r\nd"s, 2, "b"},
        {"NUL on the edge", head + "\0\r\nb"s, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TGridModel grid;
        MakeCityTable(grid);
        const Rows rows = Load(c.bytes, grid);
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows[0][0], head);
        if (c.last) EXPECT_EQ(rows.back()[0], c.last);
    }
    EXPECT_TRUE(reports_.empty());
}

TEST_F(CsvFile, FixedRowsAreKeptAndCountedOnTop) {
    // The loaded lines go in below the fixed row, which keeps its "head". Two lines therefore give
    // three rows, and the "old" cell in the first loaded row is cleared.
    TGridModel grid; // 5 columns, 1 fixed row
    grid.SetCells(0, 0, "head");
    grid.SetCells(4, 1, "old");
    const Rows rows = Load("a,b\r\nc\r\n", grid);
    EXPECT_EQ(rows, (Rows{{"head", "", "", "", ""}, {"a", "b", "", "", ""}, {"c", "", "", "", ""}}));
}

TEST_F(CsvFile, LoaderReportsFailuresAndKeepsWhatItMust) {
    // A file that cannot be opened leaves the grid as it was, with its five rows. A file without a
    // line, which includes one whose first byte is NUL, cuts the grid to one row before the error,
    // yet the first cell is kept. In all three cases the caller sees no exception, only one
    // report.
    const struct {
        const char* what;
        std::optional<std::string> bytes; // none: no file
        int rowCount;
        AnsiString firstCell, kind;
        bool fileInMessage;
    } cases[] = {
        {"missing file", std::nullopt, 5, "kept", "EFOpenError", true},
        {"empty file", "", 1, "kept", "EListError", false},
        {"NUL first", "\0a,1\r\n"s, 1, "kept", "EListError", false},
    };
    for (const auto& c : cases) {
        reports_.clear();
        const fs::path path = folder_ / "citydata.csv";
        fs::remove(path);
        if (c.bytes) WriteBytes(path, *c.bytes);
        TGridModel grid;
        MakeCityTable(grid);
        grid.SetCells(0, 0, "kept");
        LoadGridFromCsvFile(grid, path);
        EXPECT_EQ(grid.RowCount(), c.rowCount) << c.what;
        EXPECT_EQ(grid.Cells(0, 0), c.firstCell) << c.what;
        ASSERT_EQ(reports_.size(), 1u) << c.what;
        ExpectReport(reports_[0], c.kind,
                     (c.fileInMessage ? Format(Msg::kFOpen, {std::string_view(path.string())})
                                      : Format(Msg::kListIndex, {std::int64_t{0}})) +
                         ".");
    }
}

TEST_F(CsvFile, LoaderTurnsEveryErrorIntoAReport) {
    // Throws out of the grid's own change notice, so the error arises in the middle of a load and
    // not in the file code. The empty check lets changes pass until raise is set.
    struct ThrowingGrid : TGridModel {
        std::function<void()> raise;
        void GridChanged(bool) override {
            if (raise) raise();
        }
    };
    const struct {
        std::function<void()> raise;
        AnsiString kind, message;
    } cases[] = {
        {[] { throw std::bad_alloc(); }, "EOutOfMemory", "メモリが足りません."},
        {[] { throw EConvertError("x"); }, "EConvertError", "x."},
    };
    for (const auto& c : cases) {
        reports_.clear();
        ThrowingGrid grid;
        grid.raise = c.raise;
        EXPECT_NO_THROW(Load("a\r\n", grid));
        ASSERT_EQ(reports_.size(), 1u);
        ExpectReport(reports_[0], c.kind, c.message);
    }
}

TEST_F(CsvFile, OrdinaryRowsAreWrittenBareWithCrLf) {
    TGridModel grid;
    MakeCityTable(grid);
    // A blank in the last column is written as nothing, while blanks in earlier columns are kept:
    // " ", "", "x", " " becomes " ,,x,". Empty cells still get their commas, so a line has three
    // of them whatever the cells hold.
    SetRows(grid, {{"ロンドン", "0", "169", "58"}, {"", " ", "ソ連", ""}, {" ", "", "x", " "}});
    SaveGridToCsvFile(grid, folder_ / "citydata.csv");
    EXPECT_EQ(ReadBytes(folder_ / "citydata.csv"), "ロンドン,0,169,58\r\n, ,ソ連,\r\n ,,x,\r\n");

    TGridModel header; // every row is written, the fixed one too
    header.SetRowCount(2);
    header.SetCells(0, 0, "No");
    SaveGridToCsvFile(header, folder_ / "header.csv");
    EXPECT_EQ(ReadBytes(folder_ / "header.csv"), "No,,,,\r\n,,,,\r\n");
}

TEST_F(CsvFile, CellsComeBackAfterARoundTrip) {
    // Commas, quotes and tabs inside a cell must survive, so these rows need more than bare
    // joining with commas. "Washington, D.C." would otherwise come back as two fields and push the
    // rest along.
    const Rows rows = {{"New York", "-5", "89", "48"},
                       {"Washington, D.C.", "-5", "88", "50"},
                       {"\"quoted", "a\tb", "say \"hi\"", "東京"},
                       {"", " ", "x", " "}};
    TGridModel grid;
    MakeCityTable(grid);
    SetRows(grid, rows);
    SaveGridToCsvFile(grid, folder_ / "citydata.csv");
    TGridModel back;
    MakeCityTable(back);
    LoadGridFromCsvFile(back, folder_ / "citydata.csv");
    Rows expected = rows;
    // The empty first cell comes back as a blank because the loader turns an empty field into one.
    // The blank in the last column was written as nothing and returns the same way.
    expected[3] = {" ", " ", "x", " "}; // an empty cell comes back as one blank
    EXPECT_EQ(RowsOf(back), expected);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(CsvFile, SaveReplacesTheFileKeepingItsRightsAndLinks) {
    const fs::path path = folder_ / "citydata.csv";
    WriteBytes(path, "old\r\n");
    // Rights unlike those a new file usually gets, so the check below notices a replacement that
    // did not take them over.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("citydata.csv", folder_ / "link.csv");
    TGridModel grid;
    MakeCityTable(grid);
    SetRows(grid, {{"a", "1", "2", "3"}});
    // Saves by the link's name: the link has to stay a link and the file behind it has to get the
    // new bytes.
    SaveGridToCsvFile(grid, folder_ / "link.csv");
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.csv"));
    EXPECT_EQ(ReadBytes(path), "a,1,2,3\r\n");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FilesIn(folder_), (std::set<std::string>{"citydata.csv", "link.csv"}));
}

// A symbolic link's target can be replaced whole, because the link finds it again by name. A hard
// link cannot be handled so: putting a new file under one name would leave the other name with the
// old bytes. The save therefore rewrites such a file in place and keeps a journal meanwhile. Both
// kinds run through the same checks here, and an empty linkText tells them apart.
TEST_F(CsvFile, SaveThroughALinkWritesTheFileItNamesAndRemovesNoName) {
    const fs::path shared = folder_ / "shared", app = folder_ / "app";
    const struct {
        const char* how;
        fs::path file;     // the file the link names
        fs::path linkText; // what a symbolic link holds; empty for a hard link
    } cases[] = {
        {"symbolic link beside", app / "real.csv", "real.csv"},
        {"symbolic link to another folder", shared / "cities.csv", "../shared/cities.csv"},
        {"hard link beside", app / "real.csv", {}},
        {"hard link in another folder", shared / "cities.csv", {}},
    };
    TGridModel grid;
    MakeCityTable(grid);
    SetRows(grid, {{"a", "1", "2", "3"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        fs::remove_all(shared);
        fs::remove_all(app);
        fs::create_directories(shared);
        fs::create_directories(app);
        const fs::path name = app / "citydata.csv";
        WriteBytes(c.file, "old\r\n");
        if (c.linkText.empty())
            fs::create_hard_link(c.file, name);
        else
            fs::create_symlink(c.linkText, name);
        const auto appFiles = FilesIn(app), sharedFiles = FilesIn(shared);

        SaveGridToCsvFile(grid, name);
        EXPECT_EQ(ReadBytes(c.file), "a,1,2,3\r\n");
        EXPECT_EQ(ReadBytes(name), "a,1,2,3\r\n");
        EXPECT_EQ(fs::is_symlink(name), !c.linkText.empty());
        if (c.linkText.empty()) {
            // Both names must still lead to one file; equal bytes alone would also fit two
            // separate copies.
            EXPECT_TRUE(fs::equivalent(name, c.file));
        }
        EXPECT_EQ(FilesIn(app), appFiles);
        EXPECT_EQ(FilesIn(shared), sharedFiles);

        // A failure while the journal is made, or while the file is rewritten in place (for a
        // symbolic link: while it is replaced), leaves the old bytes and no other file.
        for (const TSaveStep step : {TSaveStep::Journal, TSaveStep::Replace}) {
            WriteBytes(c.file, "old\r\n");
            const Caught caught = CatchFrom([&] {
                TFaultyFileSystem faulty(step);
                SaveGridToCsvFile(grid, name);
            });
            const bool hard = c.linkText.empty();
            // A symbolic link's file is replaced whole and needs no journal.
            const char* expected = step == TSaveStep::Journal ? (hard ? "EFCreateError" : "(nothing thrown)")
                                                              : (hard ? "EWriteError" : "EFCreateError");
            EXPECT_EQ(caught.className, expected);
            EXPECT_EQ(ReadBytes(c.file), !hard && step == TSaveStep::Journal ? "a,1,2,3\r\n" : "old\r\n");
            EXPECT_EQ(FilesIn(app), appFiles);
            EXPECT_EQ(FilesIn(shared), sharedFiles);
        }
    }
}

// A save through links follows them to the last name and makes the file there, even across two
// links. It makes no folders, so a target in a missing one is refused, and so are links that lead
// back to themselves.
TEST_F(CsvFile, ADanglingLinkGetsTheFileItNamesAndALoopIsRefused) {
    const fs::path name = folder_ / "citydata.csv";
    const struct {
        const char* how;
        std::vector<std::pair<std::string, std::string>> links; // name, what it holds
        std::string file;                                       // the file made, if any
    } cases[] = {
        {"to a file beside", {{"citydata.csv", "real.csv"}}, "real.csv"},
        {"to a file in another folder", {{"citydata.csv", "shared/cities.csv"}}, "shared/cities.csv"},
        {"through a second link", {{"citydata.csv", "link.csv"}, {"link.csv", "real.csv"}}, "real.csv"},
        {"into a missing folder", {{"citydata.csv", "missing/real.csv"}}, ""},
        {"to itself", {{"citydata.csv", "citydata.csv"}}, ""},
        {"in a loop of two", {{"citydata.csv", "loop.csv"}, {"loop.csv", "citydata.csv"}}, ""},
    };
    TGridModel grid;
    MakeCityTable(grid);
    SetRows(grid, {{"a", "1", "2", "3"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The folder itself goes as well, and the next line makes it again together with shared,
        // so no link is left from the case before.
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "shared");
        for (const auto& [link, text] : c.links)
            fs::create_symlink(text, folder_ / link);
        const std::set<std::string> before = FilesIn(folder_);

        // A save that fails after the file was made takes it away again.
        const Caught failed = CatchFrom([&] {
            TFaultyFileSystem faulty(TSaveStep::Write);
            SaveGridToCsvFile(grid, name);
        });
        EXPECT_EQ(failed.className, c.file.empty() ? "EFCreateError" : "EWriteError");
        EXPECT_EQ(FilesIn(folder_), before);
        EXPECT_TRUE(FilesIn(folder_ / "shared").empty());

        const Caught caught = CatchFrom([&] { SaveGridToCsvFile(grid, name); });
        if (c.file.empty()) {
            EXPECT_EQ(caught.className, "EFCreateError");
            // The message gives the name the caller passed, not the one the links lead to.
            EXPECT_EQ(caught.message, Format(Msg::kFCreate, {std::string_view(name.string())}));
            EXPECT_EQ(FilesIn(folder_), before);
        } else {
            EXPECT_EQ(caught.className, "(nothing thrown)");
            EXPECT_EQ(ReadBytes(folder_ / c.file), "a,1,2,3\r\n");
        }
        // Saving must not turn a link into a plain file or change what it holds.
        for (const auto& [link, text] : c.links) {
            EXPECT_TRUE(fs::is_symlink(folder_ / link)) << link;
            EXPECT_EQ(fs::read_symlink(folder_ / link), text) << link;
        }
    }
}

// Covers the worst case of a rewrite in place: the new bytes fail halfway, and so does the attempt
// to put the old ones back. The journal is then the only complete copy, so the save must leave it
// and name it in its error, and the next load must use it.
TEST_F(CsvFile, ARewriteInPlaceThatCannotBeUndoneKeepsItsJournalWhichTheNextLoadRollsForward) {
    const fs::path real = folder_ / "real.csv", name = folder_ / "citydata.csv";
    WriteBytes(real, "old\r\n");
    fs::create_hard_link(real, name);
    // The journal's name is not known beforehand, so it is found below as the one file that was
    // not here before.
    const std::set<std::string> before = FilesIn(folder_);
    TGridModel grid;
    MakeCityTable(grid);
    SetRows(grid, {{"a", "1", "2", "3"}});

    const Caught caught = CatchFrom([&] {
        TFaultyFileSystem faulty(TSaveStep::Restore);
        SaveGridToCsvFile(grid, name);
    });
    // The file is half written twice over; the journal beside it holds the whole new table.
    EXPECT_NE(ReadBytes(name), "old\r\n");
    EXPECT_NE(ReadBytes(name), "a,1,2,3\r\n");
    std::vector<std::string> added;
    for (const std::string& file : FilesIn(folder_))
        if (!before.count(file)) added.push_back(file);
    ASSERT_EQ(added.size(), 1u);
    const fs::path journal = folder_ / added[0];
    EXPECT_EQ(journal.extension(), ".journal");
    EXPECT_EQ(ReadBytes(journal), "a,1,2,3\r\n");
    EXPECT_EQ(caught.className, "EWriteError");
    EXPECT_EQ(caught.message,
              Format(Msg::kRewriteNotUndone, {std::string_view(PathToAnsi(name.native())),
                                              std::string_view(PathToAnsi(journal.native()))}));

    // The next load finishes the rewrite, says so once, and reads the completed file.
    std::vector<AnsiString> told;
    const auto tell = [&](const AnsiString& notice) { told.push_back(notice); };
    TGridModel back;
    MakeCityTable(back);
    // The load runs on the restored file system, so this time the rewrite can succeed. It tells of
    // the completed file through the callback and not as an error report.
    LoadGridFromCsvFile(back, name, tell);
    EXPECT_EQ(told,
              std::vector<AnsiString>{Format(kCompletedFromJournal, {std::string_view(name.string())})});
    EXPECT_EQ(RowsOf(back), (Rows{{"a", "1", "2", "3"}}));
    EXPECT_EQ(ReadBytes(real), "a,1,2,3\r\n");
    // The load too must write into the existing file; replacing it would part the two names.
    EXPECT_TRUE(fs::equivalent(real, name));
    EXPECT_EQ(FilesIn(folder_), before);
    EXPECT_TRUE(reports_.empty());
    // The journal is gone after the first load, so a second one has nothing to complete and tells
    // nothing.
    LoadGridFromCsvFile(back, name, tell);
    EXPECT_EQ(told.size(), 1u);
}

// A journal belongs to the file whose name it carries between the leading dot and the hexadecimal
// digits. With several of them the latest write time decides, and the others go as well once the
// file is complete. If the file cannot be written, the journal stays for a later load and the file
// counts as unread.
TEST_F(CsvFile, ALoadRollsTheNewestJournalForwardAndKeepsJournalsItCannotApply) {
    const fs::path name = folder_ / "citydata.csv", other = folder_ / "other.csv";
    const std::string older = ".citydata.csv.00000000000000aa.journal",
                      newest = ".citydata.csv.00000000000000bb.journal",
                      foreign = ".other.csv.00000000000000cc.journal";
    const auto now = fs::file_time_type::clock::now();
    const struct {
        const char* how;
        bool file, linked;
        int refused; // 0: the file can be written; 1: it is read-only; 2: another program holds it
        std::vector<std::string> journals; // oldest first
        std::string bytes;                 // of citydata.csv afterwards
        std::set<std::string> left;        // journals still there
        bool told;
    } cases[] = {
        {"torn file with two names", true, true, 0, {newest}, "new\r\n", {}, true},
        {"two journals: the newest wins, both go", true, true, 0, {older, newest}, "new\r\n", {}, true},
        {"the file itself gone", false, false, 0, {newest}, "new\r\n", {}, true},
        {"only another file's journal", true, true, 0, {foreign}, "torn\r\nold\r\n", {foreign}, false},
        {"a read-only file", true, false, 1, {newest}, "torn\r\nold\r\n", {newest}, false},
        {"a file another program holds", true, true, 2, {newest}, "torn\r\nold\r\n", {newest}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The read-only case takes rights away, so they are given back before the files are
        // deleted for the next case.
        for (const auto& entry : fs::directory_iterator(folder_))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        for (const std::string& file : FilesIn(folder_))
            fs::remove(folder_ / file);
        if (c.file) WriteBytes(name, "torn\r\nold\r\n");
        if (c.linked) fs::create_hard_link(name, other);
        for (std::size_t i = 0; i < c.journals.size(); ++i) {
            // Only the last journal in the list holds "new", so a load that picked an earlier one
            // would leave "older" in the file. The times are ten and nine minutes back, which
            // makes the last listed the newest.
            WriteBytes(folder_ / c.journals[i], i + 1 == c.journals.size() ? "new\r\n" : "older\r\n");
            fs::last_write_time(folder_ / c.journals[i], now - std::chrono::minutes(10 - int(i)));
        }
        if (c.refused == 1) {
            fs::permissions(name, fs::perms::owner_read);
            // A user with full rights can write the file whatever its mode, so the case would not
            // stage a refusal.
            if (::access(name.c_str(), W_OK) == 0) continue; // this user may write read-only files
        }
        bool told = false;
        TGridModel grid;
        MakeCityTable(grid);
        reports_.clear();
        {
            // A load creates no file, so the Create step changes nothing for it.
            TFaultyFileSystem faulty(c.refused == 2 ? TSaveStep::Locked : TSaveStep::Create);
            LoadGridFromCsvFile(grid, name, [&](const AnsiString&) { told = true; });
        }
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(ReadBytes(name), c.bytes);
        // The second name must show the same bytes, which proves that the journal was written into
        // the shared file and did not replace it.
        if (c.linked) EXPECT_EQ(ReadBytes(other), c.bytes);
        std::set<std::string> left;
        for (const std::string& file : FilesIn(folder_))
            if (fs::path(file).extension() == ".journal") left.insert(file);
        EXPECT_EQ(left, c.left);
        // A file it could not complete is not read: a save would ask before replacing it.
        EXPECT_EQ(reports_.size(), c.refused ? 1u : 0u);
        EXPECT_EQ(CsvFileUnread(name), c.refused != 0);
    }
}

// After a full save the journal's older table must not come back with the next load, so the save
// removes it. A failed save must leave it, as it may hold the only complete table. Both are
// checked for a file with one name, which is replaced, and with two, which is rewritten in place.
TEST_F(CsvFile, ASaveSupersedesEveryJournalOfTheFile) {
    const fs::path name = folder_ / "citydata.csv";
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked);
        for (const std::string& file : FilesIn(folder_))
            fs::remove(folder_ / file);
        WriteBytes(name, "old\r\n");
        if (linked) fs::create_hard_link(name, folder_ / "other.csv");
        WriteBytes(folder_ / ".citydata.csv.00000000000000aa.journal", "older\r\n");
        TGridModel grid;
        MakeCityTable(grid);
        SetRows(grid, {{"a", "1", "2", "3"}});
        // A save that fails cleans up, but never a journal.
        const std::set<std::string> before = FilesIn(folder_);
        // The outcome is checked through the folder alone, so what was thrown is not looked at.
        CatchFrom([&] {
            TFaultyFileSystem faulty(TSaveStep::Write);
            SaveGridToCsvFile(grid, name);
        });
        EXPECT_EQ(FilesIn(folder_), before);
        SaveGridToCsvFile(grid, name);
        EXPECT_EQ(ReadBytes(name), "a,1,2,3\r\n");
        const std::set<std::string> left = linked ? std::set<std::string>{"citydata.csv", "other.csv"}
                                                  : std::set<std::string>{"citydata.csv"};
        EXPECT_EQ(FilesIn(folder_), left);
    }
}

// A leftover is removed only if it is a regular file, is older than the save, and is named with a
// dot, the file's name, a dot, exactly 16 lower-case hexadecimal digits and ".tmp". The table
// breaks these conditions one at a time: 15 and 17 digits, a "g", capitals, no leading dot,
// another file's name, a newer time, a folder and a link.
TEST_F(CsvFile, SaveRemovesOnlyItsOwnTemporaryFilesLeftByEarlierSaves) {
    enum TKind { File, Folder, Link };
    const struct {
        const char* name;
        bool old; // written before the save began
        TKind kind;
        bool removed;
    } cases[] = {
        {".citydata.csv.0123456789abcdef.tmp", true, File, true},
        {".citydata.csv.fedcba9876543210.tmp", true, File, true},
        {".citydata.csv.0123456789abcdef.tmp.x", true, File, false},
        {".citydata.csv.0123456789ABCDEF.tmp", true, File, false},
        {".citydata.csv.0123456789abcdeg.tmp", true, File, false},
        {".citydata.csv.0123456789abcde.tmp", true, File, false},
        {".citydata.csv.0123456789abcdef0.tmp", true, File, false},
        {"citydata.csv.0123456789abcdef.tmp", true, File, false},
        {".cities.csv.0123456789abcdef.tmp", true, File, false},
        {".citydata.csv.0123456789abcdef.TMP", true, File, false},
        {".citydata.csv.1111111111111111.tmp", false, File, false},
        {".citydata.csv.2222222222222222.tmp", true, Folder, false},
        {".citydata.csv.3333333333333333.tmp", true, Link, false},
        {"rf1234.tmp", true, File, false},
    };
    const fs::path path = folder_ / "citydata.csv";
    WriteBytes(path, "old\r\n");
    WriteBytes(folder_ / "other.csv", "other\r\n");
    const auto now = fs::file_time_type::clock::now();
    std::set<std::string> kept = {"citydata.csv", "other.csv"};
    for (const auto& c : cases) {
        const fs::path file = folder_ / c.name;
        if (c.kind == Folder) {
            fs::create_directory(file);
        } else if (c.kind == Link) {
            fs::create_symlink("other.csv", file);
        } else {
            WriteBytes(file, "partial");
        }
        // Fresh: as if another save of the same file were writing it right now.
        fs::last_write_time(file, c.old ? now - std::chrono::hours(1) : now + std::chrono::hours(1));
        if (!c.removed) kept.insert(c.name);
    }

    TGridModel grid;
    MakeCityTable(grid);
    SetRows(grid, {{"a", "1", "2", "3"}});
    SaveGridToCsvFile(grid, path);
    EXPECT_EQ(FilesIn(folder_), kept);
    EXPECT_EQ(ReadBytes(path), "a,1,2,3\r\n");
    // The link among the leftovers points here, so this file must come through untouched.
    EXPECT_EQ(ReadBytes(folder_ / "other.csv"), "other\r\n");
}

// Killed at the wrong instant, an earlier save may have left the table only in its temporary file.
TEST_F(CsvFile, SaveBesideAMissingFileKeepsTheTemporaryFilesOfEarlierSaves) {
    const fs::path path = folder_ / "citydata.csv", stale = folder_ / ".citydata.csv.0123456789abcdef.tmp";
    WriteBytes(stale, "the only copy\r\n");
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
    TGridModel grid;
    MakeCityTable(grid);
    SetRows(grid, {{"a", "1", "2", "3"}});
    // The leftover matches the name pattern and is an hour old, yet it stays because citydata.csv
    // does not exist when this save begins.
    SaveGridToCsvFile(grid, path);
    EXPECT_EQ(ReadBytes(path), "a,1,2,3\r\n");
    EXPECT_EQ(ReadBytes(stale), "the only copy\r\n");
    // Once the file is there, the leftover is nobody's.
    SaveGridToCsvFile(grid, path);
    EXPECT_EQ(FilesIn(folder_), std::set<std::string>{"citydata.csv"});
}

TEST_F(CsvFile, SaveThatCannotCreateNamesTheFile) {
    // The folder does not exist, so nothing can be made in it. The message must name the file
    // asked for and not a temporary one.
    const fs::path path = folder_ / "missing" / "citydata.csv";
    TGridModel grid;
    const Caught caught = CatchFrom([&] { SaveGridToCsvFile(grid, path); });
    EXPECT_EQ(caught.className, "EFCreateError");
    EXPECT_EQ(caught.message, Format(Msg::kFCreate, {std::string_view(path.string())}));
}

// On POSIX a rename can replace a read-only file as long as the folder is writable, so the refusal
// has to come from the save itself and not from the system.
TEST_F(CsvFile, SaveRefusesAReadOnlyFileAndLeavesIt) {
    const fs::path path = folder_ / "citydata.csv";
    WriteBytes(path, "ロンドン,0,169,58\r\n");
    fs::permissions(path, fs::perms::owner_read);
    // A user with full rights passes this check despite the mode, and then there is no refusal to
    // test.
    if (::access(path.c_str(), W_OK) == 0) GTEST_SKIP() << "this user may write read-only files";
    TGridModel grid;
    const Caught caught = CatchFrom([&] { SaveGridToCsvFile(grid, path); });
    EXPECT_EQ(caught.className, "EFCreateError");
    EXPECT_EQ(caught.message, Format(Msg::kFCreate, {std::string_view(path.string())}));
    EXPECT_EQ(ReadBytes(path), "ロンドン,0,169,58\r\n");
    // The refused save must leave no temporary file behind either.
    EXPECT_EQ(FilesIn(folder_), std::set<std::string>{"citydata.csv"});
}

TEST_F(CsvFile, FailureAtAnySaveStepLeavesTheOldFileAndNoTemporaryFile) {
    const fs::path path = folder_ / "citydata.csv";
    const AnsiString create = Format(Msg::kFCreate, {std::string_view(path.string())});
    // Failing to make or place the file names it in the message, while failing to write or flush
    // gives the general write error. The steps left out concern journals and held files, which
    // other tests cover.
    const struct {
        TSaveStep step;
        AnsiString className, message;
    } cases[] = {
        {TSaveStep::Create, "EFCreateError", create},
        {TSaveStep::Write, "EWriteError", Msg::kWriteError},
        {TSaveStep::Flush, "EWriteError", Msg::kWriteError},
        {TSaveStep::Replace, "EFCreateError", create},
    };
    TGridModel grid;
    MakeCityTable(grid);
    SetRows(grid, Rows(50, {"Washington, D.C.", "-5", "88", "50"}));
    for (const auto& c : cases) {
        // Without an old file the folder must end up empty, so a failed save may not leave even a
        // partial citydata.csv.
        for (const bool fileExists : {true, false}) {
            fs::remove(path);
            if (fileExists) WriteBytes(path, "ロンドン,0,169,58\r\n");
            const Caught caught = CatchFrom([&] {
                TFaultyFileSystem faulty(c.step);
                SaveGridToCsvFile(grid, path);
            });
            // TSaveStep is a scoped enum and cannot be streamed, so its number marks the failing
            // case.
            EXPECT_EQ(caught.className, c.className) << int(c.step);
            EXPECT_EQ(caught.message, c.message) << int(c.step);
            if (fileExists) {
                EXPECT_EQ(ReadBytes(path), "ロンドン,0,169,58\r\n") << int(c.step);
                EXPECT_EQ(FilesIn(folder_), std::set<std::string>{"citydata.csv"}) << int(c.step);
            } else {
                EXPECT_TRUE(FilesIn(folder_).empty()) << int(c.step);
            }
        }
    }
}

// Uses a real file system without room, as a check on the staged failures: the write error here
// comes from the system itself.
TEST_F(CsvFile, SaveOnAFullDiskLeavesTheOldFile) {
    const fs::path disk = folder_ / "disk";
    fs::create_directory(disk);
    // Mounting needs rights an ordinary user lacks, so the test is skipped there and does not
    // fail.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    // Unmounts on leaving the test by any path, a failed ASSERT included, and so before TearDown
    // deletes the folder. MNT_DETACH lets this work even if a file there is still open.
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};

    const fs::path path = disk / "citydata.csv";
    // Written before the disk is filled, as there would be no room for it afterwards.
    WriteBytes(path, "ロンドン,0,169,58\r\n");
    {
        const int filler = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(filler, 0);
        const std::string block(4096, 'x');
        // Writes blocks until one fails or writes nothing, which is the sign that the disk is
        // full.
        while (::write(filler, block.data(), block.size()) > 0) {
        }
        ::close(filler);
    }
    TGridModel grid;
    MakeCityTable(grid);
    // At 27 bytes or more a row, the 2000 rows come to at least 54,000 bytes, far more than the
    // filler can have left over.
    SetRows(grid, Rows(2000, {"Washington, D.C.", "-5", "88", "50"}));
    const Caught caught = CatchFrom([&] { SaveGridToCsvFile(grid, path); });
    EXPECT_EQ(caught.className, "EWriteError");
    EXPECT_EQ(caught.message, Msg::kWriteError);
    EXPECT_EQ(ReadBytes(path), "ロンドン,0,169,58\r\n");
    // The temporary file must be gone too; on a full disk a partial one would go on taking up
    // room.
    EXPECT_EQ(FilesIn(disk), (std::set<std::string>{"citydata.csv", "filler"}));
}
