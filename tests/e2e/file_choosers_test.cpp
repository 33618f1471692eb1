// Scripted sessions of the file choosers: Cancel at the output-file chooser keeps an
// earlier run's report, the data writers propose only a data file name (never a help
// text or a number another dialog left behind), an existing file is replaced only when
// the user says so, a help text is never written over, a data file that does not exist
// is said to be not found, and Cancel at a reader's chooser ends the reading.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using namespace velta::testing;

const std::string CALENDAR = "4\n197401\n";

// "in.dat" in `dir`: one series A, sequential, 1974Q1-1974Q2.
void write_in_dat(const fs::path& dir) { std::ofstream(dir / "in.dat") << "    1A         0 197401 197402\n 1 2\n"; }

TEST(OutputFileChooser, CancelNeverReplacesAnExistingFile) {
    struct Case {
        std::vector<std::string> existing;
        std::string opened;
    } cases[] = {
        {{}, "velta.out"},
        {{"velta.out"}, "velta1.out"},
        {{"velta.out", "velta1.out"}, "velta2.out"},
        {{"velta.out", "velta2.out"}, "velta1.out"},
    };
    for (const auto& c : cases) {
        const fs::path dir = fresh_dir("e2e-outcancel");
        for (const auto& e : c.existing) std::ofstream(dir / e) << "the report of an earlier run\n";
        auto r = run_velta(dir, "!cancel\n" + CALENDAR + "quit\n");
        EXPECT_EQ(r.status, 0) << r.err;
        for (const auto& e : c.existing) EXPECT_EQ(slurp(dir / e), "the report of an earlier run\n") << e;
        EXPECT_TRUE(fs::is_regular_file(dir / c.opened)) << c.opened;
        if (c.opened != "velta.out") {
            EXPECT_NE(r.out.find("the reports go to " + c.opened), std::string::npos) << r.out;
        }
    }
}

// The help texts copied where the run may write, so that a fault cannot reach the
// source tree's own.
struct HelpCopy {
    fs::path dir;
    explicit HelpCopy(const fs::path& run) : dir(run / "help") {
        fs::copy(fs::path(VELTA_SOURCE_DIR) / "help", dir);
        ::setenv("VELTA_HELP_DIR", dir.c_str(), 1);
    }
    ~HelpCopy() { ::unsetenv("VELTA_HELP_DIR"); }
    std::string text(const char* name) const { return slurp(dir / name); }
};

// What is proposed to a writer after a help text was shown, a number was typed, or a
// file was read; Enter takes the proposal, so it is the file written (an existing one
// once the user says to replace it). Without a data file read or written, the proposal
// is the layout's default.
TEST(SaveChooser, ProposesOnlyADataFileName) {
    struct Case {
        const char* before;    // script after the calendar
        const char* write;     // WRITE DATA line: 1 by observation, 2 by variable, 3 sequential
        const char* proposed;  // the file Enter writes
        bool exists;           // so the replace question is answered YES
    } cases[] = {
        // "help" at the write menu: the help text is no proposal
        {"26\n!help\n", "3", "VELTA.DAT", false},
        {"26\n!help\n", "1", "velta.obs", false},
        // a count typed in a number field leaves "2" in the shared cell
        {"20\n1\n2\n197401\n197402\n!cancel\n26\n", "1", "velta.obs", false},
        {"20\n1\n2\n197401\n197402\nin.var\nA\nB\n26\n", "2", "in.var", true},
        // the data file read last is proposed, a file written is remembered
        {"20\n3\nin.dat\n26\n", "3", "in.dat", true},
        {"20\n3\nin.dat\n26\n1\n0\n\nmine.obs\n26\n", "1", "mine.obs", true},
    };
    for (const auto& c : cases) {
        const fs::path dir = fresh_dir("e2e-savechooser");
        HelpCopy help(dir);
        std::ofstream(dir / "in.var") << " 1 2\n 3 4\n";
        write_in_dat(dir);
        const std::string script =
            "\n" + CALENDAR + c.before + c.write + "\n0\n\n\n" + (c.exists ? "YES\n" : "") + "quit\n";
        auto r = run_velta(dir, script);
        EXPECT_EQ(r.status, 0) << c.before << r.err;
        EXPECT_NE(r.out.find(std::string("proposed: ") + c.proposed + "\n"), std::string::npos) << c.before << c.write;
        EXPECT_TRUE(fs::is_regular_file(dir / c.proposed)) << c.proposed;
        EXPECT_EQ(help.text("DATA.HLP"), slurp(fs::path(VELTA_SOURCE_DIR) / "help/DATA.HLP"));
    }
}

