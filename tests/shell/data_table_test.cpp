// The data listing and the table of selected variables: layouts, the list commands,
// the window and the list's limits.
#include <gtest/gtest.h>

#include "../fixtures/data/data_fixture.hpp"
#include "shell/data_main.hpp"
#include "shell/data_table.hpp"

namespace velta {
namespace {

using testing::DataFixture;
using testing::slurp;

// Seven variables V1..V7 over three quarters, value 10 v + t.
struct Seven : DataFixture {
    // The seven variables fill columns 1 to 7 and NOBS is 3, so every table and listing below
    // covers three observations. For example, V3 at the second observation holds 32.
    Seven() {
        s.NVAR = 7;
        for (int v = 1; v <= 7; ++v) {
            s.VAR_NAMES(v) = "V" + std::to_string(v);
            for (int t = 1; t <= 3; ++t) s.DATA_X(v, t) = 10.0 * v + t;
        }
        s.NOBS = 3;
    }
    // The table's results go to temp.tmp in the work directory. This reads that file back so it
    // can be compared with the output file.
    std::string results() const { return slurp(work_file(s, "temp.tmp")); }
    // Counts occurrences that do not overlap, because the search resumes just past each match:
    // "AA" is found once in "AAA".
    int count(const std::string& text, const std::string& what) const {
        int n = 0;
        for (std::size_t p = 0; (p = text.find(what, p)) != std::string::npos; p += what.size()) ++n;
        return n;
    }
};

// The list dialog's four lines: command, names, and the two list boxes left alone.
std::string list_step(const std::string& command, const std::string& names) {
    // The dialog reads one line per field, so each step is exactly four lines and steps can be
    // chained in a script.
    return command + "\n" + names + "\n\n\n";
}

TEST(DataListing, BlocksOfFiveVariablesIntoTheOutputFileAlone) {
    Seven f;
    f.answer("1\n");
    DATA_TABLES(f.s);
    const std::string expected =
        "\r\n"
        "                    D A T A   L I S T\r\n"
        "\r\n"
        "\r\n"
        "    V1             V2             V3             V4             V5          \r\n"
        "\r\n"
        "\r\n"
        "     11.0000        21.0000        31.0000        41.0000        51.0000    \r\n"
        "     12.0000        22.0000        32.0000        42.0000        52.0000    \r\n"
        "     13.0000        23.0000        33.0000        43.0000        53.0000    \r\n"
        "\r\n"
        "\r\n"
        "    V6             V7          \r\n"
        "\r\n"
        "\r\n"
        "     61.0000        71.0000    \r\n"
        "     62.0000        72.0000    \r\n"
        "     63.0000        73.0000    \r\n"
        "\r\n"
        "\r\n";
    EXPECT_EQ(f.output(), expected);
    // The listing goes only to the output file, so the results file stays empty.
    EXPECT_EQ(f.results(), "");
    EXPECT_EQ(f.kit.created, 0);  // no window, not even a results window
}

TEST(DataListing, WithNoVariableOnlyTheHeading) {
    DataFixture f("1\n");
    DATA_TABLES(f.s);
    // With NVAR left at zero, only the heading block is written.
    EXPECT_EQ(f.output(), "\r\n                    D A T A   L I S T\r\n\r\n\r\n");
}

// ADD GDP CPI and then DEL GDP leave only CPI, which is column 5, so its rows are 51 to 53. The
// window 196501..196503 covers observations 1 to 3, and the empty title line is taken as no title.
TEST(DataTable, AddThenDelete) {
    Seven f;
    f.s.VAR_NAMES(2) = "GDP";
    f.s.VAR_NAMES(5) = "CPI";
    f.answer("2\n" + list_step("ADD", "GDP CPI") + list_step("DEL", "GDP") + list_step("END", "") +
             "196501\n196503\n\n");
    DATA_TABLES(f.s);
    // The title line is always 80 characters: "VELTA TABLE" (11) padded with 69 blanks.
    const std::string title = "VELTA TABLE" + std::string(69, ' ');
    const std::string rule = " " + std::string(79, '*') + "\r\n";
    EXPECT_EQ(f.results(), title + "\r\n" + rule + "         CPI       \r\n" + rule +
                               " 196501 * 51.0000    \r\n"
                               " 196502 * 52.0000    \r\n"
                               " 196503 * 53.0000    \r\n"
                               "\r\n\r\n");
    // The output file gets a leading "1" and six blanks before the title. After the title and its
    // CR LF (title.size() + 2), its bytes equal the results file.
    EXPECT_EQ(f.output(), "1      " + title + "\r\n" + f.results().substr(title.size() + 2));
    EXPECT_TRUE(f.says("=== window \"TABLE OF DATA\" ==="));
    // The sample is set to the table's window, 1 to 3.
    EXPECT_EQ(f.s.NS, 1);
    EXPECT_EQ(f.s.NF, 3);
}

// CNST is offered even though it is not among V1..V7, and it prints as 1.00000. Seven names make
// blocks of five and two, and start 0 means observations 1 to NOBS.
TEST(DataTable, BlocksOfFiveOverTheWholeDataWhenTheStartIsZero) {
    Seven f;
    f.answer("2\n" + list_step("ADD", "V1 V2 V3 V4 V5 V6 CNST") + list_step("END", "") + "0\n0\n" +
             std::string(50, 'T') + "\n");
    DATA_TABLES(f.s);
    const std::string r = f.results();
    // The 50-character title is padded to 80, and with CR LF that is 82 bytes.
    EXPECT_EQ(r.substr(0, 82), std::string(50, 'T') + std::string(30, ' ') + "\r\n");
    EXPECT_EQ(f.count(r, " 19650"), 6);  // three rows in each of two blocks
    EXPECT_NE(r.find("         V6          CNST      \r\n"), std::string::npos);
    EXPECT_NE(r.find(" 196503 * 63.0000     1.00000    \r\n"), std::string::npos);
    EXPECT_EQ(f.s.NS, 1);
    EXPECT_EQ(f.s.NF, 3);
}

TEST(DataTable, AnEmptyListStillGivesTitlesAndAnEmptyWindow) {
    Seven f;
    f.answer("2\n" + list_step("END", "") + "196501\n196503\n!clear\n");
    DATA_TABLES(f.s);
    // The !clear answer blanks the title field, so the results hold only an 80-blank title line.
    EXPECT_EQ(f.results(), std::string(80, ' ') + "\r\n");
    // 86 blanks: the six after the "1" plus the 80-blank title.
    EXPECT_EQ(f.output(), "1" + std::string(86, ' ') + "\r\n");
    EXPECT_TRUE(f.says("=== window \"TABLE OF DATA\" ===\n" + std::string(80, ' ') + "\n=== end of"));
}

// OLD sits in column 50, above NVAR=7, so it is not a variable. DEL V1 removes nothing because V1
// was never added, and the window is the single observation 1.
TEST(DataTable, ListCommandsThatAddNothing) {
    Seven f;
    f.s.VAR_NAMES(50) = "OLD";  // no variable: above NVAR
    f.answer("2\n" + list_step("ADD", "NINECHARS") +  // refused, named: the dialog again
             list_step("ADD", "OLD") + list_step("DEL", "V1") +
             list_step("ADD", "") +  // an empty line ends the list, as its prompt says
             "196501\n196501\n\n");
    DATA_TABLES(f.s);
    // One list dialog is shown per list step, four in all.
    EXPECT_EQ(f.shown("DISPLAY DATA"), 4);
    const std::string t = f.out.str();
    EXPECT_EQ(f.count(t, "VARIABLE NAME TO BE ADDED NOT FOUND IN VARIABLE LIST"), 2);
    EXPECT_EQ(f.count(t, "( ) VAR"), 0);  // VAR, which the table has no use for, is not offered
    EXPECT_EQ(f.shown("oops"), 3);
    EXPECT_NE(t.find("  A NAME HAS AT MOST 8 CHARACTERS; NOT READ:\n  NINECHARS\n"), std::string::npos);
    EXPECT_EQ(f.results(), "VELTA TABLE" + std::string(69, ' ') + "\r\n");
}

TEST(DataTable, TheListStopsAt80Entries) {
    Seven f;
    std::string script = "2\n";
    // The typed line holds 35 characters: seven names of four.
    for (int i = 0; i < 11; ++i) script += list_step("ADD", "CNST CNST CNST CNST CNST CNST CNST");
    script += list_step("ADD", "CNST CNST CNST V1") + list_step("END", "") + "196501\n196501\n\n";
    f.answer(script);
    DATA_TABLES(f.s);
    EXPECT_TRUE(f.says("THE TABLE HOLDS 80 VARIABLES AT MOST"));
    const std::string r = f.results();
    EXPECT_EQ(f.count(r, "CNST"), 80);
    EXPECT_EQ(f.count(r, "V1"), 0);
}

TEST(DataTable, AWindowOutside1Through2000IsRefused) {
    // 196404 lies before the first observation, and 250001 lies past observation 2000. Each is
    // refused before the title question, with NS and NF left as preset.
    for (const char* dates : {"196404\n196502\n", "196501\n250001\n"}) {
        Seven f;
        f.s.NS = 2;
        f.s.NF = 3;
        f.answer("2\n" + list_step("ADD", "V1") + list_step("END", "") + dates);
        DATA_TABLES(f.s);
        EXPECT_TRUE(f.says("THE TABLE MUST LIE WITHIN OBSERVATIONS 1 TO 2000")) << dates;
        EXPECT_EQ(f.shown("OPTIONAL TITLE"), 0);
        EXPECT_EQ(f.results(), "");
        EXPECT_EQ(f.s.NS, 2);
        EXPECT_EQ(f.s.NF, 3);
    }
}

TEST(DataTable, ReturnOrCancelInTheMenu) {
    for (const char* answer : {"3\n", "!cancel\n"}) {
        Seven f;
        f.answer(answer);
        DATA_TABLES(f.s);
        EXPECT_EQ(f.output(), "");
        EXPECT_EQ(f.shown("DISPLAY DATA"), 0);
    }
}

}  // namespace
}  // namespace velta
