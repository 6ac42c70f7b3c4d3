/*
 * These tests run TFileVersionInfo against an in-memory version service, so no real file is
 * opened. A path write makes the object ask the service for a size, load a buffer and query texts
 * from it, then derive the version parts from the stored file version. The fixture installs the
 * fake before a test body and puts the previous service back afterwards. The fake logs sizes asked
 * and blocks queried and can be told to fail at a chosen stage, so tests check both the resulting
 * texts and the calls behind them.
 */
#include "mylib/versioninformation/VersionInformation.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/VersionService.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <new>
#include <vector>

namespace {

// Ends in a backslash, so a key can be appended directly to form the full block name, as in kTable
// + "Comments".
const AnsiString kTable = "\\StringFileInfo\\041103A4\\";

// Version data by path. The loaded buffer carries the number of the load, so a query shows
// which load's data it was given.
class TFakeVersionService : public IVersionService {
public:
    // Two of the faults throw std::bad_alloc and LoadFails only returns false, so both ways of
    // failing can be exercised. A fault stays in force until the test assigns another.
    enum class TFault { None, SizeThrows, LoadFails, QueryThrows };

    // Outer key is the path, inner key the complete block name including the table prefix, not the
    // bare key.
    std::map<TPath, std::map<AnsiString, AnsiString>> Files;
    TFault Fault = TFault::None;
    std::vector<TPath> Asked;
    std::vector<AnsiString> Queries;

    // Logs the path before any fault is raised, so a failed attempt still shows in Asked. A listed
    // file reports the size of one std::size_t, the room LoadInfo needs for its load number; an
    // unlisted one reports 0, meaning no version data.
    std::uint32_t InfoSize(const TPath& file) override {
        Asked.push_back(file);
        if (Fault == TFault::SizeThrows) throw std::bad_alloc();
        return Files.count(file) ? sizeof(std::size_t) : 0;
    }
    bool LoadInfo(const TPath& file, std::span<std::byte> buffer) override {
        if (Fault == TFault::LoadFails || buffer.size() != sizeof(std::size_t)) return false;
        // The number is taken before the push, so it is the index of the entry added next: the
        // first load writes 0 and loads_[0] holds its path.
        std::size_t load = loads_.size();
        loads_.push_back(file);
        std::memcpy(buffer.data(), &load, sizeof load);
        return true;
    }
    bool QueryText(std::span<const std::byte> data, const AnsiString& subBlock, AnsiString& value) override {
        Queries.push_back(subBlock);
        if (Fault == TFault::QueryThrows) throw std::bad_alloc();
        std::size_t load = 0;
        // Copied out byte by byte because a span of bytes need not be aligned for std::size_t.
        std::memcpy(&load, data.data(), sizeof load);
        // The buffer leads only to a path, and the texts come from Files as it stands at query
        // time. Editing Files between a load and a query therefore changes the answer.
        const auto& table = Files.at(loads_.at(load));
        auto it = table.find(subBlock);
        if (it == table.end()) return false;
        value = it->second;
        return true;
    }

private:
    std::vector<TPath> loads_;
};

using TGetter = const AnsiString& (TFileVersionInfo::*)() const;

// The twelve keys in the order a FullPath write reads them, with their properties.
const std::pair<const char*, TGetter> kKeys[] = {
    {"Comments", &TFileVersionInfo::Comments},
    {"CompanyName", &TFileVersionInfo::CompanyName},
    {"FileVersion", &TFileVersionInfo::FileVersion},
    {"FileDescription", &TFileVersionInfo::FileDescription},
    {"InternalName", &TFileVersionInfo::InternalName},
    {"LegalTrademarks", &TFileVersionInfo::LegalTrademarks},
    {"LegalCopyright", &TFileVersionInfo::LegalCopyright},
    {"OriginalFilename", &TFileVersionInfo::OriginalFilename},
    {"PrivateBuild", &TFileVersionInfo::PrivateBuild},
    {"ProductName", &TFileVersionInfo::ProductName},
    {"ProductVersion", &TFileVersionInfo::ProductVersion},
    {"SpecialBuild", &TFileVersionInfo::SpecialBuild},
};

// Kept apart from kKeys because these are computed from FileVersion and have no query of their
// own.
const TGetter kDerived[] = {&TFileVersionInfo::VersionMajor, &TFileVersionInfo::VersionMinor,
                            &TFileVersionInfo::VersionRelease, &TFileVersionInfo::VersionBuild,
                            &TFileVersionInfo::FormattedVersion};

// Leaves FullPath out because a failed read still keeps the path that was written.
void ExpectAllEmptyButFullPath(const TFileVersionInfo& info) {
    for (const auto& [key, getter] : kKeys)
        EXPECT_EQ((info.*getter)(), "") << key;
    for (TGetter getter : kDerived)
        EXPECT_EQ((info.*getter)(), "");
}

class FileVersionInfo : public ::testing::Test {
protected:
    // The service is shared beyond the fixture, so the one replaced is remembered and must be
    // restored before fake is destroyed.
    void SetUp() override { previous_ = SetVersionService(&fake); }
    void TearDown() override { SetVersionService(previous_); }

