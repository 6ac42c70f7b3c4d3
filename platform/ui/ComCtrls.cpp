/*
 * Keeps a status bar's panels and announces each change to them.
 */
#include "platform/ui/ComCtrls.h"

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner) {}

void TStatusBar::AddPanel(TStatusPanel panel) {
    panels_.push_back(std::move(panel));
    // -1: no single panel's text changed.
    changedPanel_ = -1;
    Changed(TChange::Content);
}

void TStatusBar::SetPanelText(int index, AnsiString text) {
    TStatusPanel& p = panels_.at(index);
    if (p.Text == text) return;
    p.Text = std::move(text);
    // Set before Changed, during which a peer may read it.
    changedPanel_ = index;
    Changed(TChange::Content);
}
