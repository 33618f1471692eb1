// The single-variable analysis: its dialog loop (names, periods, the mended period
// check) and its report, whose numbers are checked against the reference values
// (tests/reference/descriptive_stats.txt) in the layout of the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/edit.hpp"
#include "descriptive/single_var.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"
#include "descriptive_fixture.hpp"

namespace velta {
namespace {

using testing::DescriptiveFixture;
using testing::lines_of;

struct SingleVar : DescriptiveFixture {
    SingleVar() { load_reference_data(); }
    // Runs the command on the answers; a blank name is added to end it.
    void run(const std::string& answers) {
        answer(answers + "\n");
        SINGLE_VAR_ANALYSIS(s);
    }
    bool says(const std::string& text) const { return out.str().find(text) != std::string::npos; }
    std::vector<std::string> results() { return lines_of(results_file()); }
    std::vector<double> reference(const std::string& kind, const std::string& name, int first, int last) {
        for (const auto& r : testing::reference_lines())
            if (r.kind == kind && r.key == std::vector<std::string>{name, std::to_string(first), std::to_string(last)})
                return r.values;
        ADD_FAILURE() << kind << " " << name;
        return {};
    }
};

// The name line and summary block of a report, from the reference (n, sum, mean, se).
std::vector<std::string> summary_block(const std::string& name8, const std::vector<double>& ref) {
    return {" SUMMARY STATISTICS FOR " + name8,
            " NUMBER OF OBSERVATIONS   =" + edit_I(static_cast<long long>(ref.at(0)), 10),
            " SUM  OF THE VARIABLE     =" + edit_G(ref.at(1), 13, 6),
            " MEAN OF THE VARIABLE     =" + edit_G(ref.at(2), 13, 6),
            " STANDARD ERROR           =" + edit_G(ref.at(3), 13, 6),
            ""};
}

std::size_t index_of(const std::vector<std::string>& lines, const std::string& start) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].starts_with(start)) return i;
    ADD_FAILURE() << "no line " << start;
    return lines.size();
}

TEST(SingleVarDialog, ABlankNameReturnsAtOnce) {
    SingleVar f;
    f.s.HELP_FILE = "REG.HLP";
    f.run("");
    EXPECT_EQ(f.s.HELP_FILE, "VAR.HLP");
    EXPECT_EQ(f.shown("Variable Analysis"), 1);
    EXPECT_FALSE(f.says("=== window"));
    f.answer("!cancel\n");
    SINGLE_VAR_ANALYSIS(f.s);  // Cancel counts as a blank name
    EXPECT_FALSE(f.says("=== window"));
}

TEST(SingleVarDialog, NamesAreComparedExactly) {
    SingleVar f;
    // Other letter case, a leading blank: not recognised, and the name is asked again.
    f.run("realgdp\n REALGDP\n");
    EXPECT_EQ(f.windows_shown("Variable Analysis"), 2);
    EXPECT_TRUE(f.says("VARIABLE NAME NOT RECOGNISED"));
    EXPECT_FALSE(f.says("set dates"));
}

TEST(SingleVarDialog, TheHighestColumnOfANameIsAnalysed) {
    SingleVar f;
    f.add_series("UNEMP", std::vector<double>(20, 4.0));  // a second UNEMP, constant
    f.run("UNEMP\n195901\n196002\n");
    EXPECT_NE(f.results_file().find(" MEAN OF THE VARIABLE     =  4.00000    "), std::string::npos);
}

TEST(SingleVarDialog, TraceLinesShowTheSampleHeldBeforeTheQuestion) {
    SingleVar f;
    f.s.NS = 5;
    f.s.NF = 8;
    f.run("UNEMP\n6501\n6603\n");  // two-digit years: 1965Q1 to 1966Q3
    const std::string out = f.output_file();
    EXPECT_NE(out.find(" IN VAR\r\n NS,NF            5           8\r\n NSI, NFI       196001      196004\r\n"),
              std::string::npos) << out;
    EXPECT_NE(out.find(" VARIABLE ANALYSIS FOR PERIOD  196501 196603\r\n SUMMARY STATISTICS FOR UNEMP   \r\n"),
              std::string::npos);
    EXPECT_EQ(f.s.NS, 25);  // the period stays as the next default
    EXPECT_EQ(f.s.NF, 31);
}

