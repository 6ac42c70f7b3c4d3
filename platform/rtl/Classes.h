#pragma once
// Persistent objects and components with owners: an owner frees what it owns.
#include "AnsiString.h"

#include <vector>

class TPersistent {
public:
    virtual ~TPersistent() = default;
};

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(index); }
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    bool Destroying() const { return destroying_; }

    AnsiString Name;

protected:
    // Marks the start of destruction so that members being torn down see it.
    void BeginDestroy() { destroying_ = true; }

private:
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    bool destroying_ = false;
};
