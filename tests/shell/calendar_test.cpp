// Date codes, the start-up calendar dialog and the sample dialog.
#include <gtest/gtest.h>

#include "core/abandon.hpp"

#include <climits>
#include <cstdlib>

#include "shell/calendar.hpp"
#include "shell_fixture.hpp"

namespace velta {
namespace {

using testing::ShellFixture;

TEST(Calendar, ObsToDateAndBack) {
    struct Case {
        int freq, year, period, obs, code;
    } cases[] = {
        {4, 1965, 1, 1, 196501},
        {4, 1965, 1, 5, 196601},
        // before the first observation, periods by floor division: never period 0
        {4, 1965, 1, 0, 196404},
        {4, 1965, 1, -3, 196401},
        {4, 1965, 1, -4, 196304},
        {4, 1901, 1, 0, 190004},
        {12, 1990, 1, 0, 198912},
        {1, 1950, 1, 0, 194901},
        {4, 1965, 3, -10, 196204},
        {4, 1965, 3, 3, 196601},
        {12, 1990, 12, 2, 199101},
        {1, 1950, 1, 51, 200001},
        {100, 0, 1, 1, 1},           // undated from 1: the code is the count
        {100, 0, 1, 2000, 2000},
        {100, 10, 1, 1000, 2000},
    };
    for (const auto& c : cases) {
        ShellFixture f;
        f.calendar(c.freq, c.year, c.period);
        EXPECT_EQ(OBS_TO_DATE(f.s, c.obs), c.code) << c.freq << " " << c.obs;
        int code = c.code;
        EXPECT_EQ(DATE_TO_OBS(f.s, code), c.obs) << c.freq << " " << c.code;
        EXPECT_EQ(code, c.code);
    }
}

TEST(Calendar, CodesPastTheCenturyWindow) {
    ShellFixture f;
    f.calendar(100, 10, 1);  // undated from 1001
    EXPECT_EQ(OBS_TO_DATE(f.s, 1001), 2001);  // undated codes are never read as 19YY, nor shifted
    f.calendar(4, 1965, 1);
    int code = 6501;
    EXPECT_EQ(DATE_TO_OBS(f.s, code), 1);
    EXPECT_EQ(code, 196501);  // the two-digit year is written back
    f.calendar(4, 65, 1);      // a stored two-digit first year counts from 1900 too
    code = 196602;
    EXPECT_EQ(DATE_TO_OBS(f.s, code), 6);
    f.calendar(100, 0, 1);
    code = 57;  // undated codes are never rewritten
    EXPECT_EQ(DATE_TO_OBS(f.s, code), 57);
    EXPECT_EQ(code, 57);
}

// Every observation's code reads back to it, and fits a 6-column date field, on every
// calendar the start-up dialog takes: undated data before and across code 2000, and the
// latest first date of each frequency.
TEST(Calendar, RoundTripOverTheWholeDataSet) {
    struct Case {
        int freq, year, period;
    } cases[] = {
        {1, 1950, 1},  {4, 1950, 1},    {12, 1950, 1}, {100, 0, 1},   {100, 18, 71},
        {100, 20, 20}, {100, 0, 0},     {100, 0, -99}, {1, 8000, 1},  {4, 9500, 1},
        {12, 9833, 5}, {52, 9961, 29},  {99, 9979, 80}, {100, 9980, 0},
    };
    for (const Case& c : cases) {
        ShellFixture f;
        f.calendar(c.freq, c.year, c.period);
        for (int t = 1; t <= MAXOBS; ++t) {
            int code = OBS_TO_DATE(f.s, t);
            ASSERT_GE(code, MIN_DATE_CODE) << c.freq << " " << c.year << " " << t;
            ASSERT_LE(code, MAX_DATE_CODE) << c.freq << " " << c.year << " " << t;
            ASSERT_EQ(DATE_TO_OBS(f.s, code), t) << c.freq << " " << c.year << " " << t;
        }
    }
}

TEST(Calendar, ObservationsBeforeTheFirstRoundTripAndIndicesStayBounded) {
    for (int freq : {1, 4, 12, 100}) {
        ShellFixture f;
        f.calendar(freq, 1950, 1);
        for (int t = -3 * freq; t <= 1; ++t) {
            int code = OBS_TO_DATE(f.s, t);
            if (freq != 100) {
                EXPECT_GE(code % 100, 1) << freq << " " << t;
            }
            ASSERT_EQ(DATE_TO_OBS(f.s, code), t) << freq << " " << t;
        }
    }
    ShellFixture f;
    f.calendar(4, 1965, 1);
    int code = 196500;  // a typed period 0 still counts back from the first period
    EXPECT_EQ(DATE_TO_OBS(f.s, code), 0);
    f.calendar(MAX_DATED_FREQ, 1900, 1);
    for (int c : {INT_MAX, INT_MIN, 999999, -99999}) {
        code = c;
        const int t = DATE_TO_OBS(f.s, code);
        EXPECT_LE(std::abs(t), OBS_INDEX_LIMIT) << c;
    }
}

TEST(Calendar, DatesInMessagesAreTrueOutsideTheData) {
    struct Case {
        int freq, year, period, nobs, obs, named;
    } cases[] = {
        {4, 1900, 1, 8, 0, 189904},       // OBS_TO_DATE: 379904
        {12, 1900, 1, 500, 0, 189912},    // OBS_TO_DATE: 379912
        {4, 1900, 1, 8, -400, 179904},    // OBS_TO_DATE: 369904
        {4, 1980, 1, 128, MAXOBS, 247904},
        {4, 1980, 1, 128, 1, 198001},     // within the data: OBS_TO_DATE's code
        {100, 0, 1, MAXOBS, 2001, 2001},
        {100, 10, 1, 1500, 1001, 2001},   // undated codes count on past 2000
        {100, 10, 1, 1500, 1501, 2501},
    };
    for (const auto& c : cases) {
        ShellFixture f;
        f.calendar(c.freq, c.year, c.period);
        f.s.NOBS = c.nobs;
        EXPECT_EQ(date_in_message(f.s, c.obs), c.named) << c.freq << " " << c.year << " " << c.obs;
    }
}

TEST(Calendar, NoDivisionBeforeTheCalendarIsSet) {
    ShellFixture f;  // FREQ 0 until the start-up dialog; an integer division by it would trap
    int code = 5;
    (void)OBS_TO_DATE(f.s, 3);
    (void)DATE_TO_OBS(f.s, code);
}

TEST(Calendar, StartUpDialog) {
    struct Case {
        const char* input;
        int freq, year, period, dialogs;
    } cases[] = {
        {"4\n6301\n", 4, 1963, 1, 1},
        {"4\n196301\n", 4, 1963, 1, 1},
        {"1\n185001\n1\n195001\n", 1, 1950, 1, 2},  // a dated year of 100..1899 is refused
        {"1\n1950\n1\n195001\n", 1, 1950, 1, 2},    // a dated period outside 1..FREQ is refused
        {"4\n0\n4\n190001\n", 4, 1900, 1, 2},
        {"12\n196313\n12\n196312\n", 12, 1963, 12, 2},
        {"4\n-5\n4\n190001\n", 4, 1900, 1, 2},
        {"100\n0\n", 100, 0, 0, 1},                  // undated data are taken as typed
        {"1\n8501\n", 1, 1985, 1, 1},               // a two-digit year is 19YY
        {"100\n1\n", 100, 0, 1, 1},
        {"100\n150001\n", 100, 1500, 1, 1},  // undated data may start anywhere
        {"\n\n", 4, 1965, 1, 1},         // the proposals
        {"12,\n199003\n", 12, 1990, 3, 1},
        {"0\n6301\n4\n6301\n", 4, 1963, 1, 2},   // a frequency below 1 is refused
        {"-4\n6301\n1\n2001\n", 1, 1920, 1, 2},
        {"!clear\n6301\n12\n199001\n", 12, 1990, 1, 2},  // a blank frequency is asked again
        {"x\n6301\n12\n199001\n", 12, 1990, 1, 2},
        {"12\nabc\n12\n199001\n", 12, 1990, 1, 2},
        {"8\n!vars\n\n6401\n", 8, 1964, 1, 2},   // typed text survives "vars"
        {"8\n!help\n\n6401\n", 8, 1964, 1, 2},
    };
    for (const auto& c : cases) {
        ShellFixture f(c.input);
        f.s.NOBS = 7;
        f.s.NS = f.s.NF = 9;
        ASK_FREQ_START(f.s);
        SCOPED_TRACE(c.input);
        EXPECT_EQ(f.s.START_YEAR, c.year);
        EXPECT_EQ(f.s.START_PERIOD, c.period);
        EXPECT_EQ(f.s.FREQ, c.freq);
        EXPECT_EQ(f.shown("define dates and frequency"), c.dialogs);
        EXPECT_EQ(f.s.NOBS, 1);
        EXPECT_EQ(f.s.NS, 1);
        EXPECT_EQ(f.s.NF, 2);
    }
}

TEST(Calendar, StartUpRefusalExplainsItself) {
    ShellFixture f("0\n6301\n4\n6301\n");
    ASK_FREQ_START(f.s);
    EXPECT_NE(f.out.str().find("THE FREQUENCY MUST BE 1 OR MORE"), std::string::npos);
    // The dialog comes back with its first proposals, not the refused text.
    EXPECT_NE(f.out.str().rfind("[   4]"), f.out.str().find("[   4]"));

    // Frequencies no graph can carry and first dates that do not fit the date fields.
    struct Case {
        const char* input;
        const char* says;
    } cases[] = {
        {"101\n6301\n4\n6301\n", "THE FREQUENCY MUST BE AT MOST 99, OR 100 FOR UNDATED DATA:"},
        {"365\n6301\n4\n6301\n", "A DATE CODE YYYYPP HOLDS THE PERIOD IN TWO DIGITS."},
        {"2147483647\n6301\n4\n6301\n", "THE FREQUENCY MUST BE AT MOST 99, OR 100 FOR UNDATED DATA:"},
        {"4\n2147483647\n4\n6301\n", "THE FIRST DATE MUST HAVE AT MOST 6 DIGITS"},
        {"4\n1000000\n4\n6301\n", "THE FIRST DATE MUST HAVE AT MOST 6 DIGITS"},
        {"4\n-100000\n4\n6301\n", "THE FIRST DATE MUST HAVE AT MOST 6 DIGITS"},
        {"4\n187501\n4\n6301\n", "THE FIRST YEAR 1875 LIES BEFORE 1900, WHERE THE CALENDAR"},
        {"12\n50001\n4\n6301\n", "THE FIRST YEAR 500 LIES BEFORE 1900"},
    };
    for (const auto& c : cases) {
        ShellFixture g(c.input);
        ASK_FREQ_START(g.s);
        EXPECT_NE(g.out.str().find(c.says), std::string::npos) << c.input;
        EXPECT_EQ(g.shown("define dates and frequency"), 2) << c.input;
        EXPECT_EQ(g.s.FREQ, 4);
        EXPECT_EQ(g.s.START_YEAR, 1963);
    }
    // The latest first dates, whose observation 2000 falls in the last period of 9999 (or
    // at 999999 undated), are taken; one period later is refused, naming the latest.
    struct Latest {
        int freq, latest, later;
        const char* last_code;
    } latest[] = {
        {1, 800001, 800101, "1000001"},  {4, 950001, 950002, "1000001"}, {12, 983305, 983306, "1000001"},
        {99, 997980, 997981, "1000001"}, {100, 998000, 998001, "1000000"},
    };
    for (const Latest& c : latest) {
        const std::string freq = std::to_string(c.freq) + "\n";
        ShellFixture g(freq + std::to_string(c.later) + "\n" + freq + std::to_string(c.latest) + "\n");
        ASK_FREQ_START(g.s);
        SCOPED_TRACE(c.freq);
        EXPECT_EQ(g.shown("define dates and frequency"), 2);
        EXPECT_NE(g.out.str().find(" THE LAST WOULD BE " + std::string(c.last_code) + ", PAST "), std::string::npos);
        EXPECT_NE(g.out.str().find("THE LATEST FIRST DATE AT THIS FREQUENCY IS " + std::to_string(c.latest) + "."),
                  std::string::npos);
        EXPECT_EQ(100 * g.s.START_YEAR + g.s.START_PERIOD, c.latest);
    }
}

TEST(Calendar, SampleDialog) {
    struct Case {
        int ns, nf;
        const char* input;
        const char* shown_start;
        const char* shown_end;
        int start, end, dialogs;
    } cases[] = {
        {1, 2, "\n\n", "[196501]", "[196502]", 196501, 196502, 1},
        {0, 2, "\n\n", "[196501]", "[196502]", 196501, 196502, 1},      // NS outside 1..1999
        {2000, 2, "\n\n", "[196501]", "[196502]", 196501, 196502, 1},
        {5, 2500, "\n\n", "[196601]", "[246404]", 196601, 246404, 1},   // NF above 2000: obs 2000
        {1, 0, "\n\n", "[196501]", "[196404]", 196501, 196404, 1},      // NF 0 proposes obs 0
        {1, 2, "1965011\n\n", "", "", 196501, 196502, 1},               // first 6 characters
        {1, 2, "6301  \n  6302\n", "", "", 6301, 6302, 1},              // blanks count as nothing
        {1, 2, "!clear\n!clear\n", "", "", 0, 0, 1},                    // empty reads as 0
        {1, 2, "abc\n\n196502\n\n", "", "", 196502, 196502, 2},         // unreadable: asked again
        {1, 2, "\n19x\n\n196503\n", "", "", 196501, 196503, 2},
        {1, 2, "!help\n\n\n", "", "", 196501, 196502, 2},
    };
    for (const auto& c : cases) {
        ShellFixture f(c.input);
        f.calendar(4, 1965, 1);
        f.s.NS = c.ns;
        f.s.NF = c.nf;
        int a = -1, b = -1;
        ASK_DATES(f.s, a, b);
        SCOPED_TRACE(c.input);
        EXPECT_EQ(a, c.start);
        EXPECT_EQ(b, c.end);
        EXPECT_EQ(f.shown("set dates"), c.dialogs);
        if (*c.shown_start) {
            const std::string fields = std::string("  ") + c.shown_start + "\n  " + c.shown_end + "\n";
            EXPECT_NE(f.out.str().find(fields), std::string::npos);
        }
    }
}

TEST(Calendar, SampleDialogSaysWhatCannotBeReadAndCanBeLeft) {
    {
        ShellFixture f("IDE\n\n196502\n\n");
        f.calendar(4, 1965, 1);
        int a = -1, b = -1;
        ASK_DATES(f.s, a, b);
        EXPECT_EQ(a, 196502);
        EXPECT_NE(f.out.str().find("THE START DATE CANNOT BE READ: IDE"), std::string::npos);
        EXPECT_NE(f.out.str().find("A DATE IS TYPED AS DIGITS, eg. 196501"), std::string::npos);
    }
    for (const char* leave : {"!close\n", "!cancel\n", "IDE\n\n!cancel\n"}) {
        ShellFixture f(leave);
        f.calendar(4, 1965, 1);
        int a = -1, b = -1;
        EXPECT_THROW(ASK_DATES(f.s, a, b), CommandLeft) << leave;
        EXPECT_EQ(a, -1);
    }
}

TEST(Calendar, SampleDialogIntoTheSampleItself) {
    ShellFixture f("196503\n196604\n");
    f.calendar(4, 1965, 1);
    ASK_DATES(f.s, f.s.NS, f.s.NF);
    EXPECT_EQ(f.s.NS, 196503);
    EXPECT_EQ(f.s.NF, 196604);
}

}  // namespace
}  // namespace velta
