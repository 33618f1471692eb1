// Recursive estimation on the quarterly US data set against R's strucchange (values
// computed once by tests/reference/regression_recursive_strucchange.R, which states the
// adjustments): coefficient paths and standard errors against lm() on growing samples,
// recursive residuals against recresid(), the CUSUM against efp("Rec-CUSUM"), the
// CUSUM of squares and the one-step Chow statistics against sums formed from lm(); an
// instrumental-variable equation against two-stage least squares refitted by lm.fit().
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "core/edit.hpp"
#include "regression/iv.hpp"
#include "regression/least_squares.hpp"
#include "regression/recursive.hpp"
#include "regression_fixture.hpp"
#include "shell/calendar.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

using testing::lines_of;
using testing::RegressionFixture;
using testing::test_path;

struct RefCase {
    std::string name, dep;
    int ns = 0, t1 = 0, t0 = 0;
    std::vector<std::pair<std::string, int>> regressors;
    std::vector<std::string> endog, instr;      // an instrumental-variable case
    std::map<int, std::vector<double>> period;  // T: b_1..b_K, se_1..se_K, rss
    std::map<int, std::vector<double>> resid;   // t: w, cusum, cusumsq, share, chow, df
};

// Numbers as R writes them, "Inf" included.
std::vector<double> numbers(std::istringstream& is) {
    std::vector<double> v;
    for (std::string tok; is >> tok;) v.push_back(std::strtod(tok.c_str(), nullptr));
    return v;
}

std::vector<RefCase> read_reference() {
    std::ifstream in(test_path("reference/regression_recursive_strucchange.txt"));
    std::vector<RefCase> cases;
    for (std::string line; std::getline(in, line);) {
        std::istringstream is(line);
        std::string key;
        is >> key;
        if (key == "case") {
            RefCase c;
            is >> c.name >> c.dep >> c.ns >> c.t1 >> c.t0;
            c.regressors = testing::read_regressors(is);
            cases.push_back(c);
        } else if (key == "endog" || key == "instr") {
            auto& names = key == "endog" ? cases.back().endog : cases.back().instr;
            for (std::string name; is >> name;) names.push_back(name);
        } else if (key == "period" || key == "resid") {
            int t = 0;
            is >> t;
            (key == "period" ? cases.back().period : cases.back().resid)[t] = numbers(is);
        }
    }
    return cases;
}

void expect_close(double ours, double ref, double rel, const std::string& what) {
    EXPECT_NEAR(ours, ref, rel * std::fabs(ref) + 1e-9) << what;
}

// The equation estimated as the regression module does it, then the recursive run from
// T0, answering "continue" to every coefficient graph and leaving the graph menu.
struct RecursiveRun : RegressionFixture {
    explicit RecursiveRun(const RefCase& c) {
        load_macro();
        set_equation(c.dep, c.regressors, c.ns, c.t1);
        OPEN_RESULTS_FILE(s);
        if (c.endog.empty()) {
            r().EST_METHOD = 1;
            regression_ls::REG_MOMENTS(s, s.NREG1);
            regression_ls::OLS_SWEEP(s);
        } else {
            r().EST_METHOD = 2;
            r().NENDOG = static_cast<int>(c.endog.size());
            for (int m = 1; m <= r().NENDOG; ++m) r().ENDOG(m) = find_variable(s, c.endog[m - 1], MAXVAR);
            r().NINSTR = static_cast<int>(c.instr.size());
            for (int i = 1; i <= r().NINSTR; ++i) r().INSTR(i) = find_variable(s, c.instr[i - 1], MAXVAR);
            two_stage_estimate(s, r());
        }
        regression_ls::OLS_TABLE(s, r().RSQ);
    }
    // The date code of T0 on the quarterly calendar from 1959Q1.
    static std::string start_answer(const RefCase& c) {
        const int t = c.t0 - 1;
        return std::to_string((1959 + t / 4) * 100 + t % 4 + 1) + "\n";
    }
    void run() {
        Array2<double> a(MOMDIM, MAXOBS), b(MOMDIM, MAXOBS);
        RECURSIVE_ESTIMATE(s, r(), a.view(), b.view());
    }
};

std::string continue_answers(int k) {
    std::string a;
    for (int i = 0; i < k; ++i) a += "2\n";
    return a;
}

TEST(RecursiveReference, AnIVRunStartsWhereTheFirstStagesHaveAsManyObservationsAsInstruments) {
    const auto cases = read_reference();
    const RefCase& c = cases.back();
    ASSERT_EQ(c.name, "iv");
    RefCase early = c;
    --early.t0;  // NS + K - 1, one short of the four instruments
    RecursiveRun f(early);
    f.answer(RecursiveRun::start_answer(early) + continue_answers(3) + "5\n");
    f.run();
    EXPECT_EQ(f.windows_shown("RECURSIVE ESTIMATION"), 1);
    EXPECT_NE(f.out.str().find("AS THERE ARE INSTRUMENTS (4)"), std::string::npos);
    EXPECT_NE(f.out.str().find("THE PERIOD TO BEGIN MUST LIE FROM 198404 TO 200804"), std::string::npos);
    EXPECT_EQ(f.shown("GRAPH PARAMETERS?"), 0);
}

