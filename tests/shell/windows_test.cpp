// The results channel, message and progress windows, and help texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/abandon.hpp"
#include "shell/windows.hpp"
#include "shell_fixture.hpp"

namespace velta {
namespace {

using testing::ShellFixture;
using testing::slurp;

// A session as start-up leaves it: output file open, results channel on "OUT.TMP".
struct Started : ShellFixture {
    // Opens the two files start-up opens; EXPECT rather than ASSERT lets every test that derives
    // from this fixture still run and report its own failures.
    Started() {
        EXPECT_TRUE(s.output.open(dir / "velta.out", RecordFile::Mode::write));
        EXPECT_TRUE(s.results.open(work_file(s, "OUT.TMP"), RecordFile::Mode::write));
    }
    // The results file that OPEN_RESULTS_FILE opens is "temp.tmp" in the work directory, not the
    // start-up "OUT.TMP".
    std::string results() { return slurp(work_file(s, "temp.tmp")); }
    std::string output() {
        // The output file is written through a buffer, so it is flushed first; otherwise the last
        // records may not yet be on disk when the file is read.
        s.output.flush();
        return slurp(dir / "velta.out");
    }
};

// Before OPEN_RESULTS_FILE a report goes to "OUT.TMP" and the output file; after it, to "temp.tmp"
// and the output file. Every record is written with a CRLF ending.
TEST(ResultsChannel, ReportsGoToBothFilesTracesToTheOutputAlone) {
    Started f;
    report(f.s, " before any analysis");
    OPEN_RESULTS_FILE(f.s);
    report(f.s, "1REPORT");
    trace(f.s, " TRACE");
    report(f.s, "0LINE");
    // Flushed so that the slurp below sees the two reports.
    f.s.results.flush();
    EXPECT_EQ(slurp(work_file(f.s, "OUT.TMP")), " before any analysis\r\n");
    EXPECT_EQ(f.results(), "1REPORT\r\n0LINE\r\n");
    EXPECT_EQ(f.output(), " before any analysis\r\n1REPORT\r\n TRACE\r\n0LINE\r\n");
}

TEST(ResultsChannel, OpeningTwiceAppendsShowingStartsAfresh) {
    Started f;
    OPEN_RESULTS_FILE(f.s);
    report(f.s, " FIRST");
    OPEN_RESULTS_FILE(f.s);  // still connected: the second report follows the first
    report(f.s, " SECOND");
    SHOW_RESULTS(f.s, "TWO REPORTS");
    // Showing the results closes the results file, and the window it opens is gone again once the
    // close prompt is answered.
    EXPECT_FALSE(f.s.results.is_open());
    EXPECT_EQ(f.results(), " FIRST\r\n SECOND\r\n");
    const std::string t = f.out.str();
    EXPECT_NE(t.find("=== window \"TWO REPORTS\" ===\n FIRST\n SECOND\n"), std::string::npos);
    EXPECT_EQ(f.shown("close results window"), 1);
    EXPECT_EQ(f.kit.live("TWO REPORTS"), 0);

    SHOW_RESULTS(f.s, "AGAIN");  // without a new report: the same text again
    EXPECT_NE(f.out.str().find("=== window \"AGAIN\" ===\n FIRST\n SECOND\n"), std::string::npos);

    // Opening after a show truncates the file, so "temp.tmp" holds only the reports made after
    // this call.
    OPEN_RESULTS_FILE(f.s);  // after showing: a new, empty file
    EXPECT_EQ(f.results(), "");
    report(f.s, " THIRD");
    SHOW_RESULTS(f.s, "ONE");
    EXPECT_EQ(f.results(), " THIRD\r\n");
}

TEST(ResultsChannel, TheResultsFileLiesDirectlyInTheWorkDirectory) {
    // The suffixes "/" and "/  " must still give the same path, so a trailing slash and trailing
    // blanks in DUMP_DIR add no extra path component.
    for (std::string suffix : {"", "/", "/  "}) {
        Started f;
        f.s.DUMP_DIR = f.dir.string() + suffix;
        OPEN_RESULTS_FILE(f.s);
        EXPECT_EQ(f.s.results.path(), f.dir / "temp.tmp") << suffix;
    }
}

// The directory does not exist, so the open fails and the command is abandoned by an exception
// rather than continuing without a results file.
TEST(ResultsChannel, AResultsFileThatCannotBeOpenedAbandonsTheCommand) {
    Started f;
    f.s.DUMP_DIR = (f.dir / "no such dir").string();
    EXPECT_THROW(OPEN_RESULTS_FILE(f.s), CommandAbandoned);
}

TEST(MessageWindows, ShowMessage) {
    // With n = 0 no prompt line is written; with n = 2 both lines are. In either case exactly one
    // window is created and destroyed.
    for (int n : {0, 2}) {
        ShellFixture f;  // no input: the window only waits to be closed
        f.s.PROMPT_LINES(1) = "VARIABLE NAME NOT RECOGNISED";
        f.s.PROMPT_LINES(2) = "second";
        SHOW_MESSAGE(f.s, "OOOOPS", n);
        EXPECT_EQ(f.kit.created, 1);
        EXPECT_EQ(f.kit.destroyed, 1);
        EXPECT_EQ(f.shown("close results window"), 1);
        EXPECT_EQ(f.out.str().find("VARIABLE NAME") != std::string::npos, n == 2);
    }
}

TEST(MessageWindows, InSteps) {
    ShellFixture f;
    OPEN_MESSAGE_WINDOW(f.s, "KALMAN FILTER");
    const WindowId w = f.kit.last;
    f.s.PROMPT_LINES(1) = "one";
    f.s.PROMPT_LINES(2) = "two";
    WRITE_MESSAGE_LINES(f.s, 2);
    f.s.PROMPT_LINES(1) = "three";
    WRITE_MESSAGE_LINES(f.s, 1);
    std::vector<double> ys;
    // Each text operation's y2 is the baseline of one written line; three lines were written over
    // the two calls.
    for (const DrawOp& op : f.kit.display_list(w))
        if (op.kind == DrawOp::text) ys.push_back(op.y2);
    EXPECT_EQ(ys.size(), 3u);
    EXPECT_GT(ys[0], 0.0);  // the first line at the top, each other on the next line
    EXPECT_LT(ys[1], 0.0);
    EXPECT_LT(ys[2], 0.0);
    CLOSE_MESSAGE_WINDOW(f.s);
    EXPECT_EQ(f.shown("close message window"), 1);
    EXPECT_FALSE(f.kit.WINDOW_EXISTS(w));
}

TEST(MessageWindows, ClosedByTheUserFirst) {
    ShellFixture f;
    OPEN_MESSAGE_WINDOW(f.s, "NOTE");
    // Calling the base class directly bypasses the destroyed counter, so a later count of 0 means
    // CLOSE_MESSAGE_WINDOW did not destroy it again.
    f.kit.ConsoleKit::DESTROY_WINDOW(f.kit.last);  // the user closes it
    CLOSE_MESSAGE_WINDOW(f.s);
    EXPECT_EQ(f.shown("close message window"), 0);
    EXPECT_EQ(f.kit.destroyed, 0);
}

TEST(MessageWindows, ProgressOpensOnceTurnsAndClosesOnce) {
    ShellFixture f;
    f.s.PROMPT_LINES(1) = "ESTIMATING";
    const char* bars[] = {"", "                   |", "                   /", "                   -",
                          "                   \\", "                   |"};
    // State 0 opens the window with a blank bar, states 1 to 4 turn the glyph in column 20 of
    // PROMPT_LINES(11), and the last step shows state 1 again.
    const int states[] = {0, 1, 2, 3, 4, 1};
    for (int i = 0; i < 6; ++i) {
        SHOW_PROGRESS(f.s, "GARCH-M", 1, states[i]);
        EXPECT_EQ(f.s.PROMPT_LINES(11).trimmed(), bars[i]) << i;
    }
    const WindowId w = f.kit.last;
    EXPECT_EQ(f.kit.display_list(w).size(), 7u);  // "ESTIMATING" and six bar lines
    // State 5 closes the window; state 7 afterwards finds nothing open and opens nothing.
    SHOW_PROGRESS(f.s, "GARCH-M", 1, 5);
    SHOW_PROGRESS(f.s, "GARCH-M", 1, 7);  // nothing open any more
    EXPECT_EQ(f.kit.created, 1);
    EXPECT_EQ(f.kit.destroyed, 1);
    EXPECT_EQ(f.s.PROMPT_LINES(11).trimmed(), bars[5]);  // closing leaves the last glyph
}

struct HelpDir {
    // The directory is set for the object's lifetime only and removed in the destructor, so later
    // tests read the default help location.
    explicit HelpDir(const std::filesystem::path& d) { setenv("VELTA_HELP_DIR", d.c_str(), 1); }
    ~HelpDir() { unsetenv("VELTA_HELP_DIR"); }
};

TEST(Help, ShowsTheFileOfTheCurrentAnalysisOrSaysItIsMissing) {
    ShellFixture f;
    {
        // The inner scope destroys the stream, and so flushes the file, before SHOW_HELP reads it.
        std::ofstream(f.dir / "REG.HLP") << "how regressions are set up\n";
    }
    HelpDir h(f.dir);
    f.s.HELP_FILE = "REG.HLP";
    SHOW_HELP(f.s);
    EXPECT_NE(f.out.str().find("=== window \"VELTA help\" ===\nhow regressions are set up\n"), std::string::npos);
    EXPECT_EQ(f.s.FILE_NAME.trimmed(), (f.dir / "REG.HLP").string().substr(0, 80));
    EXPECT_EQ(f.shown("close help window"), 1);

    // A missing help file gives a message but leaves no help window open.
    f.s.HELP_FILE = "NONE.HLP";
    SHOW_HELP(f.s);
    EXPECT_NE(f.out.str().find("No help text is installed"), std::string::npos);
    EXPECT_EQ(f.kit.live("VELTA help"), 0);
}

TEST(Help, EveryNamedHelpTextIsShipped) {
    for (const char* name : {"VELTA.HLP", "DATA.HLP", "VAR.HLP", "BVAR.HLP", "REG.HLP", "TIM.HLP", "MAT.HLP",
                             "GARCH.HLP", "KALM.HLP"}) {
        // Checked in the source tree, so a help text that a dialog names but that is absent or
        // near empty fails here.
        const auto path = std::filesystem::path(VELTA_SOURCE_DIR) / "help" / name;
        EXPECT_GT(slurp(path).size(), 200u) << name;
    }
}

}  // namespace
}  // namespace velta
