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
constexpr bool kChecked = true;
void Poison(void* p, std::size_t n) {
    ASAN_POISON_MEMORY_REGION(p, n);
}
void Unpoison(void* p, std::size_t n) {
    ASAN_UNPOISON_MEMORY_REGION(p, n);
}
// Stored inverted, a chunk pointer is no pointer to the leak checker.
constexpr std::uintptr_t kHide = ~std::uintptr_t{0};
#else
constexpr bool kChecked = false;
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

TSlotPool::~TSlotPool() {
    // A slot still in use keeps its chunk: its object may still be reached.
    if (live_ != 0) return;
    for (std::uintptr_t chunk : chunks_)
        ::operator delete(Show(chunk));
}

void* TSlotPool::Allocate() {
    char* slot = Show(free_);
    if (slot) {
        Unpoison(slot, slotSize_);
        free_ = *reinterpret_cast<std::uintptr_t*>(slot);
    } else {
        if (taken_ == slotsPerChunk_) {
            if (reached_ == chunks_.size()) {
                // Room first, so that a chunk once had is never lost; doubling, not one more each time.
                if (chunks_.size() == chunks_.capacity()) chunks_.reserve(2 * chunks_.size() + 8);
                char* chunk = static_cast<char*>(::operator new(slotSize_* slotsPerChunk_));
                Poison(chunk, slotSize_ * slotsPerChunk_);
                chunks_.push_back(Hide(chunk));
            }
            ++reached_;
            taken_ = 0;
        }
        slot = Show(chunks_[reached_ - 1]) + taken_++ * slotSize_;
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
    if (--live_ == 0) Restart();
}

void TSlotPool::Restart() {
    // Every slot is free: the free list is dropped and the next round takes the chunks in order.
    const std::size_t keep = kChecked ? 0 : reached_;
    for (std::size_t i = keep; i < chunks_.size(); ++i)
        ::operator delete(Show(chunks_[i]));
    chunks_.resize(keep);
    free_ = Hide(nullptr);
    reached_ = 0;
    taken_ = slotsPerChunk_;
}
