/*
 * Splits and joins paths purely as text, without asking the file system. Both parent_path and
 * filename cut at the index NameStart finds.
 */
#include "platform/rtl/Path.h"

namespace {

bool IsSeparator(TPath::value_type c) {
#ifdef _WIN32
    return c == L'\\' || c == L'/';
#else
    return c == '/';
#endif
}

constexpr TPath::value_type kSeparator =
#ifdef _WIN32
    L'\\';
#else
    '/';
#endif

// Where the last name starts: after the last separator, or after a drive ("C:name").
std::size_t NameStart(const TPath::string_type& text) {
    std::size_t i = text.size();
    while (i > 0 && !IsSeparator(text[i - 1])) {
#ifdef _WIN32
        if (i == 2 && text[1] == L':') break;
#endif
        --i;
    }
    return i;
}

} // namespace

TPath TPath::parent_path() const {
    std::size_t end = NameStart(text_);
    const std::size_t afterLastSeparator = end;
    // Doubled separators go together: in "a//b" the name starts at 3, end drops to 1 and the
    // parent is "a".
    while (end > 0 && IsSeparator(text_[end - 1]))
        --end;
    // "/name", "C:\name": the root stays whole.
    if (end == 0 && afterLastSeparator > 0) return TPath(text_.substr(0, 1));
#ifdef _WIN32
    // "C:\name" keeps three characters, "C:\"; "C:name" has its name at 2 and falls through to
    // "C:".
    if (end == 2 && text_[1] == L':' && afterLastSeparator > 2) return TPath(text_.substr(0, 3));
#endif
    return TPath(text_.substr(0, end));
}

TPath TPath::filename() const {
    return TPath(text_.substr(NameStart(text_)));
}

TPath& TPath::operator/=(std::string_view name) {
    if (!text_.empty() && !IsSeparator(text_.back())) text_ += kSeparator;
    return Append(name);
}

TPath& TPath::Append(std::string_view ascii) {
    // Through unsigned char, so that a byte above 127 is not sign-extended into a wide value_type.
    for (char c : ascii)
        text_ += static_cast<value_type>(static_cast<unsigned char>(c));
    return *this;
}
