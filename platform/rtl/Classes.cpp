/*
 * Keeps the two-way tie between an owner and its components. The owner lists the component, and
 * the component remembers its owner and its index in that list, which makes removal quick. Every
 * change to the list must keep those indexes right.
 */
#include "platform/rtl/Classes.h"

#include <utility>

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Owned components go first, while this object is still on its own owner's list.
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

TComponent::TMore& TComponent::More() {
    if (!more_) more_ = std::make_unique<TMore>();
    return *more_;
}

void TComponent::DestroyComponents() {
    if (!more_) return;
    // Newest first, so that later components, which may refer to earlier ones, go first.
    std::vector<TComponent*>& list = more_->components;
    while (!list.empty()) {
        TComponent* last = list.back();
        list.pop_back();
        if (!last) {
            --more_->holes;
            continue;
        }
        // The entry is already off the list; clearing the owner keeps the component's destructor
        // from removing it again through a stale index.
        last->owner_ = nullptr;
        last->Free();
    }
    more_->holes = 0;
}

void TComponent::InsertComponent(TComponent* component) {
    if (component->owner_) component->owner_->RemoveComponent(component);
    std::vector<TComponent*>& list = More().components;
    component->owner_ = this;
    component->ownerIndex_ = list.size();
    list.push_back(component);
}

void TComponent::RemoveComponent(TComponent* component) {
    // A component of another owner is left alone, since its index refers to a different list.
    if (component->owner_ != this) return;
    component->owner_ = nullptr;
    RemoveFromHoledList(more_->components, more_->holes, component->ownerIndex_,
                        [](TComponent* c, std::size_t index) { c->ownerIndex_ = index; });
}

const AnsiString& TComponent::Name() const {
    static const AnsiString none;
    return more_ ? more_->name : none;
}

void TComponent::SetName(AnsiString name) {
    // Setting an empty name on a component without extras allocates nothing.
    if (more_ || !name.empty()) More().name = std::move(name);
}
