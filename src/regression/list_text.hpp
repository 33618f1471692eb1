// How the regression module names list entries in its messages: "NAME(-1)", the name
// without trailing blanks and the lag in brackets (no brackets for lag 0); and how it
// finds a column's unlagged entry in the list.
#pragma once

#include <string>

#include "core/session.hpp"
#include "regression/state.hpp"

namespace velta {

// The name of data column `col`, trailing blanks removed; "" for a column outside 1..80.
inline std::string column_label(const Session& s, int col) {
    return col >= 1 && col <= MAXVAR ? s.VAR_NAMES(col).trimmed() : std::string();
}

// List entry i of the regression block; a scratch column by its label while it has one.
inline std::string entry_label(Session& s, int i) {
    const auto& labels = regression_state(s).scratch_labels;
    const auto it = labels.find(s.REG_VAR(i));
    std::string label = it != labels.end() ? it->second : column_label(s, s.REG_VAR(i));
    if (s.REG_LAG(i) != 0) {
        label += '(';
        label += std::to_string(s.REG_LAG(i));
        label += ')';
    }
    return label;
}

// The first of list entries 1..count that holds column `col` unlagged; 0 when none does.
inline int unlagged_entry(const Session& s, int col, int count) {
    for (int i = 1; i <= count; ++i)
        if (s.REG_VAR(i) == col && s.REG_LAG(i) == 0) return i;
    return 0;
}

}  // namespace velta
