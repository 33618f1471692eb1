// Scripted sessions that answer every kind of question with integers at the ends of
// what an int holds: counts, lags, orders, horizons, sizes, date codes and dates in
// file headers. Each is refused with a message (or taken as what the storage holds)
// and the run goes on to its end; none wraps, writes past a list or crashes (the
// sanitizer build runs these too). Also: the regression's silent refusal with 71
// variables, a frequency no graph can carry, and dates before the first observation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using namespace velta::testing;

const std::string BIG = "2147483647";

// The Johansen set-up up to its lag question: case 2, VAR LRM LRY, no exogenous list,
// the whole sample.
const std::string JOHANSEN_TO_LAG = "30\n4\n2\nADD\nLRM LRY\n\n\nEND\n\n\n\nEND\n\n\n\n197401\n198703\n";
// A new OLS regression of LRM without constant up to its list dialog.
std::string new_regression(const std::string& constant, const std::string& nfore) {
    return "30\n1\n197401\n198703\n1\n" + constant + "\n" + nfore + "\nLRM\n";
}

TEST(HostileAnswers, IntegersAtTheEndsOfAnIntAreRefusedOrBounded) {
    struct Case {
        const char* what;
        std::string script;  // after the data are read; the session then quits
        std::string says;
    } cases[] = {
        {"Johansen maximum lag", JOHANSEN_TO_LAG + "1073741825\n!clear\n\n6\n", "THE MAXIMUM LAG MUST BE AT MOST 2000"},
        {"Johansen maximum lag", JOHANSEN_TO_LAG + BIG + "\n!clear\n\n6\n", "THE MAXIMUM LAG MUST BE AT MOST 2000"},
        {"Johansen maximum lag", JOHANSEN_TO_LAG + "-2147483648\n!clear\n\n6\n", "THE MAXIMUM LAG MUST BE AT LEAST 1"},
        {"VAR lag length", new_regression("2", "0") + "VAR\nLRY\n\n\n" + BIG + "\nEND\n\n\n\n6\n",
         "THE LIST HOLDS AT MOST 59 REGRESSORS"},
        {"kept-back observations", new_regression("1", BIG) + "END\n\n\n\n\n\n6\n", "PLUS  0 FOR PARAMETER"},
        {"forecasting period in adapt",
         new_regression("1", "0") + "ADD\nLRY\n\n\nEND\n\n\n\n\n\n2\n2\n" + BIG + "\n4\nEND\n\n\n\n\n\n\n6\n",
         "THE ESTIMATION PERIOD WOULD END BEFORE IT STARTS"},
        {"variable count", "20\n1\n" + BIG + "\n", "ONLY 74 MORE VARIABLES CAN BE HELD"},
        {"dummy date", "25\n10\n3\nD\n" + BIG + "\n\n!cancel\n", "THE DATE LIES OUTSIDE THE DATA"},
        {"lag order", "25\n6\nLRM\n" + BIG + "\n!cancel\n", "ONLY"},
        {"matrix rows", "35\n1\n2\nA\n" + BIG + "\n1\n\n!cancel\n", "A MATRIX HAS 1 TO 15 ROWS AND 1 TO 15 COLUMNS"},
        {"sample dates", "24\nLRM\n999999\n-99999\n\n", "THE FIRST DATE IS AFTER THE LAST"},
        {"table dates", "23\n2\nADD\nLRM\n\n\nEND\n\n\n\n-99999\n999999\n", "THE TABLE MUST LIE WITHIN OBSERVATIONS 1 TO 2000"},
    };
    for (const auto& c : cases) {
        auto r = run_velta(fresh_dir("e2e-hostile"), start_with_denmark() + c.script + "quit\n");
        EXPECT_EQ(r.status, 0) << c.what << ": " << c.script << "\n" << r.err;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.what << ": " << c.script << "\n" << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    }
}

TEST(HostileAnswers, AFrequencyWhosePeriodsNoDateCodeHoldsIsRefusedAtStartUp) {
    const fs::path dir = fresh_dir("e2e-freq");
    std::ofstream(dir / "v.var") << " 1 2 3 5\n";
    // 101 is refused (period 100 would read back as period 0 of the next year); 99 is
    // taken, and a graph over it is drawn.
    auto r = run_velta(dir, "\n101\n1\n99\n1\n20\n1\n1\n1\n4\nv.var\nX\n24\nX\n1\n4\n\n\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("THE FREQUENCY MUST BE AT MOST 99, OR 100 FOR UNDATED DATA:"), std::string::npos);
    EXPECT_EQ(count_of(r.out, "\"define dates and frequency\""), 2);
    EXPECT_TRUE(fs::exists(r.work_dir / "graph-1.svg"));
}

TEST(HostileAnswers, WithSeventyOneVariablesTheRegressionSaysWhyItDoesNotStart) {
    const fs::path dir = fresh_dir("e2e-71");
    {
        std::ofstream f(dir / "many.dat");
        for (int v = 1; v <= 71; ++v) f << "    " << (v % 10) << "V" << v << (v < 10 ? "       " : "      ") << "0 197401 197401\n 1\n";
    }
    auto r = run_velta(dir, start_reading("4", "197401", "many.dat") + "30\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("THE REGRESSION NEEDS 10 FREE COLUMNS FOR ITS RESULTS AND"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("WITH 71 VARIABLES HELD ONLY  9 ARE FREE."), std::string::npos);
    EXPECT_EQ(r.out.find("\"regression\""), std::string::npos);
}

// A series read from before the first observation leaves the sample starting there;
// its date is written with a real period (1900 Q4), never period 0 ("190100").
TEST(HostileAnswers, DatesBeforeTheFirstObservationHaveARealPeriod) {
    const fs::path dir = fresh_dir("e2e-before");
    std::ofstream(dir / "early.dat") << "    1A         0 190004 190101\n 1 2\n";
    auto r = run_velta(dir, start_reading("4", "190101", "early.dat") + "27\nA\n!clear\n\n\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string out = slurp(dir / "velta.out");
    EXPECT_NE(out.find(" NSI, NFI       190004      190101"), std::string::npos) << out;
    EXPECT_EQ(out.find("190100"), std::string::npos);
}

TEST(HostileAnswers, AMatrixFileCutShortSaysWhereReadingStopped) {
    const fs::path dir = fresh_dir("e2e-matfile");
    std::ofstream(dir / "m.mat") << "X       " "     1" "     1\n 1\n" "Y       " "     2" "     2\n 5 6\n 7\n";
    auto r = run_velta(dir, "\n4\n197401\n35\n1\n1\n1\nm.mat\n\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("  ERROR IN MATRIX FILE\n  READING STOPPED IN MATRIX Y:\n  THE FILE ENDS AFTER RECORD 5\n"
                         "  1 MATRICIES READ BEFORE IT ARE KEPT\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("EXISTING MATRICIES ARE\n  X"), std::string::npos);
}

}  // namespace
}  // namespace velta
