// Equation step responses through their dialogs: equations typed by hand and terms
// chosen from an estimated ADL equation, against the rational-filter responses of
// tests/reference/regression_step_responses.py; the coefficient of the term with the
// matching lag; the refusals of the term dialogs and of the hand entry; the report,
// the graph file and what the command leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/edit.hpp"
#include "regression/least_squares.hpp"
#include "regression/step_response.hpp"
#include "newey_west_reference.hpp"

namespace velta {
namespace {

using testing::lines_of;
using testing::name_lags;
using testing::RefBlock;
using testing::RegressionFixture;

std::string list(const std::string& command, const std::string& line) { return command + "\n" + line + "\n\n\n"; }
const std::string END = list("END", "");
const std::string GRAPH_OK = "\n";  // "continue or print graph"

std::string text(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// "order:coefficient" items of a hand block.
std::vector<std::pair<int, double>> terms_of(const RefBlock& b, const std::string& key) {
    std::vector<std::pair<int, double>> out;
    auto it = b.rows.find(key);
    if (it != b.rows.end())
        for (const auto& item : it->second)
            out.emplace_back(std::stoi(item.substr(0, item.find(':'))), std::stod(item.substr(item.find(':') + 1)));
    return out;
}

// The hand entry's answers: counts, then order, coefficient and "IS THIS OK" per entry.
std::string hand_script(const std::vector<std::pair<int, double>>& lagged, const std::vector<std::pair<int, double>>& exog) {
    std::string in = "2\n" + std::to_string(lagged.size()) + "\n";
    for (const auto& [p, b] : lagged) in += std::to_string(p) + "\n" + text(b) + "\n\n";
    in += std::to_string(exog.size()) + "\n";
    for (const auto& [p, b] : exog) in += std::to_string(p) + "\n" + text(b) + "\n\n";
    return in;
}

std::vector<RefBlock> blocks(const std::string& tag) {
    std::vector<RefBlock> out;
    for (auto& b : testing::read_reference_blocks("reference/regression_step_responses.txt"))
        if (b.head[0] == tag) out.push_back(b);
    return out;
}

void expect_path(const Session& s, const RefBlock& ref, double rel) {
    const auto path = ref.num("path");
    ASSERT_EQ(path.size(), static_cast<std::size_t>(STEP_PERIODS));
    for (int t = 1; t <= STEP_PERIODS; ++t)
        EXPECT_NEAR(s.WORK_SERIES(t), path[static_cast<std::size_t>(t - 1)], rel * std::fabs(path[static_cast<std::size_t>(t - 1)]) + 1e-15)
            << "period " << t;
}

std::string long_run_line(double v) { return Rec().X(1).text("LONG RUN EFFECT = ").F(10, 4, v).str(); }

struct Steps : RegressionFixture {
    using RegressionFixture::RegressionFixture;
    int acf_lags = 32;
    void run() { STEP_RESPONSE(s, acf_lags); }
};

TEST(StepResponse, HandEnteredEquations) {
    const auto cases = blocks("hand");
    ASSERT_EQ(cases.size(), 3u);
    for (const RefBlock& c : cases) {
        SCOPED_TRACE(c.head[1]);
        Steps f(hand_script(terms_of(c, "lagged"), terms_of(c, "exogenous")) + GRAPH_OK);
        f.calendar(4, 1959, 1);
        f.run();
        expect_path(f.s, c, 1e-14);
        const auto out = lines_of(f.output_file());
        EXPECT_NE(std::find(out.begin(), out.end(), long_run_line(c.one("long_run"))), out.end());
        EXPECT_EQ(f.acf_lags, 32);  // only the estimated path writes it
        EXPECT_EQ(f.windows_shown("STEP RESONSE"), 1);
    }
}

// Half the last value plus the unit step: 1, 1.5, 1.75, ... towards 2; the report's
// records and the graph file.
TEST(StepResponse, TheWorkedExampleReportAndGraph) {
    Steps f(hand_script({{1, 0.5}}, {{0, 1.0}}) + GRAPH_OK);
    f.calendar(4, 1959, 1);
    f.run();
    EXPECT_EQ(f.s.WORK_SERIES(1), 1.0);
    EXPECT_EQ(f.s.WORK_SERIES(2), 1.5);
    EXPECT_EQ(f.s.WORK_SERIES(3), 1.75);
    EXPECT_EQ(f.s.VAR_NAMES(79).trimmed(), "DEP. VAR");
    EXPECT_EQ(f.s.SWEPT_MOM(1, 1), 0.5);
    EXPECT_EQ(f.s.SWEPT_MOM(2, 1), 1.0);
    EXPECT_EQ(f.s.REG_VAR_SAVE(1), 1);
    EXPECT_EQ(f.s.REG_VAR_SAVE(2), 0);

    const auto out = lines_of(f.output_file());
    const std::vector<std::string> want = {
        "",
        "      EQUATION STEP RESPONSE",
        " THE COEFFICIENTS ON THE LAGGED DEPENDENT VARIABLES ARE",
        "       0.500    ",
        " THE COEFFICIENTS ON THE EXOGENOUS  VARIABLES ARE",
        "       1.000    ",
        "          1.0000         1.5000         1.7500         1.8750         1.9375",
    };
    ASSERT_GE(out.size(), want.size() + 10);
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(out[i], want[i]) << i;
    EXPECT_EQ(out[want.size() + 9], long_run_line(2.0));

    const auto g = lines_of(testing::slurp(f.dir / "DUMP1"));
    ASSERT_EQ(g.size(), 7u + 50);
    EXPECT_EQ(std::stoi(g[0]), 4);
    EXPECT_EQ(g[1], " STEP RESPONSE FOR DEP. VAR");
    EXPECT_EQ(std::stoi(g[2]), 50);
    EXPECT_EQ(std::stoi(g[3]), 1);
    EXPECT_EQ(g[4], "RESPONSE");
    EXPECT_EQ(std::stoi(g[5]), 195901);
    EXPECT_EQ(std::stoi(g[6]), 197102);
    EXPECT_EQ(g[7], edit_F(1.0, 15, 6));
    EXPECT_EQ(g[9], edit_F(1.75, 15, 6));
}

TEST(StepResponse, WithoutExogenousTermsThePathIsZero) {
    Steps f(hand_script({{1, 0.5}}, {}));
    f.run();
    for (int t = 1; t <= STEP_PERIODS; ++t) EXPECT_EQ(f.s.WORK_SERIES(t), 0.0);
    EXPECT_NE(f.output_file().find(long_run_line(0.0)), std::string::npos);
    EXPECT_NE(f.out.str().find("DATA DOES NOT VARY"), std::string::npos);  // no graph window
}

// "NO" starts the hand entry again, each question showing the last answer; counts
// outside 0..60 terms are asked again; column 79 keeps a stored variable's name.
TEST(StepResponse, HandEntryAgainAndOutOfRangeCounts) {
    Steps f("2\n"
            "-1\n61\n1\n"     // lag count: twice refused
            "1\n0.9\nNO\n"    // wrong coefficient: start again
            "\n\n0.5\n\n"     // the count and order kept as shown
            "60\n1\n"         // 1 + 60 terms: refused
            "-2\n0\n1\n\n" +  // a negative order: refused
            GRAPH_OK);
    f.s.NVAR = 79;
    f.s.VAR_NAMES(79) = "MINE";
    f.run();
    EXPECT_EQ(f.windows_shown("OOOOPS"), 4);
    EXPECT_NE(f.out.str().find("THE ANSWER MUST LIE BETWEEN 0 AND 60"), std::string::npos);
    EXPECT_NE(f.out.str().find("THE ANSWER MUST LIE BETWEEN 0 AND 59"), std::string::npos);
    EXPECT_EQ(f.s.WORK_SERIES(3), 1.75);
    EXPECT_EQ(f.s.VAR_NAMES(79).trimmed(), "MINE");
    EXPECT_EQ(f.shown("IS THIS OK"), 3);
}

// An estimated equation from the quarterly data, swept as the report left it.
struct Estimated : Steps {
    explicit Estimated(const RefBlock& c, const std::string& input) : Steps(input) {
        load_macro();
        set_equation(c.head[2], name_lags({c.head.begin() + 5, c.head.end()}), std::stoi(c.head[3]),
                     std::stoi(c.head[4]));
        regression_ls::REG_MOMENTS(s, s.NREG1);
        regression_ls::OLS_SWEEP(s);
    }
};

// The script for a block's terms: the lagged dependent entries one ADD with their
// orders, the exogenous ones one ADD typed with their lags, whose orders the order
// question then shows (kept with empty answers).
std::string estimated_script(const RefBlock& c) {
    std::string lag_names, lag_orders, exog_names, exog_orders;
    for (const auto& [name, order] : name_lags(c.rows.at("lagged"))) {
        lag_names += name + " ";
        lag_orders += std::to_string(order) + "\n";
    }
    for (const auto& [name, order] : name_lags(c.rows.at("exogenous"))) {
        exog_names += order == 0 ? name + " " : name + "(-" + std::to_string(order) + ") ";
        exog_orders += "\n";
    }
    return "1\n" + list("ADD", lag_names) + lag_orders + END + list("ADD", exog_names) + exog_orders + END + GRAPH_OK;
}

TEST(StepResponse, EstimatedEquationsAgainstTheFilterResponse) {
    const auto cases = blocks("case");
    ASSERT_EQ(cases.size(), 2u);
    for (const RefBlock& c : cases) {
        SCOPED_TRACE(c.head[1]);
        Estimated f(c, estimated_script(c));
        const RegressionBlock before = f.s;
        f.run();
        expect_path(f.s, c, 1e-8);
        EXPECT_EQ(f.acf_lags, f.s.NREG);  // the next adapted estimation's ACF_LAGS
        EXPECT_EQ(f.s.REG_VAR, before.REG_VAR);
        EXPECT_EQ(f.s.REG_LAG, before.REG_LAG);
        for (int i = 1; i <= f.s.NREG1; ++i) EXPECT_EQ(f.s.SWEPT_MOM(i, f.s.NREG1), before.SWEPT_MOM(i, f.s.NREG1));
        const std::string out = f.output_file();
        EXPECT_NE(out.find(" THE DEPENDENT VARIABLE IS TBILRATE"), std::string::npos);
        const double lr = std::stod(out.substr(out.find("LONG RUN EFFECT = ") + 18, 10));
        EXPECT_NEAR(lr, c.one("long_run"), 5e-5);
        EXPECT_EQ(lines_of(testing::slurp(f.dir / "DUMP1"))[1], " STEP RESPONSE FOR TBILRATE");
    }
}

// In TBILRATE on CNST, TBILRATE(-1), INFL, INFL(-1): INFL of order 0 takes the
// coefficient of INFL and of order 1 that of INFL(-1). Terms the equation does not
// hold and negative orders are refused; the term dialog shows each term with its lag
// and offers no VAR; DEL finds a term by name and, when typed with one, by lag.
TEST(StepResponse, TermsTakeTheCoefficientOfTheirLag) {
    const RefBlock c = blocks("case").front();
    Estimated f(c, "1\n" +
                       list("ADD", "NOSUCH") +                 // not a regressor
                       list("ADD", "TBILRATE") + "-1\n" +      // negative order
                       list("ADD", "TBILRATE") + "2\n" +       // no TBILRATE(-2)
                       list("ADD", "TBILRATE") + "1\n" + END +
                       list("ADD", "INFL INFL") + "0\n1\n" +
                       list("DEL", "INFL(-1)") +               // the order-1 term
                       list("DEL", "UNEMP") +                  // not in the list
                       END + GRAPH_OK);
    f.run();
    EXPECT_EQ(f.windows_shown("OOOOPS"), 4);
    for (const char* m : {"VARIABLE NAME TO BE ADDED NOT IN VARIABLE LIST", "THE ORDER OF A LAG CANNOT BE NEGATIVE",
                          "THE EQUATION HAS NO REGRESSOR TBILRATE(-2)",
                          "VARIABLE NAME TO BE DELETED NOT IN VARIABLE LIST",
                          "     1: TBILRATE(-1)\n     2: INFL\n     3: INFL(-1)\n", "  (*) ADD  ( ) DEL  ( ) END\n"})
        EXPECT_NE(f.out.str().find(m), std::string::npos) << m;
    const double a = f.s.SWEPT_MOM(2, 5), b0 = f.s.SWEPT_MOM(3, 5);  // TBILRATE(-1), INFL
    EXPECT_EQ(f.s.REG_VAR_SAVE(1), 1);
    EXPECT_EQ(f.s.REG_VAR_SAVE(2), 0);
    EXPECT_EQ(f.s.REG_VAR_SAVE(3), 0);  // no third term
    EXPECT_DOUBLE_EQ(f.s.WORK_SERIES(1), b0);
    EXPECT_DOUBLE_EQ(f.s.WORK_SERIES(2), b0 + a * b0);

    // The listing in the term dialogs' results windows: the regressors without their
    // lags, four to a block.
    const std::string shown = f.out.str();
    EXPECT_NE(shown.find("\n THE DEPENDENT VARIABLE IS             TBILRATE\n"), std::string::npos);
    Rec coeffs;
    coeffs.X(5).text(" COEFF    ");
    for (int i = 1; i <= 4; ++i) coeffs.F(8, 4, f.s.SWEPT_MOM(i, 5)).X(5);
    EXPECT_NE(shown.find("\n     VARIABLE    CNST         TBILRATE     INFL         INFL         \n" + coeffs.str() + "\n"),
              std::string::npos);
}

TEST(StepResponse, NoEstimatedEquationIsRefused) {
    Steps f("1\n");
    f.run();
    EXPECT_NE(f.out.str().find("THERE IS NO ESTIMATED EQUATION:"), std::string::npos);
    EXPECT_EQ(f.windows_shown("STEP RESONSE"), 0);
    EXPECT_EQ(f.acf_lags, 32);
}

}  // namespace
}  // namespace velta
