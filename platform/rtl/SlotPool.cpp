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
// Stored inverted, a chunk pointer is no pointer to the leak checker.
constexpr std::uintptr_t kHide = ~std::uintptr_t{0};
#else
void Poison(void*, std::size_t) {}
void Unpoison(void*, std::size_t) {}
constexpr std::uintptr_t kHide = 0;
#endif

std::uintptr_t Hide(void* p) {
    return reinterpret_cast<std::uintptr_t>(p) ^ kHide;
}
char* Show(std::uintptr_t v) {
    return reinterpret_cast<char*>(v ^ kHide);
}
} // namespace

TSlotPool::TSlotPool(std::size_t slotSize, std::size_t slotsPerChunk)
    : slotSize_(slotSize), slotsPerChunk_(slotsPerChunk), free_(Hide(nullptr)), taken_(slotsPerChunk) {}

void* TSlotPool::Allocate() {
    char* slot = Show(free_);
    if (slot) {
        Unpoison(slot, slotSize_);
        free_ = *reinterpret_cast<std::uintptr_t*>(slot);
    } else {
        if (taken_ == slotsPerChunk_) {
            // Room first, so that a chunk once had is never lost; doubling, not one more each time.
            if (chunks_.size() == chunks_.capacity()) chunks_.reserve(2 * chunks_.size() + 8);
            char* chunk = static_cast<char*>(::operator new(slotSize_* slotsPerChunk_));
            Poison(chunk, slotSize_ * slotsPerChunk_);
            chunks_.push_back(Hide(chunk));
            taken_ = 0;
        }
        slot = Show(chunks_.back()) + taken_++ * slotSize_;
        Unpoison(slot, slotSize_);
    }
    ++live_;
    return slot;
}

void TSlotPool::Release(void* slot) {
    auto* s = static_cast<char*>(slot);
    *reinterpret_cast<std::uintptr_t*>(s) = free_;
    Poison(s, slotSize_);
    free_ = Hide(s);
    if (--live_ != 0) return;
    // Every slot is free: the chunks go back, and the next set starts a chunk of its own.
    for (std::uintptr_t chunk : chunks_)
        ::operator delete(Show(chunk));
    chunks_.clear();
    free_ = Hide(nullptr);
    taken_ = slotsPerChunk_;
}
