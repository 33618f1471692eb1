/*
 * Runs the variable-list dialog and reads what is typed in it. edit_var_list shows a modal dialog
 * until its line fits, then returns the chosen command and the padded line. The caller passes that
 * line to PARSE_NAME_LAGS, then to list_line_read and list_line_taken, and each of these shows its
 * own message. The two name lists are modeless windows whose ids live in the session's ListWindows
 * state, so each call replaces the earlier window.
 */
#include "shell/var_lists.hpp"

#include <algorithm>

#include "core/abandon.hpp"
#include "core/text.hpp"
#include "shell/calendar.hpp"
#include "shell/dialogs.hpp"
#include "shell/int_field.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

// Ids of the two modeless list windows, kept in session state between calls; each is 0 until its
// window is first opened.
struct ListWindows {
    WindowId vars = 0;
    WindowId matrices = 0;
};

// A modeless list of names with a Cancel button at the right edge of the screen,
// replacing the window remembered in `w`.
void show_name_list(Session& s, WindowId& w, const std::string& title, std::vector<std::string> names) {
    // The user may already have closed the window, so the id is checked before the window is
    // destroyed; the new window's id then replaces it.
    if (w != 0 && s.kit.WINDOW_EXISTS(w)) s.kit.DESTROY_WINDOW(w);
    std::vector<DialogItem> items;
    DialogItem list = dialog_item(ITEM_LIST, "", "", 0, NO_POS, NO_POS, 60, 100);
    list.lines = std::move(names);
    items.push_back(std::move(list));
    items.push_back(dialog_item(ITEM_CANCEL, ""));
    w = s.kit.open_modeless_dialog(items, title, 0.98, 0.0, 70);
}

std::string column_name(const Session& s, int col) {
    return col >= 1 && col <= MAXVAR ? s.VAR_NAMES(col).trimmed() : std::string();
}

}  // namespace

int find_variable(const Session& s, std::string_view name, int last) {
    return find_name(s.VAR_NAMES.view(), name, last);
}

int find_name(Vec1<const VarName> names, std::string_view name, int last) {
    const VarName key(name);
    if (key.blank()) return 0;
    // The scan runs downward, so the first hit is the highest-numbered column. A last above the
    // table is cut to the table's size, and a last below 1 searches nothing.
    for (long v = std::min<long>(last, names.size()); v >= 1; --v)
        if (names(v) == key) return static_cast<int>(v);
    return 0;
}

void edit_var_list(Session& s, std::string_view TITLE, int N, std::string& COMMAND, std::string& LINE,
                   std::size_t line_length, Vec1<const int> LIST, int COUNT, const ListDialogShape& shape) {
    std::vector<DialogItem> items;
    std::vector<std::string> words = {"ADD", "DEL"};
    if (shape.var_command) words.push_back("VAR");
    for (const std::string& w : words) items.push_back(dialog_item(ITEM_RADIO, w, w == "ADD" ? "x" : ""));
    items.push_back(dialog_item(ITEM_RADIO, "END"));
    // The edit field comes after the radios, so items[0..words.size()-1] keep the order of words
    // for the read-back below.
    const std::size_t field = items.size();
    items.push_back(dialog_item(ITEM_EDIT, "", trim_right(LINE), 0, 10, 55, 240));

    DialogItem chosen = dialog_item(ITEM_LIST, "", "", 0, 70, 5);
    // Entries past LIST's size are not shown, and an entry past the end of shape.lags shows with
    // no lag.
    for (long i = 1; i <= std::min<long>(COUNT, LIST.size()); ++i)
        chosen.lines.push_back(name_with_lag(column_name(s, LIST(i)), i <= shape.lags.size() ? shape.lags(i) : 0));
    items.push_back(std::move(chosen));
    DialogItem all = dialog_item(ITEM_LIST, "", "", 0, 170, 5);
    for (int v = 1; v <= std::clamp(s.NVAR, 0, MAXVAR); ++v) all.lines.push_back(column_name(s, v));
    items.push_back(std::move(all));

    items.push_back(dialog_item(ITEM_STATIC, "chosen vars.", "", 0, 70, 32));
    items.push_back(dialog_item(ITEM_STATIC, "all existing vars.", "", 0, 170, 32));
    items.push_back(dialog_item(ITEM_OK, "", "", 0, 10, 75));
    items.push_back(dialog_item(ITEM_BUTTON, "help", "", ID_HELP, RIGHT_OF_PREVIOUS));
    for (int i = 1; i <= std::clamp(N, 0, NPROMPT); ++i)
        items.push_back(dialog_item(ITEM_STATIC, s.PROMPT_LINES(i).trimmed(), "", 0, 10, NO_POS, 250));

    // A line longer than the caller's buffer is refused whole rather than cut; the
    // dialog comes back with the text as typed.
    do {
        if (run_modal(s, items, TITLE, 0.25, 0.25, 250) != ID_OK) throw CommandLeft{};
    } while (!line_fits(s, TITLE, items[field].text, line_length));

    // Three blanks mean END. They stay when the line is blank, or when the checked radio is END,
    // which is not in words.
    COMMAND = "   ";
    if (!is_blank(items[field].text))
        for (std::size_t k = 0; k < words.size(); ++k)
            if (items[k].checked) {
                COMMAND = words[k];
                break;
            }
    LINE = pad(items[field].text, line_length);
}

