#include "platform/rtl/SlotPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QM_SLOTPOOL_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_SLOTPOOL_CHECKED 1
#endif
#endif

#if defined(QM_SLOTPOOL_CHECKED)
#include <sanitizer/asan_interface.h>
#endif

namespace {
#if defined(QM_SLOTPOOL_CHECKED)
void Poison(void* p, std::size_t n) {
    ASAN_POISON_MEMORY_REGION(p, n);
}
void Unpoison(void* p, std::size_t n) {
    ASAN_UNPOISON_MEMORY_REGION(p, n);
}
#else
void Poison(void*, std::size_t) {}
void Unpoison(void*, std::size_t) {}
#endif
} // namespace

TSlotPool::TSlotPool(std::size_t slotSize, std::size_t slotsPerChunk)
    : slotSize_(slotSize), slotsPerChunk_(slotsPerChunk), taken_(slotsPerChunk) {}

TSlotPool::~TSlotPool() {
    // A slot still in use keeps its chunk: its object may still be reached.
    if (live_ == 0) Trim();
}

void* TSlotPool::Allocate() {
    char* slot = free_;
    if (slot) {
        Unpoison(slot, slotSize_);
        free_ = *reinterpret_cast<char**>(slot);
    } else {
        if (taken_ == slotsPerChunk_) {
            if (reached_ == chunks_.size()) {
                // Room first, so that a chunk once had is never lost; doubling, not one more each time.
                if (chunks_.size() == chunks_.capacity()) chunks_.reserve(2 * chunks_.size() + 8);
                char* chunk = static_cast<char*>(::operator new(slotSize_* slotsPerChunk_));
                Poison(chunk, slotSize_ * slotsPerChunk_);
                chunks_.push_back(chunk);
            }
            ++reached_;
            taken_ = 0;
        }
        slot = chunks_[reached_ - 1] + taken_++ * slotSize_;
        Unpoison(slot, slotSize_);
    }
    ++live_;
    return slot;
}

void TSlotPool::Release(void* slot) {
    auto* s = static_cast<char*>(slot);
    *reinterpret_cast<char**>(s) = free_;
    Poison(s, slotSize_);
    free_ = s;
    if (--live_ != 0) return;
    // Every slot is free: the free list is dropped and the next round takes the chunks in order.
    free_ = nullptr;
    reached_ = 0;
    taken_ = slotsPerChunk_;
}
