/*
 * Compares the text and background colours that the clock lines' labels show with high contrast
 * off and on. Each case holds a label and both expected pairs, and the loop switches the headless
 * setting on one open window, so the colours must follow it without a restart.
 */
#include "AppFixture.h"

#include "platform/ui/Contrast.h"

namespace {

// TColor keeps red in the low byte: 0xEBD7FF is red FF, green D7, blue EB.
constexpr TColor kPink = 0xEBD7FF, kPaleCyan = 0xFFFFCA, kPaleGreen = 0xC1FFC1;

} // namespace

using HighContrast = AppFixture;

TEST_F(HighContrast, ClockLinesTakeTheSchemesColoursAndKeepTheirOwnAsAMark) {
    StartMainWindow();
    struct TCase {
        TLabel* Label;
        TShownColors Plain, High;
    };
    // Label0 to Label2 keep their tint in high contrast and so still mark their lines, while the
    // names, times and differences go over to the system's window colours.
    const TShownColors line0{clWindowText, kPink}, line1{clWindowText, kPaleCyan},
        line2{clWindowText, kPaleGreen};
    const TShownColors text{clWindowText, clWindow};
    const TCase cases[] = {
        {FormMain->Label0, line0, line0},          {FormMain->LabelCityName0, line0, text},
        {FormMain->LabelTime0, line0, text},       {FormMain->Label1, line1, line1},
        {FormMain->LabelDifference1, line1, text}, {FormMain->Label2, line2, line2},
        {FormMain->LabelCityName2, line2, text},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label->Name());
        headless.HighContrastOn = false;
        EXPECT_EQ(ShownColors(*c.Label), c.Plain);
        headless.HighContrastOn = true;
        EXPECT_EQ(ShownColors(*c.Label), c.High);
    }
}
