// Where files live. The work directory is a private per-user directory unless
// "default.dir" names another; help texts come from VELTA_HELP_DIR, the installed
// share/velta/help, or the source tree's help/. Paths are joined with std::filesystem.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velta {

struct Session;

// $XDG_CACHE_HOME/velta/ or ~/.cache/velta/, created with mode 0700 when absent.
// Empty when no such directory can be made.
std::filesystem::path default_work_dir();

// A name as the program writes it on other systems, mapped to this one: a drive
// prefix such as "C:" is dropped and backslashes become slashes.
std::string map_file_name(std::string_view name);

// The path of a work file: the work directory without its trailing blanks, then name.
std::filesystem::path work_file(const Session& s, std::string_view name);

// The work files of the work directory that the program holds open or replaces without
// asking: no file the user names for writing may be one of them, or its data would be
// lost at the next report, graph or model. The matrix files ("MATRIX.DAT",
// "JOHANSEN.MAT") and the state-space set-up files ("SET.KAL", "Z.KAL", ...) are the
// user's to write, and are not among them.
inline constexpr std::string_view PROGRAM_WORK_FILES[] = {
    "VELTA.GRF", "OUT.TMP",   "OUT1.TMP",     "temp.tmp",  "DUMP1",
    "COVAR.TIM", "JOHANSEN.TMP", "TEMPREG.1", "TEMPREG.2",
};

// The name of the program work file that `path` reaches, whatever name or link leads to
// it, or that a file written at `path` would be made as; empty when none.
std::string_view program_work_file(const Session& s, const std::filesystem::path& path);

// The directory that holds the help texts.
std::filesystem::path help_dir();

// Whether `path` names an existing file of the help directory; such a file is never
// opened for writing.
bool is_help_text(const std::filesystem::path& path);

}  // namespace velta
