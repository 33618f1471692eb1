// Scripted sessions of the calendar, the dates dialog and of analyses chosen without
// data: a first year before 1900 is refused, leaving the dates dialog leaves the command, a date that cannot be read or a sample outside the
// data is said, and an analysis with no data says so instead of asking dates. A dated
// first date whose period lies outside the year, or that would start before 1900, is
// refused saying how it was read; messages name periods before the data start and after
// they end by their true dates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using namespace velta::testing;

const std::string START = "\n4\n195901\n";

// A code as the dialogs' fields (6 columns) and the sequential headers (7) show it.
std::string edit_n(int code, int width) {
    std::string text = std::to_string(code);
    return std::string(text.size() < std::size_t(width) ? width - text.size() : 0, ' ') + text;
}
std::string edit6(int code) { return edit_n(code, 6); }
std::string edit7(int code) { return edit_n(code, 7); }
const std::string MACRO = start_with_macro();
const std::string NO_DATA_LINE = "NO DATA ARE HELD: READ A DATA FILE (Data/Read data)";

struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> in_order;  // texts standard output shows, in this order
    int dates_dialogs;                  // how often "set dates" is shown
};

TEST(DatesSession, LeavingSayingAndRefusing) {
    const Case cases[] = {
        {"a four-digit first year before 1900 is refused, saying why; the calendar is asked again",
         "\n4\n187501\n4\n196501\nquit\n",
         {"THE FIRST YEAR 1875 LIES BEFORE 1900, WHERE THE CALENDAR",
          "STARTS: A YEAR BELOW 100 IS READ AS 19YY (6301 IS 196301),", "--- dialog \"define dates and frequency\"",
          "> quit"},
         0},
        {"a cancelled reading leaves no data: the analyses say so",
         START + "20\n!cancel\n30\n1\n4\n6\n27\nBvar/Correlation\nquit\n",
         {NO_DATA_LINE, "--- dialog \"regression\"", NO_DATA_LINE, "--- dialog \"regression\"", NO_DATA_LINE,
          NO_DATA_LINE, "> quit"},
         0},
        {"regression: an unreadable date, a sample before the data, then Cancel leaves",
         MACRO + "30\n1\nIDE\n\n195001\n195004\n!cancel\nquit\n",
         {"THE START DATE CANNOT BE READ: IDE", "A DATE IS TYPED AS DIGITS, eg. 195901",
          "THE PERIOD MUST LIE WITHIN THE DATA HELD,", "FROM 195901 TO 200903", "> quit"},
         3},
        {"regression: a sample of one observation is said",
         MACRO + "30\n1\n196001\n196001\n!close\nquit\n",
         {"THE SAMPLE NEEDS AT LEAST TWO OBSERVATIONS", "> quit"},
         2},
        {"series graph and single-variable analysis: Cancel in the dates leaves",
         MACRO + "24\nREALGDP\n!cancel\n27\nREALGDP\n!cancel\nquit\n",
         {"--- dialog \"set dates\"", "> 27", "--- dialog \"set dates\"", "> quit"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = run_velta(fresh_dir("e2e-dates"), c.script);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(first_missing_in_order(r.out, c.in_order), "") << "missing, or out of order";
        EXPECT_EQ(count_of(r.out, "--- dialog \"set dates\""), c.dates_dialogs);
    }
}

// Refused first dates: each message says how the date was read and which form to type,
// and the calendar question comes back; the second answer is taken, as the proposals of
// the next dates dialog (Data/by Hand, observations 1 and 2) show. Two-digit years and
// undated data starting at 0 are taken at once, as before.
TEST(DatesSession, AFirstDateOutsideTheYearOrBefore1900IsRefused) {
    struct FirstDate {
        const char* what;
        std::string freq, typed, retyped;   // retyped "" when the first answer is taken
        std::vector<std::string> message;   // in this order
        std::string proposals;              // the dates dialog's two fields
    };
    const std::string UNDATED = "UNDATED DATA (FREQUENCY 100) MAY START ANYWHERE.";
    const FirstDate cases[] = {
        {"quarterly 0: period 0, the last quarter of 1899", "4", "0", "190001",
         {"THE FIRST DATE 0 IS READ AS YYPP: YEAR 1900, PERIOD 0,", "BUT QUARTERLY DATA HAVE PERIODS 1 TO 4.",
          "THE FIRST OBSERVATION WOULD BE 189904, BEFORE 1900,", "WHERE THE CALENDAR STARTS.",
          "TYPE YEAR AND PERIOD AS YYYYPP, eg. 190001.", UNDATED},
         "[190001]\n  [190002]"},
        {"monthly 00", "12", "00", "190001",
         {"THE FIRST DATE 0 IS READ AS YYPP: YEAR 1900, PERIOD 0,", "BUT MONTHLY DATA HAVE PERIODS 1 TO 12.",
          "THE FIRST OBSERVATION WOULD BE 189912, BEFORE 1900,", "TYPE YEAR AND PERIOD AS YYYYPP, eg. 190001.", UNDATED},
         "[190001]\n  [190002]"},
        {"annual 000", "1", "000", "190001",
         {"THE FIRST DATE 0 IS READ AS YYPP: YEAR 1900, PERIOD 0,", "BUT ANNUAL DATA HAVE PERIOD 1 ONLY.",
          "THE FIRST OBSERVATION WOULD BE 189901, BEFORE 1900,", UNDATED},
         "[190001]\n  [190101]"},
        {"annual 1950: year 19, period 50", "1", "1950", "195001",
         {"THE FIRST DATE 1950 IS READ AS YYPP: YEAR 1919, PERIOD 50,", "BUT ANNUAL DATA HAVE PERIOD 1 ONLY.",
          "TYPE YEAR AND PERIOD AS YYYYPP, eg. 195001."},
         "[195001]\n  [195101]"},
        {"annual 1899: year 18, period 99", "1", "1899", "190001",
         {"THE FIRST DATE 1899 IS READ AS YYPP: YEAR 1918, PERIOD 99,", "BUT ANNUAL DATA HAVE PERIOD 1 ONLY.",
          "DATED DATA START IN 1900 OR LATER.", "TYPE YEAR AND PERIOD AS YYYYPP, eg. 190001."},
         "[190001]\n  [190101]"},
        {"quarterly, period 5", "4", "196305", "196301",
         {"THE FIRST DATE 196305 IS READ AS YEAR 1963, PERIOD 5,", "BUT QUARTERLY DATA HAVE PERIODS 1 TO 4.",
          "TYPE YEAR AND PERIOD AS YYYYPP, eg. 196301."},
         "[196301]\n  [196302]"},
        {"monthly, period 13", "12", "196313", "6312",
         {"THE FIRST DATE 196313 IS READ AS YEAR 1963, PERIOD 13,", "BUT MONTHLY DATA HAVE PERIODS 1 TO 12."},
         "[196312]\n  [196401]"},
        {"a two-digit year is taken", "4", "6301", "", {}, "[196301]\n  [196302]"},
        {"undated data may start at 0", "100", "0", "", {}, "[     0]\n  [     1]"},
    };
    for (const FirstDate& c : cases) {
        SCOPED_TRACE(c.what);
        std::string script = "\n" + c.freq + "\n" + c.typed + "\n";
        if (!c.retyped.empty()) script += c.freq + "\n" + c.retyped + "\n";
        auto r = run_velta(fresh_dir("e2e-first-date"), script + "21\nV\n!cancel\nquit\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(count_of(r.out, "--- dialog \"define dates and frequency\""), c.retyped.empty() ? 1 : 2);
        EXPECT_EQ(count_of(r.out, "--- window \"OOOOPS\""), c.retyped.empty() ? 0 : 1);
        EXPECT_EQ(first_missing_in_order(r.out, c.message), "") << "missing, or out of order";
        EXPECT_NE(r.out.find("--- dialog \"set dates\" ---\n  " + c.proposals + "\n"), std::string::npos);
    }
}

// A sequential data file of Y and X over first..last (as the headers carry them), n
// values each.
void write_y_x(const fs::path& file, const std::string& first, const std::string& last, int n) {
    std::ofstream f(file, std::ios::binary);
    for (int v = 1; v <= 2; ++v) {
        char head[64];
        std::snprintf(head, sizeof head, "%5d%-8s 0 %s %s\n", v, v == 1 ? "Y" : "X", first.c_str(), last.c_str());
        f << head;
        for (int t = 1; t <= n; ++t) {
            const double x = std::sin(1.3 * t) + 0.001 * t;
            f << ' ' << (v == 1 ? 1.0 + 0.5 * x + 0.3 * std::sin(2.9 * t + 1.0) : x) << (t % 4 == 0 ? "\n" : "");
        }
        f << "\n";
    }
}

// Messages that name a period outside the data: before the start (lags in the GARCH-M
// and time-varying parameter lists, a forecast horizon typed as -1) and after the end
// (a lag past the last of 2000 undated observations, a GARCH-M likelihood that would
// start after the data, a horizon beyond observation 2000). Each names the period by
// its true date, never through the 19YY reading of two-digit years (189904, not 379904;
// 2001, not 192001), and the end of the data as the data end.
TEST(DatesSession, MessagesNameTruePeriodsOutsideTheData) {
    const std::string QUARTERLY_1900 = start_reading("4", "190001", "q1900.dat");
    const std::string UNDATED_2000 = start_reading("100", "1", "u2000.dat");
    // The drift example (quarterly 1980:1-2011:4) estimated over 1980:1-2009:4 up to its
    // forecast question, answered as docs/examples/tvp-drift.txt does but with the
    // smoothed path not stored.
    const std::string DRIFT_TO_FORECAST =
        start_reading("4", "198001", test_path("../docs/examples/drift.dat")) +
        "34\n198001\n200904\n2\nY\nADD\nX\n\n\nEND\n\n\n\n1\nEND\n\n\n\n1\n\n2\n8\n1\n1\n\n2\n5\n2\n1\n";
    const std::string END_LIST = "END\n\n\n\n";
    struct Outside {
        const char* what;
        std::string script;
        std::vector<std::string> in_order;
    };
    const Outside cases[] = {
        {"GARCH-M list, quarterly from 190001", QUARTERLY_1900 + "38\n190001\n190104\nY\n1\n1\nADD X(-1)\n!cancel\n",
         {"X(-1) IS NOT ADDED: AT THE SAMPLE START 190001", "IT READS 189904, BEFORE THE DATA START AT 190001"}},
        {"GARCH-M list, monthly from 190001", start_with_sim500() + "38\n190001\n194108\nY\n1\n1\nADD X(-1)\n!cancel\n",
         {"X(-1) IS NOT ADDED: AT THE SAMPLE START 190001", "IT READS 189912, BEFORE THE DATA START AT 190001"}},
        {"time-varying parameter list, quarterly from 190001",
         QUARTERLY_1900 + "34\n190002\n190104\n1\n2\nY\nADD X(-2)\n!cancel\n",
         {"X(-2) IS NOT ADDED: AT THE SAMPLE START 190002", "IT READS 189904, BEFORE THE DATA START AT 190001"}},
        {"time-varying parameter list, after 2000 undated observations",
         UNDATED_2000 + "34\n1\n2000\n1\n2\nY\nADD X(1)\n!cancel\n",
         {"X(1) IS NOT ADDED: AT THE SAMPLE END 2000", "IT READS 2001, AFTER THE DATA END AT 2000"}},
        {"GARCH-M, a likelihood that would start after the data", UNDATED_2000 + "38\n1998\n2000\nY\n1\n1\n" + END_LIST,
         {"THE SAMPLE IS TOO SHORT FOR THIS MODEL:", "ITS LIKELIHOOD WOULD START AT 2003, AFTER 2000"}},
        {"forecast horizons -1 and 99999999", DRIFT_TO_FORECAST + "-1\n99999999\n0\n2\n",
         {"-1 IS READ AS 192303:", "192303 IS NOT AFTER THE SAMPLE, WHICH ENDS AT 200904",
          "A FORECAST RUNS FROM 201001: ENTER 201001 OR LATER", "THE DATA END AT 201104; THE DATA SET HOLDS AT MOST",
          "2000 OBSERVATIONS, TO 247904: NO FORECAST BEYOND IT"}},
    };
    for (const Outside& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = fresh_dir("e2e-outside");
        write_y_x(dir / "q1900.dat", "190001", "190104", 8);
        write_y_x(dir / "u2000.dat", "1", "2000", 2000);
        auto r = run_velta(dir, c.script + "quit\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(first_missing_in_order(r.out, c.in_order), "") << "missing, or out of order";
    }
}

// Undated data are numbered from their first date, whatever it is: annual data from
// before 1900 are entered so, as their years. Every code the program proposes, prints
// or writes reads back to its observation, past code 2000 too: the sample dialogs
// propose the data's own first and last codes and take them, a sequential file carries
// them in its headers and reads back to the same observations, and the written file of
// that reading is the same byte for byte.
TEST(DatesSession, UndatedCodesReadBackPastCode2000) {
    constexpr int N = 150;
    struct Undated {
        const char* what;
        int first;
    };
    const Undated cases[] = {
        {"from 1, as before", 1},
        {"from 1871: the years 1871 to 2020", 1871},
        {"from 2020", 2020},
    };
    for (const Undated& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string first = std::to_string(c.first), last = std::to_string(c.first + N - 1);
        const fs::path dir = fresh_dir("e2e-undated");
        {
            std::ofstream f(dir / "y.obs");
            for (int t = 1; t <= N; ++t) f << ' ' << std::sin(0.37 * t) + 0.01 * t << '\n';
        }
        const std::string proposals =
            "--- dialog \"set dates\" ---\n  [" + edit6(c.first) + "]\n  [" + edit6(c.first + N - 1) + "]\n";
        // Read by observation over the typed window; Var and Data/Write (sequential) on
        // the proposals; Data/by Hand shows its proposals and is left.
        auto r = run_velta(dir, "\n100\n" + first + "\n20\n2\n1\n" + first + "\n" + last + "\ny.obs\nY\n" +
                                    "27\nY\n\n\n\n\n" + "26\n3\n\n\nout.dat\n" + "21\nZ\n!cancel\nquit\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find("THE PERIOD MUST LIE WITHIN"), std::string::npos);
        EXPECT_EQ(r.out.find("THE DATES MUST LIE WITHIN"), std::string::npos);
        EXPECT_EQ(count_of(r.out, proposals), 3) << "Var, Data/Write and Data/by Hand propose the data's own codes";
        EXPECT_NE(r.out.find("NUMBER OF OBSERVATIONS   =       150"), std::string::npos);
        const std::string written = slurp(dir / "out.dat");
        EXPECT_EQ(written.substr(0, 32), "    1Y         0" + edit7(c.first) + edit7(c.first + N - 1) + "\r\n");

        // The file read back: the same observations, the same statistics, the same file.
        fs::rename(dir / "out.dat", dir / "in.dat");
        auto back = run_velta(dir, start_reading("100", first, "in.dat") + "27\nY\n\n\n\n\n26\n3\n\n\nout.dat\nquit\n");
        EXPECT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(count_of(back.out, proposals), 2);
        const auto summary = [](const std::string& out) {
            const std::size_t at = out.find(" SUMMARY STATISTICS FOR Y");
            return at == std::string::npos ? std::string() : out.substr(at, 200);
        };
        EXPECT_EQ(summary(back.out), summary(r.out));
        EXPECT_FALSE(summary(r.out).empty());
        EXPECT_EQ(slurp(dir / "out.dat"), written);
    }
}

// A first date from which the data set's last observation would pass year 9999 (999999
// undated) is refused at every frequency, naming the latest first date, and asked again;
// the latest is taken, and the dialogs propose codes they can show and read back.
TEST(DatesSession, AFirstDateWhoseDataWouldPassYear9999IsRefused) {
    struct Late {
        const char* what;
        std::string freq, typed;
        std::string last, latest;  // the last observation's code from `typed`; the latest first date
        std::string proposals;     // Data/by Hand's two fields, from the latest, taken
    };
    const Late cases[] = {
        {"annual", "1", "999901", "1199801", "800001", "[800001]\n  [800101]"},
        {"quarterly, first quarter", "4", "999901", "1049804", "950001", "[950001]\n  [950002]"},
        {"quarterly, last quarter", "4", "999904", "1049903", "950001", "[950001]\n  [950002]"},
        {"monthly", "12", "999912", "1016607", "983305", "[983305]\n  [983306]"},
        {"undated", "100", "999999", "1001998", "998000", "[998000]\n  [998001]"},
    };
    for (const Late& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = run_velta(fresh_dir("e2e-late"), "\n" + c.freq + "\n" + c.typed + "\n" + c.freq + "\n" + c.latest +
                                                      "\n21\nV\n\n\n\n\n\nquit\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(count_of(r.out, "--- dialog \"define dates and frequency\""), 2);
        EXPECT_EQ(first_missing_in_order(
                      r.out, {"THE DATA SET HOLDS UP TO 2000 OBSERVATIONS. FROM THE FIRST",
                              "DATE " + c.typed + " THE LAST WOULD BE " + c.last + ", PAST",
                              "THE LATEST FIRST DATE AT THIS FREQUENCY IS " + c.latest + "."}),
                  "");
        EXPECT_NE(r.out.find("--- dialog \"set dates\" ---\n  " + c.proposals + "\n"), std::string::npos);
        EXPECT_EQ(count_of(r.out, "ENTER DATA FOR PERIOD"), 2);
        EXPECT_EQ(r.out.find("******"), std::string::npos);
        EXPECT_EQ(r.out.find("CANNOT BE READ"), std::string::npos);
    }
}

}  // namespace
}  // namespace velta