// No writer replaces an existing file unasked: a question names the file, and No is its
// default, so Enter keeps the file byte for byte (the chooser comes back, where Cancel
// leaves; the QVF loop goes on to the next name); YES replaces it.
TEST(SaveChooser, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    const std::string read = start_reading("4", "197401", "denmark.dat");
    const std::string matrix_a = "35\n1\n2\nA\n1\n1\n5\n\n";  // the calculator: A = (5), typed
    struct Case {
        const char* what;
        const char* file;       // the existing file, in the run's directory
        std::string before;     // the session up to the question
        const char* title;      // of the question
        std::string after_no;   // after Enter at the question
        std::string after_yes;  // after YES
    } cases[] = {
        // Enter at the chooser takes the file just read, as proposed.
        {"sequential, the file read", "denmark.dat", read + "26\n3\n0\n\n\n", "WRITE DATA", "!cancel\n", ""},
        {"by observation", "denmark.dat", read + "26\n1\n0\n\n\n", "DATA BY OBSERVATION", "!cancel\n", ""},
        {"by variable", "denmark.dat", read + "26\n2\n0\n\n\n", "DATA BY VARIABLE", "!cancel\n", ""},
        {"a QVF file", "LRM     .QVF", read + "26\n4\nLRM\n", "WRITE DATA", "\n5\n", "\n5\n"},
        {"a matrix file", "mine.mat", "\n" + CALENDAR + matrix_a + "1\n1\n2\nmine.mat\n", "MATRIX", "!cancel\n4\n",
         "4\n"},
        {"a new output file", "mine.mat", read + "30\n5\nmine.mat\n", "new output file", "!cancel\n6\n", "6\n"},
    };
    const std::string precious = "a file of the user's\n";
    for (const Case& c : cases)
        for (bool yes : {false, true}) {
            const fs::path dir = fresh_dir("e2e-replace");
            fs::copy_file(fs::path(VELTA_SOURCE_DIR) / "docs/examples/denmark.dat", dir / "denmark.dat");
            if (std::string(c.file) != "denmark.dat") std::ofstream(dir / c.file) << precious;
            const std::string before = slurp(dir / c.file);
            auto r = run_velta(dir, c.before + (yes ? "YES\n" + c.after_yes : "\n" + c.after_no) + "quit\n");
            ASSERT_EQ(r.status, 0) << c.what << r.err << r.out;
            EXPECT_NE(r.out.find("--- dialog \"" + std::string(c.title) + "\" ---\n  THE FILE EXISTS:\n  " + c.file +
                                 "\n  REPLACE IT? NO KEEPS IT AS IT IS\n"),
                      std::string::npos)
                << c.what << r.out;
            if (yes) {
                EXPECT_NE(slurp(dir / c.file), before) << c.what;
            } else {
                EXPECT_EQ(slurp(dir / c.file), before) << c.what;
            }
        }
}

TEST(SaveChooser, AHelpTextIsNeverWrittenOver) {
    const fs::path dir = fresh_dir("e2e-savehelp");
    HelpCopy help(dir);
    write_in_dat(dir);
    const std::string target = (help.dir / "REG.HLP").string();
    auto r = run_velta(dir, start_reading("4", "197401", "in.dat") + "26\n3\n0\n\n" + target + "\nout.dat\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("IT IS A HELP TEXT"), std::string::npos);
    EXPECT_EQ(help.text("REG.HLP"), slurp(fs::path(VELTA_SOURCE_DIR) / "help/REG.HLP"));
    EXPECT_TRUE(fs::is_regular_file(dir / "out.dat"));
}

TEST(OpenChooser, AFileThatDoesNotExistIsSaidToBeNotFound) {
    const fs::path dir = fresh_dir("e2e-notfound");
    write_in_dat(dir);
    // A name that is not there, then one that is.
    auto r = run_velta(dir, start_reading("4", "197401", "no-such.dat") + "in.dat\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("FILE NOT FOUND:"), std::string::npos);
    EXPECT_NE(r.out.find("no-such.dat"), std::string::npos);
    EXPECT_EQ(count_of(r.out, "\"sequential data entry\""), 2);  // the chooser, again after the message
}

// Cancel at a reader's chooser ends the reading: no fallback file ("velta.dat") is read
// in its place, although one lies in the current directory.
TEST(OpenChooser, CancelEndsTheReadingWithoutAFallbackFile) {
    for (const char* reader : {"1\n5\n197401\n198703\n", "2\n5\n197401\n198703\n", "3\n"}) {
        const fs::path dir = fresh_dir("e2e-opencancel");
        fs::copy_file(fs::path(VELTA_SOURCE_DIR) / "docs/examples/denmark.dat", dir / "velta.dat");
        auto r = run_velta(dir, "\n" + CALENDAR + "20\n" + reader + "!cancel\n27\nquit\n");
        EXPECT_EQ(r.status, 0) << reader << r.err;
        EXPECT_NE(r.out.find("NO DATA ARE HELD"), std::string::npos) << reader << r.out;
    }
}

}  // namespace
}  // namespace velta
