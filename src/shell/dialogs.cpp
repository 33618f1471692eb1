/*
 * Builds and runs the shell's modal dialogs: the value dialogs, the prompt-line menus, the file
 * choosers and the multi-field dialog that fills the fields scratch file. Each routine puts
 * together a vector of DialogItem with dialog_item and add_prompt_items and hands it to run_modal.
 * run_modal shows the dialog again after "help" or "vars", so the text typed so far stays in the
 * items. The routine then reads its answer back from the items it built. The number dialogs pass
 * the shown and the typed text through the Session's FILE_NAME, so integer_answer_unreadable can
 * read the last answer again afterwards.
 */
#include "shell/dialogs.hpp"

#include <algorithm>
#include <cmath>

#include "core/abandon.hpp"
#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "core/paths.hpp"
#include "core/text.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

// Every dialog here but CHOOSE_LINE stands at the same place with the same width.
constexpr double DLG_X = 0.25, DLG_Y = 0.25;
constexpr int DLG_WIDTH = 250;

// Integer values outside what the field shows are shown, and kept, as 0.
int in_shown_range(int v) { return v < -999999 || v > 99999999 ? 0 : v; }

// The one record of a free-format write of a single value.
template <class T>
std::string free_record(T v) {
    FreeWriter w;
    w.add(v);
    return w.finish().front();
}

// The value dialogs: prompts, one edit field, OK, "help" and (optionally) "vars".
// Returns the field's text when the dialog ended by OK with a non-blank field.
std::optional<std::string> run_value_dialog(Session& s, std::string_view title, int N, std::string shown,
                                            bool with_vars) {
    std::vector<DialogItem> items;
    add_prompt_items(s, items, N);
    items.push_back(dialog_item(ITEM_EDIT, "", std::move(shown)));
    items.push_back(dialog_item(ITEM_OK, ""));
    items.push_back(dialog_item(ITEM_BUTTON, "help", "", ID_HELP, RIGHT_OF_PREVIOUS));
    if (with_vars) items.push_back(dialog_item(ITEM_BUTTON, "vars", "", ID_VARS, RIGHT_OF_PREVIOUS));
    // Prompt items come first, and there are as many as N clamped to 0..NPROMPT, the same clamp
    // that add_prompt_items uses. That count is therefore the edit field's index: N=3 puts the
    // prompts at 0..2 and the field at 3, while N=-2 puts the field at 0.
    const std::size_t field = static_cast<std::size_t>(std::clamp(N, 0, NPROMPT));
    int r = run_modal(s, items, title, DLG_X, DLG_Y, DLG_WIDTH);
    // A blank field is treated like Cancel or closing the dialog: there is no answer.
    if (r != ID_OK || is_blank(items[field].text)) return std::nullopt;
    return items[field].text;
}

// A number field is read back through FILE_NAME, from its first 80 characters.
std::string through_file_name(Session& s, const std::string& text) {
    // Only the first 80 typed characters are kept. The text is returned as FILE_NAME holds it, and
    // FILE_NAME keeps it for integer_answer_unreadable.
    s.FILE_NAME = std::string_view(text).substr(0, 80);
    return s.FILE_NAME.str();
}

}  // namespace

DialogItem dialog_item(int kind, std::string label, std::string text, int id, int x, int y, int width,
                       int height) {
    DialogItem it;
    SET_DIALOG_ITEM(it, kind, std::move(label), std::move(text), id, x, y, width, height);
    return it;
}

void add_prompt_items(Session& s, std::vector<DialogItem>& items, int N, int width) {
    // Counting from 1 to the clamped N adds nothing when N is 0 or less.
    for (int i = 1; i <= std::clamp(N, 0, NPROMPT); ++i)
        items.push_back(dialog_item(ITEM_STATIC, s.PROMPT_LINES(i).trimmed(), "", 0, NO_POS, NO_POS, width));
}

