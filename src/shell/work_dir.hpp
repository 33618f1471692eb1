// Finding the work directory: the first item of "default.dir" in the current
// directory. The item is read as a free-format text item, except that an unquoted item
// may hold "/" (it ends only at a blank, a comma or the end of its line), because
// directory names here are written with slashes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velta {

// The first text item of `content` (the whole file): quoted with ' or " (a doubled
// quote stands for one), or unquoted. Blank lines are passed over. nullopt when there
// is no item: an empty file, or a first item that is null (a leading comma).
std::optional<std::string> first_text_item(std::string_view content);

// What is read of "default.dir": a record longer than a path can be, or more blank
// records before the item than this many bytes, and the file names no directory.
inline constexpr std::size_t DEFAULT_DIR_MAX_RECORD = 4096;
inline constexpr std::size_t DEFAULT_DIR_MAX_BYTES = 65536;

// The work directory named by the file at `path`, with a drive prefix dropped and
// backslashes made slashes; nullopt when the file cannot be read (not a regular file,
// a record past the bound) or names none.
std::optional<std::string> read_default_dir(const std::filesystem::path& path);

}  // namespace velta
