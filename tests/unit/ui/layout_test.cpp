/*
 * Builds controls from a table of rows and checks that each lands in the form's matching field
 * with its parent, position and settings. A row whose settings belong to another control class
 * must be refused with an exception.
 */
#include "platform/headless/Headless.h"
#include "platform/ui/Layout.h"

#include <gtest/gtest.h>

namespace {
struct TProbeForm : TForm {
    using TForm::TForm;
    // CreateControls fills these through the member pointers in the rows. The box's row comes
    // before the label's, which names Box as its parent.
    TGroupBox* Box = nullptr;
    TLabel* Label = nullptr;
    TEdit* Edit = nullptr;
};
using TRow = TLayoutRow<TProbeForm, TGroupBox, TLabel, TEdit>;
} // namespace

TEST(CreateControls, PlacesEachRowInItsParentAndRefusesAnotherClassesSettings) {
    THeadless headless;
    TProbeForm form(nullptr);
    const TRow rows[] = {
        {.Field = &TProbeForm::Box, .Name = "Box", .Left = 8, .Top = 8, .Width = 100, .Height = 60},
        {.Field = &TProbeForm::Label,
         .Parent = &TProbeForm::Box,
         .Left = 4,
         .Top = 20,
         .Width = 50,
         .Height = 12,
         .Caption = "名前",
         .Settings = TLabelSettings{.AutoSize = false, .Color = clWhite}},
    };
    CreateControls(form, std::span<const TRow>(rows));
    ASSERT_NE(form.Label, nullptr);
    EXPECT_EQ(form.Box->Name(), "Box");
    EXPECT_EQ(form.Label->Parent(), form.Box);
    EXPECT_EQ(form.Label->Left(), 4);
    EXPECT_EQ(form.Label->Caption(), "名前");
    EXPECT_FALSE(form.Label->AutoSize());
    // Giving a colour in the settings also stops the label from following its parent's.
    EXPECT_FALSE(form.Label->ParentColor());

    // A label row carrying an edit box's settings is a slip in the table, not a default label.
    const TRow wrong[] = {
        {.Field = &TProbeForm::Label, .Settings = TEditSettings{.ImeMode = TImeMode::imOpen}}};
    EXPECT_THROW(CreateControls(form, std::span<const TRow>(wrong)), Exception);
}
