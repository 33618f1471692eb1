// The final pass of the state-space filter, at the estimates: the filtered states saved
// as variables on request, the work-file records of every period for the smoother, the
// state table, the matrices after the optimisation, the table and analyses of the
// one-step-ahead errors, and their store as variables.
#pragma once

#include <string_view>

#include "core/array.hpp"
#include "core/session.hpp"
#include "statespace/filter.hpp"

namespace velta {

// The whole final pass at P; returns the pass (its F is the objective at P).
KalPass kal_final_pass(Session& s, Vec1<const double> P);

// Asks whether to save the M states and their names (the dialog titled `title`, the
// first prompt `prompt` followed by the state number): KAL_COL(30 + i) becomes the new
// column of state i, or 0. A new column holds MISSING_VALUE until filled.
void ask_state_columns(Session& s, std::string_view question, std::string_view title, std::string_view prompt);

// Asks once whether to store the N error series err(i, first..last) as variables named
// `stem`1, `stem`2, ...; every other observation of a stored column is MISSING_VALUE.
void store_error_columns(Session& s, std::string_view question, std::string_view stem, const Array2<double>& err,
                         int first, int last);

// A date record: the date code of period t as a free-format record.
void report_date(Session& s, int t);

// The state table's record of period t (its date, then a(1..M)); the states being saved
// (KAL_COL(30 + i) not 0) take a in period t.
void report_state_row(Session& s, int t, const double* a);

// `heading`, then for each period first..last its date record and the N errors
// err(1..N, t), eight to a record.
void report_error_table(Session& s, std::string_view heading, const Array2<double>& err, int first, int last);

}  // namespace velta