void PARSE_NAME_LAGS(Session&, std::string_view LINE, int& COUNT, Array1<VarName>& NAMES, Array1<int>& LAGS,
                     int& ERR, std::string* rest, UnreadEntry* unread) {
    // Every output is reset first. A failing parse therefore keeps only the names stored before
    // it, and NAMES and LAGS past COUNT are blank and 0.
    ERR = 0;
    COUNT = 0;
    if (rest) rest->clear();
    if (unread) *unread = {};
    for (int i = 1; i <= MAX_PARSED; ++i) {
        NAMES(i) = "";
        LAGS(i) = 0;
    }
    // Positions are 1-based. The scan runs to one past the last non-blank character,
    // which reads as a blank and so ends the last name.
    const std::size_t last = LINE.find_last_not_of(' ');
    // For "X(-1)" the last non-blank character is at 5, so end is 6. For an all-blank line end is
    // 1.
    const long end = (last == std::string_view::npos ? 0 : static_cast<long>(last) + 1) + 1;
    // Positions outside the line read as blanks, so looking past ")" or past the end never indexes
    // out of range.
    auto at = [&](long p) { return p >= 1 && p <= static_cast<long>(LINE.size()) ? LINE[static_cast<std::size_t>(p - 1)] : ' '; };
    // The last position of the text that starts at p and ends before a blank.
    auto word_end = [&](long p) {
        while (p < end && at(p + 1) != ' ') ++p;
        return p;
    };
    // The reported entry runs from the first non-blank at or after from, up to to; both are
    // 1-based and inclusive.
    auto fail = [&](Unread why, long from, long to) {
        ERR = 1;
        if (!unread) return;
        while (from < to && at(from) == ' ') ++from;
        unread->why = why;
        unread->entry =
            std::string(LINE.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1)));
    };

    std::string name;
    long start = 0;        // where the current name began
    long unlagged = 0;     // where the last stored name began, while no lag or name has followed it
    long resumed = 1;      // where the scan went on after the last stored entry
    auto store = [&](int lag) {
        ++COUNT;
        NAMES(COUNT) = name;
        LAGS(COUNT) = lag;
        name.clear();
    };

    // The loop stops once MAX_PARSED entries are stored. The last name is stored when p reaches
    // end, because end reads as a blank.
    for (long p = 1; p <= end && COUNT < MAX_PARSED;) {
        const char c = at(p);
        if (c == ' ') {
            // A blank at position 1 ends the parse with COUNT 0.
            if (p == 1) return;
            if (!name.empty()) {  // a run of blanks ends one name only
                // This is kept so that a lag typed after a blank, as in "X (-1)", is reported from
                // X.
                unlagged = start;
                store(0);
                resumed = p;
            }
            ++p;
        } else if (c == '(') {
            // The entry this lag belongs to, as typed.
            const long from = !name.empty() ? start : unlagged != 0 ? unlagged : resumed;
            long close = 0;
            // The farthest ")" within p+2..p+4 closes the lag, which leaves one to three
            // characters between the brackets.
            for (long q = p + 2; q <= p + 4; ++q)
                if (at(q) == ')') close = q;
            if (close == 0) {
                long first = 0;  // the first ")" before the next "("
                // With no close in range, the first ")" before another "(" decides the reason.
                // Right after "(", as in "X()", the lag is not a number; further on, as in
                // "X(-999)", it is too long; with no ")" at all, the bracket is not closed.
                for (long q = p + 1; q < end && at(q) != '(' && first == 0; ++q)
                    if (at(q) == ')') first = q;
                if (first == 0) fail(Unread::lag_not_closed, from, word_end(p));
                else fail(first == p + 1 ? Unread::lag_not_number : Unread::long_lag, from, first);
                return;
            }
            std::string between;
            for (long q = p + 1; q < close; ++q) between += at(q);
            // Blanks inside the brackets are ignored, so "X(- 1)" reads lag -1. A sign alone, or a
            // letter, does not read.
            const auto lag = read_int_field(between);
            if (!lag) {
                fail(Unread::lag_not_number, from, close);
                return;
            }
            if (p == 1) {
                LAGS(1) = *lag;
                return;
            }
            if (name.empty()) {
                fail(unlagged != 0 ? Unread::blank_before_lag : Unread::lag_without_name, from, close);
                return;
            }
            store(*lag);
            unlagged = 0;
            resumed = close + 1;
            p = close + 2;  // the character right after ")" is skipped
        } else {
            if (name.empty()) start = p;
            // The name already holds eight characters, so this ninth one makes it too long. The
            // entry reported runs to the blank that ends it.
            if (name.size() == VarName::size()) {
                fail(Unread::long_name, start, word_end(p));
                return;
            }
            name += c;
            unlagged = 0;
            ++p;
        }
        // This is reached only right after the eighth entry is stored, with p at the first unread
        // position. Past the end of the line, rest stays "".
        if (COUNT == MAX_PARSED && rest && p <= static_cast<long>(LINE.size()))
            *rest = trim(LINE.substr(static_cast<std::size_t>(p - 1)));
    }
}

