// Replacements for the few C++ library routines that would otherwise bring in most of the
// static library's size (about 150 KB of the exe): its exception-raising helpers build
// std::logic_error and relatives, which carry copy-on-write strings with all their members, and
// its terminate handler names the exception through a demangler and printf.
//
// Linked into the executable itself (not a library), so these are found before the library's own.
// Should a newer library need another of its helpers, the link fails with "multiple definition",
// never silently.
#include <cstdlib>
#include <exception>
#include <new>

namespace {
// The library's errors that are not allocation failures: a fixed text, no string to allocate.
class TLibraryError : public std::exception {
public:
    explicit TLibraryError(const char* what) : what_(what) {}
    const char* what() const noexcept override { return what_; }

private:
    const char* what_;
};
} // namespace

namespace std {
void __throw_bad_alloc() {
    throw std::bad_alloc();
}
void __throw_bad_array_new_length() {
    throw std::bad_array_new_length();
}
// A string or vector asked to grow beyond what memory can hold: to the program, out of memory.
void __throw_length_error(const char*) {
    throw std::bad_alloc();
}
void __throw_logic_error(const char* what) {
    throw TLibraryError(what);
}
void __throw_out_of_range_fmt(const char* format, ...) {
    throw TLibraryError(format);
}
} // namespace std

// A program without a console has no standard error to name the exception on.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::abort();
}
} // namespace __gnu_cxx
