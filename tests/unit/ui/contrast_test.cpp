/*
 * Checks which text and background colours ShownColors returns for a requested pair, with high
 * contrast off and on. Each case runs through both modes: off must return the pair unchanged, on
 * must return the scheme's colours, except that a mark keeps its background.
 */
#include "platform/ui/Contrast.h"

#include <gtest/gtest.h>

namespace {

// TColor holds blue in the high byte and red in the low one, so 0xFFFFCA is red 0xCA with full
// green and blue.
constexpr TColor kPaleCyan = 0xFFFFCA, kPink = 0xEBD7FF;

TEST(ShownColors, HighContrastGivesTheSchemesColoursForWhatTheProgramSets) {
    struct TCase {
        const char* What;
        TColor Text, Back;
        TColorKind Kind;
        TShownColors Plain, High;
    };
    const TCase cases[] = {
        {"a clock line's text",
         clWindowText,
         kPaleCyan,
         TColorKind::Plain,
         {clWindowText, kPaleCyan},
         {clWindowText, clWindow}},
        {"black text on the face",
         clBlack,
         clBtnFace,
         TColorKind::Plain,
         {clBlack, clBtnFace},
         {clBtnText, clBtnFace}},
        {"the grid's white cells",
         clWindowText,
         clWhite,
         TColorKind::Plain,
         {clWindowText, clWhite},
         {clWindowText, clWindow}},
        {"a link", clNavy, clBtnFace, TColorKind::Link, {clNavy, clBtnFace}, {clHotLight, clBtnFace}},
        {"a mark keeps its colour",
         clWindowText,
         kPink,
         TColorKind::Mark,
         {clWindowText, kPink},
         {clWindowText, kPink}},
        {"system colours as they are",
         clWindowText,
         clWindow,
         TColorKind::Plain,
         {clWindowText, clWindow},
         {clWindowText, clWindow}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(ShownColors(c.Text, c.Back, c.Kind, false), c.Plain);
        // The text follows its background: black on clBtnFace becomes clBtnText.
        EXPECT_EQ(ShownColors(c.Text, c.Back, c.Kind, true), c.High);
    }
}

} // namespace
