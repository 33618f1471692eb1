// Scripted sessions of the calendar, the dates dialog and of analyses chosen without
// data: a first year before 1900 is refused, leaving the dates dialog leaves the command, a date that cannot be read or a sample outside the
// data is said, and an analysis with no data says so instead of asking dates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

using namespace velta::testing;

const std::string START = "\n4\n195901\n";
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

}  // namespace
}  // namespace velta