int run_modal(Session& s, std::vector<DialogItem>& items, std::string_view title, double x, double y,
              int width) {
    // The title is trimmed once. The loop then shows the same items each time, so an edit field
    // keeps its text across "help" and "vars".
    const std::string t = trim_right(title);
    for (;;) {
        int r = s.kit.DIALOG_BOX(items, t, x, y, width);
        if (r == ID_HELP) SHOW_HELP(s);
        else if (r == ID_VARS) SHOW_VAR_LIST(s);
        else return r;
    }
}

// ---- value dialogs ------------------------------------------------------------------

void ASK_INTEGER(Session& s, std::string_view TITLE, int N, int& VALUE) {
    // For example, 100000000 is above 99999999, so it is shown as 0 and VALUE stays 0 even if the
    // dialog is cancelled.
    VALUE = in_shown_range(VALUE);
    s.FILE_NAME = free_record(VALUE);
    auto typed = run_value_dialog(s, TITLE, N, s.FILE_NAME.trimmed(), true);
    if (!typed) {
        VALUE = 0;
        return;
    }
    int v = VALUE;
    // v starts as the shown value, so a read that assigns nothing to v keeps that value. Any read
    // status other than ok gives 0.
    VALUE = read_int_from(through_file_name(s, *typed), v) == ReadStatus::ok ? v : 0;
}

void ASK_TWO_INTEGERS(Session& s, std::string_view TITLE, int N, int& V1, int& V2) {
    V1 = in_shown_range(V1);
    V2 = in_shown_range(V2);
    // Two six-column integer fields with one blank between them. For V1=12 and V2=-3 the record is
    // "    12     -3", and "12     -3" is shown.
    s.FILE_NAME = Rec().I(6, V1).X(1).I(6, V2).str();
    auto typed = run_value_dialog(s, TITLE, N, s.FILE_NAME.trimmed(), true);
    int a = V1, b = V2;
    // Both items must read for the answer to count. Any other outcome, including no answer, sets
    // both values to 0.
    if (typed && read_free(through_file_name(s, *typed), {a, b}) == ReadStatus::ok) {
        V1 = a;
        V2 = b;
    } else {
        V1 = 0;
        V2 = 0;
    }
}

// A field that holds exactly one number: "abc" holds none, and "2,5" or "-4 7" hold two
// (a comma separates values), so neither is taken for what it does not say.
bool one_number(std::string_view field, double& v) {
    double first = v, second = 0.0;
    if (read_double_from(field, first) != ReadStatus::ok) return false;
    // The first value is saved here because the two-item read below overwrites first.
    const double value = first;
    // If a second item reads, the field held two numbers. For "2,5" the first read gives 2, but
    // the two-item read succeeds, so the field is refused. For "2.5" only the first read succeeds.
    if (read_free(field, {first, second}) == ReadStatus::ok) return false;
    v = value;
    return true;
}

void ASK_REAL(Session& s, std::string_view TITLE, int N, double& VALUE) {
    s.FILE_NAME = free_record(VALUE);
    std::string shown = s.FILE_NAME.trimmed();
    for (;;) {
        // This dialog has no "vars" button, unlike the integer and text dialogs.
        auto typed = run_value_dialog(s, TITLE, N, shown, false);
        if (!typed) {
            VALUE = 0.0;
            return;
        }
        double v = VALUE;
        const bool one = one_number(through_file_name(s, *typed), v);
        // NaN and the infinities read as one number but are still refused here.
        if (one && std::isfinite(v)) {
            VALUE = v;
            return;
        }
        show_message_keeping_prompts(s, TITLE, {(one ? "NOT A FINITE NUMBER: " : "NOT ONE NUMBER: ") + trim(*typed),
                                                "TYPE ONE NUMBER, WITH A POINT FOR DECIMALS,",
                                                "eg. 2.5 OR -1.2E3; A BLANK FIELD GIVES 0"});
        // The field is shown again with what was typed, trimmed, so the user corrects the text
        // instead of retyping it.
        shown = trim(*typed);
    }
}

