// Variable lists: the list dialog (ADD/DEL/VAR/END and a typed line), the parser of a
// line of names with optional lags such as "VAR1(-1) VAR2 VAR3(-4)", the modeless
// windows listing the variables and the matrices, and the look-up of a typed name.
// The list itself belongs to the caller, which applies the command to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/array.hpp"
#include "core/session.hpp"

namespace velta {

// The column of a variable named `name` (cut or padded to 8 characters, compared
// exactly) among columns 1..last; the highest-numbered when several match. A blank
// name matches nothing: 0.
int find_variable(const Session& s, std::string_view name, int last);
// The same search over any table of names, such as the data set's names as they will be
// once columns about to be named are named.
int find_name(Vec1<const VarName> names, std::string_view name, int last);

// What a list dialog offers and shows besides the caller's columns.
struct ListDialogShape {
    // The lag of each shown entry: an entry with a lag shows as NAME(-1), so that it can
    // be named for DEL as shown. Empty for a list without lags.
    Vec1<const int> lags{};
    // VAR is offered only where the caller has a meaning for it (the regression list's
    // vector autoregression); elsewhere the choice would only be refused.
    bool var_command = false;
};

// COMMAND becomes "ADD", "DEL", "VAR", or three blanks for END. LINE is shown and
// returned padded to `line_length`; a typed line longer than that is refused with a
// message naming the entries past it (line_fits), and the dialog is shown again as
// typed: a line is never cut. LIST(1..COUNT) are the columns shown as
// the caller's list. OK with a blank line is END whatever the choice: the dialogs say
// "press <ENTER> when finished". A dialog left other than by OK (Cancel, Escape, its
// close button) throws CommandLeft: every caller loops until END, so nothing else lets
// the user out.
void edit_var_list(Session& s, std::string_view TITLE, int N, std::string& COMMAND, std::string& LINE,
                   std::size_t line_length, Vec1<const int> LIST, int COUNT, const ListDialogShape& shape = {});
template <std::size_t L>
void EDIT_VAR_LIST(Session& s, std::string_view TITLE, int N, std::string& COMMAND, FixedText<L>& LINE,
                   Vec1<const int> LIST, int COUNT, const ListDialogShape& shape = {}) {
    std::string line = LINE.str();
    edit_var_list(s, TITLE, N, COMMAND, line, L, LIST, COUNT, shape);
    LINE = line;
}

// Why PARSE_NAME_LAGS could not read a line, and the entry that stopped it as typed:
// from its first character to the ")" of its lag, else to the blank that ends it.
enum class Unread {
    none,
    long_name,         // a name of more than 8 characters
    lag_not_closed,    // "(" with no ")" after it
    long_lag,          // more than 3 characters between the brackets, as in X(-999)
    lag_not_number,    // X(a), X()
    blank_before_lag,  // X (-1): the lag is parted from its name
    lag_without_name,  // a lag after another lag, as in X(-1) (-2)
};
struct UnreadEntry {
    Unread why = Unread::none;
    std::string entry;
};

// Splits LINE into at most MAX_PARSED names (8 characters each) with their lags (0
// without brackets). Names end at a blank; "(" starts a lag closed by ")" two to four
// positions on, and the character after ")" is skipped. A line starting with a blank
// gives nothing. Blanks never make empty names. ERR = 1 when a name is longer than 8
// characters, a lag is unreadable or not closed, or a lag follows no name; the names
// found before stay, and `unread` (when given) says which entry and why. With `rest`,
// it receives what the parse left unread after the eighth name, blanks trimmed (""
// when the eight names end the line).
void PARSE_NAME_LAGS(Session& s, std::string_view LINE, int& COUNT, Array1<VarName>& NAMES, Array1<int>& LAGS,
                     int& ERR, std::string* rest = nullptr, UnreadEntry* unread = nullptr);

// After PARSE_NAME_LAGS: with ERR = 1, a message titled `title` names the entry as
// typed and says why it cannot be read; false then, and nothing of the line is to be
// taken. True with ERR = 0.
bool list_line_read(Session& s, std::string_view title, int ERR, const UnreadEntry& unread);

// Whether a typed line of names fits in `columns`. When it does not, a message titled
// `title` names as typed the entries that reach past the last column (from the first
// character of the one that crosses it), and the whole line is refused: false.
bool line_fits(Session& s, std::string_view title, std::string_view typed, std::size_t columns);

// A list entry as it is typed and shown: NAME, or NAME(-1) with a lag.
std::string name_with_lag(std::string_view name, int lag);

// Why entry `name` at `lag` cannot be read over the sample NS..NF: the periods it reads
// must lie in the data set, observations 1..NOBS. Message lines naming the entry as
// typed and the dates it would read; empty when it can be read.
std::vector<std::string> lag_outside_data(Session& s, std::string_view name, int lag);

// Whether a list takes the lags typed after its names.
enum class ListLags { taken, refused };

// The checks of a line that PARSE_NAME_LAGS read without error, before the caller applies
// it, each saying what is wrong in a message titled `title`:
// - names past the eighth (`rest`) are not taken: the message names them, and the
//   first eight are applied;
// - in a list that takes no lags, a name typed with a lag refuses the whole line, with
//   how to make a lagged series instead.
// False when the line is refused; the caller then shows the line again as typed.
bool list_line_taken(Session& s, std::string_view title, int COUNT, const Array1<VarName>& NAMES,
                     const Array1<int>& LAGS, const std::string& rest, ListLags lags);

// A modeless window "existing vars." listing VAR_NAMES(1..NVAR); it replaces the
// previous one and stays until the next call or until the user closes it.
void SHOW_VAR_LIST(Session& s);
// The same for the matrix calculator's matrices ("existing matricies"). With MCOUNT 0
// nothing happens and an earlier window stays.
void SHOW_MATRIX_LIST(Session& s, Vec1<const VarName> MNAMES, int MCOUNT);

}  // namespace velta
