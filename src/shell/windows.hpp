// Windows outside the dialogs: messages, the progress bar, help texts and the results
// window, with the results protocol every report follows:
//   OPEN_RESULTS_FILE(s);  report(s, line) ...;  SHOW_RESULTS(s, "TITLE");
// report() writes a line to the output file and to the results file alike; trace()
// writes to the output file alone. A window the user closed by hand is never
// destroyed a second time.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.hpp"
#include "core/session.hpp"

namespace velta {

// ---- the results protocol --------------------------------------------------------

// The results file name in the work directory.
inline constexpr std::string_view RESULTS_FILE = "temp.tmp";

// Connects the results channel to "temp.tmp": afresh when it is closed or still on
// "OUT.TMP"; when it is already on "temp.tmp" it stays there and the next report is
// appended. A results file that cannot be opened abandons the command.
void OPEN_RESULTS_FILE(Session& s);
// Closes the results channel and shows "temp.tmp" until the user closes it.
void SHOW_RESULTS(Session& s, std::string_view TITLE);

// One report line (printer-control character first) to the output file and the results file.
void report(Session& s, std::string_view line);
// One trace line (typed lists echoed, optimiser progress) to the output file alone.
void trace(Session& s, std::string_view line);

// ---- messages ---------------------------------------------------------------------

// PROMPT_LINES(1..N) in a window until the user closes it.
void SHOW_MESSAGE(Session& s, std::string_view TITLE, int N);
// Fills PROMPT_LINES with `lines` (each cut to 60 characters, at most 11) and shows them.
void show_message(Session& s, std::string_view title, const std::vector<std::string>& lines);
// With no variable held (no data read or entered yet), says so in a message titled
// `title` and returns true: an analysis then ends before it asks anything.
bool no_data_says_so(Session& s, std::string_view title);

// show_message in the middle of a question that is asked again: PROMPT_LINES are given
// back as they were.
void show_message_keeping_prompts(Session& s, std::string_view title, const std::vector<std::string>& lines);

// The lines that say why a file did not open for reading ("FILE NOT FOUND:" or why it
// cannot be read, then its name in pieces of a message line), each after `indent`.
std::vector<std::string> file_not_opened_lines(std::string_view name, RecordFile::OpenError why,
                                               std::string_view indent = " ");

// The name in pieces of a message line, each after `indent`, appended to `lines` while
// they stay below the most a message holds less `keep_free`.
void add_name_lines(std::vector<std::string>& lines, std::string_view name, std::string_view indent,
                    std::size_t keep_free = 0);

// The lines that say a file could not be opened for writing: `heading`, the name in
// pieces of a message line, then why, when it is known: a directory of its path is
// missing, the name is too long, writing is not permitted, the name is held by
// something other than a regular file (which is never written or waited on), is a help
// text, is a file the run holds open (the output file, a work file), or is a work file
// the program replaces without asking.
std::vector<std::string> file_not_written_lines(std::string_view heading, std::string_view name,
                                                RecordFile::OpenError why);

// A message written in steps: open, add lines any number of times, then wait for the
// user and remove it.
void OPEN_MESSAGE_WINDOW(Session& s, std::string_view TITLE);
void WRITE_MESSAGE_LINES(Session& s, int N);
void CLOSE_MESSAGE_WINDOW(Session& s);

// The progress window: STATE 0 opens it with PROMPT_LINES(1..N), 1 to 4 turn the bar
// ("|", "/", "-", "\" in column 20 of PROMPT_LINES(11)), 5 or more closes it.
void SHOW_PROGRESS(Session& s, std::string_view TITLE, int N, int STATE);

// The help text named by HELP_FILE, until the user closes it. Overwrites FILE_NAME.
void SHOW_HELP(Session& s);

}  // namespace velta
