// The one way the program opens a file for writing (and for reading), whoever writes
// it: the record files above, the print jobs and pictures of the backends. Opening never
// waits (a FIFO is refused at once, never waited on), refuses a file the run holds open
// (writing into the report file would interleave two writers and lose both), and
// empties a file only after every check has passed, so a refused file keeps its
// contents byte for byte.
// Nothing else in the program opens a file for writing: a test scans for that.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace velta {

// Why an open failed.
// not_found: no such file, or (for writing) a directory of its path does not exist.
// name_too_long: the system refuses the name (or a part of its path) as too long.
// no_permission: the system does not let the program write (or read) there.
// help_text: a help text is never opened for writing.
// held_output, held_work: the file is the run's output file, or a work file the run
// holds open.
// replaced_work: the file is one of the program's work files, which it replaces
// without asking; no file the user names for writing may be one.
enum class OpenError {
    none,
    not_found,
    not_regular,
    name_too_long,
    no_permission,
    help_text,
    held_output,
    held_work,
    replaced_work,
    other
};

// A file as the system knows it, whatever name or link reaches it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// A file the run holds open, and the error that refuses to open it for writing.
struct HeldFile {
    FileIdentity id;
    OpenError as = OpenError::held_work;
};

// The identity of an open stream, or of the file a path names (with `follow`, the file
// a symbolic link leads to; without, the link itself).
std::optional<FileIdentity> identity_of(std::FILE* f);
std::optional<FileIdentity> identity_of(const std::filesystem::path& path, bool follow = true);
// The first held file that is `id`; nullptr when none.
const HeldFile* held_as(std::span<const HeldFile> held, const FileIdentity& id);

// The path a file opened for writing at `path` is made at: `path`, or where its chain of
// symbolic links ends (a link to a missing file makes that file).
std::filesystem::path creation_path(const std::filesystem::path& path);

// The directory a file at `path` lies in, or is made in: "." for a bare name.
std::filesystem::path directory_of(const std::filesystem::path& path);

// Why a file could not be opened for writing at `path`, known without opening or making
// anything: its directory is missing, the name is too long, it is not a regular file,
// or writing there is not permitted. none when nothing stands in the way.
OpenError write_refusal(const std::filesystem::path& path);

// A regular file opened for reading; nullptr, with `error` saying why, otherwise. A FIFO
// or device is refused, never waited on.
std::FILE* open_regular_for_reading(const std::filesystem::path& path, OpenError& error);

// How a file is opened for writing: `read_too` also for reading; `create` makes a
// missing file; `exclusive` refuses a name that exists; `truncate` empties a regular
// file; `regular_only` refuses a device too (a FIFO, socket or directory is always
// refused); `held` are refused as themselves; a file made new has `permissions` less
// the umask.
struct WriteOpen {
    bool read_too = false;
    bool create = true;
    bool exclusive = false;
    bool truncate = true;
    bool regular_only = false;
    std::span<const HeldFile> held = {};
    mode_t permissions = 0666;
};

// Opens `path` for writing. nullptr on failure, with `error` saying why. The opened
// descriptor, not the name, is checked, so neither a link nor a swap of the file between
// check and use gets past it.
std::FILE* open_for_writing(const std::filesystem::path& path, const WriteOpen& how, OpenError& error);

// Opens `path` as above and writes `bytes` as its whole contents; false when it cannot
// be opened (`error` says why) or was opened but not written whole (`error` is none).
bool write_whole_file(const std::filesystem::path& path, std::string_view bytes, const WriteOpen& how,
                      OpenError& error);

}  // namespace velta
