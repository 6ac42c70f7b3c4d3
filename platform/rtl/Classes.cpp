#include "platform/rtl/Classes.h"

#include <utility>

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
    // Newest first, so that later components, which may refer to earlier ones, go first.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        if (!last) {
            --holes_;
            continue;
        }
        last->owner_ = nullptr;
        last->Free();
    }
    holes_ = 0;
}

void TComponent::InsertComponent(TComponent* component) {
    if (component->owner_) component->owner_->RemoveComponent(component);
    component->owner_ = this;
    component->ownerIndex_ = components_.size();
    components_.push_back(component);
}

void TComponent::RemoveComponent(TComponent* component) {
    if (component->owner_ != this) return;
    component->owner_ = nullptr;
    RemoveFromHoledList(components_, holes_, component->ownerIndex_,
                        [](TComponent* c, std::size_t index) { c->ownerIndex_ = index; });
}

const AnsiString& TComponent::Name() const {
    static const AnsiString none;
    return name_ ? *name_ : none;
}

void TComponent::SetName(AnsiString name) {
    if (name_) {
        *name_ = std::move(name);
    } else if (!name.empty()) {
        name_ = std::make_unique<AnsiString>(std::move(name));
    }
}
