#pragma once
// Objects of one size carved from whole chunks, for a class with very many small objects (a map's
// markers): no heap header per object, objects made one after another lie one after another, and
// a set freed whole costs no heap work per object. A slot freed alone is reused next.
//
// When the last slot goes, the pool starts again from its first chunk and keeps its chunks for
// the set built next; Trim() then gives back the chunks that set did not reach, so a large set
// replaced by a small one leaves nothing held behind it.
// Under AddressSanitizer free slots are poisoned, so a pointer kept across a rebuild meets freed
// memory.
#include <cstddef>
#include <new>
#include <vector>

class TSlotPool {
public:
    // slotSize: at least a pointer and a multiple of the alignment the objects need (at most
    // that of max_align_t).
    TSlotPool(std::size_t slotSize, std::size_t slotsPerChunk);
    ~TSlotPool();
    TSlotPool(const TSlotPool&) = delete;
    TSlotPool& operator=(const TSlotPool&) = delete;

    // Throws std::bad_alloc when a new chunk cannot be had.
    void* Allocate();
    void Release(void* slot);
    // Gives back the chunks no slot was taken from since the pool last started again.
    void Trim() {
        for (std::size_t i = reached_; i < chunks_.size(); ++i)
            ::operator delete(chunks_[i]);
        chunks_.resize(reached_);
    }

    std::size_t SlotSize() const { return slotSize_; }
    std::size_t Live() const { return live_; }
    std::size_t Chunks() const { return chunks_.size(); }

private:
    std::size_t slotSize_, slotsPerChunk_;
    std::vector<char*> chunks_;
    // Freed slots, each holding the next.
    char* free_ = nullptr;
    // Chunks reached in this round, and slots taken from the last of them.
    std::size_t reached_ = 0, taken_;
    std::size_t live_ = 0;
};