namespace {

// A refusal of a whole typed line: why, the entry as typed, and that none of it is taken.
std::vector<std::string> line_refused(const std::string& why, std::string_view entry) {
    std::vector<std::string> lines{why + "; NOT READ:"};
    add_name_lines(lines, entry, "", 1);
    lines.push_back("NOTHING OF THE LINE WAS TAKEN");
    return lines;
}

}  // namespace

bool list_line_read(Session& s, std::string_view title, int ERR, const UnreadEntry& unread) {
    if (ERR == 0) return true;
    // Every Unread value has a case; none, the reset value, gets the general reason.
    const char* why = "";
    switch (unread.why) {
        case Unread::long_name: why = "A NAME HAS AT MOST 8 CHARACTERS"; break;
        case Unread::lag_not_closed: why = "THE BRACKET OF A LAG IS NOT CLOSED"; break;
        case Unread::long_lag: why = "A LAG HAS AT MOST 3 CHARACTERS, -99 TO 999"; break;
        case Unread::lag_not_number: why = "A LAG IS A WHOLE NUMBER, eg. X(-1)"; break;
        case Unread::blank_before_lag: why = "NO BLANK MAY PART A NAME FROM ITS LAG, eg. X(-1)"; break;
        case Unread::lag_without_name: why = "A LAG FOLLOWS ITS NAME, eg. X(-1)"; break;
        case Unread::none: why = "AN ENTRY CANNOT BE READ"; break;
    }
    show_message_keeping_prompts(s, title, line_refused(why, unread.entry));
    return false;
}

