// The regression menu and the set-up dialogs of an equation, driven as a user would through
// the scripted console: entry guard, sub-menu, new regression, list editing, adapt,
// the refusals that keep an equation from being estimated, and the output-file swap.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/abandon.hpp"
#include "regression/regression.hpp"
#include "regression_fixture.hpp"

namespace velta {
namespace {

using testing::RegressionFixture;

// 40 quarters from 1990Q1 (date codes 199001..199904) of X, Z and Y.
struct Quarterly : RegressionFixture {
    explicit Quarterly(const std::string& input) : RegressionFixture(input) {
        calendar(4, 1990, 1);
        std::vector<double> x, z, y, x2;
        for (int t = 1; t <= 40; ++t) {
            x.push_back(t + 0.5 * std::sin(t));
            z.push_back(3 * std::cos(t));
            y.push_back(1 + 0.5 * x.back() - z.back() + std::sin(3.0 * t));
            x2.push_back(2 * x.back());
        }
        add_series("X", x);
        add_series("Z", z);
        add_series("Y", y);
        add_series("X2", x2);
    }
    void run() {
        int choice = 1;
        REGRESSION_MAIN(s, choice);
        menu_choice = choice;
    }
    int menu_choice = 0;
    int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t p = 0; (p = text.find(what, p)) != std::string::npos; p += what.size()) ++n;
        return n;
    }
};

// Scripted answers: a list dialog takes the command, the typed line and its two lists.
std::string list(const std::string& command, const std::string& line) { return command + "\n" + line + "\n\n\n"; }
const std::string END = list("END", "");
// The type of estimation: OK, the standard report; then the post-estimation menu: OK,
// continue (which keeps the equation for a three-step correction).
const std::string STANDARD = "\n\n";
// The same once an equation has been kept: the three-step offer comes between, left at 0.
const std::string AGAIN = "\n\n\n";
const std::string CLOSE = "6\n";
// A new OLS regression up to its list dialog: the sample, the technique, the constant
// (1 with, 2 without), the kept-back count and the dependent.
std::string new_ols(const std::string& from, const std::string& to, const std::string& constant,
                    const std::string& nfore, const std::string& dep) {
    return "1\n" + from + "\n" + to + "\n1\n" + constant + "\n" + nfore + "\n" + dep + "\n";
}

TEST(RegressionMenu, EntryGuardAndLeavingTheMenu) {
    {
        Quarterly f("");
        f.s.NVAR = 71;  // fewer than ten columns free: refused, and said why
        f.run();
        EXPECT_EQ(f.shown("regression"), 0);
        EXPECT_NE(f.out.str().find("THE REGRESSION NEEDS 10 FREE COLUMNS"), std::string::npos);
        EXPECT_NE(f.out.str().find("WITH 71 VARIABLES HELD ONLY  9 ARE FREE"), std::string::npos);
    }
    {
        Quarterly f("!cancel\n");
        f.s.NVAR = 70;
        f.run();
        EXPECT_EQ(f.shown("regression"), 1);
        EXPECT_EQ(f.menu_choice, 6);
        EXPECT_EQ(f.output_file(), "IN MENUREG\r\n");
        EXPECT_EQ(f.s.HELP_FILE, "REG.HLP");
    }
}

TEST(RegressionMenu, AdaptNeedsANewRegressionInThisVisit) {
    Quarterly f("2\n" + CLOSE);
    f.run();
    EXPECT_EQ(f.windows_shown(" OH DEAR"), 1);
    EXPECT_NE(f.out.str().find(" YOU MUST FIRST START A NEW REGRESSION"), std::string::npos);

    // An equation estimated in an earlier visit does not count.
    f.answer(new_ols("199001", "199904", "1", "0", "Y") + list("ADD", "X") + END + STANDARD + CLOSE);
    f.run();
    EXPECT_NE(f.output_file().find("EQUATION   1"), std::string::npos);
    f.answer("2\n" + CLOSE);
    f.run();
    EXPECT_EQ(f.windows_shown(" OH DEAR"), 1);
}

