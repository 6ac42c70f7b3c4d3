#pragma once
// The main menu: items with captions (an "&" marks the access key) and click handlers.
#include "platform/rtl/Classes.h"
#include "platform/ui/Controls.h"

#include <vector>

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;
    AnsiString Caption;
    TNotifyEvent OnClick;
    // The command number the realisation reports when the item is chosen; unique per process.
    int Command() const { return command_; }
    // A fixed number, so that other programs (tests) can choose the item.
    void SetCommand(int command) { command_ = command; }
    bool IsSeparator() const { return Caption == "-"; }
    void Add(TMenuItem* item);
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(index); }
    virtual void Click();
    // The item with this command among this item and its descendants.
    TMenuItem* Find(int command);

private:
    std::vector<TMenuItem*> items_;
    TMenuItem* parentItem_ = nullptr;
    int command_;
};

class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TComponent* owner);
    TMenuItem* Items() const { return items_; }
    // Chooses the item with this command, guarded; false when there is none.
    bool DispatchCommand(int command);

private:
    TMenuItem* items_;
};
