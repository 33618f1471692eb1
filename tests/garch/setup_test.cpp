// The set-up of a GARCH-M model: the list dialog's rules, the refusals, the start
// regression and the start values it leaves for the estimation.
#include <gtest/gtest.h>

#include <cmath>

#include "core/abandon.hpp"
#include "garch/setup.hpp"
#include "garch_fixture.hpp"

namespace velta {
namespace {

using testing::GarchFixture;
using testing::lines_of;

// A list dialog answer: command word, typed line, the two list boxes.
std::string list_line(const std::string& command, const std::string& line) { return command + "\n" + line + "\n\n\n"; }

struct ListData : GarchFixture {
    explicit ListData(const std::string& script) : GarchFixture(script) {
        std::vector<double> y, x, z, w;
        for (int t = 1; t <= 48; ++t) {
            y.push_back(1.0 + 0.5 * std::sin(0.9 * t));
            x.push_back(std::cos(0.4 * t));
            z.push_back(0.1 * t);
            w.push_back(std::sqrt(t));
        }
        calendar(4, 1990, 1);
        add_series("Y", y);
        add_series("X", x);
        add_series("Z", z);
        add_series("X", w);  // a second column named X: the later one is taken
    }
};

TEST(GarchSetup, ListEditingAndStartValues) {
    // Sample 1990Q2-1999Q4, Y, constant, stochastic; ADD X(-1) Z, DEL X (lag 0: no such
    // entry), DEL Z, ADD Z; VAR is not offered, the list having no use for it.
    ListData f("199002\n199904\nY\n1\n2\n" + list_line("ADD", "X(-1) Z") + list_line("DEL", "X") +
            list_line("DEL", "Z") + "VAR Z\n" + list_line("ADD Z", "") + list_line("END", ""));
    const int NP = garch_setup_model(f.s);
    ASSERT_EQ(NP, 1 + 4 + 3);
    EXPECT_EQ(f.s.GARCH_STOCH(), 1);
    EXPECT_EQ(f.s.NS, 2);
    EXPECT_EQ(f.s.NF, 40);
    EXPECT_NE(f.out.str().find("VARIABLE NAME TO BE DELETED NOT FOUND"), std::string::npos);
    EXPECT_NE(f.out.str().find("  (*) ADD  ( ) DEL  ( ) END\n"), std::string::npos);
    EXPECT_NE(f.out.str().find("? choice 1: VAR Z\nno such choice"), std::string::npos);
    // List: CNST, X(-1) (column 4, the later X), Z.
    EXPECT_EQ(f.s.GARCH_VAR()(1), CNST_COL);
    EXPECT_EQ(f.s.GARCH_VAR()(2), 4);
    EXPECT_EQ(f.s.REG_LAG(2), -1);
    EXPECT_EQ(f.s.GARCH_VAR()(3), 3);
    EXPECT_EQ(f.s.REG_LAG(3), 0);
    // Start values and names; the coefficients are the start regression's.
    const auto& g = f.g();
    const char* names[] = {"GARC.CNS", "GARC.LAG", "GARC.ERR", "VAR Q", "DELTA", "CNST", "X", "Z"};
    for (int i = 1; i <= NP; ++i) EXPECT_EQ(g.GARCH_PNAME(i).trimmed(), names[i - 1]) << i;
    EXPECT_EQ(g.GARCH_PAR(1), static_cast<double>(0.001f));
    EXPECT_EQ(g.GARCH_PAR(2), static_cast<double>(0.8f));
    EXPECT_EQ(g.GARCH_PAR(3), static_cast<double>(0.3f));
    EXPECT_EQ(g.GARCH_PAR(4), static_cast<double>(0.001f));
    EXPECT_EQ(g.GARCH_PAR(5), static_cast<double>(0.001f));
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(g.GARCH_PAR(5 + j), f.s.SWEPT_MOM(j, 4)) << j;
    EXPECT_EQ(f.s.SER, f.s.SWEPT_MOM(4, 4));  // the residual sum of squares
    EXPECT_EQ(f.s.NLEAD_PAR(), 5);
    EXPECT_EQ(f.s.NREG1, 5);
    // The heading.
    const auto out = lines_of(f.output_file());
    ASSERT_GE(out.size(), 11u);
    EXPECT_EQ(out[0], "1");
    EXPECT_EQ(out[1], "      GARCH-M    REGRESSION");
    EXPECT_EQ(out[4], "      NUMBER OF RHS VARIABLES=   3");
    EXPECT_EQ(out[5], "      NUMBER OF OBSERVATIONS =  39");
    EXPECT_EQ(out[6], "      SAMPLE 199002 TO199904 USED FOR ESTIMATION ");
    EXPECT_EQ(out[8], "      ****** STOCHASTIC GARCH-M MODEL ******");
    EXPECT_EQ(out[9], " STANDARD REGRESSION BY OLS");
}

TEST(GarchSetup, AnEmptyListRegressesOnNothing) {
    ListData f("199001\n199904\nY\n2\n1\n" + list_line("END", ""));
    const int NP = garch_setup_model(f.s);
    ASSERT_EQ(NP, 4);
    double yy = 0;
    for (int t = 1; t <= 40; ++t) yy += f.s.DATA_X(1, t) * f.s.DATA_X(1, t);
    EXPECT_DOUBLE_EQ(f.s.SER, yy);
}

TEST(GarchSetup, RefusalsAtAdd) {
    // Standard model: 16 entries at most (CNST + 15), and lags must read within the data
    // (1990Q1-2001Q4) over the sample. The 20 parameters need 21 likelihood periods:
    // 1990Q1-2001Q4 has 28.
    std::string adds;
    for (int k = 0; k < 16; ++k) adds += list_line("ADD", "Z");
    ListData f("199001\n200104\nY\n1\n1\n" + list_line("ADD", "X(-1)") + list_line("ADD", "X(-20) Z(1)") + adds +
            list_line("END", ""));
    EXPECT_THROW(garch_setup_model(f.s), CommandAbandoned);  // Z many times: singular
    EXPECT_NE(f.out.str().find("  X(-1) IS NOT ADDED: AT THE SAMPLE START 199001\n"
                               "  IT READS 198904, BEFORE THE DATA START AT 199001\n"),
              std::string::npos);
    EXPECT_NE(f.out.str().find("  X(-20) IS NOT ADDED: AT THE SAMPLE START 199001\n"
                               "  IT READS 198501, BEFORE THE DATA START AT 199001\n"),
              std::string::npos);
    EXPECT_NE(f.out.str().find("  Z(1) IS NOT ADDED: AT THE SAMPLE END 200104\n"
                               "  IT READS 200201, AFTER THE DATA END AT 200104\n"),
              std::string::npos);
    EXPECT_NE(f.out.str().find("THE LIST HOLDS AT MOST 16 ENTRIES"), std::string::npos);
    EXPECT_EQ(f.s.NREG, 16);  // CNST and 15 Z
}

TEST(GarchSetup, BlankAnswersLeave) {
    ListData blank_date("!clear\n\n");
    EXPECT_EQ(garch_setup_model(blank_date.s), 0);
    ListData blank_dep("199001\n199904\n\n");
    EXPECT_EQ(garch_setup_model(blank_dep.s), 0);
    ListData unknown("199001\n199904\nNOSUCH\n\n");
    EXPECT_EQ(garch_setup_model(unknown.s), 0);
    EXPECT_NE(unknown.out.str().find("VARIABLE NAME NOT RECOGNISED"), std::string::npos);
}

TEST(GarchSetup, ShortSampleRefused) {
    // 1990Q1-1991Q3 is 7 observations; CNST, X, Z need NK + 5 = 8.
    ListData f("199001\n199103\nY\n1\n1\n" + list_line("ADD", "Z X") + list_line("END", ""));
    try {
        garch_setup_model(f.s);
        ADD_FAILURE() << "accepted";
    } catch (const CommandAbandoned& a) {
        ASSERT_FALSE(a.lines.empty());
        EXPECT_EQ(a.lines[0], "THE SAMPLE IS TOO SHORT FOR THIS MODEL:");
    }
}

}  // namespace
}  // namespace velta
