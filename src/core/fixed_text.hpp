// A text of exactly N characters, blank-padded, as the shared storage holds names,
// titles and prompt lines. Assignment cuts or pads; comparison is over all N.
#pragma once

#include <string>
#include <string_view>

#include "core/text.hpp"

namespace velta {

template <std::size_t N>
class FixedText {
public:
    FixedText() : s_(N, ' ') {}
    FixedText(std::string_view v) : s_(pad(v, N)) {}  // NOLINT: implicit by design
    FixedText(const char* v) : s_(pad(v, N)) {}       // NOLINT
    FixedText& operator=(std::string_view v) { s_ = pad(v, N); return *this; }
    FixedText& operator=(const char* v) { s_ = pad(v, N); return *this; }
    const std::string& str() const { return s_; }
    operator std::string_view() const { return s_; }  // NOLINT
    std::string trimmed() const { return trim_right(s_); }
    bool blank() const { return is_blank(s_); }
    char& operator[](std::size_t i) { return s_[i]; }
    char operator[](std::size_t i) const { return s_[i]; }
    static constexpr std::size_t size() { return N; }
    bool operator==(const FixedText&) const = default;
    bool operator==(std::string_view v) const { return s_ == pad(v, N); }
    bool operator==(const char* v) const { return s_ == pad(v, N); }
private:
    std::string s_;
};

}  // namespace velta
