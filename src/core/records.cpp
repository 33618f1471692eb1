#include "core/records.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "core/paths.hpp"

namespace velta {

// A new file has nothing open, so the assignment's close() does nothing here.
RecordFile::RecordFile(RecordFile&& o) noexcept { *this = std::move(o); }

RecordFile& RecordFile::operator=(RecordFile&& o) noexcept {
    if (this != &o) {
        close();
        f_ = std::exchange(o.f_, nullptr);
        path_ = std::move(o.path_);
        failed_ = o.failed_;
        open_error_ = o.open_error_;
        too_long_ = o.too_long_;
        records_read_ = o.records_read_;
        max_length_ = o.max_length_;
        block_ = std::move(o.block_);
        block_pos_ = std::exchange(o.block_pos_, 0);
        block_end_ = std::exchange(o.block_end_, 0);
        last_ = std::exchange(o.last_, Access::none);
    }
    return *this;
}

RecordFile::~RecordFile() { close(); }

namespace {

RecordFile::OpenError error_of(int err) {
    return err == ENOENT || err == ENOTDIR ? RecordFile::OpenError::not_found : RecordFile::OpenError::other;
}

// A regular file opened for reading. Opening without blocking and checking the opened
// descriptor (not the name) means a FIFO is refused, never waited on, and nothing can
// swap the file between the check and the read.
std::FILE* open_regular_for_reading(const std::filesystem::path& path, RecordFile::OpenError& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = error_of(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = RecordFile::OpenError::not_regular;
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        error = RecordFile::OpenError::other;
    }
    return f;
}

}  // namespace

std::FILE* open_for_writing(const std::filesystem::path& path, WriteOpen how, RecordFile::OpenError& error) {
    error = RecordFile::OpenError::none;
    // O_NONBLOCK: opening a FIFO never waits for a reader (without one it fails at once).
    int flags = (how.read_too ? O_RDWR : O_WRONLY) | O_NONBLOCK | O_CLOEXEC;
    if (how.create) flags |= O_CREAT;
    if (how.exclusive) flags |= O_EXCL;
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        error = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? RecordFile::OpenError::not_regular
                                                                        : error_of(err);
        return nullptr;
    }
    // The descriptor, not the name, is checked. Never a FIFO (opened for reading too it
    // is its own reader and a write could wait for ever), and a device only when asked
    // for; only a regular file is emptied.
    struct stat st {};
    const bool got = ::fstat(fd, &st) == 0;
    const bool regular = got && S_ISREG(st.st_mode);
    const bool allowed = regular || (got && !how.regular_only && S_ISCHR(st.st_mode));
    if (!allowed || (regular && how.truncate && ::ftruncate(fd, 0) != 0)) {
        error = got && !regular ? RecordFile::OpenError::not_regular : RecordFile::OpenError::other;
        ::close(fd);
        return nullptr;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl != -1) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, how.read_too ? "r+b" : "wb");
    if (!f) {
        ::close(fd);
        error = RecordFile::OpenError::other;
    }
    return f;
}

bool RecordFile::open(const std::filesystem::path& path, Mode mode) { return open_as(path, mode, false); }

bool RecordFile::open_work(const std::filesystem::path& path, Mode mode) { return open_as(path, mode, true); }

bool RecordFile::open_as(const std::filesystem::path& path, Mode mode, bool regular_only) {
    close();
    path_ = path;
    failed_ = false;
    too_long_ = false;
    records_read_ = 0;
    open_error_ = OpenError::none;
    if (mode == Mode::read) {
        f_ = open_regular_for_reading(path, open_error_);
    } else if (is_help_text(path)) {
        open_error_ = OpenError::help_text;
    } else {
        f_ = open_for_writing(path,
                              {.read_too = mode == Mode::update,
                               .exclusive = mode == Mode::create_new,
                               .regular_only = regular_only},
                              open_error_);
    }
    return f_ != nullptr;
}

bool RecordFile::open_anew(const std::filesystem::path& path, Mode mode) {
    close();
    // Only a regular file is replaced: anything else of that name (a FIFO, a directory)
    // is left alone and refused when opened. An empty file costs nothing to truncate;
    // making a new one costs more than that.
    struct stat target {}, st {};
    const bool regular_or_absent = ::stat(path.c_str(), &target) != 0 || S_ISREG(target.st_mode);
    if (regular_or_absent && !is_help_text(path) && ::lstat(path.c_str(), &st) == 0 &&
        !(S_ISREG(st.st_mode) && st.st_size == 0))
        ::unlink(path.c_str());  // a failure shows when the file is opened
    return open_work(path, mode);
}

bool RecordFile::close() {
    if (!f_) return !failed_;
    bool ok = std::fclose(f_) == 0;
    f_ = nullptr;
    block_pos_ = block_end_ = 0;
    last_ = Access::none;
    if (!ok) failed_ = true;
    return !failed_;
}

bool RecordFile::write_record(std::string_view text) {
    if (!f_) { failed_ = true; return false; }
    // Writing goes on where the records read so far end, not after the block read ahead.
    if (last_ == Access::read) {
        std::fseek(f_, -static_cast<long>(block_end_ - block_pos_), SEEK_CUR);
        block_pos_ = block_end_ = 0;
    }
    last_ = Access::write;
    bool ok = std::fwrite(text.data(), 1, text.size(), f_) == text.size() && std::fputs("\r\n", f_) >= 0;
    if (!ok) failed_ = true;
    return ok;
}

bool RecordFile::fill_block() {
    if (!block_) block_ = std::make_unique<char[]>(BLOCK_SIZE);
    if (last_ == Access::write) std::fflush(f_);
    last_ = Access::read;
    block_pos_ = 0;
    block_end_ = std::fread(block_.get(), 1, BLOCK_SIZE, f_);
    return block_end_ > 0;
}

std::optional<std::string> RecordFile::read_record() {
    std::string line;
    if (!read_record(line)) return std::nullopt;
    return line;
}

bool RecordFile::read_record(std::string& line) {
    line.clear();
    if (!f_ || too_long_) return false;
    bool any = false;
    for (;;) {
        if (block_pos_ == block_end_ && !fill_block()) break;
        any = true;
        const char* start = block_.get() + block_pos_;
        const std::size_t available = block_end_ - block_pos_;
        const auto* end = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t n = end ? static_cast<std::size_t>(end - start) : available;
        // The CR of a CR LF end may stand one past the bound.
        if (line.size() + n > max_length_ + 1) {
            too_long_ = true;
            return false;
        }
        line.append(start, n);
        block_pos_ += n + (end ? 1 : 0);
        if (end) break;
    }
    if (!any) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > max_length_) {
        too_long_ = true;
        return false;
    }
    ++records_read_;
    return true;
}

void RecordFile::rewind() {
    too_long_ = false;
    records_read_ = 0;
    block_pos_ = block_end_ = 0;
    last_ = Access::none;
    if (f_) {
        std::fflush(f_);
        std::rewind(f_);
    }
}

bool RecordFile::flush() {
    if (f_ && std::fflush(f_) != 0) failed_ = true;
    return !failed_;
}

std::optional<std::vector<std::string>> read_all_records(const std::filesystem::path& path) {
    RecordFile f;
    if (!f.open(path, RecordFile::Mode::read)) return std::nullopt;
    std::vector<std::string> out;
    while (auto r = f.read_record()) out.push_back(std::move(*r));
    if (f.too_long()) return std::nullopt;
    return out;
}

}  // namespace velta
