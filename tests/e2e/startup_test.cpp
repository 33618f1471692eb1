// Scripted sessions of start-up and command dispatch: the output file, the work
// directory from "default.dir", the work files, the calendar and the greyed menus.
#include <gtest/gtest.h>

#include <fstream>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using namespace velta::testing;

// Output chooser (proposal), then the calendar.
const std::string START = "\n4\n6301\n";

bool has_work_files(const fs::path& d) {
    return fs::is_regular_file(d / "VELTA.GRF") && fs::is_regular_file(d / "OUT.TMP") &&
           fs::is_regular_file(d / "OUT1.TMP");
}

TEST(Startup, StartCalendarQuit) {
    auto r = run_velta(fresh_dir("e2e-start"), START + "quit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(r.dir / "velta.out"));
    EXPECT_TRUE(has_work_files(r.work_dir));
    EXPECT_EQ(count_of(r.out, "\"define dates and frequency\""), 1);
}

TEST(Startup, OutputFileChooser) {
    struct Case {
        std::string answer, file;
    } cases[] = {
        {"!cancel", "velta.out"},  // cancelling keeps the proposal
        {"", "velta.out"},
        {"run1.out", "run1.out"},
    };
    for (const auto& c : cases) {
        auto r = run_velta(fresh_dir("e2e-out"), c.answer + "\n4\n6301\nquit\n");
        EXPECT_EQ(r.status, 0) << c.answer;
        EXPECT_TRUE(fs::is_regular_file(r.dir / c.file)) << c.answer;
    }
}

TEST(Startup, AnOutputFileThatCannotBeOpenedIsAskedAgain) {
    auto r = run_velta(fresh_dir("e2e-out"), "no/such/dir/x.out\nok.out\n4\n6301\nquit\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(count_of(r.out, "\"open the output file\""), 2);
    EXPECT_TRUE(fs::is_regular_file(r.dir / "ok.out"));
}

TEST(Startup, WorkDirectoryFromDefaultDir) {
    struct Case {
        std::string content;  // "@" stands for the run's directory
        std::string made;     // directory made beforehand, relative to the run's
        std::string expected; // where the work files must appear ("" = the private default)
    } cases[] = {
        {"'@/work dir'\n", "work dir", "work dir"},      // quoted: the blank belongs to the name
        {"\"@/work dir\" other\n", "work dir", "work dir"},
        {"@/a/b\n", "a/b", "a/b"},                       // unquoted, with slashes
        {"sub\n", "sub", "sub"},                         // relative to the current directory
        {"\n\n", "", ""},                                // empty: the default
    };
    for (const auto& c : cases) {
        const fs::path dir = fresh_dir("e2e-dir");
        std::string content = c.content;
        if (auto at = content.find('@'); at != std::string::npos) content.replace(at, 1, dir.string());
        if (!c.made.empty()) fs::create_directories(dir / c.made);
        std::ofstream(dir / "default.dir") << content;
        auto r = run_velta(dir, START + "quit\n");
        EXPECT_EQ(r.status, 0) << content << r.err;
        EXPECT_TRUE(has_work_files(c.expected.empty() ? r.work_dir : dir / c.expected)) << content;
        if (!c.expected.empty()) {
            EXPECT_FALSE(fs::exists(r.work_dir)) << content;
        }
    }
}

