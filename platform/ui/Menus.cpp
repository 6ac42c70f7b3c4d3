#include "platform/ui/Menus.h"

#include <algorithm>

namespace {
int gNextCommand = 100;
} // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), command_(gNextCommand++) {}

TMenuItem::~TMenuItem() {
    if (parentItem_) {
        auto& v = parentItem_->items_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    for (TMenuItem* i : items_)
        i->parentItem_ = nullptr;
}

void TMenuItem::Add(TMenuItem* item) {
    item->parentItem_ = this;
    items_.push_back(item);
}

void TMenuItem::Click() {
    if (OnClick) OnClick(this);
}

TMenuItem* TMenuItem::Find(int command) {
    if (command_ == command) return this;
    for (TMenuItem* i : items_)
        if (TMenuItem* f = i->Find(command)) return f;
    return nullptr;
}

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(this)) {}

bool TMainMenu::DispatchCommand(int command) {
    TMenuItem* item = items_->Find(command);
    if (!item || item == items_) return false;
    GuardedCall(item, [item] { item->Click(); });
    return true;
}