TEST(NewRegression, DatesAreAskedAgainUntilUsableAndABlankFirstDateLeaves) {
    Quarterly f("1\n199002\n199002\n"          // NF = NS: asked again
                "199001\n200001\n"             // past the data: asked again
                "!clear\n!clear\n"             // blank: the new regression is left
                "2\n" + CLOSE);                // and adapt is refused
    f.run();
    EXPECT_EQ(f.shown("set dates"), 3);
    EXPECT_EQ(f.shown("ESTIMATION TECHNIQUE"), 0);
    EXPECT_EQ(f.windows_shown(" OH DEAR"), 1);
}

TEST(NewRegression, KeptBackObservations) {
    struct Case {
        std::string from, to, constant, nfore;
        int expected_nfore, expected_nf;
    } cases[] = {
        {"199001", "199904", "1", "4", 4, 36},
        {"199001", "199904", "1", "-2", 0, 40},  // negative: none
        {"199001", "199003", "1", "2", 0, 3},    // 3 - 2 - 1 < 1: none
    };
    for (const auto& c : cases) {
        Quarterly f(new_ols(c.from, c.to, c.constant, c.nfore, "Y") + list("ADD", "X") + END + STANDARD + CLOSE);
        f.run();
        EXPECT_EQ(f.r().NFORE, c.expected_nfore) << c.nfore;
        EXPECT_EQ(f.s.NF, c.expected_nf) << c.nfore;
    }
    // Without the constant that test lets 2 of 3 pass, and the estimation refuses one
    // observation for one regressor.
    Quarterly f(new_ols("199001", "199003", "2", "2", "Y") + list("ADD", "X") + END + CLOSE);
    f.run();
    EXPECT_EQ(f.r().NFORE, 2);
    EXPECT_EQ(f.windows_shown("REGRESSION ANALYSIS"), 1);
    EXPECT_NE(f.out.str().find("THE ESTIMATION PERIOD HAS 1 OBSERVATIONS"), std::string::npos);
    EXPECT_EQ(f.output_file().find("EQUATION"), std::string::npos);
}

TEST(NewRegression, TheDependentIsAskedUntilKnownOrLeftBlank) {
    Quarterly f("1\n199001\n199904\n1\n1\n0\nNOSUCH\nCNST\n!clear\n2\n" + CLOSE);
    f.run();
    // CNST is not one of the user's variables; the blank answer leaves.
    EXPECT_EQ(f.windows_shown("Oooops"), 2);
    EXPECT_EQ(f.shown("REGRESSION ANALYSIS"), 4);  // stability count, three names
    EXPECT_EQ(f.shown("regression"), 3);           // no list dialog: the menu, adapt, close
    EXPECT_EQ(f.windows_shown(" OH DEAR"), 1);
}

TEST(RegressorList, AddAndDeleteWithLags) {
    Quarterly f(new_ols("199002", "199904", "1", "0", "Y") + list("ADD", "X(-1) X Z") +
                list("DEL", "X(-3)") +  // no such entry
                list("DEL", "X") +      // the unlagged X only
                list("ADD", "NOSUCH") +
                list("ADD", "") +  // OK with an empty line ends the list as END does
                STANDARD + CLOSE);
    f.run();
    EXPECT_EQ(f.windows_shown("REGRESSION ANALYSIS"), 2);
    EXPECT_NE(f.out.str().find("VARIABLE NAME TO BE DELETED NOT FOUND"), std::string::npos);
    EXPECT_EQ(f.count(f.out.str(), "VARIABLE NAME TO BE ADDED NOT FOUND"), 1);
    ASSERT_EQ(f.s.NREG, 3);
    const int X = 1, Z = 2, Y = 3;
    const int var[] = {CNST_COL, X, Z, Y}, lag[] = {0, -1, 0, 0};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(f.s.REG_VAR(i), var[i - 1]) << i;
        EXPECT_EQ(f.s.REG_LAG(i), lag[i - 1]) << i;
    }
    for (int i = 5; i <= MAXLIST; ++i) EXPECT_EQ(f.s.REG_LAG(i), 0) << i;  // the slot X left is cleared
    EXPECT_NE(f.output_file().find("X(-1) X Z"), std::string::npos);  // typed lines are traced
}

