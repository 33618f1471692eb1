// Files the user names for writing (data, QVF and matrix files, print files, a new
// output file): the one way such a file is asked about, refused and opened. A file the
// run holds open (the output file, a work file) or one of the program's work files,
// which it replaces without asking, is refused with a message that names it; an
// existing file is replaced only when the user says so; nothing is waited on.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/records.hpp"
#include "core/session.hpp"
#include "platform/kit.hpp"

namespace velta {

// Whether a file may be written at `path`. A file the run holds open, or a program work
// file by any name (PROGRAM_WORK_FILES), is refused with a message titled TITLE that
// names it (false). Otherwise true when no regular file has
// that name (anything else of that name, and a help text, is refused when opened),
// else the answer to a question titled TITLE that names the file. No is the default:
// Enter, Cancel or closing keep the file.
bool may_replace_file(Session& s, const std::filesystem::path& path, std::string_view TITLE);

// The save chooser, asking before an existing file is replaced (the question titled
// `question_title`); No, or a file refused as above, brings the chooser back.
// nullopt when the chooser is cancelled.
std::optional<std::string> ask_save_file(Session& s, std::string_view proposed, std::string_view TITLE,
                                         std::string_view question_title);

// Opens a file the user named, replacing its contents; false when it cannot be opened
// (f.open_error() says why), a file the run holds open or a program work file included.
bool open_user_file(Session& s, RecordFile& f, const std::filesystem::path& path);

// The print dialog's file under the same rules, for the kit: a file the run holds open,
// a program work file, a name the system cannot make or write (a missing directory, a
// name too long), anything but a regular file and a help text are refused at once with
// a message saying why, and another name is asked; an existing file is replaced only
// when the user says so. Messages and the question are
// titled `title`.
class PrintFiles final : public FileTargets {
public:
    PrintFiles(Session& s, std::string title) : s_(s), title_(std::move(title)) {}
    bool may_write(const std::string& path) override;
    bool write(const std::string& path, const std::string& bytes) override;

private:
    Session& s_;
    std::string title_;
};

}  // namespace velta
