#pragma once
// Objects, persistent objects and components with owners: an owner frees what it owns.
#include "AnsiString.h"

#include <cstddef>
#include <memory>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
    // Runs while the object is still whole, before any destructor: the place for handlers
    // that must see the derived object (a form's OnDestroy).
    virtual void BeforeDestruction() {}
    // Frees the object the way an owner does: BeforeDestruction, then delete.
    void Free() {
        BeforeDestruction();
        delete this;
    }
};

class TPersistent : public TObject {};

// A list with removal in constant time, as owners and parents keep: a removed entry leaves a
// hole (null) until holes are the majority and the list closes up, renumbering what stays through
// renumber(item, newIndex). The last entry simply goes, with any holes before it.
// A list that held many more than it does now (a large map replaced by a small one) gives its room
// back; halving at a quarter keeps the copies linear in what was removed.
template <class V> void ShrinkIfMostlyEmpty(V& list) {
    if (list.capacity() > 256 && list.size() < list.capacity() / 4) V(list).swap(list);
}

template <class T, class Renumber>
void RemoveFromHoledList(std::vector<T*>& list, std::size_t& holes, std::size_t index, Renumber renumber) {
    if (index + 1 == list.size()) {
        list.pop_back();
        while (!list.empty() && !list.back()) {
            list.pop_back();
            --holes;
        }
        ShrinkIfMostlyEmpty(list);
        return;
    }
    list[index] = nullptr;
    ++holes;
    if (holes > 32 && holes * 2 > list.size()) {
        std::size_t out = 0;
        for (T* item : list) {
            if (!item) continue;
            renumber(item, out);
            list[out++] = item;
        }
        list.resize(out);
        holes = 0;
    }
    ShrinkIfMostlyEmpty(list);
}

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const {
        return more_ ? static_cast<int>(more_->components.size() - more_->holes) : 0;
    }
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Frees every owned component now, newest first.
    void DestroyComponents();
    // The owned components in creation order.
    template <class F> void ForEachComponent(F&& f) const {
        if (!more_) return;
        for (TComponent* c : more_->components)
            if (c) f(c);
    }

    // Empty until set.
    const AnsiString& Name() const;
    void SetName(AnsiString name);

private:
    // A name and components of its own: what a form has and a map's many markers never do, so
    // it is kept apart and made on the first need.
    struct TMore {
        AnsiString name;
        // Freed slots stay null until compaction, so freeing many components stays linear.
        std::vector<TComponent*> components;
        std::size_t holes = 0;
    };
    TMore& More();

    std::unique_ptr<TMore> more_;
    TComponent* owner_ = nullptr;
    std::size_t ownerIndex_ = 0;
};