TEST(SingleVarDialog, APeriodOutsideTheDataOrBackwardsIsAskedAgain) {
    SingleVar f;
    f.s.NOBS = 203;  // the synthetic series made 2000; only macro.dat's are held here
    f.run("UNEMP\n195804\n196001\n"   // before the first observation
          "200901\n201001\n"          // beyond NOBS
          "196004\n196001\n"          // ends before it starts
          "196001\n196004\n");
    EXPECT_EQ(f.shown("set dates"), 4);
    EXPECT_TRUE(f.says("THE PERIOD MUST LIE WITHIN THE DATA HELD,"));
    EXPECT_TRUE(f.says("FROM 195901 TO 200903"));
    EXPECT_TRUE(f.says("THE PERIOD ENDS BEFORE IT STARTS"));
    EXPECT_NE(f.results_file().find(" NUMBER OF OBSERVATIONS   =         4"), std::string::npos);
}

TEST(SingleVarDialog, ABlankFirstDateGoesBackToTheName) {
    SingleVar f;
    f.run("UNEMP\n!clear\n\nCPI\n195901\n195903\n");
    EXPECT_EQ(f.shown("set dates"), 2);
    EXPECT_NE(f.results_file().find(" SUMMARY STATISTICS FOR CPI"), std::string::npos);
    EXPECT_EQ(f.results_file().find("UNEMP"), std::string::npos);
}

TEST(SingleVarReport, FifteenObservationsGiveTheSummaryOnly) {
    SingleVar f;
    f.s.NS = f.s.NF = 1;
    f.run("UNEMP\n195901\n196203\n");
    EXPECT_EQ(f.results(), summary_block("UNEMP   ", f.reference("summary", "UNEMP", 1, 15)));
    EXPECT_EQ(f.windows_shown("Variable Analysis"), 1);  // shown at once
    EXPECT_EQ(f.shown("continue or print graph"), 0);
    // RESID holds the series over the period and 0.0 elsewhere.
    EXPECT_EQ(f.s.RESID(15), f.s.DATA_X(6, 15));
    EXPECT_EQ(f.s.RESID(16), 0.0);
}