bool integer_answer_unreadable(Session& s, int values) {
    int a = 0, b = 0;
    // FILE_NAME still holds the last typed text. Only an error status counts as unreadable, not a
    // short or empty read.
    const ReadStatus st = values == 1 ? read_free(s.FILE_NAME.str(), {a}) : read_free(s.FILE_NAME.str(), {a, b});
    return st == ReadStatus::error;
}

void ask_text(Session& s, std::string_view TITLE, int N, std::string& ANSWER, std::size_t length) {
    auto typed = run_value_dialog(s, TITLE, N, trim_right(ANSWER), true);
    // With no answer, ANSWER becomes blanks of the given length.
    ANSWER = pad(typed ? *typed : std::string(), length);
}

// ---- menus --------------------------------------------------------------------------

namespace {

// Runs a menu whose list box is items[list] and sets CHOICE from it: on OK the number
// of the (last) line equal to the selected one, or CHOICE unchanged with nothing
// selected; on any other ending 0.
void run_menu(Session& s, std::vector<DialogItem>& items, std::size_t list, std::string_view TITLE, int& CHOICE) {
    // Menus stand further left than the value dialogs. Cancel, closing or any other ending gives
    // 0.
    if (run_modal(s, items, TITLE, 0.1, 0.25, DLG_WIDTH) != ID_OK) {
        CHOICE = 0;
        return;
    }
    const DialogItem& box = items[list];
    // selected counts from 1. No selection, or one outside the list, leaves CHOICE as the caller
    // set it.
    if (box.selected < 1 || box.selected > static_cast<int>(box.lines.size())) return;
    const std::string& picked = box.lines[static_cast<std::size_t>(box.selected - 1)];
    for (int i = 1; i <= static_cast<int>(box.lines.size()); ++i)
        if (box.lines[static_cast<std::size_t>(i - 1)] == picked) CHOICE = i;  // equal lines: the last wins
}

}  // namespace

void CHOOSE_LINE(Session& s, int N, int& CHOICE, std::string_view TITLE) {
    N = std::clamp(N, 0, NPROMPT);
    std::vector<DialogItem> items;
    DialogItem list = dialog_item(ITEM_LIST, "", "", 0, 5, 5, 200, 8 * N + 2);
    for (int i = 1; i <= N; ++i) list.lines.push_back(s.PROMPT_LINES(i).trimmed());
    items.push_back(std::move(list));
    // The button row sits 20 units below the list's bottom edge. For N=5 the list is 42 high and
    // the buttons stand at 62.
    const int row = 8 * N + 22;
    items.push_back(dialog_item(ITEM_OK, "", "", 0, 20, row));
    items.push_back(dialog_item(ITEM_CANCEL, "", "", 0, 65, row));
    items.push_back(dialog_item(ITEM_BUTTON, "help", "", ID_HELP, 110, row));
    items.push_back(dialog_item(ITEM_BUTTON, "vars", "", ID_VARS, 160, row));
    // The list is the first item, at index 0.
    run_menu(s, items, 0, TITLE, CHOICE);
}

void choose_line_below(Session& s, const std::vector<std::string>& text, const std::vector<std::string>& lines,
                       int& CHOICE, std::string_view TITLE, bool with_help) {
    std::vector<DialogItem> items;
    for (const std::string& t : text) items.push_back(dialog_item(ITEM_STATIC, t, "", 0, NO_POS, NO_POS, DLG_WIDTH));
    // The static texts come first, so the list's index equals the number of texts.
    const std::size_t list = items.size();
    DialogItem box = dialog_item(ITEM_LIST, "", "", 0, NO_POS, NO_POS, 200, 8 * static_cast<int>(lines.size()) + 2);
    // Lines are compared in run_menu without their trailing blanks, so lines differing only in
    // those blanks count as equal.
    for (const std::string& l : lines) box.lines.push_back(trim_right(l));
    items.push_back(std::move(box));
    items.push_back(dialog_item(ITEM_OK, ""));
    items.push_back(dialog_item(ITEM_CANCEL, "", "", 0, RIGHT_OF_PREVIOUS));
    if (with_help) {
        items.push_back(dialog_item(ITEM_BUTTON, "help", "", ID_HELP, RIGHT_OF_PREVIOUS));
        items.push_back(dialog_item(ITEM_BUTTON, "vars", "", ID_VARS, RIGHT_OF_PREVIOUS));
    }
    run_menu(s, items, list, TITLE, CHOICE);
}

