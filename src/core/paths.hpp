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

// The directory that holds the help texts.
std::filesystem::path help_dir();

// Whether `path` names an existing file of the help directory; such a file is never
// opened for writing.
bool is_help_text(const std::filesystem::path& path);

}  // namespace velta
