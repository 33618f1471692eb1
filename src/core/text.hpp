// Fixed-length texts as the shared storage holds them: blank-padded, compared whole.
#pragma once

#include <string>
#include <string_view>

namespace velta {

// s cut or padded with blanks to exactly n characters.
inline std::string pad(std::string_view s, std::size_t n) {
    std::string r(s.substr(0, n));
    r.resize(n, ' ');
    return r;
}

// s without trailing blanks.
inline std::string trim_right(std::string_view s) {
    auto e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

// s without leading and trailing blanks.
inline std::string trim(std::string_view s) {
    auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return std::string();
    auto e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

inline bool is_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace velta
