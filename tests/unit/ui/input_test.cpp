/*
 * Checks that held keys and mouse buttons are turned into shift flags that combine without
 * disturbing one another.
 */
#include "platform/ui/Input.h"

#include <gtest/gtest.h>

TEST(ShiftState, EachHeldKeyAndButtonGivesItsOwnFlag) {
    // Single keys come first to tie each member to its flag; combinations then show that the flags
    // are joined with a bitwise or.
    const struct {
        THeldKeys held;
        TShiftState shift;
    } cases[] = {
        {{}, 0},
        {{.Shift = true}, ssShift},
        {{.Ctrl = true}, ssCtrl},
        {{.Alt = true}, ssAlt},
        {{.Left = true}, ssLeft},
        {{.Right = true}, ssRight},
        {{.Middle = true}, ssMiddle},
        {{.Shift = true, .Ctrl = true, .Alt = true}, ssShift | ssCtrl | ssAlt},
        {{.Alt = true, .Left = true, .Middle = true}, ssAlt | ssLeft | ssMiddle},
        {{true, true, true, true, true, true}, ssShift | ssCtrl | ssAlt | ssLeft | ssRight | ssMiddle},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShiftState(c.held), c.shift) << c.shift;
}
