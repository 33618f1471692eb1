// The program's questions: value dialogs, the prompt-line menu, file choosers and the
// multi-field dialog that fills the fields scratch file "OUT1.TMP". Each routine builds
// its items, runs the dialog to its end and returns the answer; none keeps state.
// The number dialogs show and read their value through FILE_NAME, which they overwrite.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fixed_text.hpp"
#include "core/session.hpp"

namespace velta {

// An empty routine that some module entries and menus call first.
inline void EMPTY_HOOK(Session&) {}

// ---- building blocks shared by every dialog of the shell -------------------------

// One item, as SET_DIALOG_ITEM fills it.
DialogItem dialog_item(int kind, std::string label, std::string text = {}, int id = 0, int x = NO_POS,
                       int y = NO_POS, int width = 0, int height = 0);

// Appends PROMPT_LINES(1..N) as static texts of the given width (N is held to 0..11).
void add_prompt_items(Session& s, std::vector<DialogItem>& items, int N, int width = 250);

// Runs a modal dialog until it ends other than by "help" or "vars": "help" shows the
// help text, "vars" the variable list, and the dialog is shown again with what was
// typed. Returns the identifier that ended it.
int run_modal(Session& s, std::vector<DialogItem>& items, std::string_view title, double x, double y,
              int width);

// ---- value dialogs ----------------------------------------------------------------
// Any ending but OK, and OK with a blank field, give 0, 0.0 or blanks; unreadable text
// gives 0 or 0.0. A text starting with a comma or slash leaves the value shown.

void ASK_INTEGER(Session& s, std::string_view TITLE, int N, int& VALUE);
// One field holding both values. A field with one value only gives both 0.
void ASK_TWO_INTEGERS(Session& s, std::string_view TITLE, int N, int& V1, int& V2);
// A text that is not one finite number (unreadable, two numbers, NaN, an infinity or a
// value beyond the range of a double) is refused with a message and asked again.
void ASK_REAL(Session& s, std::string_view TITLE, int N, double& VALUE);

// After ASK_INTEGER (values 1) or ASK_TWO_INTEGERS (values 2): true when the answer was
// a text that does not read as that many integers, which the dialog gave as 0. The
// text stays in FILE_NAME for the message of a caller that asks again.
bool integer_answer_unreadable(Session& s, int values);

// ANSWER is cut or padded with blanks to `length`.
void ask_text(Session& s, std::string_view TITLE, int N, std::string& ANSWER, std::size_t length);
template <std::size_t L>
void ASK_TEXT(Session& s, std::string_view TITLE, int N, FixedText<L>& ANSWER) {
    std::string a = ANSWER.str();
    ask_text(s, TITLE, N, a, L);
    ANSWER = a;
}

// A menu of PROMPT_LINES(1..N). OK: the number of the (last) line equal to the selected
// one, or CHOICE unchanged with nothing selected. Cancel or closing: 0.
void CHOOSE_LINE(Session& s, int N, int& CHOICE, std::string_view TITLE);

// The same menu of `lines` below static texts `text` (a dialog laid out in rows), with
// OK and Cancel, and "help" and "vars" when `with_help`.
void choose_line_below(Session& s, const std::vector<std::string>& text, const std::vector<std::string>& lines,
                       int& CHOICE, std::string_view TITLE, bool with_help = true);

// ---- file choosers ------------------------------------------------------------------
// NAME is a path of any length: a chosen path is never cut. A drive prefix or
// backslashes in a proposed or typed name are mapped to this system's form.

enum class FileChooser { open, save };

// The system's chooser proposing `proposed`; nullopt when cancelled.
std::optional<std::string> ask_file_name(Session& s, std::string_view proposed, std::string_view TITLE,
                                         FileChooser kind);

// Cancelled: NAME becomes "velta.dat".
void CHOOSE_OPEN_FILE(Session& s, std::string& NAME, std::string_view TITLE);
// Cancelled: NAME becomes "newdat.dat".
void CHOOSE_SAVE_FILE(Session& s, std::string& NAME, std::string_view TITLE);

// ---- the fields scratch file -----------------------------------------------------

// M empty fields. On OK, fields 1.. up to the first blank one are written to the fields
// scratch file, one record each (a blank, then the field's first 80 characters), and a
// record of five blanks follows unless every field was filled. Any other ending writes
// only that blank record. The file holds nothing else afterwards and is left at its
// first record. Returns true when the dialog ended by OK (with any fields), so that a
// caller can tell a closed dialog from blank fields.
bool ASK_FIELDS_TO_SCRATCH(Session& s, std::string_view TITLE, int N, int M);

// The record that ends a short list in the fields scratch file.
inline constexpr std::string_view FIELDS_END_RECORD = "     ";

}  // namespace velta
