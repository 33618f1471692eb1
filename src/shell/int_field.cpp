/*
 * Reads the field in one pass: blanks are skipped, one sign is taken only before any digit, and
 * digits build up in a long long so that a value past INT_MAX is caught before the cast.
 */
#include "shell/int_field.hpp"

#include <climits>

namespace velta {

std::optional<int> read_int_field(std::string_view field) {
    bool negative = false, sign_seen = false, digit_seen = false;
    long long v = 0;
    for (char c : field) {
        if (c == ' ') continue;
        if ((c == '-' || c == '+') && !sign_seen && !digit_seen) {
            sign_seen = true;
            negative = c == '-';
        } else if (c >= '0' && c <= '9') {
            digit_seen = true;
            v = v * 10 + (c - '0');
            // The check runs after every digit, so v stays below 10 * INT_MAX + 10 and the long
            // long cannot overflow.
            if (v > INT_MAX) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (sign_seen && !digit_seen) return std::nullopt;
    return static_cast<int>(negative ? -v : v);
}

}  // namespace velta
