/*
 * Implements RecordFile: one stdio file read in 64 KiB blocks and written as CR LF records, plus
 * read_all_records. Every open goes through open_as, which resets the per-file state and refuses
 * help texts for any mode but read. Checks on the kind of file and on held files are passed on to
 * open_regular_for_reading and open_for_writing. Reads and writes share one FILE, so last_ records
 * which came last. A write after reads seeks back over the unread part of the block, and a read
 * after writes flushes first, because stdio requires a flush or seek between the two directions.
 * failed_ stays set from a failed write or close until the next open.
 */
#include "core/records.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "core/paths.hpp"

namespace velta {

// A new file has nothing open, so the assignment's close() does nothing here.
RecordFile::RecordFile(RecordFile&& o) noexcept { *this = std::move(o); }

// The self-move test keeps an object from closing its own file; the source is left closed with no
// block, so its destructor does nothing.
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

bool RecordFile::open(const std::filesystem::path& path, Mode mode, std::span<const HeldFile> held) {
    return open_as(path, mode, false, held);
}

bool RecordFile::open_work(const std::filesystem::path& path, Mode mode, std::span<const HeldFile> held) {
    return open_as(path, mode, true, held);
}

bool RecordFile::open_as(const std::filesystem::path& path, Mode mode, bool regular_only,
                         std::span<const HeldFile> held) {
    // The old file is closed first, so the object never holds two files; its result is dropped
    // because failed_ is reset for the new file.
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
        // update also reads, create_new fails on any existing name, and regular_only is true only
        // through open_work.
        f_ = open_for_writing(path,
                              {.read_too = mode == Mode::update,
                               .exclusive = mode == Mode::create_new,
                               .regular_only = regular_only,
                               .held = held},
                              open_error_);
    }
    return f_ != nullptr;
}

bool RecordFile::open_anew(const std::filesystem::path& path, Mode mode, std::span<const HeldFile> held) {
    close();
    // Only a regular file is replaced: anything else of that name (a FIFO, a directory)
    // is left alone and refused when opened, and so is a held file, whose name must not
    // go. An empty file costs nothing to truncate; making a new one costs more than that.
    struct stat target {}, st {};
    // stat follows links, so the kind and identity tested are those of the target; lstat below
    // looks at the name itself. A link to an unheld regular file is therefore removed itself,
    // leaving its target untouched.
    const bool found = ::stat(path.c_str(), &target) == 0;
    const bool regular_or_absent = !found || S_ISREG(target.st_mode);
    const bool held_file = found && held_as(held, {target.st_dev, target.st_ino});
    if (regular_or_absent && !held_file && !is_help_text(path) && ::lstat(path.c_str(), &st) == 0 &&
        !(S_ISREG(st.st_mode) && st.st_size == 0))
        ::unlink(path.c_str());  // a failure shows when the file is opened
    return open_work(path, mode, held);
}

bool RecordFile::close() {
    // Closing an already closed object still reports an earlier write failure.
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
        // The position stands at the end of the block read ahead; stepping back by its unread part
        // puts it just after the last record returned. Example: 65536 bytes read and 100 consumed
        // gives a seek of -65436.
        std::fseek(f_, -static_cast<long>(block_end_ - block_pos_), SEEK_CUR);
        block_pos_ = block_end_ = 0;
    }
    last_ = Access::write;
    bool ok = std::fwrite(text.data(), 1, text.size(), f_) == text.size() && std::fputs("\r\n", f_) >= 0;
    if (!ok) failed_ = true;
    return ok;
}

bool RecordFile::fill_block() {
    // Made on the first read and kept across rewinds and reopens.
    if (!block_) block_ = std::make_unique<char[]>(BLOCK_SIZE);
    if (last_ == Access::write) std::fflush(f_);
    last_ = Access::read;
    block_pos_ = 0;
    block_end_ = std::fread(block_.get(), 1, BLOCK_SIZE, f_);
    // False at end of file and on a read error alike.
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
        // A record may straddle blocks, so appending goes on until an LF or the end of the file.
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
        // The LF is skipped as well, so the next search starts after it.
        block_pos_ += n + (end ? 1 : 0);
        if (end) break;
    }
    // Nothing read at all means end of file: text after a final LF makes no empty record, but a
    // last line without LF still counts.
    if (!any) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Eleven characters without a CR, under a bound of 10, are refused here.
    if (line.size() > max_length_) {
        too_long_ = true;
        return false;
    }
    ++records_read_;
    return true;
}

// failed_ and the length bound survive a rewind; only the reading state is reset.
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
