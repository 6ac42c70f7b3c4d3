#pragma once
// A file's path in the system's own form: UTF-16 on Windows, bytes elsewhere. Not
// std::filesystem::path, whose narrow conversions bring the whole locale library into the exe.
#include <concepts>
#include <string>
#include <string_view>
#include <utility>

class TPath {
public:
#ifdef _WIN32
    using value_type = wchar_t;
#else
    using value_type = char;
#endif
    using string_type = std::basic_string<value_type>;

    TPath() = default;
    TPath(string_type text) : text_(std::move(text)) {}
    TPath(const value_type* text) : text_(text) {}
    // From std::filesystem::path, which tests and tools use, without naming it here.
    // Version 14 of clang-format misreads the requires clause and reflows what follows in the class.
    // clang-format off
    template <class P>
        requires(!std::same_as<P, TPath> && requires(const P& p) {
            { p.native() } -> std::convertible_to<const string_type&>;
        })
    TPath(const P& path) : text_(path.native()) {}

    const string_type& native() const { return text_; }
    const value_type* c_str() const { return text_.c_str(); }
    bool empty() const { return text_.empty(); }
    void clear() { text_.clear(); }

    // Everything before the last name; a root keeps its separator. Empty for a bare name.
    TPath parent_path() const;
    // The last name.
    TPath filename() const;

    // Appends a name (ASCII) after one separator.
    TPath& operator/=(std::string_view name);
    // Appends text (ASCII) as it is.
    TPath& operator+=(const char* text) { return Append(text); }
    TPath& operator+=(const std::string& text) { return Append(text); }
    TPath& operator+=(const TPath& other) {
        text_ += other.text_;
        return *this;
    }
    friend TPath operator/(TPath folder, std::string_view name) { return folder /= name; }
    friend bool operator==(const TPath&, const TPath&) = default;
    friend auto operator<=>(const TPath&, const TPath&) = default;
    // clang-format on

private:
    TPath& Append(std::string_view ascii);

    string_type text_;
};
