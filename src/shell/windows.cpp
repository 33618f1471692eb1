/*
 * Puts the program's windows on screen through s.kit and keeps their ids in a per-session
 * WindowHandles, one slot per kind. SHOW_MESSAGE, SHOW_RESULTS and SHOW_HELP follow one path:
 * destroy any old window of that kind, create or open it, paint PROMPT_LINES or a file into it,
 * block in wait_for_close, then destroy it. Reports reach the results file only between
 * OPEN_RESULTS_FILE and SHOW_RESULTS. The stepwise message needs OPEN_MESSAGE_WINDOW, any number
 * of WRITE_MESSAGE_LINES, then CLOSE_MESSAGE_WINDOW. The help button of a waiting dialog calls
 * SHOW_HELP while another window is still up.
 */
#include "shell/windows.hpp"

#include <algorithm>
#include <filesystem>

#include "core/abandon.hpp"
#include "core/paths.hpp"
#include "core/text.hpp"
#include "shell/dialogs.hpp"

namespace velta {
namespace {

// The windows this file opens, remembered between calls. Each kind has its own handle,
// so that a message shown while a stepwise message or the progress window is open
// cannot make either of them lose its window.
struct WindowHandles {
    // A zero id means no window of that kind is held, and destroy() puts a slot back to zero.
    WindowId message = 0;
    WindowId steps = 0;          // the stepwise message window
    bool steps_written = false;  // a line has been written into it
    WindowId progress = 0;
    WindowId results = 0;
    WindowId help = 0;
};

WindowHandles& handles(Session& s) { return s.state<WindowHandles>(); }

// The kit is asked to destroy only a window that still exists, since the user may have closed it;
// the slot is zeroed either way, so a stale id is not used again.
void destroy(Session& s, WindowId& w) {
    if (w != 0 && s.kit.WINDOW_EXISTS(w)) s.kit.DESTROY_WINDOW(w);
    w = 0;
}

// Text lines start at the left margin; the first at the top, the others below it.
constexpr double TEXT_X = 0.02, FIRST_LINE_Y = 0.02, NEXT_LINE = -1.0;
constexpr unsigned BLACK = 0;

void write_line(Session& s, WindowId w, std::string_view line, bool first) {
    s.kit.WRITE_TEXT(w, trim_right(line), TEXT_X, first ? FIRST_LINE_Y : NEXT_LINE, BLACK, TEXT_LEFT);
}

// N is clamped to 0..NPROMPT, so a negative N writes nothing. Only PROMPT_LINES(1) can take the
// top position: with N = 3 and first true, it goes at the top and slots 2 and 3 follow below it.
void write_prompt_lines(Session& s, WindowId w, int N, bool first) {
    for (int i = 1; i <= std::clamp(N, 0, NPROMPT); ++i, first = false) write_line(s, w, s.PROMPT_LINES(i), first);
}

// The small dialog that holds a window on screen until the user is done with it.
void wait_for_close(Session& s, const char* title, bool with_help) {
    // Pressing help shows the help text and puts the dialog up again, and any other answer ends
    // the wait. SHOW_HELP waits without a help button, so help does not open from inside help.
    std::vector<DialogItem> items;
    items.push_back(dialog_item(ITEM_OK, ""));
    if (with_help) items.push_back(dialog_item(ITEM_BUTTON, "help", "", ID_HELP, RIGHT_OF_PREVIOUS));
    while (s.kit.DIALOG_BOX(items, title, 0.4, 0.9, 100, DialogPurpose::close_prompt) == ID_HELP) SHOW_HELP(s);
}

}  // namespace

// ---- the results protocol --------------------------------------------------------

void OPEN_RESULTS_FILE(Session& s) {
    const std::filesystem::path path = work_file(s, RESULTS_FILE);
    // When the channel is already on this file it stays open, so what is reported next is
    // appended.
    if (s.results.is_open() && s.results.path() == path) return;
    s.results.close();  // not held while it is opened again
    // A failed open abandons the command, with the reason taken from open_error().
    if (!s.results.open_anew(path, RecordFile::Mode::write, s.held_files()))
        throw CommandAbandoned{"OOOOPS", file_not_written_lines("CANNOT OPEN THE RESULTS FILE", path.string(),
                                                                s.results.open_error())};
}

void SHOW_RESULTS(Session& s, std::string_view TITLE) {
    // Closing first makes the next OPEN_RESULTS_FILE open the file afresh instead of appending.
    s.results.close();
    WindowHandles& h = handles(s);
    destroy(s, h.results);
    h.results = s.kit.open_text_window(trim_right(TITLE), work_file(s, RESULTS_FILE).string(), 0.0, 0.0, 1.0, 0.8);
    wait_for_close(s, "close results window", false);
    destroy(s, h.results);
}

// Before OPEN_RESULTS_FILE, or after SHOW_RESULTS, the results channel is closed, so the line
// reaches the output file only.
void report(Session& s, std::string_view line) {
    s.output.write_record(line);
    if (s.results.is_open()) s.results.write_record(line);
}

void trace(Session& s, std::string_view line) { s.output.write_record(line); }

// ---- messages ---------------------------------------------------------------------

void SHOW_MESSAGE(Session& s, std::string_view TITLE, int N) {
    WindowHandles& h = handles(s);
    destroy(s, h.message);
    h.message = s.kit.create_window(trim_right(TITLE), 0.0, 0.05, 0.9, 0.8);
    s.kit.START_AUTOPAINT(h.message);
    write_prompt_lines(s, h.message, N, true);
    s.kit.END_AUTOPAINT(h.message);
    wait_for_close(s, "close results window", true);
    destroy(s, h.message);
}

void show_message(Session& s, std::string_view title, const std::vector<std::string>& lines) {
    // At most NPROMPT lines are taken and the rest are dropped. Slots above n keep their old text
    // but are not shown.
    const int n = std::min(static_cast<int>(lines.size()), NPROMPT);
    for (int i = 1; i <= n; ++i) s.PROMPT_LINES(i) = lines[static_cast<std::size_t>(i - 1)];
    SHOW_MESSAGE(s, title, n);
}

bool no_data_says_so(Session& s, std::string_view title) {
    if (s.NVAR >= 1) return false;
    show_message(s, title, {"NO DATA ARE HELD: READ A DATA FILE (Data/Read data)", "OR ENTER A SERIES (Data/by Hand) FIRST"});
    return true;
}

void show_message_keeping_prompts(Session& s, std::string_view title, const std::vector<std::string>& lines) {
    // The whole PROMPT_LINES is copied because show_message overwrites its first slots.
    const auto prompts = s.PROMPT_LINES;
    show_message(s, title, lines);
    s.PROMPT_LINES = prompts;
}

void add_name_lines(std::vector<std::string>& lines, std::string_view name, std::string_view indent,
                    std::size_t keep_free) {
    // Each piece takes the prompt width less the indent. The indent counts for at most half the
    // width, and a piece is at least one character wide, so a long indent cannot stall the loop.
    const std::size_t width = std::max<std::size_t>(PROMPT_WIDTH - std::min(indent.size(), PROMPT_WIDTH / 2), 1);
    // Pieces are added only while one more line plus keep_free stays below NPROMPT, so a name too
    // long for the message is cut short with no mark.
    for (std::size_t at = 0; at < name.size() && lines.size() + 1 + keep_free < static_cast<std::size_t>(NPROMPT);
         at += width)
        lines.push_back(std::string(indent) + std::string(name.substr(at, width)));
}

std::vector<std::string> file_not_opened_lines(std::string_view name, RecordFile::OpenError why,
                                               std::string_view indent) {
    // not_found and not_regular each have their own wording; every other error, none included,
    // gets the general one.
    const char* what = why == RecordFile::OpenError::not_found     ? "FILE NOT FOUND:"
                       : why == RecordFile::OpenError::not_regular ? "NOT A REGULAR FILE, IT CANNOT BE READ:"
                                                                   : "THE FILE CANNOT BE READ:";
    std::vector<std::string> lines{std::string(indent) + what};
    add_name_lines(lines, name, indent);
    return lines;
}

std::vector<std::string> file_not_written_lines(std::string_view heading, std::string_view name,
                                                RecordFile::OpenError why) {
    std::vector<std::string> lines{std::string(heading)};
    // The two slots kept free leave room for the reason line added below.
    add_name_lines(lines, name, "", 2);
    using E = RecordFile::OpenError;
    switch (why) {
        case E::not_found: lines.emplace_back("A DIRECTORY OF ITS PATH DOES NOT EXIST"); break;
        case E::not_regular: lines.emplace_back("IT IS NOT A REGULAR FILE (A FIFO, DEVICE OR DIRECTORY)"); break;
        case E::name_too_long: lines.emplace_back("THE SYSTEM REFUSES THE NAME AS TOO LONG"); break;
        case E::no_permission: lines.emplace_back("THE SYSTEM DOES NOT PERMIT WRITING IT"); break;
        case E::help_text: lines.emplace_back("IT IS A HELP TEXT"); break;
        case E::held_output: lines.emplace_back("IT IS THE OUTPUT FILE, WHICH HOLDS THE REPORTS OF THIS RUN"); break;
        case E::held_work: lines.emplace_back("IT IS A WORK FILE THE PROGRAM HOLDS OPEN"); break;
        case E::replaced_work: lines.emplace_back("IT IS A WORK FILE THE PROGRAM REPLACES WITHOUT ASKING"); break;
        // No reason is known for these, so the message ends with the name.
        case E::none:
        case E::other: break;
    }
    return lines;
}

void OPEN_MESSAGE_WINDOW(Session& s, std::string_view TITLE) {
    WindowHandles& h = handles(s);
    destroy(s, h.steps);
    // Any stepwise window still open is replaced. Painting stays started until
    // CLOSE_MESSAGE_WINDOW ends it.
    h.steps = s.kit.create_window(trim_right(TITLE), 0.25, 0.25, 0.5, 0.5);
    h.steps_written = false;
    s.kit.START_AUTOPAINT(h.steps);
}

void WRITE_MESSAGE_LINES(Session& s, int N) {
    WindowHandles& h = handles(s);
    if (h.steps == 0 || !s.kit.WINDOW_EXISTS(h.steps)) return;
    // The first lines written after opening start at the top, and later ones follow below.
    write_prompt_lines(s, h.steps, N, !h.steps_written);
    // A call with N of zero or less writes nothing, so the next lines still start at the top.
    if (N > 0) h.steps_written = true;
}

void CLOSE_MESSAGE_WINDOW(Session& s) {
    WindowHandles& h = handles(s);
    // When the user has already closed it, painting is not ended and the user is not asked again.
    if (h.steps == 0 || !s.kit.WINDOW_EXISTS(h.steps)) {
        h.steps = 0;  // closed by the user already
        return;
    }
    s.kit.END_AUTOPAINT(h.steps);
    wait_for_close(s, "close message window", true);
    destroy(s, h.steps);
}

void SHOW_PROGRESS(Session& s, std::string_view TITLE, int N, int STATE) {
    WindowHandles& h = handles(s);
    // The turning bar is kept in the last prompt slot, so a progress window overwrites
    // PROMPT_LINES(NPROMPT).
    FixedText<60>& bar = s.PROMPT_LINES(NPROMPT);
    if (STATE == 0) {
        destroy(s, h.progress);
        h.progress = s.kit.create_window(trim_right(TITLE), -1.0, -1.0, 0.9, 0.8, WindowPurpose::progress);
        s.kit.START_AUTOPAINT(h.progress);
        write_prompt_lines(s, h.progress, N, true);
        bar = "";
    } else if (STATE >= 1 && STATE <= 4) {
        static constexpr char glyphs[] = {'|', '/', '-', '\\'};
        // Nineteen blanks before the glyph put it in column 20. A STATE below 0, or of 5 or more,
        // leaves the bar as it was.
        bar = std::string(19, ' ') + glyphs[STATE - 1];
    }
    // A window the user closed is forgotten, and later calls only change the bar text.
    if (h.progress == 0 || !s.kit.WINDOW_EXISTS(h.progress)) {
        h.progress = 0;
        return;
    }
    // Each glyph is written over the one before, at the same place.
    s.kit.WRITE_TEXT(h.progress, bar.trimmed(), TEXT_X, 0.9, BLACK, TEXT_LEFT);
    // The closing call still writes the bar once before the window goes.
    if (STATE >= 5) {
        s.kit.END_AUTOPAINT(h.progress);
        destroy(s, h.progress);
    }
}

void SHOW_HELP(Session& s) {
    const std::filesystem::path path = help_dir() / s.HELP_FILE.trimmed();
    // The path is left in FILE_NAME whether or not a help file is found.
    s.FILE_NAME = path.string();
    WindowHandles& h = handles(s);
    destroy(s, h.help);
    std::error_code ec;
    // The error_code form does not throw: a path that cannot be examined is treated as missing and
    // gets the fallback text.
    if (std::filesystem::is_regular_file(path, ec)) {
        h.help = s.kit.open_text_window("VELTA help", path.string(), 0.0, 0.0, 0.9, 0.8);
    } else {
        h.help = s.kit.create_window("VELTA help", 0.0, 0.0, 0.9, 0.8);
        s.kit.START_AUTOPAINT(h.help);
        write_line(s, h.help, "No help text is installed for this question.", true);
        write_line(s, h.help, "(looked for " + path.string() + ")", false);
        s.kit.END_AUTOPAINT(h.help);
    }
    wait_for_close(s, "close help window", false);
    destroy(s, h.help);
}

}  // namespace velta
