#pragma once
// Under a high-contrast scheme every text and background that the program sets itself gives way to
// the scheme's own colours: a background to the window colour, a text to the colour that goes with
// its background, a link to the hot-light colour. Colours that name system colours already follow
// the scheme. A windowless control without text (the coloured band before a clock line's name) is a
// mark, nothing to read: it keeps its colour.
#include "platform/ui/Controls.h"

struct TShownColors {
    TColor Text, Back;
    bool operator==(const TShownColors&) const = default;
};

enum class TColorKind : unsigned char { Plain, Link, Mark };

TShownColors ShownColors(TColor text, TColor back, TColorKind kind, bool highContrast);

// A text that is clicked (a hand cursor) is a link; a windowless control without text a mark.
TColorKind ColorKind(const TControl& control);

// A control's text and background as they show under the realisation's scheme.
TShownColors ShownColors(const TControl& control);
