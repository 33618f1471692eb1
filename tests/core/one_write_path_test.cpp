// The program opens files for writing one way only (platform/files.cpp), so that every
// file, and above all one the user names, is checked alike: never waited on, never the
// report file or a work file the run holds open. This scans the sources for any other
// way of opening a file for writing, and for a record file opened for writing without
// the files the run holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;

struct Source {
    std::string name;  // relative to src/
    std::string text;
};

std::vector<Source> sources() {
    std::vector<Source> all;
    const fs::path src = fs::path(VELTA_SOURCE_DIR) / "src";
    for (const auto& e : fs::recursive_directory_iterator(src))
        if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".hpp"))
            all.push_back({fs::relative(e.path(), src).string(), testing::slurp(e.path())});
    return all;
}

// Each line of `text` that `pattern` finds, with its number.
std::vector<std::string> lines_matching(const Source& s, const std::regex& pattern) {
    std::vector<std::string> found;
    std::size_t start = 0;
    for (int n = 1; start < s.text.size(); ++n) {
        const std::size_t end = std::min(s.text.find('\n', start), s.text.size());
        const std::string line = s.text.substr(start, end - start);
        if (std::regex_search(line, pattern)) found.push_back(s.name + ":" + std::to_string(n) + ": " + line);
        start = end + 1;
    }
    return found;
}

TEST(OneWritePath, NothingElseOpensAFileForWriting) {
    // Streams, C and POSIX opens, and Qt's files, savers and printers' own files. An
    // in-memory buffer is opened as QBuffer::WriteOnly and is no file.
    const std::regex other_ways(
        R"(ofstream|std::fstream\b|\bfopen\b|\bfreopen\b|\bcreat\b|O_CREAT|O_WRONLY|O_RDWR|\bQFile\b|QSaveFile|)"
        R"(QTemporaryFile|setOutputFileName|QIODevice::(WriteOnly|ReadWrite|Append)|\.save\((?![&)])|)"
        R"(\brename\b|copy_file)");
    std::vector<std::string> found;
    for (const Source& s : sources())
        if (s.name != "platform/files.cpp")
            for (const std::string& l : lines_matching(s, other_ways)) found.push_back(l);
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

TEST(OneWritePath, RecordFilesOpenedForWritingAreToldWhatTheRunHolds) {
    // A call of open, open_work or open_anew with a writing mode, up to its semicolon,
    // that passes neither the held files nor never_written (the held files and the
    // program's work files, for a file the user names).
    const std::regex write_open(R"(\.open(_work|_anew)?\([^;]*Mode::(write|update|create_new)[^;]*;)");
    std::vector<std::string> found;
    for (const Source& s : sources())
        for (std::sregex_iterator it(s.text.begin(), s.text.end(), write_open), end; it != end; ++it)
            if (it->str().find("held") == std::string::npos && it->str().find("never_written") == std::string::npos)
                found.push_back(s.name + ": " + it->str());
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
}  // namespace velta
