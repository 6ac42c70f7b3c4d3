#include "platform/ui/Contrast.h"

#include "platform/ui/Forms.h"

TShownColors ShownColors(TColor text, TColor back, TColorKind kind, bool highContrast) {
    if (!highContrast || kind == TColorKind::Mark) return {text, back};
    if (!(back & clSystemColor)) back = clWindow;
    if (kind == TColorKind::Link)
        text = clHotLight;
    else
        text = back == clBtnFace ? clBtnText : clWindowText;
    return {text, back};
}

TColorKind ColorKind(const TControl& control) {
    if (control.Cursor() == crHandPoint) return TColorKind::Link;
    return !control.IsWindowed() && control.Caption().empty() ? TColorKind::Mark : TColorKind::Plain;
}

TShownColors ShownColors(const TControl& control) {
    return ShownColors(control.EffectiveFont().Color(), control.EffectiveColor(), ColorKind(control),
                       Realisation().HighContrast());
}
