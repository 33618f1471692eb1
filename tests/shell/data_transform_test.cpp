// Transformations: the eight computations over a fixture holding a normal value, 0, -3,
// a missing value, 1.0E-15 and 1.0E-16, against values computed by numpy
// (tests/reference/data_transform.py); the trace lines, names, lags, deletion, trend,
// seasonal and dummy series, and what is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "../fixtures/data/data_fixture.hpp"
#include "core/abandon.hpp"
#include "shell/data_main.hpp"
#include "shell/data_transform.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using testing::DataFixture;
using V = std::vector<double>;
// The missing value is compared exactly everywhere below, both against results and against "M" in
// the reference file.
const double M = MISSING_VALUE;

// A and B over six quarters, as in data_transform.py.
struct Pair : DataFixture {
    // The first six observations are fixed. Each later one up to nobs holds t in both columns, so
    // Pair(12) has 7 to 12 at observations 7 to 12.
    explicit Pair(int nobs = 6) {
        s.NVAR = 2;
        s.VAR_NAMES(1) = "A";
        s.VAR_NAMES(2) = "B";
        const double a[] = {2.5, 0.0, -3.0, M, 1.0e-15, 1.0e-16};
        const double b[] = {0.5, -2.0, 1.0e-16, 7.0, M, 4.0};
        for (int t = 1; t <= 6; ++t) {
            s.DATA_X(1, t) = a[t - 1];
            s.DATA_X(2, t) = b[t - 1];
        }
        for (int t = 7; t <= nobs; ++t) s.DATA_X(1, t) = s.DATA_X(2, t) = t;
        s.NOBS = nobs;
    }
    // Runs the menu on `answers`, then cancels it.
    void menu(const std::string& answers) {
        // The menu repeats until it is cancelled, so the appended !cancel ends it after the
        // scripted operations.
        answer(answers + "!cancel\n");
        TRANSFORM_MENU(s);
    }
    // Counts window headers by their exact "--- window" line, without overlaps.
    int windows(const std::string& title) const {
        const std::string t = out.str(), w = "--- window \"" + title + "\" ---";
        int n = 0;
        for (std::size_t p = 0; (p = t.find(w, p)) != std::string::npos; p += w.size()) ++n;
        return n;
    }
};

// data_transform.txt: a label, then six values or M.
std::map<std::string, V> reference() {
    // A missing file leaves the map empty, and the size check in the test then fails.
    std::ifstream in(fs::path(VELTA_SOURCE_DIR) / "tests/reference/data_transform.txt");
    std::map<std::string, V> table;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string label, w;
        words >> label;
        // The values on a line are taken as observations 1, 2, ... in order.
        V& v = table[label];
        while (words >> w) v.push_back(w == "M" ? M : std::stod(w));
    }
    return table;
}

