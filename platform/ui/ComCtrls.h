#pragma once
// The status bar.
#include "platform/ui/Forms.h"

#include <vector>

enum class TStatusPanelBevel { pbNone, pbLowered, pbRaised };

struct TStatusPanel {
    int Width = 50;
    TAlignment Alignment = TAlignment::taLeftJustify;
    TStatusPanelBevel Bevel = TStatusPanelBevel::pbLowered;
    AnsiString Text;
};

class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TComponent* owner);
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    const TStatusPanel& Panel(int index) const { return panels_.at(index); }
    void AddPanel(TStatusPanel panel);
    void SetPanelText(int index, AnsiString text);
    bool SizeGrip = true;
    // The panel whose text changed last, for a peer that updates one part.
    int ChangedPanel() const { return changedPanel_; }

private:
    std::vector<TStatusPanel> panels_;
    int changedPanel_ = -1;
};
