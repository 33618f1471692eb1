// An integer read from a fixed-width field, as an Iw input edit reads it: blanks count
// as nothing, so "6301  ", "  6301" and "63 01" all give 6301 and a blank field gives 0.
// An optional sign must be followed by digits; anything else does not read.
#pragma once

#include <optional>
#include <string_view>

namespace velta {

std::optional<int> read_int_field(std::string_view field);

}  // namespace velta
