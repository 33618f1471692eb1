// The data listing and the dated table. Both print variables in blocks of five, each
// name standing above its value field. The table's window is checked against
// observations 1..2000 before any value is read, and its list never passes 80 entries.
#include "shell/data_table.hpp"

#include <algorithm>
#include <functional>

#include "core/edit.hpp"
#include "shell/calendar.hpp"
#include "shell/data_main.hpp"
#include "shell/dialogs.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

constexpr int BLOCK = 5;

// Calls `block` with the entries [from, to] of each block of five of 1..n.
void for_blocks(int n, const std::function<void(int from, int to)>& block) {
    for (int from = 1; from <= n; from += BLOCK) block(from, std::min(from + BLOCK - 1, n));
}

// A names line: `lead` blanks, then per column `left` blanks, the name and `right` blanks.
std::string names_line(const Session& s, const std::vector<int>& cols, int lead, int left, int right) {
    Rec r;
    r.X(lead);
    for (int c : cols) r.X(left).A(8, s.VAR_NAMES(c).str()).X(right);
    return r;
}

// ---- the listing of all data ----------------------------------------------------------

void list_all_data(Session& s) {
    trace(s, "");
    trace(s, Rec().X(20).text("D A T A   L I S T").str());
    trace(s, "");
    trace(s, "");
    const int nvar = std::clamp(s.NVAR, 0, MAXVAR);
    const int nobs = std::clamp(s.NOBS, 0, MAXOBS);
    for_blocks(nvar, [&](int from, int to) {
        std::vector<int> cols;
        for (int v = from; v <= to; ++v) cols.push_back(v);
        trace(s, names_line(s, cols, 1, 3, 4));
        trace(s, "");
        trace(s, "");
        for (int t = 1; t <= nobs; ++t) {
            Rec r;
            r.X(1);
            for (int v : cols) r.G(15, 6, s.DATA_X(v, t));
            trace(s, r.str());
        }
        trace(s, "");
        trace(s, "");
    });
}

// ---- the table of selected variables ----------------------------------------------------

using TableList = std::vector<int>;  // data columns in the order chosen

void oops(Session& s, const std::string& line) { show_message(s, "oops", {line}); }

const char* const NOT_FOUND = "VARIABLE NAME TO BE ADDED NOT FOUND IN VARIABLE LIST";

// The column a name stands for: a variable held (the last of equal names), or the
// constant. Slots above NVAR hold no variable and are not searched.
int table_column(const Session& s, const VarName& name) {
    if (!name.blank() && s.VAR_NAMES(CNST_COL) == name) return CNST_COL;
    return find_variable(s, name, std::min(s.NVAR, LAST_DATA_COL));
}

void add_entry(Session& s, TableList& list, const VarName& name) {
    if (name.blank()) return;  // an empty line adds nothing
    const int col = table_column(s, name);
    if (col == 0) return oops(s, NOT_FOUND);
    if (static_cast<int>(list.size()) >= MAX_TABLE_LIST) return oops(s, "THE TABLE HOLDS 80 VARIABLES AT MOST");
    list.push_back(col);
}

void delete_entry(Session& s, TableList& list, const VarName& name) {
    if (name.blank()) return;
    for (auto i = list.size(); i-- > 0;)
        if (s.VAR_NAMES(list[i]) == name) {
            list.erase(list.begin() + static_cast<long>(i));
            return;
        }
    oops(s, NOT_FOUND);
}

// Edits the list until END.
TableList choose_table_list(Session& s) {
    TableList list;
    Array1<VarName> names(MAX_PARSED);
    FixedText<35> line;
    for (bool keep_line = false;;) {
        s.PROMPT_LINES(1) = "YOU MAY NOW EITHER ADD OR DELETE (DEL) VARIABLES";
        s.PROMPT_LINES(2) = "EG <ADD VAR1 VAR2...>, <ENTER> TO FINISH";
        s.PROMPT_LINES(3) = "VARIABLES TO BE TABULATED ARE";
        std::string command;
        if (!keep_line) line = "";  // a refused line is offered again as typed
        keep_line = false;
        EDIT_VAR_LIST(s, "DISPLAY DATA", 3, command, line, Vec1<const int>(list.data(), static_cast<long>(list.size())),
                      static_cast<int>(list.size()));
        int count = 0, err = 0;
        std::string rest;
        UnreadEntry unread;
        PARSE_NAME_LAGS(s, line.str(), count, names, s.PARSED_LAGS, err, &rest, &unread);
        if (!list_line_read(s, "oops", err, unread)) {
            keep_line = true;
            continue;
        }
        if (command == "   ") return list;
        if (!list_line_taken(s, "oops", count, names, s.PARSED_LAGS, rest, ListLags::refused)) {
            keep_line = true;
            continue;
        }
        for (int i = 1; i <= std::max(count, 1); ++i) {
            const VarName name = i <= count ? names(i) : VarName();
            if (command == "ADD") add_entry(s, list, name);
            else if (command == "DEL") delete_entry(s, list, name);
            else oops(s, "INVALID COMMAND");
        }
    }
}

// The window: a start code of 0 means observations 1 to NOBS. Both ends must lie
// within 1..2000; nullopt once a refusal has been shown.
std::optional<ObsWindow> ask_table_window(Session& s) {
    int first_code = 0, last_code = 0;
    const ObsWindow w = ask_window_or_whole_data(s, first_code, last_code);
    const auto inside = [](int t) { return t >= 1 && t <= MAXOBS; };
    if (!inside(w.first) || !inside(w.last)) {
        oops(s, "THE TABLE MUST LIE WITHIN OBSERVATIONS 1 TO 2000");
        return std::nullopt;
    }
    s.NS = w.first;
    s.NF = w.last;
    return w;
}

void write_table(Session& s, const TableList& list, ObsWindow w) {
    const std::string rule = " " + std::string(79, '*');
    for_blocks(static_cast<int>(list.size()), [&](int from, int to) {
        const std::vector<int> cols(list.begin() + (from - 1), list.begin() + to);
        report(s, rule);
        report(s, names_line(s, cols, 7, 2, 2));
        report(s, rule);
        for (int t = w.first; t <= w.last; ++t) {
            Rec r;
            r.X(1).I(6, OBS_TO_DATE(s, t)).X(1).text("*");
            for (int c : cols) r.G(12, 6, s.DATA_X(c, t));
            report(s, r.str());
        }
        report(s, "");
        report(s, "");
    });
}

void table_of_selected(Session& s) {
    const TableList list = choose_table_list(s);
    const auto window = ask_table_window(s);
    if (!window) return;

    s.PROMPT_LINES(1) = "YOU MAY NOW ENTER A TITLE FOR THE TABLE";
    s.PROMPT_LINES(2) = "(80 character maximum)";
    FixedText<80> title("VELTA TABLE");
    ASK_TEXT(s, "OPTIONAL TITLE", 2, title);

    s.output.write_record("1      " + title.str());
    OPEN_RESULTS_FILE(s);
    s.results.write_record(title.str());
    write_table(s, list, *window);
    SHOW_RESULTS(s, "TABLE OF DATA");
}

}  // namespace

void DATA_TABLES(Session& s) {
    const int choice = choose_line(s, "TABLES MENU",
                                   {"  print all data to output file", "  print table of selected variables",
                                    "  return to main menu"},
                                   2);
    if (choice == 1) list_all_data(s);
    else if (choice == 2) table_of_selected(s);
}

}  // namespace velta