TEST(Transformations, TheComputationsAgreeWithNumpy) {
    struct Case {
        const char* label;
        std::string answers;  // after the menu line: names, constant, new name
        int column;           // the column to compare
        const char* warning;  // the count line of the one warning window ("" for none)
    };
    const std::string pair = "A\nB\n";
    // Each new variable lands at column 3 (NVAR was 2). LAG_2 compares column 4, because order 2
    // creates two lag columns and the second one holds lag 2.
    const Case cases[] = {
        {"ADD_1.5", "1\n" + pair + "1.5\nN\n", 3, "AT    2 OBSERVATIONS, NOW MISSING"},
        {"ADD_1E-16", "1\n" + pair + "1.0E-16\nN\n", 3, "AT    2 OBSERVATIONS, NOW MISSING"},
        {"ADD_1E-15", "1\n" + pair + "1.0E-15\nN\n", 3, "AT    2 OBSERVATIONS, NOW MISSING"},
        {"SUB_-2", "2\n" + pair + "-2\nN\n", 3, "AT    2 OBSERVATIONS, NOW MISSING"},
        {"MUL_0", "3\n" + pair + "0\nN\n", 3, "AT    2 OBSERVATIONS, NOW MISSING"},
        {"MUL_2.5", "3\n" + pair + "2.5\nN\n", 3, "AT    2 OBSERVATIONS, NOW MISSING"},
        {"DIV_0", "4\n" + pair + "0\nN\n", 3, "AT    2 OBSERVATIONS, NOW MISSING"},
        {"DIV_3", "4\n" + pair + "3\nN\n", 3, "AT    2 OBSERVATIONS, NOW MISSING"},
        // 0, -3, the missing value, 1.0E-15 and 1.0E-16 all lie below the threshold
        {"LOG", "5\nA\nN\n", 3, "AT    5 OBSERVATIONS, NOW MISSING"},
        {"EXP", "8\nA\nN\n", 3, "AT    1 OBSERVATIONS, NOW MISSING"},
        {"DIFF", "7\nA\nN\n", 3, "AT    2 OBSERVATIONS, NOW MISSING"},
        {"LAG_1", "6\nA\n1\n", 3, ""},
        {"LAG_2", "6\nA\n2\n", 4, ""},
    };
    const auto expected = reference();
    // Every reference label must have exactly one case, and every case its label.
    ASSERT_EQ(expected.size(), std::size(cases));
    for (const Case& c : cases) {
        Pair f;
        f.menu(c.answers);
        // NVAR equal to the compared column also checks how many columns were appended: one for
        // each case except LAG_2, which adds two.
        ASSERT_EQ(f.s.NVAR, c.column) << c.label;
        const V& e = expected.at(c.label);
        for (int t = 1; t <= 6; ++t) {
            const double got = f.s.DATA_X(c.column, t), want = e[static_cast<std::size_t>(t - 1)];
            // Missing results must be the exact marker, while other values may differ by a few
            // units in the last place.
            if (want == M) {
                EXPECT_EQ(got, M) << c.label << " obs " << t;
            } else {
                EXPECT_DOUBLE_EQ(got, want) << c.label << " obs " << t;
            }
        }
        // Observations past NOBS=6 stay missing up to MAXOBS.
        EXPECT_EQ(f.s.DATA_X(c.column, 7), M) << c.label;  // nothing beyond NOBS
        EXPECT_EQ(f.s.DATA_X(c.column, MAXOBS), M) << c.label;
        const bool warned = *c.warning != '\0';
        // Only cases that lose observations open the transformation window, and then exactly once.
        EXPECT_EQ(f.windows("DATA TRANSFORMATION"), warned ? 1 : 0) << c.label;
        if (warned) {
            EXPECT_TRUE(f.says(c.warning)) << c.label << "\n" << f.out.str();
        }
    }
}

TEST(Transformations, TheTwoVariableTraceAndLookUpRecords) {
    Pair f;
    f.menu("1\nA\nB\n1.5\nN\n");
    // The first line names the operation, both variables and the constant. Then for each name
    // there is one record per variable compared, followed by the two column numbers found so far:
    // 1 and 0 after A, 1 and 2 after B.
    EXPECT_EQ(f.output(),
              " USING OPERATION 1 WHERE VAR1 IS A       AND VAR2 IS B        + CONST =    1.500    \r\n"
              " A       A       \r\n"
              " B       A       \r\n"
              "            1           0\r\n"
              " A       B       \r\n"
              " B       B       \r\n"
              "            1           2\r\n"
              "           TO CREATE THE NEW VARIABLE N       \r\n");
    EXPECT_EQ(f.s.VAR_NAMES(3), "N");
    // the constant is offered at the next question
    f.menu("2\nA\nB\n\nM2\n");
    EXPECT_EQ(f.s.DATA_X(4, 1), 2.5 - 0.5 + 1.5);
}

