#include "core/records.hpp"

#include <utility>

namespace velta {

RecordFile::RecordFile(RecordFile&& o) noexcept
    : f_(std::exchange(o.f_, nullptr)), path_(std::move(o.path_)), failed_(o.failed_) {}

RecordFile& RecordFile::operator=(RecordFile&& o) noexcept {
    if (this != &o) {
        close();
        f_ = std::exchange(o.f_, nullptr);
        path_ = std::move(o.path_);
        failed_ = o.failed_;
    }
    return *this;
}

RecordFile::~RecordFile() { close(); }

bool RecordFile::open(const std::filesystem::path& path, Mode mode) {
    close();
    const char* m = mode == Mode::read ? "rb" : mode == Mode::write ? "wb" : "w+b";
    f_ = std::fopen(path.c_str(), m);
    path_ = path;
    failed_ = false;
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
    if (!f_) return std::nullopt;
    std::string line;
    int c;
    bool any = false;
    while ((c = std::fgetc(f_)) != EOF) {
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (!any) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void RecordFile::rewind() {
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
    return out;
}

}  // namespace velta
