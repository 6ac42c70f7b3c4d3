#pragma once
// Bytes the program holds on the heap right now: the sanitizer's count under ASan, malloc's otherwise.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// GCC ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

inline std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}