TEST(Transformations, TwentyVariablesGiveSixtyLookUpRecords) {
    Pair f;
    f.s.NVAR = 20;
    for (int v = 3; v <= 20; ++v) f.s.VAR_NAMES(v) = "X" + std::to_string(v);
    f.menu("3\nX20\nA\n1\nP\n");
    std::istringstream lines(f.output());
    int n = 0;
    for (std::string line; std::getline(lines, line);) ++n;
    // One trace line, sixty look-up records (three per variable, as two variables gave six) and
    // the "TO CREATE" line.
    EXPECT_EQ(n, 1 + 60 + 1);
    EXPECT_EQ(f.s.VAR_NAMES(21), "P");
}

TEST(Transformations, AnUnknownNameAbandonsWithTheNamesInTheOutputFile) {
    Pair f;
    f.menu("5\nNOSUCH\n");  // before any two-variable operation: the second name is blank
    f.menu("1\nA\nNOSUCH\n0\n");
    f.menu("7\nNONE\n");    // the second name of the last two-variable operation
    // Each of the three is abandoned before a column is appended, yet the trace is still written.
    EXPECT_EQ(f.s.NVAR, 2);
    const std::string out = f.output();
    EXPECT_NE(out.find(" USING OPERATION 5 WHERE VAR1 IS NOSUCH  \r\n NOSUCH          \r\n"), std::string::npos);
    EXPECT_NE(out.find("            1           0\r\n A       NOSUCH  \r\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" USING OPERATION 7 WHERE VAR1 IS NONE    \r\n NONE    NOSUCH  \r\n"), std::string::npos);
    EXPECT_TRUE(f.says("INVALID VARIABLE NAME; TRANSFORMATION ABANDONED"));
}

TEST(Transformations, ADuplicateNameIsAskedAgainAndABlankOneAbandons) {
    Pair f;
    // Both repeats of A are refused with a window and asked again, and LA is accepted.
    f.menu("5\nA\nA\nB\nLA\n");
    EXPECT_EQ(f.windows("DATA TRANSFORMATION"), 2 + 1);  // two duplicates, then the log warning
    EXPECT_TRUE(f.says("*WARNING*  DUPLICATE VARIABLE NAME :\n"));
    EXPECT_EQ(f.s.NVAR, 3);
    EXPECT_EQ(f.s.VAR_NAMES(3), "LA");
    // A blank new name abandons EXP: no column is appended and column 4 stays missing.
    f.menu("8\nA\n\n");
    EXPECT_EQ(f.s.NVAR, 3);
    EXPECT_EQ(f.s.DATA_X(4, 1), M);
}

TEST(Transformations, LagNamesForOrdersOneAndTen) {
    Pair f(12);
    f.s.VAR_NAMES(1) = "ABCDEFGH";
    f.menu("6\nABCDEFGH\n1\n");
    EXPECT_EQ(f.s.NVAR, 3);
    // An eight-character name keeps its first seven characters before the lag digit.
    EXPECT_EQ(f.s.VAR_NAMES(3), "ABCDEFG1");

    f.s.VAR_NAMES(2) = "GDP";
    f.menu("6\nGDP\n10\n");
    EXPECT_EQ(f.s.NVAR, 13);
    // The digit stops at 9, so lags 9 and 10 are both named GDP9.
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(f.s.VAR_NAMES(3 + k), "GDP" + std::to_string(std::min(k, 9))) << k;
    // Column 13 holds lag 10 of B. Observations 1 to 10 have nothing ten quarters back, and 11 and
    // 12 take B's first two values.
    EXPECT_EQ(f.column(13, 1, 12), (V{M, M, M, M, M, M, M, M, M, M, 0.5, -2.0}));
    EXPECT_EQ(f.output().find("TO CREATE"), std::string::npos);  // lags are named without a question
}

TEST(Transformations, LagOrdersOutsideTheFreeColumnsAreRefused) {
    Pair f;
    f.s.NVAR = 75;  // four columns free below "CNST"
    for (int v = 3; v <= 75; ++v) f.s.VAR_NAMES(v) = "X" + std::to_string(v);
    for (const char* order : {"0", "-2", "5"}) {
        f.menu(std::string("6\nA\n") + order + "\n");
        // 0 and -2 are below one, and 5 needs more than the four free columns. None appends
        // anything.
        EXPECT_EQ(f.s.NVAR, 75) << order;
    }
    EXPECT_TRUE(f.says("ONLY  4 MORE VARIABLES CAN BE HELD"));
    f.menu("6\nA\n4\n");
    EXPECT_EQ(f.s.NVAR, 79);
    // Filling the free columns leaves the CNST column and its ones untouched.
    EXPECT_EQ(f.s.VAR_NAMES(CNST_COL), "CNST");
    EXPECT_EQ(f.s.DATA_X(CNST_COL, 5), 1.0);
    // A further result would need the CNST column, so the operation adds nothing.
    f.menu("1\nA\nB\n0\n");  // and nothing more is appended
    EXPECT_EQ(f.s.NVAR, 79);
    EXPECT_EQ(f.s.VAR_NAMES(CNST_COL), "CNST");
}

TEST(Transformations, TheOrderOfTheLagMustBeOneOrMore) {
    Pair f;
    f.menu("6\nA\n0\n6\nA\n-1\n");
    EXPECT_EQ(f.s.NVAR, 2);
    // Each refused order opens its own window.
    EXPECT_EQ(f.windows("DATA TRANSFORMATION"), 2);
    EXPECT_TRUE(f.says("THE ORDER OF THE LAG MUST BE 1 OR MORE"));
}

TEST(Transformations, DeletionShiftsColumnsAndLowersDepvarBelowIt) {
    struct Case {
        const char* name;
        int depvar_after;
        const char* names_after[4];
    };
    // DEPVAR is column 3 (V3) before each deletion.
    const Case cases[] = {
        {"V2", 2, {"V1", "V3", "V4", "V5"}},
        {"V3", 3, {"V1", "V2", "V4", "V5"}},  // DEPVAR now points at V4, which moved in
        {"V4", 3, {"V1", "V2", "V3", "V5"}},
    };
    for (const Case& c : cases) {
        DataFixture f;
        f.s.NVAR = 5;
        f.s.NOBS = 3;
        for (int v = 1; v <= 5; ++v) {
            f.s.VAR_NAMES(v) = "V" + std::to_string(v);
            for (int t = 1; t <= 3; ++t) f.s.DATA_X(v, t) = 10 * v + t;
        }
        f.s.DEPVAR = 3;
        f.answer(std::string("9\n") + c.name + "\n!cancel\n");
        TRANSFORM_MENU(f.s);
        // DEPVAR moves down one only when the deleted column lies below it. Deleting DEPVAR's own
        // column leaves the index at 3, which now names the column that moved in.
        EXPECT_EQ(f.s.NVAR, 4) << c.name;
        EXPECT_EQ(f.s.DEPVAR, c.depvar_after) << c.name;
        for (int v = 1; v <= 4; ++v) {
            EXPECT_EQ(f.s.VAR_NAMES(v), c.names_after[v - 1]) << c.name;
            // The digit in each name gives the column it started in, so the data are checked to
            // have moved with the names.
            const int was = c.names_after[v - 1][1] - '0';
            EXPECT_EQ(f.column(v, 1, 3), (V{10.0 * was + 1, 10.0 * was + 2, 10.0 * was + 3})) << c.name;
        }
        // The vacated fifth column is left with a blank name and missing values.
        EXPECT_TRUE(f.s.VAR_NAMES(5).blank());
        EXPECT_EQ(f.column(5, 1, 3), (V{M, M, M}));
    }
    DataFixture f("9\nNOSUCH\n!cancel\n");
    TRANSFORM_MENU(f.s);
    EXPECT_TRUE(f.says("--- window \"DELETE VARIABLE\" ---\n  VARIABLE NAME NOT RECOGNISED"));
}

TEST(Transformations, TrendSeasonalAndDummy) {
    DataFixture f;
    f.s.NOBS = 10;
    // The answers ask in turn for a trend, a seasonal and a dummy D. The dummy's pairs are date
    // then value: 196502 with 5, 197001 with 3, 196702 with 3, and date 0 ends the list.
    f.answer("10\n1\n10\n2\n10\n3\nD\n196502\n5\n197001\n196702\n3\n0\n!cancel\n");
    TRANSFORM_MENU(f.s);
    ASSERT_EQ(f.s.NVAR, 3);
    EXPECT_EQ(f.s.VAR_NAMES(1), "TIME");
    EXPECT_EQ(f.column(1, 1, 11), (V{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, M}));
    EXPECT_EQ(f.s.VAR_NAMES(2), "SEAS");
    // Ones fall every fourth observation, at 1, 5 and 9, which shows a frequency of four.
    EXPECT_EQ(f.column(2, 1, 11), (V{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, M}));
    EXPECT_EQ(f.s.VAR_NAMES(3), "D");
    // 197001 lies past the data and is refused; 196702 is observation 10
    EXPECT_EQ(f.column(3, 1, 11), (V{0, 5, 0, 0, 0, 0, 0, 0, 0, 3, M}));
    EXPECT_TRUE(f.says("THE DATE LIES OUTSIDE THE DATA"));
    EXPECT_EQ(f.output(), "");  // none of the three writes a trace line
}

TEST(Transformations, ASeasonalNeedsAFrequencyAndCancelIsAnIllegalOperation) {
    // With FREQ 0 the seasonal is refused. Cancel at the next operation question counts as an
    // illegal operation number, and the last !cancel ends the menu.
    DataFixture f("10\n2\n10\n!cancel\n!cancel\n");
    f.s.FREQ = 0;
    TRANSFORM_MENU(f.s);
    EXPECT_EQ(f.s.NVAR, 0);
    EXPECT_TRUE(f.says("THE FREQUENCY OF THE DATA MUST BE 1 OR MORE"));
    EXPECT_TRUE(f.says("--- window \"oops\" ---\n  ILLEGAL OPERATION NUMBER"));
}

TEST(Transformations, CalcRefusesColumnsOutsideTheDataSetAndUnholdableResults) {
    Pair f;
    // Each of these three calls abandons by throwing and leaves the CNST column holding 1.
    EXPECT_THROW(TRANSFORM_CALC(f.s, OP_ADD, 1, 0, 3, 0.0), CommandAbandoned);
    EXPECT_THROW(TRANSFORM_CALC(f.s, OP_LOG, 1, 3, CNST_COL, 0.0), CommandAbandoned);
    EXPECT_THROW(TRANSFORM_CALC(f.s, OP_LAG, 1, 3, 78, 0.0), CommandAbandoned);
    EXPECT_EQ(f.s.DATA_X(CNST_COL, 1), 1.0);

    f.s.DATA_X(1, 1) = 800.0;
    f.s.DATA_X(2, 2) = 1.0e30;
    // No answers are needed, since only the warning window appears.
    f.answer("");
    // exp(800) is too large to hold and becomes missing, while exp(0) at observation 2 is 1.
    TRANSFORM_CALC(f.s, OP_EXP, 1, 3, 3, 0.0);
    EXPECT_EQ(f.s.DATA_X(3, 1), M);
    EXPECT_EQ(f.s.DATA_X(3, 2), 1.0);
    EXPECT_TRUE(f.says("RESULT TOO LARGE AT    1 OBSERVATIONS, NOW MISSING"));
    // With operation 99, column 2 is added to itself: 0.5 + 0.5 = 1 and 1.0E30 + 1.0E30 = 2.0E30.
    TRANSFORM_CALC(f.s, 99, 2, 2, 4, 0.0);  // any other operation adds
    EXPECT_EQ(f.s.DATA_X(4, 1), 1.0);
    EXPECT_EQ(f.s.DATA_X(4, 2), 2.0e30);
    TRANSFORM_CALC(f.s, OP_MULTIPLY, 2, 2, 4, 0.0);
    EXPECT_EQ(f.s.DATA_X(4, 2), M);  // 1.0E60 would count as missing
}

}  // namespace
}  // namespace velta