    // A file whose "041103A4" table holds the given values.
    void AddFile(const TPath& path, std::map<AnsiString, AnsiString> values) {
        // Merges into an existing table: a repeated key is overwritten, and keys not named in this
        // call keep their old values.
        auto& table = fake.Files[path];
        for (auto& [key, value] : values)
            table[kTable + key] = value;
    }

    TFakeVersionService fake;

private:
    IVersionService* previous_ = nullptr;
};

} // namespace

TEST_F(FileVersionInfo, CreateLeavesEveryTextEmptyAndReadsNothing) {
    TFileVersionInfo info(nullptr);
    EXPECT_EQ(info.FullPath(), "");
    ExpectAllEmptyButFullPath(info);
    EXPECT_TRUE(fake.Asked.empty());
}

TEST_F(FileVersionInfo, FullPathWriteReadsTheTwelveKeysInOrderThenFormatsTheStoredFileVersion) {
    std::map<AnsiString, AnsiString> values;
    // Each value contains its own key, so a getter wired to the wrong key fails the comparison.
    // FileVersion is then replaced by text that can be split and formatted.
    for (const auto& [key, getter] : kKeys)
        values[key] = AnsiString("値:") + key;
    values["FileVersion"] = "2.6.2.113";
    AddFile("C:\\世界時計\\Quillmere.exe", values);

    TFileVersionInfo info(nullptr);
    info.SetFullPath("C:\\世界時計\\Quillmere.exe");

    EXPECT_EQ(info.FullPath(), "C:\\世界時計\\Quillmere.exe");
    std::vector<AnsiString> expectedQueries;
    for (const auto& [key, getter] : kKeys) {
        EXPECT_EQ((info.*getter)(), values[key]) << key;
        expectedQueries.push_back(kTable + key);
    }
    // Formatting works on the stored text and reads nothing more from the file.
    EXPECT_EQ(fake.Queries, expectedQueries);
    EXPECT_EQ(info.VersionMajor(), "2");
    EXPECT_EQ(info.VersionMinor(), "6");
    EXPECT_EQ(info.VersionRelease(), "2");
    EXPECT_EQ(info.VersionBuild(), "113");
    EXPECT_EQ(info.FormattedVersion(), "2.06.02.0113");
}