TEST(Startup, NoDefaultDirUsesThePrivateWorkDirectory) {
    auto r = run_velta(fresh_dir("e2e-nodir"), START + "quit\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has_work_files(r.work_dir));
    EXPECT_EQ(fs::status(r.work_dir).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(Startup, AWorkFileThatCannotBeOpenedStopsWithItsName) {
    const fs::path dir = fresh_dir("e2e-baddir");
    fs::create_directories(dir / "work dir");
    std::ofstream(dir / "default.dir") << dir.string() << "/work dir\n";  // unquoted: ".../work"
    auto r = run_velta(dir, START + "quit\n");
    EXPECT_EQ(r.status, 4);
    const std::string file = (dir / "work" / "VELTA.GRF").string();
    EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
    EXPECT_NE(r.out.find(file), std::string::npos);
    EXPECT_EQ(count_of(r.out, "\"define dates and frequency\""), 0);
}

TEST(Startup, FrequencyBelowOneIsAskedAgain) {
    auto r = run_velta(fresh_dir("e2e-freq"), "\n0\n6301\n4\n6301\nquit\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(count_of(r.out, "\"define dates and frequency\""), 2);
}

TEST(Startup, InputEndingInTheCalendarDialog) {
    auto r = run_velta(fresh_dir("e2e-eof"), "\n4\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("define dates and frequency"), std::string::npos);
}

TEST(Dispatch, GreyedUntilReadDataWhateverTheReadingDoes) {
    // 20 enables the items even when its "READ DATA" menu is cancelled.
    // 27 then says that no data are held instead of asking anything.
    auto r = run_velta(fresh_dir("e2e-grey"), START + "27\nBvar/Correlation\n20\n!cancel\n27\nquit\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(count_of(r.out, "is greyed"), 2);
    EXPECT_EQ(count_of(r.out, "NO DATA ARE HELD: READ A DATA FILE (Data/Read data)"), 1);
    EXPECT_EQ(count_of(r.out, "--- dialog \"Variable Analysis\" ---"), 0);
}

// The text of the first code block of `doc` after `mark`; "" when `mark` is not there.
std::string block_after(const std::string& doc, const std::string& mark) {
    const std::size_t at = doc.find(mark);
    if (at == std::string::npos) return {};
    const std::size_t open = doc.find("```\n", at) + 4;
    return doc.substr(open, doc.find("```", open) - open);
}

// docs/scripting.md shows each of its scripts in a block and runs the shipped copy in
// docs/examples: the two must stay the same.
void expect_shipped_as_shown(const std::string& doc, const std::string& name) {
    const std::string shown = block_after(doc, "The script `docs/examples/" + name + "`");
    EXPECT_FALSE(shown.empty()) << name;
    EXPECT_EQ(slurp(fs::path(VELTA_SOURCE_DIR) / "docs/examples" / name), shown) << name;
}

TEST(Dispatch, TheWorkedExampleOfTheScriptingGuide) {
    // The script and the transcript of docs/scripting.md's worked example.
    const std::string doc = slurp(fs::path(VELTA_SOURCE_DIR) / "docs/scripting.md");
    expect_shipped_as_shown(doc, "first.txt");
    const std::string transcript = block_after(doc, "`./build/velta --script docs/examples/first.txt` prints:");
    auto r = run_example_script("e2e-guide", "first.txt", {});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, transcript);
}

TEST(Dispatch, TheListDialogExampleOfTheScriptingGuide) {
    // Its script, run from a tree that holds docs/examples, shows the doc's excerpt.
    const std::string doc = slurp(fs::path(VELTA_SOURCE_DIR) / "docs/scripting.md");
    expect_shipped_as_shown(doc, "lists.txt");
    const std::string excerpt = block_after(doc, "`./build/velta --script docs/examples/lists.txt`, run from");
    ASSERT_FALSE(excerpt.empty());
    auto r = run_example_script("e2e-guide-lists", "lists.txt", {"denmark.dat"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(excerpt), std::string::npos) << r.out;
    EXPECT_NE(r.output_file().find("NUMBER OF RHS VARIABLES=   2"), std::string::npos);
    // As the guide says, the money stock gives GARCH-M no maximum to end at.
    EXPECT_NE(r.output_file().find(" THE GRADIENT AT THE SOLUTION IS NOT SMALL:"), std::string::npos);
    EXPECT_NE(r.output_file().find(" THE MAXIMUM IS NOT IDENTIFIED:"), std::string::npos);
}

TEST(Dispatch, UnknownAndKitIdentifiers) {
    auto r = run_velta(fresh_dir("e2e-ids"), START + "33\n99\n16385\n33\n");
    EXPECT_EQ(r.status, 0);
    // 33 and 99; nothing is taken after 16385 has closed the main window.
    EXPECT_EQ(count_of(r.out, "--- message \"default\": Command not implemented"), 2);
}

}  // namespace
}  // namespace velta
