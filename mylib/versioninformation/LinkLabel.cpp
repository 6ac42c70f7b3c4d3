#include "mylib/versioninformation/VersionInformation.h"

#include "platform/rtl/Shell.h"

TLinkLabel::TLinkLabel(TComponent* owner) : TLabel(owner) {
    // A font of its own, not the panel's or form's: setting its colour detaches it.
    Font().SetColor(clNavy);
    SetCursor(crHandPoint);
    SetShowHint(true);
}

void TLinkLabel::SetExecutable(bool value) {
    executable_ = value;
    SetCursor(value ? crHandPoint : crArrow);
}

void TLinkLabel::MouseEnter() {
    TLabel::MouseEnter();
    if (!executable_) return;
    savedColor_ = Font().Color();
    Font().SetColor(HoverColor);
    SetHint(Target());
}

void TLinkLabel::MouseLeave() {
    TLabel::MouseLeave();
    if (executable_) Font().SetColor(savedColor_);
}

void TLinkLabel::Click() {
    if (!executable_) return;
    TCustomForm* form = OwnerForm();
    if (ShellSucceeded(ShellOpen(Target(), NativeWindow()))) return;
    // The second line is FileName itself, empty when the caption was the target.
    Realisation().ShowMessageBox(kShellFailedText + FileName, Application ? Application->Title : AnsiString(),
                                 mbOk, form);
}

TCustomForm* TLinkLabel::OwnerForm() const {
    for (TWinControl* p = Parent(); p; p = p->Parent())
        if (auto* form = dynamic_cast<TCustomForm*>(p)) return form;
    return nullptr;
}