TEST(RegressorList, DeletingTheConstantRemovesIt) {
    Quarterly f(new_ols("199001", "199904", "1", "0", "Y") + list("ADD", "X Z") + list("DEL", "CNST") + END +
                STANDARD + CLOSE);
    f.run();
    ASSERT_EQ(f.s.NREG, 2);
    EXPECT_EQ(f.s.REG_VAR(1), 1);
    EXPECT_EQ(f.s.REG_VAR(2), 2);
    EXPECT_NE(f.output_file().find("NUMBER OF RHS VARIABLES=   2"), std::string::npos);
    EXPECT_EQ(f.output_file().find("CNST    (  0)"), std::string::npos);
}

TEST(RegressorList, VarBlocksOfLags) {
    Quarterly f(new_ols("199003", "199904", "1", "0", "Y") + list("VAR", "X Z") + "2\n" +
                list("VAR", "Z") + "!clear\n" +  // a blank lag length leaves the command
                END + STANDARD + CLOSE);
    f.run();
    ASSERT_EQ(f.s.NREG, 5);
    const int var[] = {CNST_COL, 1, 1, 2, 2}, lag[] = {0, -1, -2, -1, -2};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(f.s.REG_VAR(i), var[i - 1]) << i;
        EXPECT_EQ(f.s.REG_LAG(i), lag[i - 1]) << i;
    }
}

TEST(RegressorList, TheListHoldsAtMost59Regressors) {
    std::string adds;
    for (int i = 0; i < 8; ++i) adds += list("ADD", "X X X X X X X X");  // 64 names
    Quarterly f(new_ols("199001", "199904", "2", "0", "Y") + adds + END + CLOSE);
    f.run();
    EXPECT_EQ(f.s.NREG, 59);
    EXPECT_NE(f.out.str().find("THE LIST HOLDS AT MOST 59 REGRESSORS"), std::string::npos);
}

TEST(Estimation, EquationsAreNumberedAcrossAdaptAndRestartWithANewRegression) {
    Quarterly f(new_ols("199001", "199904", "1", "0", "Y") + list("ADD", "X") + END + STANDARD +
                "2\n4\n" + END + AGAIN +   // adapt: continue, keep the list
                "2\n!cancel\n" + END + AGAIN +
                new_ols("199001", "199904", "1", "0", "Y") + END + AGAIN + CLOSE);
    f.run();
    const std::string out = f.output_file();
    EXPECT_EQ(f.count(out, "EQUATION   1"), 2);
    EXPECT_EQ(f.count(out, "EQUATION   2"), 1);
    EXPECT_EQ(f.count(out, "EQUATION   3"), 1);
    EXPECT_EQ(f.r().EQ_NO, 2);
    EXPECT_EQ(f.menu_choice, 6);
    EXPECT_EQ(f.s.NREG, 1);  // the last equation: the constant alone
}

TEST(Estimation, AdaptChangesPeriodsAndDependent) {
    Quarterly f(new_ols("199001", "199904", "1", "4", "Y") + list("ADD", "X") + END + STANDARD +
                "2\n"
                "1\n199002\n199504\n"        // estimation period 2..24, 4 kept back: NF = 20
                "2\n2\n"                     // forecasting period 2: NF = 22
                "3\nNOSUCH\nZ\n"             // the dependent, once mistyped
                "4\n" + END + AGAIN + CLOSE);
    f.run();
    EXPECT_EQ(f.s.NS, 2);
    EXPECT_EQ(f.s.NF, 22);
    EXPECT_EQ(f.r().NFORE, 2);
    EXPECT_EQ(f.s.DEPVAR, 2);
    EXPECT_EQ(f.windows_shown("OOOOPS"), 1);
    EXPECT_NE(f.output_file().find("SAMPLE 199002 TO199502 USED FOR ESTIMATION, PLUS  2 FOR PARAMETER"),
              std::string::npos);
    EXPECT_NE(f.output_file().find("DEPENDENT VARIABLE : Z"), std::string::npos);
}

