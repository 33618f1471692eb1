#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace velta {

namespace {

FileIdentity identity(const struct stat& st) { return {st.st_dev, st.st_ino}; }

OpenError error_of(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR: return OpenError::not_found;
        case ENAMETOOLONG: return OpenError::name_too_long;
        case EACCES:
        case EPERM:
        case EROFS: return OpenError::no_permission;
        default: return OpenError::other;
    }
}

}  // namespace

std::filesystem::path creation_path(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    fs::path p = path;
    // As the system does, a chain of more than 40 links is followed no further.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec) break;
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p;
}

std::filesystem::path directory_of(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

OpenError write_refusal(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return OpenError::not_regular;
        return ::access(path.c_str(), W_OK) == 0 ? OpenError::none : error_of(errno);
    }
    if (errno != ENOENT) return error_of(errno);
    // Nothing of that name yet: the file is made in the directory its name (or the
    // links it leads through) ends in.
    const std::filesystem::path made = creation_path(path);
    const std::filesystem::path dir = directory_of(made);
    if (::stat(dir.c_str(), &st) != 0) return error_of(errno);
    if (!S_ISDIR(st.st_mode)) return OpenError::not_found;
    if (made.filename().native().size() > NAME_MAX) return OpenError::name_too_long;
    return ::access(dir.c_str(), W_OK | X_OK) == 0 ? OpenError::none : error_of(errno);
}

std::optional<FileIdentity> identity_of(std::FILE* f) {
    struct stat st {};
    if (!f || ::fstat(::fileno(f), &st) != 0) return std::nullopt;
    return identity(st);
}

std::optional<FileIdentity> identity_of(const std::filesystem::path& path, bool follow) {
    struct stat st {};
    if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) return std::nullopt;
    return identity(st);
}

// Opening without blocking and checking the opened descriptor (not the name) means a
// FIFO is refused, never waited on, and nothing can swap the file between the check and
// the read.
std::FILE* open_regular_for_reading(const std::filesystem::path& path, OpenError& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = error_of(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = OpenError::not_regular;
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        error = OpenError::other;
    }
    return f;
}

const HeldFile* held_as(std::span<const HeldFile> held, const FileIdentity& id) {
    for (const HeldFile& h : held)
        if (h.id == id) return &h;
    return nullptr;
}

std::FILE* open_for_writing(const std::filesystem::path& path, const WriteOpen& how, OpenError& error) {
    error = OpenError::none;
    // O_NONBLOCK: opening a FIFO never waits for a reader (without one it fails at once).
    // Never O_TRUNC: a file is emptied only once it is known to be one that may be.
    int flags = (how.read_too ? O_RDWR : O_WRONLY) | O_NONBLOCK | O_CLOEXEC;
    if (how.create) flags |= O_CREAT;
    if (how.exclusive) flags |= O_EXCL;
    const int fd = ::open(path.c_str(), flags, how.permissions);
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        error = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? OpenError::not_regular : error_of(err);
        return nullptr;
    }
    // Never a FIFO (opened for reading too it is its own reader and a write could wait
    // for ever), and a device only when asked for; only a regular file is emptied.
    struct stat st {};
    const bool got = ::fstat(fd, &st) == 0;
    const bool regular = got && S_ISREG(st.st_mode);
    const bool allowed = regular || (got && !how.regular_only && S_ISCHR(st.st_mode));
    const HeldFile* held = got ? held_as(how.held, identity(st)) : nullptr;
    if (!allowed || held || (regular && how.truncate && ::ftruncate(fd, 0) != 0)) {
        error = held ? held->as : got && !regular ? OpenError::not_regular : OpenError::other;
        ::close(fd);
        return nullptr;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl != -1) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, how.read_too ? "r+b" : "wb");
    if (!f) {
        ::close(fd);
        error = OpenError::other;
    }
    return f;
}

bool write_whole_file(const std::filesystem::path& path, std::string_view bytes, const WriteOpen& how,
                      OpenError& error) {
    std::FILE* f = open_for_writing(path, how, error);
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    return written && closed;
}

}  // namespace velta