// The part properties keep the raw text, while the formatted text pads to widths 1, 2, 2 and 4.
// "007" is already long enough and stays, "-5" gains its zero after the sign to give "-05", and "
// 7" becomes "07" although VersionRelease keeps the blank. Empty parts are skipped and a fifth is
// ignored.
TEST_F(FileVersionInfo, FormatsFourPartsPaddingOnlyShortOnes) {
    const struct {
        const char* FileVersion;
        const char* Major;
        const char* Minor;
        const char* Release;
        const char* Build;
        const char* Formatted;
    } cases[] = {
        {"2.6.2.113", "2", "6", "2", "113", "2.06.02.0113"},
        {"1.2.3.4", "1", "2", "3", "4", "1.02.03.0004"},
        {"12.0.0.0", "12", "0", "0", "0", "12.00.00.0000"},
        {"1.10.100.10000", "1", "10", "100", "10000", "1.10.100.10000"},
        {"3.007.1.2", "3", "007", "1", "2", "3.007.01.0002"},
        {"1..2.3.4", "1", "2", "3", "4", "1.02.03.0004"},
        {"1.2.3.4.5", "1", "2", "3", "4", "1.02.03.0004"},
        {"1.-5. 7.0", "1", "-5", " 7", "0", "1.-05.07.0000"},
    };
    for (const auto& c : cases) {
        AddFile("v.exe", {{"FileVersion", c.FileVersion}});
        TFileVersionInfo info(nullptr);
        info.SetFullPath("v.exe");
        EXPECT_EQ(info.VersionMajor(), c.Major) << c.FileVersion;
        EXPECT_EQ(info.VersionMinor(), c.Minor) << c.FileVersion;
        EXPECT_EQ(info.VersionRelease(), c.Release) << c.FileVersion;
        EXPECT_EQ(info.VersionBuild(), c.Build) << c.FileVersion;
        EXPECT_EQ(info.FormattedVersion(), c.Formatted) << c.FileVersion;
        EXPECT_EQ(info.GetVersionString(), c.Formatted) << c.FileVersion;
    }
}

TEST_F(FileVersionInfo, UnusableFileVersionRaisesAfterTheFileTextsAreStored) {
    // The index in a list error is the first missing part: "1.0" fills indexes 0 and 1, so 2
    // fails. "1, 0, 0, 1" has no dots and is a single part, so 1 fails. "1.x.3.4" has enough parts
    // but fails on converting "x".
    const struct {
        const char* FileVersion;
        bool ListError;
        AnsiString Message;
    } cases[] = {
        {"1.0", true, Format(Msg::kListIndex, {std::int64_t{2}})},
        {"1.2.3", true, Format(Msg::kListIndex, {std::int64_t{3}})},
        {"1, 0, 0, 1", true, Format(Msg::kListIndex, {std::int64_t{1}})},
        {"1.x.3.4", false, Format(Msg::kNotInteger, {std::string_view("x")})},
    };
    for (const auto& c : cases) {
        AddFile("old.exe", {{"FileVersion", "2.6.2.113"}});
        AddFile("bad.exe", {{"FileVersion", c.FileVersion}, {"ProductName", "製品"}});
        TFileVersionInfo info(nullptr);
        // A good file comes first so that its "2.06.02.0113" would be noticed if the failing write
        // left it behind.
        info.SetFullPath("old.exe");
        try {
            info.SetFullPath("bad.exe");
            ADD_FAILURE() << c.FileVersion << " raised nothing";
        } catch (const EStringListError& e) {
            EXPECT_TRUE(c.ListError) << c.FileVersion;
            EXPECT_EQ(e.Message(), c.Message);
        } catch (const EConvertError& e) {
            EXPECT_FALSE(c.ListError) << c.FileVersion;
            EXPECT_EQ(e.Message(), c.Message);
        }
        EXPECT_EQ(info.FullPath(), "bad.exe");
        EXPECT_EQ(info.FileVersion(), c.FileVersion);
        EXPECT_EQ(info.ProductName(), "製品");
        EXPECT_EQ(info.FormattedVersion(), "") << "the previous file's version stayed";
    }
}