// ---- file choosers ------------------------------------------------------------------

std::optional<std::string> ask_file_name(Session& s, std::string_view proposed, std::string_view TITLE,
                                         FileChooser kind) {
    const std::string name = map_file_name(trim_right(proposed));
    // A window titled with the proposed name stays open while the chooser runs. It is destroyed
    // afterwards only if it still exists.
    WindowId owner = s.kit.create_window(name, 0.25, 0.25, 0.5, 0.5);
    const std::vector<FileFilter> filters = {{"All Files", "*.*"}, {"Text Files", "*.txt"}};
    const std::string title = trim_right(TITLE);
    auto chosen = kind == FileChooser::open ? s.kit.get_open_file_name(title, name, filters)
                                            : s.kit.get_save_file_name(title, name, filters);
    if (s.kit.WINDOW_EXISTS(owner)) s.kit.DESTROY_WINDOW(owner);
    if (!chosen) return std::nullopt;
    // A chosen path is mapped to this system's form like the proposed name, and it is not cut.
    return map_file_name(*chosen);
}

void CHOOSE_OPEN_FILE(Session& s, std::string& NAME, std::string_view TITLE) {
    // A cancelled chooser gives the fixed default instead of keeping the old NAME.
    NAME = ask_file_name(s, NAME, TITLE, FileChooser::open).value_or("velta.dat");
}

void CHOOSE_SAVE_FILE(Session& s, std::string& NAME, std::string_view TITLE) {
    NAME = ask_file_name(s, NAME, TITLE, FileChooser::save).value_or("newdat.dat");
}

// ---- the fields scratch file ----------------------------------------------------

bool ASK_FIELDS_TO_SCRATCH(Session& s, std::string_view TITLE, int N, int M) {
    // Opening afresh empties the file, so a short use never leaves records of a longer
    // earlier one behind for the reader to find.
    const std::filesystem::path path = s.fields.path();
    s.fields.close();  // not held while it is opened again
    // If the file cannot be opened, the command is abandoned with a message that names the path
    // and the open error.
    if (!s.fields.open_anew(path, RecordFile::Mode::update, s.held_files()))
        throw CommandAbandoned{"OOOOPS",
                               file_not_written_lines("CANNOT OPEN THE WORK FILE", path.string(), s.fields.open_error())};

    std::vector<DialogItem> items;
    add_prompt_items(s, items, N);
    // The edit fields follow the prompts, so field j is at items[first + j].
    const std::size_t first = items.size();
    for (int j = 0; j < M; ++j) items.push_back(dialog_item(ITEM_EDIT, "", "", 0, NO_POS, NO_POS, 200));
    items.push_back(dialog_item(ITEM_OK, ""));
    items.push_back(dialog_item(ITEM_BUTTON, "help", "", ID_HELP, RIGHT_OF_PREVIOUS));

    bool all_filled = false;
    const bool ok = run_modal(s, items, TITLE, DLG_X, DLG_Y, DLG_WIDTH) == ID_OK;
    if (ok) {
        all_filled = true;
        // The loop stops at the first blank field. With M=3 and field 2 blank, only field 1 is
        // written, and the end record follows.
        for (int j = 0; j < M && all_filled; ++j) {
            const std::string& text = items[first + static_cast<std::size_t>(j)].text;
            if (is_blank(text)) all_filled = false;
            else s.fields.write_record(" " + pad(text, 80));
        }
    }
    // Cancel or closing also writes the end record. With OK and M=0, nothing at all is written.
    if (!all_filled) s.fields.write_record(FIELDS_END_RECORD);
    // The file is left at its first record, ready for the reader.
    s.fields.rewind();
    return ok;
}

}  // namespace velta
