#pragma once
// Objects of one size carved from whole chunks, for a class with very many small objects (a map's
// markers): no heap header per object, objects made one after another lie one after another, and
// a set freed whole costs no heap work per object. A slot freed alone is reused next; when the last
// slot goes, every chunk goes back to the heap, so a large set leaves nothing held behind it.
//
// Under AddressSanitizer free slots are poisoned, so a pointer kept across a rebuild meets freed
// memory, and the pool hides its chunk pointers from the leak checker, so a slot never freed is
// reported as its chunk leaking.
#include <cstddef>
#include <cstdint>
#include <vector>

class TSlotPool {
public:
    // slotSize: at least a pointer and a multiple of the alignment the objects need (at most
    // that of max_align_t).
    TSlotPool(std::size_t slotSize, std::size_t slotsPerChunk);
    // A slot still in use keeps its chunk: its object may still be reached.
    ~TSlotPool() = default;
    TSlotPool(const TSlotPool&) = delete;
    TSlotPool& operator=(const TSlotPool&) = delete;

    // Throws std::bad_alloc when a new chunk cannot be had.
    void* Allocate();
    void Release(void* slot);

    std::size_t SlotSize() const { return slotSize_; }
    std::size_t Live() const { return live_; }
    std::size_t Chunks() const { return chunks_.size(); }

private:
    std::size_t slotSize_, slotsPerChunk_;
    // Chunk pointers and the free list's head, as Hide() stores them.
    std::vector<std::uintptr_t> chunks_;
    std::uintptr_t free_;
    // Slots taken from the last chunk.
    std::size_t taken_;
    std::size_t live_ = 0;
};