TEST_F(FileVersionInfo, EveryFailingLookupGivesEmptyTexts) {
    using TFault = TFakeVersionService::TFault;
    AddFile("ok.exe", {{"ProductName", "製品"}, {"FileVersion", "1.2.3.4"}});
    fake.Files["english.exe"][AnsiString("\\StringFileInfo\\040904B0\\ProductName")] = "Product";
    fake.Files["english.exe"][AnsiString("\\StringFileInfo\\040904B0\\FileVersion")] = "1.2.3.4";
    const struct {
        const char* Name;
        const char* Path;
        TFault Fault;
    } cases[] = {
        {"empty path", "", TFault::None},
        {"no such file or no version data", "missing.exe", TFault::None},
        {"strings under another key", "english.exe", TFault::None},
        {"version data cannot be loaded", "ok.exe", TFault::LoadFails},
        {"out of memory sizing", "ok.exe", TFault::SizeThrows},
        {"out of memory querying", "ok.exe", TFault::QueryThrows},
    };
    for (const auto& c : cases) {
        TFileVersionInfo info(nullptr);
        fake.Fault = TFault::None;
        // Filling the object with good texts first makes the later emptiness prove that the write
        // cleared them. The fault must be reset before this, since the previous case may have left
        // one set.
        info.SetFullPath("ok.exe");
        fake.Fault = c.Fault;
        // No exception is expected even when the service throws std::bad_alloc. The missing
        // FileVersion does not raise either, unlike a present but too short one such as "1.0".
        EXPECT_NO_THROW(info.SetFullPath(c.Path)) << c.Name;
        EXPECT_EQ(info.FullPath(), c.Path);
        ExpectAllEmptyButFullPath(info);
        EXPECT_EQ(info.GetVersionValue("ProductName"), "") << c.Name;
    }
}

TEST_F(FileVersionInfo, MissingKeyIsEmptyWhileTheOthersAreRead) {
    AddFile("ok.exe", {{"ProductName", "製品"}, {"FileVersion", "1.2.3.4"}});
    TFileVersionInfo info(nullptr);
    info.SetFullPath("ok.exe");
    EXPECT_EQ(info.ProductName(), "製品");
    EXPECT_EQ(info.FormattedVersion(), "1.02.03.0004");
    EXPECT_EQ(info.PrivateBuild(), "");
    EXPECT_EQ(info.SpecialBuild(), "");
}

TEST_F(FileVersionInfo, LookupsReadTheFileNowWhilePropertiesKeepTheirSnapshotUntilTheNextWrite) {
    AddFile("app.exe", {{"ProductName", "旧"}, {"FileVersion", "1.0.0.0"}});
    TFileVersionInfo info(nullptr);
    info.SetFullPath("app.exe");
    // Changes the file behind the object's back. The Comments text is five bytes with a zero byte
    // in the middle, and the lookup below must stop at that zero.
    AddFile("app.exe",
            {{"ProductName", "新"}, {"FileVersion", "2.0.0.0"}, {"Comments", AnsiString("前\0後", 5)}});

    EXPECT_EQ(info.GetVersionValue("ProductName"), "新");
    EXPECT_EQ(info.GetVersionValue("Comments"), "前");
    EXPECT_EQ(info.ProductName(), "旧");
    EXPECT_EQ(info.FormattedVersion(), "1.00.00.0000");

    info.SetFullPath("app.exe");
    EXPECT_EQ(info.ProductName(), "新");
    EXPECT_EQ(info.FormattedVersion(), "2.00.00.0000");
}

TEST_F(FileVersionInfo, KeyWithABackslashIsRefusedButDoubleByteCharactersAreNot) {
    AddFile("app.exe", {{"ソフト", "ソフト名"}, {"a\\b", "other block"}});
    TFileVersionInfo info(nullptr);
    info.SetFullPath("app.exe");
    // The path write has already logged its own queries, which would spoil the exact comparison at
    // the end.
    fake.Queries.clear();

    // The second byte of "ソ" is 0x5C, the code of a backslash.
    EXPECT_EQ(info.GetVersionValue("ソフト"), "ソフト名");
    // The block exists in the fake, so an empty result cannot come from a missing key. The query
    // log confirms that the service was not asked for it.
    EXPECT_EQ(info.GetVersionValue("a\\b"), "");
    EXPECT_EQ(fake.Queries, std::vector<AnsiString>{kTable + "ソフト"});
}

// The service must receive the TPath itself, while the FullPath property holds its ANSI text.
TEST_F(FileVersionInfo, PathWriteHandsTheRealPathToTheService) {
    const TPath path = TPath("dir") / "app.exe";
    fake.Files[path][kTable + "ProductName"] = "製品";
    TFileVersionInfo info(nullptr);
    info.SetFullPath(path);
    EXPECT_EQ(fake.Asked.back(), path);
    EXPECT_EQ(info.FullPath(), PathToAnsi(path));
    EXPECT_EQ(info.ProductName(), "製品");
}
