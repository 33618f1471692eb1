#include "shell/user_files.hpp"

#include <vector>

#include "core/paths.hpp"
#include "shell/dialogs.hpp"
#include "shell/windows.hpp"

namespace velta {

namespace {

constexpr std::string_view NOT_OPENED = "THE FILE CANNOT BE OPENED FOR WRITING:";

// Why `path` may not be written whatever the user says: it reaches a file the run holds
// open (held_output, held_work), or it is or would be made as one of the program's
// work files (replaced_work). none otherwise.
OpenError refusal_by_run(const Session& s, const std::filesystem::path& path) {
    if (const auto id = identity_of(path)) {
        const std::vector<HeldFile> held = s.held_files();
        if (const HeldFile* h = held_as(held, *id)) return h->as;
    }
    return program_work_file(s, path).empty() ? OpenError::none : OpenError::replaced_work;
}

// The files no writer of a file the user names may open, checked on the opened
// descriptor: the files the run holds open, then the program's work files that exist.
std::vector<HeldFile> never_written(const Session& s) {
    std::vector<HeldFile> files = s.held_files();
    for (std::string_view name : PROGRAM_WORK_FILES)
        if (const auto id = identity_of(work_file(s, name))) files.push_back({*id, OpenError::replaced_work});
    return files;
}

// Why a print file cannot be written at `path`, known before anything is opened: held
// by the run or a program work file, a name the system cannot make or write (a missing
// directory, a name too long, no permission), anything but a regular file (a device
// too), or a help text.
OpenError print_refusal(const Session& s, const std::filesystem::path& path) {
    if (const OpenError by_run = refusal_by_run(s, path); by_run != OpenError::none) return by_run;
    if (const OpenError cannot = write_refusal(path); cannot != OpenError::none) return cannot;
    if (is_help_text(path)) return OpenError::help_text;
    return OpenError::none;
}

}  // namespace

bool may_replace_file(Session& s, const std::filesystem::path& path, std::string_view TITLE) {
    if (const OpenError refused = refusal_by_run(s, path); refused != OpenError::none) {
        show_message(s, TITLE, file_not_written_lines(NOT_OPENED, path.string(), refused));
        return false;
    }
    std::error_code ec;
    // Absent, or refused when opened (not a regular file, a help text): nothing to ask.
    if (!std::filesystem::is_regular_file(path, ec) || is_help_text(path)) return true;
    std::vector<std::string> text{"THE FILE EXISTS:"};
    add_name_lines(text, path.string(), "", 1);
    text.emplace_back("REPLACE IT? NO KEEPS IT AS IT IS");
    int choice = 1;
    choose_line_below(s, text, {"NO", "YES"}, choice, TITLE, false);
    return choice == 2;
}

std::optional<std::string> ask_save_file(Session& s, std::string_view proposed, std::string_view TITLE,
                                         std::string_view question_title) {
    for (;;) {
        auto chosen = ask_file_name(s, proposed, TITLE, FileChooser::save);
        if (!chosen || may_replace_file(s, *chosen, question_title)) return chosen;
    }
}

bool open_user_file(Session& s, RecordFile& f, const std::filesystem::path& path) {
    return f.open(path, RecordFile::Mode::write, never_written(s));
}

bool PrintFiles::may_write(const std::string& path) {
    if (const OpenError why = print_refusal(s_, path); why != OpenError::none) {
        show_message(s_, title_, file_not_written_lines(NOT_OPENED, path, why));
        return false;
    }
    return may_replace_file(s_, path, title_);
}

// The opened descriptor is checked for held and non-regular files; a help text is known
// by its name.
bool PrintFiles::write(const std::string& path, const std::string& bytes) {
    OpenError why = is_help_text(path) ? OpenError::help_text : OpenError::none;
    const std::vector<HeldFile> held = never_written(s_);
    if (why == OpenError::none &&
        write_whole_file(path, bytes, {.regular_only = true, .held = held}, why))
        return true;
    if (why != OpenError::none) {
        show_message(s_, title_, file_not_written_lines(NOT_OPENED, path, why));
        return false;
    }
    std::vector<std::string> lines{"THE FILE COULD NOT BE WRITTEN WHOLE:"};
    add_name_lines(lines, path, "", 1);
    lines.emplace_back("IT IS INCOMPLETE OR EMPTY");
    show_message(s_, title_, lines);
    return false;
}

}  // namespace velta
