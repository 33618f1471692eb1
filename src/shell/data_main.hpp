// The data module's entry and what its operations share: the seven options of the
// "&Data" menu, the module's remembered answers, the error message of the data files,
// and the rules for new columns. New columns go above NVAR and never reach column 80
// ("CNST"); a new column holds MISSING_VALUE wherever nothing was stored in it.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/array.hpp"
#include "core/session.hpp"

namespace velta {

// Options 1 to 7: read a file, enter by hand, change by hand, tables, series graphs,
// transformations, write a file. Sets HELP_FILE to "DATA.HLP". An option that is not
// available in this build, and any other value, returns at once.
void DATA_MAIN(Session& s, int OPTION);

// Whether DATA_MAIN carries out OPTION in this build (the dispatch says "Command not
// implemented" for the others).
bool data_option_available(int OPTION);

// The three layouts of data files that the module reads and writes, numbered as the
// write menu's lines.
enum class DataLayout { by_observation = 1, by_variable = 2, sequential = 3 };

// The default name of a layout's data file: "velta.obs", "velta.var", "VELTA.DAT".
const char* default_data_file(DataLayout layout);

// What the module remembers from one call to the next.
struct DataModuleState {
    int count_typed = 0;  // the variable count typed last, the next count's default
    std::string file_name;  // the data file read or written last; empty until one is

};

// The data file name a writer's chooser proposes: the data file read or written last,
// else the layout's default.
std::string proposed_data_file(Session& s, DataLayout layout);
void remember_data_file(Session& s, const std::string& name);

// CHOOSE_LINE over `lines` (at most 11) put into PROMPT_LINES; gives the choice, 0 on Cancel.
int choose_line(Session& s, std::string_view title, std::initializer_list<const char*> lines, int choice);

// The last column a variable may take; column 80 is the constant.
inline constexpr int LAST_DATA_COL = CNST_COL - 1;

// How many variables can still be appended (0 when none).
int free_columns(const Session& s);

// Appends `series` (observations first..last) as a new variable and asks its name:
// PROMPT in a text dialog titled TITLE, the field starting blank. Every other
// observation holds MISSING_VALUE. Refused with a message titled MESSAGE_TITLE when
// no column is left below the constant's column 80.
void store_series(Session& s, const Array1<double>& series, int first, int last, std::string_view prompt,
                  std::string_view title = "NEW VARIABLE", std::string_view message_title = "REGRESSION");

// The variables held, columns 1..NVAR, never past the last data column.
inline int held_variables(const Session& s) { return std::clamp(s.NVAR, 0, LAST_DATA_COL); }

// "      ooooooops" with `detail` in a message window titled "data entry".
void data_entry_message(Session& s, const std::vector<std::string>& detail);
// The message of an unreadable data file: "      ERROR IN DATA FILE", then `detail`
// (why the file did not open, when it did not).
void data_file_error(Session& s, const std::vector<std::string>& detail = {});

// A window of observations, from two date codes converted with DATE_TO_OBS.
struct ObsWindow {
    int first = 1, last = 0;
    long length() const { return static_cast<long>(last) - first + 1; }
};
ObsWindow window_from_codes(Session& s, int& first_code, int& last_code);
// The window of the dates asked with ASK_DATES, where a first date of 0 stands for the
// whole data (observations 1 to NOBS). The codes are those of its ends.
ObsWindow ask_window_or_whole_data(Session& s, int& first_code, int& last_code);

// The counts a reading changes, taken before it so that a failed reading can put them back.
struct DataSetMark {
    int NVAR, NOBS, NS, NF;
    explicit DataSetMark(const Session& s) : NVAR(s.NVAR), NOBS(s.NOBS), NS(s.NS), NF(s.NF) {}
    void restore(Session& s) const {
        s.NVAR = NVAR;
        s.NOBS = NOBS;
        s.NS = NS;
        s.NF = NF;
    }
};

}  // namespace velta
