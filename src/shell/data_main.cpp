// The data module's entry: one "&Data" menu item, run to its end, then back to the
// message loop. Owns nothing but the dispatch and the module's shared messages.
#include "shell/data_main.hpp"

#include <algorithm>

#include "shell/calendar.hpp"
#include "shell/data_entry.hpp"
#include "shell/data_graph.hpp"
#include "shell/data_read.hpp"
#include "shell/data_table.hpp"
#include "shell/data_transform.hpp"
#include "shell/data_write.hpp"
#include "shell/dialogs.hpp"
#include "shell/windows.hpp"

namespace velta {

bool data_option_available(int OPTION) { return OPTION >= 1 && OPTION <= 7; }

void DATA_MAIN(Session& s, int OPTION) {
    // Set before the dispatch, so HELP_FILE names the data module's help even for an option that
    // does nothing.
    s.HELP_FILE = "DATA.HLP";
    switch (OPTION) {
        case 1: read_data_file(s); break;
        case 2: enter_by_hand(s); break;
        case 3: change_by_hand(s); break;
        case 4: DATA_TABLES(s); break;
        case 5: GRAPH_SERIES(s); break;
        case 6: TRANSFORM_MENU(s); break;
        case 7: WRITE_DATA(s); break;
        default: break;
    }
}

// The sequential case breaks out of the switch, so it and any enum value not returned inside the
// switch both reach "VELTA.DAT".
const char* default_data_file(DataLayout layout) {
    switch (layout) {
        case DataLayout::by_observation: return "velta.obs";
        case DataLayout::by_variable: return "velta.var";
        case DataLayout::sequential: break;
    }
    return "VELTA.DAT";
}

// The remembered name wins over the layout. After "velta.obs" is read, a sequential writer also
// proposes "velta.obs".
std::string proposed_data_file(Session& s, DataLayout layout) {
    const std::string& name = s.state<DataModuleState>().file_name;
    return name.empty() ? default_data_file(layout) : name;
}

void remember_data_file(Session& s, const std::string& name) { s.state<DataModuleState>().file_name = name; }

// Held at 0 so that an NVAR at or past LAST_DATA_COL gives no negative count. Callers test the
// result against 0.
int free_columns(const Session& s) { return std::max(LAST_DATA_COL - s.NVAR, 0); }

// Lines past NPROMPT are dropped and n counts only the lines put in. The value CHOOSE_LINE leaves
// in choice is returned.
int choose_line(Session& s, std::string_view title, std::initializer_list<const char*> lines, int choice) {
    int n = 0;
    for (const char* line : lines)
        if (n < NPROMPT) s.PROMPT_LINES(++n) = line;
    CHOOSE_LINE(s, n, choice, title);
    return choice;
}

void store_series(Session& s, const Array1<double>& series, int first, int last, std::string_view prompt,
                  std::string_view title, std::string_view message_title) {
    // The refusal comes before NVAR grows, so a refused series leaves the data set as it was.
    if (free_columns(s) == 0) {
        show_message(s, message_title, {"NO FREE COLUMN IS LEFT BELOW THE CONSTANT", "THE SERIES IS NOT STORED"});
        return;
    }
    // With NVAR 5, first 10 and last 20, column 6 gets series(10..20) at observations 10..20 and
    // MISSING_VALUE at every other observation up to MAXOBS.
    const int col = ++s.NVAR;
    for (int t = 1; t <= MAXOBS; ++t) s.DATA_X(col, t) = t >= first && t <= last ? series(t) : MISSING_VALUE;
    s.VAR_NAMES(col) = "";  // no name left from an earlier use of the column
    s.PROMPT_LINES(1) = prompt;
    // The column stays counted in NVAR whatever name is answered, blank included.
    ASK_TEXT(s, title, 1, s.VAR_NAMES(col));
}

void data_entry_message(Session& s, const std::vector<std::string>& detail) {
    std::vector<std::string> lines{"      ooooooops"};
    lines.insert(lines.end(), detail.begin(), detail.end());
    show_message(s, "data entry", lines);
}

void data_file_error(Session& s, const std::vector<std::string>& detail) {
    std::vector<std::string> lines{"      ERROR IN DATA FILE"};
    lines.insert(lines.end(), detail.begin(), detail.end());
    // The message reads "ooooooops", then "ERROR IN DATA FILE", then the detail lines.
    data_entry_message(s, lines);
}

ObsWindow window_from_codes(Session& s, int& first_code, int& last_code) {
    ObsWindow w;
    // DATE_TO_OBS may rewrite a two-digit-year code in place, so the caller's codes come back as
    // 19YYPP.
    w.first = DATE_TO_OBS(s, first_code);
    w.last = DATE_TO_OBS(s, last_code);
    return w;
}

ObsWindow ask_window_or_whole_data(Session& s, int& first_code, int& last_code) {
    ASK_DATES(s, first_code, last_code);
    // A first code of 0 discards the last code typed. Both codes become those of observations 1
    // and NOBS, so the caller gets the codes of the window's ends.
    if (first_code == 0) {
        first_code = OBS_TO_DATE(s, 1);
        last_code = OBS_TO_DATE(s, s.NOBS);
    }
    return window_from_codes(s, first_code, last_code);
}

}  // namespace velta
