/*
 * Stores doubles in numbered, fixed-length binary records. Write and read both seek to byte (n -
 * 1) x length first, so records can be visited in any order; for example, record 3 of a 240-byte
 * file starts at byte 480.
 */
#include "statespace/work_files.hpp"

#include <algorithm>
#include <cstring>

namespace velta {

bool DirectAccessFile::open(const std::filesystem::path& path, std::size_t record_length, bool empty,
                            std::span<const HeldFile> held) {
    // Closing first means a reused object releases its previous stream before f_ is replaced.
    close();
    f_ = open_for_writing(path, {.read_too = true, .truncate = empty, .regular_only = true, .held = held}, error_);
    length_ = record_length;
    record_.assign(length_, 0);
    return f_ != nullptr;
}

void DirectAccessFile::close() {
    if (f_) std::fclose(f_);
    f_ = nullptr;
}

bool DirectAccessFile::write(long n, std::span<const double> values) {
    if (!f_ || n < 1) return false;
    const std::size_t used = std::min(values.size_bytes(), length_);
    std::memcpy(record_.data(), values.data(), used);
    // A value span shorter than a record leaves the tail zeroed. For example, 3 doubles in a
    // 240-byte record leave bytes 24 to 239 as 0.
    std::memset(record_.data() + used, 0, length_ - used);
    if (std::fseek(f_, static_cast<long>((n - 1) * static_cast<long>(length_)), SEEK_SET) != 0) return false;
    return std::fwrite(record_.data(), 1, length_, f_) == length_ && std::fflush(f_) == 0;
}

bool DirectAccessFile::read(long n, std::span<double> values) {
    if (!f_ || n < 1) return false;
    if (std::fseek(f_, static_cast<long>((n - 1) * static_cast<long>(length_)), SEEK_SET) != 0) return false;
    // A record wholly or partly past the end of the file gives a short read, so the call returns
    // false and leaves `values` unchanged.
    if (std::fread(record_.data(), 1, length_, f_) != length_) return false;
    std::memcpy(values.data(), record_.data(), std::min(values.size_bytes(), length_));
    return true;
}

}  // namespace velta
