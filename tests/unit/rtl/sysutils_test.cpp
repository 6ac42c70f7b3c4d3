/*
 * Checks that formatting inserts arguments as they are, when an error text gains a full stop, and
 * how components own and free one another.
 */
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

TEST(Format, ArgumentsAreNeverReadAsFormats) {
    EXPECT_EQ(Format(Msg::kFOpen, {std::string_view("C:\\%s%d%p.csv")}),
              "ファイル C:\\%s%d%p.csv は開けません");
    EXPECT_EQ(Format(Msg::kListIndex, {std::int64_t{-7}}), "リストのインデックスが範囲を超えています (-7)");
    EXPECT_EQ(Format("100%% %s", {}), "100% %s");
}

// The last byte decides: ")" sorts below ".", and the bytes of UTF-8 text must compare as unsigned
// to sort above it.
TEST(ErrorBoxText, FullStopOnlyAfterBytesSortingAfterIt) {
    EXPECT_EQ(ErrorBoxText("abc"), "abc.");
    EXPECT_EQ(ErrorBoxText("abc."), "abc.");
    EXPECT_EQ(ErrorBoxText("(0)"), "(0)");
    EXPECT_EQ(ErrorBoxText(""), "");
    EXPECT_EQ(ErrorBoxText("ありません"), "ありません.");
}

namespace {
struct Probe : TComponent {
    Probe(TComponent* owner, int* deaths) : TComponent(owner), deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};
} // namespace

TEST(TComponent, OwnerFreesWhatItOwnsAndFreedChildLeavesOwner) {
    int deaths = 0;
    auto* owner = new TComponent(nullptr);
    auto* a = new Probe(owner, &deaths);
    new Probe(owner, &deaths);
    new Probe(a, &deaths);
    EXPECT_EQ(owner->ComponentCount(), 2);
    // Frees a and the probe it owns, and takes a off the owner's list, or deleting the owner would
    // free it twice.
    delete a;
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(owner->ComponentCount(), 1);
    delete owner;
    EXPECT_EQ(deaths, 3);
}