TEST(RecursiveReference, CoefficientPathsResidualsAndStabilityTestsMatchStrucchange) {
    const auto cases = read_reference();
    ASSERT_EQ(cases.size(), 4u);
    for (const RefCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecursiveRun f(c);
        const Array2<double> swept = f.s.SWEPT_MOM, data = f.s.DATA_X;
        const Array1<double> resid = f.s.RESID;
        const double tss = f.s.TSS;
        f.answer(RecursiveRun::start_answer(c) + continue_answers(static_cast<int>(c.regressors.size())) + "5\n");
        f.run();
        const RecursiveState& rs = recursive_state(f.s);

        // The report goes on with the estimate over the whole sample, as it was.
        EXPECT_EQ(f.s.NF, c.t1);
        EXPECT_EQ(f.s.TSS, tss);
        for (int i = 1; i <= MOMDIM; ++i)
            for (int j = 1; j <= MOMDIM; ++j) ASSERT_EQ(f.s.SWEPT_MOM(i, j), swept(i, j)) << i << " " << j;
        for (int t = 1; t <= MAXOBS; ++t) {
            ASSERT_EQ(f.s.RESID(t), resid(t)) << t;
            for (int v = 1; v <= MAXVAR; ++v) ASSERT_EQ(f.s.DATA_X(v, t), data(v, t)) << v << " " << t;
        }
        const int K = static_cast<int>(c.regressors.size());

        // Coefficients and standard errors of every end period with degrees of freedom.
        for (const auto& [T, v] : c.period) {
            const int j = T - c.t0 + 1;
            for (int i = 1; i <= K; ++i) {
                const auto k = static_cast<std::size_t>(i - 1);
                expect_close(rs.REC_COEF(j, i), v[k], 1e-8, "coef " + std::to_string(i) + " T " + std::to_string(T));
                expect_close(rs.REC_SE(j, i), v[k + static_cast<std::size_t>(K)], 1e-7,
                             "se " + std::to_string(i) + " T " + std::to_string(T));
            }
        }

        // Recursive residuals. By OLS, RSS at the start plus the squared residuals so far
        // is the RSS of each end period.
        const double rss_t0 = c.period.count(c.t0) ? c.period.at(c.t0).back() : 0.0;
        EXPECT_NEAR(rs.RSS_START, rss_t0, 1e-8 * std::max(1.0, rss_t0));
        double rss = rs.RSS_START;
        for (const auto& [t, v] : c.resid) {
            expect_close(rs.REC_RESID(t), v[0], 1e-7, "w t " + std::to_string(t));
            rss += rs.REC_RESID(t) * rs.REC_RESID(t);
            if (c.endog.empty()) expect_close(rss, c.period.at(t).back(), 1e-8, "rss t " + std::to_string(t));
        }

        // CUSUM, CUSUM of squares, its share and the Chow statistics with their df.
        const StabilityTests st = stability_tests(rs, c.t0, c.t1, c.ns, K, rs.RSS_START);
        ASSERT_EQ(st.rows.size(), c.resid.size());
        EXPECT_TRUE(st.cusum_scaled);
        for (const StabilityRow& row : st.rows) {
            const auto& v = c.resid.at(row.t);
            const std::string at = " t " + std::to_string(row.t);
            expect_close(row.cusum, v[1], 1e-7, "cusum" + at);
            expect_close(row.cusumsq, v[2], 1e-8, "cusumsq" + at);
            expect_close(row.share, v[3], 1e-8, "share" + at);
            if (std::isfinite(v[4])) expect_close(row.chow, v[4], 1e-6, "chow" + at);
            EXPECT_EQ(row.df, static_cast<int>(v[5])) << at;
        }
        EXPECT_DOUBLE_EQ(st.rows.back().share, 1.0);

        // The residual table as printed, from the reference values.
        const auto out = lines_of(f.results_file());
        for (const StabilityRow& row : st.rows) {
            const auto& v = c.resid.at(row.t);
            Rec want;
            want.X(3).I(6, OBS_TO_DATE(f.s, row.t)).X(3).G(14, 3, v[0]).G(14, 3, v[1]).G(14, 3, v[2]);
            if (std::isfinite(v[4])) {
                want.G(14, 3, v[4]).text("(1,").I(3, static_cast<int>(v[5])).text(")");
                EXPECT_NE(std::find(out.begin(), out.end(), want.str()), out.end()) << want.str();
            }
        }
    }
}

}  // namespace
}  // namespace velta
