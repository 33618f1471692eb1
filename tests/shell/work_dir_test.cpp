// The first item of "default.dir".
#include <gtest/gtest.h>

#include <fstream>

#include "shell/work_dir.hpp"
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

}  // namespace
}  // namespace velta
