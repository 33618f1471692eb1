// Files that a reader must refuse rather than wait on or swallow: a FIFO, and a file
// whose record has no end within the record-length bound.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>

#include "core/records.hpp"

namespace velta::testing {

inline std::filesystem::path make_fifo(const std::filesystem::path& dir, const std::string& name) {
    const auto p = dir / name;
    ::mkfifo(p.c_str(), 0600);
    return p;
}

// `head`, then one record longer than MAX_RECORD_LENGTH with no line end.
inline std::filesystem::path overlong_record_file(const std::filesystem::path& dir, const std::string& name,
                                                  const std::string& head = "") {
    const auto p = dir / name;
    std::ofstream f(p, std::ios::binary);
    f << head << std::string(MAX_RECORD_LENGTH + 16, '1');
    return p;
}

// Runs `f`; true when it returned within a few seconds. When it is still waiting on
// `fifo`, a writer is opened and closed on the FIFO so that it ends, and false is given.
inline bool returns_without_waiting(const std::filesystem::path& fifo, const std::function<void()>& f) {
    auto done = std::async(std::launch::async, f);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        done.get();
        return true;
    }
    const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    done.wait();
    return false;
}

}  // namespace velta::testing
