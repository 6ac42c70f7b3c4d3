#include "platform/rtl/Classes.h"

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
    if (component->ownerIndex_ + 1 == components_.size()) {
        // The newest component: nothing to mark, and no holes left at the end.
        components_.pop_back();
        while (!components_.empty() && !components_.back()) {
            components_.pop_back();
            --holes_;
        }
        return;
    }
    components_[component->ownerIndex_] = nullptr;
    ++holes_;
    if (holes_ > 32 && holes_ * 2 > components_.size()) Compact();
}

void TComponent::Compact() {
    std::size_t out = 0;
    for (TComponent* c : components_) {
        if (!c) continue;
        c->ownerIndex_ = out;
        components_[out++] = c;
    }
    components_.resize(out);
    holes_ = 0;
}
