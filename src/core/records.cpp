#include "core/records.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "core/paths.hpp"

namespace velta {

RecordFile::RecordFile(RecordFile&& o) noexcept
    : f_(std::exchange(o.f_, nullptr)),
      path_(std::move(o.path_)),
      failed_(o.failed_),
      open_error_(o.open_error_),
      too_long_(o.too_long_),
      records_read_(o.records_read_),
      max_length_(o.max_length_) {}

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

bool RecordFile::open(const std::filesystem::path& path, Mode mode) {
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
        f_ = std::fopen(path.c_str(), mode == Mode::write ? "wb" : mode == Mode::update ? "w+b" : "wxb");
        if (!f_) open_error_ = error_of(errno);
    }
    return f_ != nullptr;
}



bool RecordFile::close() {
    if (!f_) return !failed_;
    bool ok = std::fclose(f_) == 0;
    f_ = nullptr;
    if (!ok) failed_ = true;
    return !failed_;
}

bool RecordFile::write_record(std::string_view text) {
    if (!f_) { failed_ = true; return false; }
    bool ok = std::fwrite(text.data(), 1, text.size(), f_) == text.size() && std::fputs("\r\n", f_) >= 0;
    if (!ok) failed_ = true;
    return ok;
}

std::optional<std::string> RecordFile::read_record() {
    if (!f_ || too_long_) return std::nullopt;
    std::string line;
    int c;
    bool any = false;
    while ((c = std::fgetc(f_)) != EOF) {
        any = true;
        if (c == '\n') break;
        // The CR of a CR LF end may stand one past the bound.
        if (line.size() > max_length_) {
            too_long_ = true;
            return std::nullopt;
        }
        line.push_back(static_cast<char>(c));
    }
    if (!any) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > max_length_) {
        too_long_ = true;
        return std::nullopt;
    }
    ++records_read_;
    return line;
}

void RecordFile::rewind() {
    too_long_ = false;
    records_read_ = 0;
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