TEST(SingleVarReport, NumbersMatchTheReferenceInTheirFields) {
    SingleVar f;
    f.run("REALGDP\n195901\n200903\n\n");  // and OK in "continue or print graph"
    const auto got = f.results();
    const auto r = f.reference("acf", "REALGDP", 1, 203), bp = f.reference("boxpierce", "REALGDP", 1, 203),
               lb = f.reference("ljungbox", "REALGDP", 1, 203), mom = f.reference("moments", "REALGDP", 1, 203);
    std::vector<std::string> want = summary_block("REALGDP ", f.reference("summary", "REALGDP", 1, 203));
    for (const char* l : {" ", "AUTOCORRELATION FUNCTION , BOX PIERCE ,AND LJUNG BOX STATISTIC ",
                          " ______________________________________________________________"})
        want.push_back(l);
    for (int first : {0, 8}) {
        std::string lag = " LAG  ", coeff = " COEFF   ", box = " BOX P.  ", ljung = " LJUNG B.";
        for (int k = first; k < first + 8; ++k) {
            lag += edit_I(k + 1, 6) + " ";
            coeff += edit_F(r[static_cast<std::size_t>(k)], 7, 3);
            box += edit_F(bp[static_cast<std::size_t>(k)], 7, 2);
            ljung += edit_F(lb[static_cast<std::size_t>(k)], 7, 2);
        }
        for (const std::string& l : {std::string(" "), lag, coeff, box, ljung, std::string()}) want.push_back(l);
    }
    ASSERT_GE(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;

    // The unit-root lines come next; then the moments and the spectrum.
    const std::size_t m = index_of(got, " SKEWNESS");
    ASSERT_GE(m, 2u);
    EXPECT_EQ(got[m - 2], " ");
    EXPECT_EQ(got[m - 1], "");
    EXPECT_EQ(got[m], " SKEWNESS (CENTERED ON 0 )  =" + edit_G(mom[0], 13, 6));
    EXPECT_EQ(got[m + 1], " KURTOSIS (CENTERED ON 3 )  =" + edit_G(mom[1], 13, 6));
    EXPECT_EQ(got[m + 2], " BERA-JARQUE NORMALITY TEST (CHI SQ(2)) =" + edit_G(mom[2], 13, 6));
    EXPECT_EQ(got[m + 3], "");
    EXPECT_EQ(got[m + 4], " FREQUENCY OF THE SPECTRUM =    0.01250");
    EXPECT_EQ(got.size(), m + 4 + 3 + 14u);  // 40 ordinates, three to a record
    EXPECT_EQ(f.shown("continue or print graph"), 1);
}

TEST(SingleVarReport, LagSixteenOfSixteenObservationsAndAConstantSeriesPrintNaN) {
    SingleVar f;
    f.run("UNEMP\n195901\n196204\n\n");
    auto got = f.results();
    std::size_t i = index_of(got, " COEFF   ");
    i = index_of(std::vector<std::string>(got.begin() + static_cast<long>(i) + 1, got.end()), " COEFF   ") + i + 1;
    EXPECT_TRUE(got[i].ends_with("    NaN")) << got[i];
    EXPECT_TRUE(got[i + 1].ends_with("    NaN")) << got[i + 1];
    EXPECT_TRUE(got[i + 2].ends_with("    NaN")) << got[i + 2];
    EXPECT_EQ(got[i].find("NaN"), got[i].size() - 3);  // lags 9 to 15 have values

    // A series that does not vary: every moment is 0 / 0; its autocorrelations are not
    // formed, a line says why.
    f.add_series("FLAT", std::vector<double>(20, 3.0));
    f.run("FLAT\n195901\n196304\n\n");
    got = f.results();
    const std::size_t acf = index_of(got, "AUTOCORRELATION FUNCTION");
    EXPECT_EQ(got[acf + 2], " ");
    EXPECT_EQ(got[acf + 3], " THE SERIES IS CONSTANT: ITS AUTOCORRELATIONS ARE NOT DEFINED");
    EXPECT_EQ(got[acf + 4], "");
    EXPECT_EQ(std::count(got.begin(), got.end(), " COEFF   "), 0);
    EXPECT_EQ(got[index_of(got, " SKEWNESS")], " SKEWNESS (CENTERED ON 0 )  =          NaN");
    EXPECT_EQ(got[index_of(got, " STANDARD ERROR")], " STANDARD ERROR           =  0.00000    ");
}

// The unit-root lines come from the regression routines; here they must test the period
// analysed: the Dickey-Fuller and augmented lines equal statsmodels' adfuller on it, and
// the augmented tests run for P = 1, 2, 4, then 8 from 21 and 12 from 31 observations.
TEST(SingleVarReport, UnitRootTestsOfThePeriod) {
    SingleVar f;
    for (const auto& r : testing::reference_lines()) {
        if (r.kind != "adf") continue;
        SCOPED_TRACE(r.key[0] + " " + r.key[1] + " " + r.key[2]);
        f.answer("\n");  // OK in "continue or print graph"
        OPEN_RESULTS_FILE(f.s);
        VAR_STATISTICS(f.s, find_variable(f.s, r.key[0], f.s.NVAR), std::stoi(r.key[1]), std::stoi(r.key[2]));
        std::vector<double> got;
        for (const std::string& l : f.results()) {
            if (l.starts_with(" DICKEY FULLER UNIT ROOT TEST = ")) got.insert(got.begin(), std::stod(l.substr(32)));
            if (l.starts_with(" AUGMENTED DICKEY FULLER UNIT ROOT TEST(")) got.push_back(std::stod(l.substr(45)));
        }
        ASSERT_EQ(got.size(), r.values.size());
        for (std::size_t k = 0; k < got.size(); ++k) EXPECT_TRUE(testing::close_to(got[k], r.values[k], 1e-5)) << k;
    }
}

TEST(SingleVarReport, UnitRootScratchColumnsNeverReachTheConstant) {
    SingleVar f;
    f.s.NVAR = 70;  // NVAR + 2 + P passes column 79 for P = 8 and 12
    f.answer("\n");
    OPEN_RESULTS_FILE(f.s);
    VAR_STATISTICS(f.s, 6, 1, 40);
    const std::string r = f.results_file();
    int skipped = 0;
    for (std::size_t p = 0; (p = r.find("TOO FEW FREE DATA COLUMNS", p)) != std::string::npos; ++p) ++skipped;
    EXPECT_EQ(skipped, 2);
    for (int t = 1; t <= MAXOBS; ++t) ASSERT_EQ(f.s.DATA_X(CNST_COL, t), 1.0) << t;
    EXPECT_NE(r.find(" SKEWNESS"), std::string::npos);  // the report goes on
}

TEST(SingleVarReport, AMissingValueEntersAsTheNumberItIs) {
    SingleVar f;
    f.add_series("GAPPY", {1.0, 2.0, MISSING_VALUE, 4.0});
    f.run("GAPPY\n195901\n195904\n");
    EXPECT_NE(f.results_file().find(" SUM  OF THE VARIABLE     =" + edit_G(7.0 + MISSING_VALUE, 13, 6)), std::string::npos);
}

}  // namespace
}  // namespace velta
