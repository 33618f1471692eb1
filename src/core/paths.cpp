/*
 * Locates the program's files and recognises paths that name a program work file or a help text:
 * the per-user work directory, work-file paths built from the session's DUMP_DIR, and the help
 * directory. program_work_file compares file identities, so another name or link reaching a work
 * file still matches. For a path not yet present, it compares the directory where the file would
 * be made. help_dir reads the environment and /proc/self/exe again on every call.
 */
#include "core/paths.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "core/session.hpp"
#include "core/text.hpp"
#include "platform/files.hpp"

namespace fs = std::filesystem;

namespace velta {

fs::path default_work_dir() {
    fs::path base;
    // XDG_CACHE_HOME counts only when set, non-empty and absolute; otherwise HOME is used, and
    // with neither the result is empty.
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x && fs::path(x).is_absolute()) base = x;
    else if (const char* h = std::getenv("HOME"); h && *h) base = fs::path(h) / ".cache";
    else return {};
    fs::path dir = base / "velta";
    std::error_code ec;
    fs::create_directories(base, ec);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
    if (!fs::is_directory(dir, ec)) return {};
    return dir;
}

std::string map_file_name(std::string_view name) {
    std::string s(name);
    // Example: "C:X.DAT" becomes "X.DAT" and "A\B" becomes "A/B"; the unsigned char cast keeps
    // isalpha defined for bytes above 127.
    if (s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]))) s.erase(0, 2);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

fs::path work_file(const Session& s, std::string_view name) {
    return fs::path(trim_right(s.DUMP_DIR)) / fs::path(map_file_name(name));
}

std::string_view program_work_file(const Session& s, const fs::path& path) {
    // An absent work file gives nullopt, which never equals an existing identity.
    if (const auto existing = identity_of(path)) {
        for (std::string_view name : PROGRAM_WORK_FILES)
            if (existing == identity_of(work_file(s, name))) return name;
        return {};
    }
    // Nothing there yet: a file written at `path` is made where its name, or the links
    // it leads through, ends; a work file's name there is that work file.
    const fs::path made = creation_path(path);
    const auto dir = identity_of(directory_of(made));
    // The work directory is found through the first work file's path; an unreadable directory
    // matches nothing.
    if (!dir || dir != identity_of(directory_of(work_file(s, PROGRAM_WORK_FILES[0])))) return {};
    for (std::string_view name : PROGRAM_WORK_FILES)
        if (made.filename() == fs::path(name)) return name;
    return {};
}

fs::path help_dir() {
    if (const char* d = std::getenv("VELTA_HELP_DIR"); d && *d) return d;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path installed = exe.parent_path().parent_path() / "share" / "velta" / "help";
        if (fs::is_directory(installed, ec)) return installed;
    }
    return fs::path(VELTA_SOURCE_DIR) / "help";
}

bool is_help_text(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return false;
    // weakly_canonical resolves links, so the directory compared is the one the file really lies
    // in.
    const fs::path dir = fs::weakly_canonical(path, ec).parent_path();
    return !ec && fs::equivalent(dir, help_dir(), ec);
}

}  // namespace velta
