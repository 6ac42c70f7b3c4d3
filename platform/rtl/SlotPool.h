#pragma once
// Objects of one size carved from whole chunks, for a class with very many small objects (a map's
// markers): no heap header per object, objects made one after another lie one after another, and
// a set freed whole costs no heap work per object. A slot freed alone is reused next.
//
// When the last slot goes, the pool starts again from its first chunk and gives back the chunks
// this round did not reach: it keeps what the set just freed needed, for the set built next.
// Under AddressSanitizer free slots are poisoned, and every chunk goes back to the heap when the
// last slot goes, so a pointer kept across a rebuild meets freed memory; the pool hides its chunk
// pointers from the leak checker, so a slot never freed is reported as its chunk leaking.
#include <cstddef>
#include <cstdint>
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

    std::size_t SlotSize() const { return slotSize_; }
    std::size_t Live() const { return live_; }
    std::size_t Chunks() const { return chunks_.size(); }

private:
    void Restart();

    std::size_t slotSize_, slotsPerChunk_;
    // Chunk pointers and the free list's head, as Hide() stores them.
    std::vector<std::uintptr_t> chunks_;
    std::uintptr_t free_;
    // Chunks reached in this round, and slots taken from the last of them.
    std::size_t reached_ = 0, taken_ = 0;
    std::size_t live_ = 0;
};