TEST(Estimation, AdaptQuestionsCanBeLeft) {
    Quarterly f(new_ols("199001", "199904", "1", "0", "Y") + list("ADD", "X") + END + STANDARD +
                "2\n"
                "3\n!clear\n"                // a blank dependent keeps Y
                "1\n199003\n199002\n"        // NF before NS: asked again
                "!clear\n!clear\n" +         // a blank first date goes to the list
                END + AGAIN + CLOSE);
    f.run();
    EXPECT_EQ(f.s.NS, 1);
    EXPECT_EQ(f.s.NF, 40);
    EXPECT_EQ(f.s.DEPVAR, 3);
    EXPECT_EQ(f.count(f.output_file(), "EQUATION   2"), 1);
}

TEST(Estimation, RefusedEquationsLeaveTheListForAdapt) {
    // X(-1) reaches before observation 1 from 1990Q1: refused before anything is read;
    // adapt moves the sample on and the same list is estimated.
    Quarterly f(new_ols("199001", "199904", "1", "0", "Y") + list("ADD", "X(-1)") + END +
                "2\n1\n199002\n199904\n4\n" + END + STANDARD +
                new_ols("199001", "199904", "2", "0", "Y") + END + CLOSE);  // no regressor at all
    f.run();
    EXPECT_EQ(f.windows_shown("DANGER"), 1);
    EXPECT_NE(f.out.str().find("X(-1) REACHES OUTSIDE OBSERVATIONS"), std::string::npos);
    EXPECT_NE(f.out.str().find("THERE IS NO REGRESSOR IN THE LIST"), std::string::npos);
    const std::string out = f.output_file();
    EXPECT_EQ(f.count(out, "      EQUATION"), 1);
    EXPECT_NE(out.find("NUMBER OF RHS VARIABLES=   2"), std::string::npos);
    EXPECT_NE(out.find("NUMBER OF OBSERVATIONS =  39"), std::string::npos);
}

TEST(Estimation, ASingularListAbandonsTheCommand) {
    Quarterly f(new_ols("199001", "199904", "1", "0", "Y") + list("ADD", "X X2") + END);
    EXPECT_THROW(f.run(), CommandAbandoned);
    EXPECT_NE(f.output_file().find("SINGULAR MOMENT MATRIX: REGRESSOR X2"), std::string::npos);
}

TEST(Estimation, InstrumentalVariablesAskTheirListsAfterTheRegressors) {
    // No endogenous regressor; the instruments are the pre-filled CNST X.
    Quarterly f("1\n199001\n199904\n2\n1\n0\nY\n" + list("ADD", "X") + END + END + END + "\n\n" + CLOSE);
    f.run();
    EXPECT_EQ(f.shown("ENDOGENOUS VARIABLE LIST"), 1);
    EXPECT_EQ(f.shown("INSTRUMENT LIST"), 1);
    EXPECT_NE(f.output_file().find(" INSTRUMENTAL VARIABLE ESTIMATION"), std::string::npos);
    // The I.V. list dialog has three prompt lines.
    EXPECT_EQ(f.out.str().find("laggs may be included"), std::string::npos);
}

TEST(OutputFile, SwappedOnlyWhenTheNewOneOpens) {
    Quarterly f("5\n!cancel\n"                 // Cancel: the old file stays
                "5\nno/such/dir/x.out\n"       // cannot be opened: the old file stays
                "5\nnext.out\n" + new_ols("199001", "199904", "1", "0", "Y") + END + STANDARD + CLOSE);
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(f.dir);
    f.run();
    std::filesystem::current_path(here);
    EXPECT_EQ(f.shown("new output file"), 3);
    EXPECT_NE(f.out.str().find("proposed: NEWOUT.OUT"), std::string::npos);
    EXPECT_EQ(f.windows_shown("OOOOPS"), 1);
    EXPECT_EQ(testing::slurp(f.dir / "velta.out"), "IN MENUREG\r\n");
    EXPECT_EQ(f.s.output.path(), "next.out");
    f.s.output.close();
    EXPECT_NE(testing::slurp(f.dir / "next.out").find("EQUATION   1"), std::string::npos);  // later reports go here
}

}  // namespace
}  // namespace velta
