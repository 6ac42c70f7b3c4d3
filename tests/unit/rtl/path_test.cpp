#include "platform/rtl/Path.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(Path, SplitsLikeTheSystemPathLibrary) {
    // The folder and name parts the program takes of its own path and of the files beside it.
    const char* cases[] = {
        "/opt/q/Quillmere.exe", "/Quillmere.exe", "Quillmere.exe", "q//Quillmere.exe", "/opt/q/", "", "/"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const std::filesystem::path expected(text);
        EXPECT_EQ(TPath(text).parent_path().native(), expected.parent_path().native());
        EXPECT_EQ(TPath(text).filename().native(), expected.filename().native());
    }
}

TEST(Path, JoinsANameWithOneSeparator) {
    EXPECT_EQ((TPath("/opt/q") / "citydata.csv").native(), "/opt/q/citydata.csv");
    EXPECT_EQ((TPath("/") / "citydata.csv").native(), "/citydata.csv");
    EXPECT_EQ((TPath("/opt/q/") / "citydata.csv").native(), "/opt/q/citydata.csv");
    EXPECT_EQ((TPath() / "citydata.csv").native(), "citydata.csv");
    // The folder of a file at the root, joined again, names a file at the root.
    EXPECT_EQ((TPath("/Quillmere.exe").parent_path() / "readme.htm").native(), "/readme.htm");
}

TEST(Path, TakesASystemPathAsItIs) {
    const std::filesystem::path folder = std::filesystem::path("/tmp") / "表示ソ";
    const TPath path = folder;
    EXPECT_EQ(path.native(), folder.native());
    EXPECT_EQ(path, TPath("/tmp/表示ソ"));
}