bool line_fits(Session& s, std::string_view title, std::string_view typed, std::size_t columns) {
    const std::size_t last = typed.find_last_not_of(' ');
    // The line fits when its last non-blank character, counted from 0, lies before index columns.
    // An all-blank line always fits.
    if (last == std::string_view::npos || last < columns) return true;
    // The entry that crosses the last column is named from its first character.
    std::size_t from = columns;
    // For columns 10 and "ABCDEFG HIJKLM", typed[10] is 'J', so from walks back to 8 and the entry
    // named is "HIJKLM". When typed[10] is a blank, from moves on to the next entry instead.
    if (typed[from] == ' ') from = typed.find_first_not_of(' ', from);
    else
        while (from > 0 && typed[from - 1] != ' ') --from;
    const std::string why = "THE NAME LINE HOLDS AT MOST " + std::to_string(columns) + " CHARACTERS";
    show_message_keeping_prompts(s, title, line_refused(why, typed.substr(from, last + 1 - from)));
    return false;
}

std::string name_with_lag(std::string_view name, int lag) {
    std::string t = trim_right(name);
    if (lag != 0) t += "(" + std::to_string(lag) + ")";
    return t;
}

std::vector<std::string> lag_outside_data(Session& s, std::string_view name, int lag) {
    const std::string label = name_with_lag(name, lag);
    const auto date = [&s](long long t) { return std::to_string(date_in_message(s, t)); };
    // long long keeps NS + lag and NF + lag from overflowing. With NS 1 and lag -1 the first read
    // is observation 0, before the data, so the start is refused.
    const long long first = static_cast<long long>(s.NS) + lag, last = static_cast<long long>(s.NF) + lag;
    if (first < 1)
        return {label + " IS NOT ADDED: AT THE SAMPLE START " + date(s.NS),
                "IT READS " + date(first) + ", BEFORE THE DATA START AT " + date(1)};
    // The start is checked first, so at most one of the two ends is reported.
    if (last > s.NOBS)
        return {label + " IS NOT ADDED: AT THE SAMPLE END " + date(s.NF),
                "IT READS " + date(last) + ", AFTER THE DATA END AT " + date(s.NOBS)};
    return {};
}

bool list_line_taken(Session& s, std::string_view title, int COUNT, const Array1<VarName>& NAMES,
                     const Array1<int>& LAGS, const std::string& rest, ListLags lags) {
    if (lags == ListLags::refused) {
        std::string lagged;
        for (int i = 1; i <= std::min(COUNT, MAX_PARSED); ++i)
            if (LAGS(i) != 0) lagged += " " + NAMES(i).trimmed() + "(" + std::to_string(LAGS(i)) + ")";
        if (!lagged.empty()) {
            show_message_keeping_prompts(s, title, {"THIS LIST TAKES NO LAGS:" + lagged, "NOTHING OF THE LINE WAS TAKEN",
                                    "A LAGGED SERIES CAN BE MADE WITH Data/Transform (LAG)",
                                    "AND ADDED UNDER ITS OWN NAME"});
            return false;
        }
    }
    // Names past the eighth only draw a message: the line is still taken, with its first eight
    // names.
    if (!rest.empty())
        show_message_keeping_prompts(s, title, {"ONE LINE TAKES AT MOST " + std::to_string(MAX_PARSED) + " NAMES; NOT TAKEN:", rest,
                                "TYPE THEM AGAIN ON A NEW LINE"});
    return true;
}

void SHOW_VAR_LIST(Session& s) {
    std::vector<std::string> names;
    for (int v = 1; v <= std::clamp(s.NVAR, 0, MAXVAR); ++v) names.push_back(column_name(s, v));
    show_name_list(s, s.state<ListWindows>().vars, "existing vars.", std::move(names));
}

void SHOW_MATRIX_LIST(Session& s, Vec1<const VarName> MNAMES, int MCOUNT) {
    // The function returns before touching the window, so an earlier list stays on the screen.
    if (MCOUNT <= 0) return;
    std::vector<std::string> names;
    for (long i = 1; i <= std::min<long>(MCOUNT, MNAMES.size()); ++i) names.push_back(MNAMES(i).trimmed());
    show_name_list(s, s.state<ListWindows>().matrices, "existing matricies", std::move(names));
}

}  // namespace velta
