// The first item of "default.dir".
#include <gtest/gtest.h>

#include <fstream>

#include "shell/work_dir.hpp"
#include "../support/hostile_files.hpp"
#include "../support/run_velta.hpp"

namespace velta {
namespace {

TEST(DefaultDir, FirstTextItem) {
    struct Case {
        std::string content;
        std::optional<std::string> item;
    } cases[] = {
        {"'/tmp/my dir'\n", "/tmp/my dir"},
        {"\"/tmp/my dir\" more\n", "/tmp/my dir"},
        {"/tmp/my dir\n", "/tmp/my"},             // unquoted: ends at a blank
        {"/home/u/work/\r\n", "/home/u/work/"},   // but may hold slashes
        {"work,other", "work"},
        {"\n  \n\tdata  next\n", "data"},          // blank lines are passed over
        {"'it''s'", "it's"},
        {"'unclosed\nnext", "unclosed"},
        {"''", ""},                               // an empty name: the current directory
        {"", std::nullopt},
        {"   \n\n", std::nullopt},
        {",work", std::nullopt},                  // a null item
    };
    for (const auto& c : cases) EXPECT_EQ(first_text_item(c.content), c.item) << c.content;
}

TEST(DefaultDir, FileNamesMappedOrAbsent) {
    const auto d = testing::fresh_dir("defaultdir");
    EXPECT_EQ(read_default_dir(d / "default.dir"), std::nullopt);
    std::ofstream(d / "default.dir") << "c:\\temp\\ ignored\n";
    EXPECT_EQ(read_default_dir(d / "default.dir"), "/temp/");
}

// A "default.dir" that is a FIFO is not waited on, and one whose first record has no
// end within a path's length, or whose item comes only after a sea of blank records,
// names no directory: the work directory is then the default.
TEST(DefaultDir, AFileThatCannotHoldADirectoryNameNamesNone) {
    const auto d = testing::fresh_dir("defaultdir");
    const auto fifo = testing::make_fifo(d, "fifo.dir");
    std::optional<std::string> named = "unset";
    EXPECT_TRUE(testing::returns_without_waiting(fifo, [&] { named = read_default_dir(fifo); }));
    EXPECT_EQ(named, std::nullopt);
    EXPECT_EQ(read_default_dir("/dev/zero"), std::nullopt);

    std::ofstream(d / "long.dir") << std::string(DEFAULT_DIR_MAX_RECORD + 1, 'a') << "\n";
    EXPECT_EQ(read_default_dir(d / "long.dir"), std::nullopt);
    std::ofstream(d / "blank.dir") << std::string(DEFAULT_DIR_MAX_BYTES, '\n') << "work\n";
    EXPECT_EQ(read_default_dir(d / "blank.dir"), std::nullopt);
    std::ofstream(d / "fits.dir") << std::string(DEFAULT_DIR_MAX_RECORD, 'a') << "\r\n";
    EXPECT_EQ(read_default_dir(d / "fits.dir"), std::string(DEFAULT_DIR_MAX_RECORD, 'a'));
}

}  // namespace
}  // namespace velta
