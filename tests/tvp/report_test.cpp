// The reporting pass, the smoother's report and the driver's menus with scripted
// answers: the table blocks, "COVAR.TIM", the stores (missing outside the periods
// computed; refused when no column is left), and the smoother-path weight.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/paths.hpp"
#include "shell/windows.hpp"
#include "tvp/objective.hpp"
#include "tvp/smoother.hpp"
#include "tvp/tvp.hpp"
#include "tvp_fixture.hpp"

namespace velta {
namespace {

using testing::TvpFixture;

// Builds a small model from synthetic series and runs one reporting pass of TVP_FILTER with
// scripted menu answers, returning what the dialogs showed.
struct ReportFixture : TvpFixture {
    int npar = 0, nfix = 0;
    // Seven regressors X1..X7 and Y over 60 undated observations.
    void seven(int nstoch, int nfixed) {
        calendar(100, 0, 1);
        for (int v = 1; v <= 7; ++v) {
            std::vector<double> x;
            for (int t = 1; t <= 60; ++t) x.push_back(1.0 + 0.3 * std::sin(0.7 * t * v + v));
            add_series("X" + std::to_string(v), x);
        }
        std::vector<double> y;
        // The (t * 37) % 11 term adds an irregular but repeatable component to the cosine.
        for (int t = 1; t <= 60; ++t) y.push_back(std::cos(0.2 * t) + 0.05 * ((t * 37) % 11));
        add_series("Y", y);
        std::vector<std::pair<std::string, int>> st, fx;
        for (int v = 1; v <= nstoch; ++v) st.push_back({"X" + std::to_string(v), 0});
        for (int v = 1; v <= nfixed; ++v) fx.push_back({"X" + std::to_string(nstoch + v), 0});
        // The first nstoch regressors are stochastic and the next nfixed are fixed, all at lag 0
        // over the sample 1..60.
        npar = set_model("Y", st, false, fx, 1, 60);
        nfix = nfixed;
        // Every parameter starts at 0.05, including the fixed coefficient that
        // StoredSeriesAreMissingOutsideThePeriodsComputed uses in its fit.
        std::vector<double> p(static_cast<std::size_t>(npar), 0.05);
        set_par(p);
    }
    std::string reporting_pass(const std::string& script) {
        answer(script);
        // The results file must be open before the pass; PASS_MODE 1 selects the reporting pass,
        // where estimate_test sets 0 for the optimisation.
        OPEN_RESULTS_FILE(s);
        s.PASS_MODE() = 1;
        double F = 0;
        try {
            TVP_FILTER(s, npar, st().TVP_PAR.view(), F, nfix);
        } catch (const InputEnded& e) {
            const std::string t = out.str();
            ADD_FAILURE() << "input ended while " << e.where << " was waiting\n" << t.substr(t.size() > 2000 ? t.size() - 2000 : 0);
        }
        // Flushed so that output_file and later reads of velta.out see everything the pass wrote.
        s.output.flush();
        return out.str();
    }
    std::string output_file() {
        s.output.flush();
        return testing::without_cr(testing::slurp(dir / "velta.out"));
    }
};

TEST(TvpReport, SevenStatesPrintTwoBlocksAndTheCovarianceFile) {
    ReportFixture f;
    f.seven(7, 0);
    f.reporting_pass("2\n8\n");  // no graphs; continue
    const std::string out = f.output_file();
    EXPECT_EQ(testing::count_of(out, " PERIOD            TIME VARYING PARAMETERS"), 2);
    // The second block heads X6 and X7 and starts at period 2.
    EXPECT_NE(out.find("            X6      (  0) X7      (  0) \n      2"), std::string::npos);
    // COVAR.TIM: seven rows of seven values, three to a record.
    const std::string covar = testing::without_cr(testing::slurp(work_file(f.s, "COVAR.TIM")));
    // Each row of seven values takes three records (3 + 3 + 1), so 7 rows give 21 line ends.
    EXPECT_EQ(testing::count_of(covar, "\n"), 7 * 3);
    std::istringstream in(covar);
    double first = 0;
    in >> first;
    // The first number written is the filtered variance of state 1 in the last period, 60.
    EXPECT_NEAR(first, f.st().TVP_FILT_COV(1, 1, 60), 1e-14 * std::fabs(first));

    f.answer("2\n5\n");
    OPEN_RESULTS_FILE(f.s);
    TVP_SMOOTH(f.s, f.npar, f.st().TVP_PAR.view(), f.nfix);
    EXPECT_EQ(testing::count_of(f.output_file(), " PERIOD  SMOOTHED TIME VARYING PARAMETERS"), 2);
}

TEST(TvpReport, WithoutStatesTheTablesHoldDatesAndNoGraphIsOffered) {
    ReportFixture f;
    f.seven(0, 2);
    // Only "8" is scripted, because without states no graph menu comes before the continue choice.
    const std::string shown = f.reporting_pass("8\n");
    EXPECT_EQ(shown.find("GRAPH THE PARAMETERS"), std::string::npos);
    const std::string out = f.output_file();
    // Without states the heading of the table is blank and the rows carry only the periods, 2, 3
    // and on.
    EXPECT_NE(out.find(" PERIOD            TIME VARYING PARAMETERS\n            \n      2\n      3\n"), std::string::npos);
    EXPECT_TRUE(testing::slurp(work_file(f.s, "COVAR.TIM")).empty());
    f.answer("5\n");
    OPEN_RESULTS_FILE(f.s);
    TVP_SMOOTH(f.s, f.npar, f.st().TVP_PAR.view(), f.nfix);
    EXPECT_NE(f.output_file().find("SMOOTHED RESIDUAL ANALYSIS"), std::string::npos);
}

TEST(TvpReport, StoredSeriesAreMissingOutsideThePeriodsComputed) {
    ReportFixture f;
    f.seven(2, 1);
    // Two stochastic plus one fixed regressor make npar = 3, and the first likelihood period is NS
    // + npar + 3 = 1 + 3 + 3 = 7.
    const int t1 = 1 + 3 + 3;
    f.reporting_pass("1\n\n1\nPATH\n\n2\n"  // graphs: store the first path only
                     "1\nRES\n7\nONESTEP\n8\n");
    // The three stores are added as the last three columns, in the order the script created them.
    const int path = f.s.NVAR - 2, res = f.s.NVAR - 1, one = f.s.NVAR;
    EXPECT_EQ(f.s.VAR_NAMES(path), "PATH");
    EXPECT_EQ(f.s.VAR_NAMES(res), "RES");
    EXPECT_EQ(f.s.VAR_NAMES(one), "ONESTEP");
    for (int t : {1, 61, 2000}) EXPECT_TRUE(is_missing(f.s.DATA_X(path, t))) << t;
    EXPECT_EQ(f.s.DATA_X(path, 2), f.st().TVP_FILT_STATE(1, 2));
    for (int t : {1, 2, t1 - 1, 61}) EXPECT_TRUE(is_missing(f.s.DATA_X(res, t))) << t;
    for (int t = t1; t <= 60; ++t) {
        // The fit is the filtered coefficients of X1 and X2 plus the fixed coefficient 0.05 times
        // X3, so from t1 on each stored residual is y minus that fit.
        const double fit = f.st().TVP_FILT_STATE(1, t) * f.s.DATA_X(1, t) + f.st().TVP_FILT_STATE(2, t) * f.s.DATA_X(2, t) +
                           0.05 * f.s.DATA_X(3, t);
        EXPECT_NEAR(f.s.DATA_X(res, t), f.s.DATA_X(f.s.DEPVAR, t) - fit, 1e-12) << t;
    }
    // The one-step prediction is y minus the one-step residual.
    EXPECT_EQ(f.s.DATA_X(one, 2), f.s.DATA_X(f.s.DEPVAR, 2) - f.st().TVP_RESID(2));
    EXPECT_TRUE(is_missing(f.s.DATA_X(one, 1)));
}

TEST(TvpReport, NoStoreReachesTheConstantsColumn) {
    ReportFixture f;
    f.seven(1, 0);
    // With NVAR at 79 no free column is left below the constant, so the store is refused and
    // neither the variable count nor the constant column may change.
    f.s.NVAR = 79;
    const std::string shown = f.reporting_pass("2\n1\n8\n");
    EXPECT_NE(shown.find("NO FREE COLUMN IS LEFT BELOW THE CONSTANT"), std::string::npos);
    EXPECT_EQ(f.s.NVAR, 79);
    EXPECT_EQ(f.s.VAR_NAMES(CNST_COL), "CNST");
    EXPECT_EQ(f.s.DATA_X(CNST_COL, 5), 1.0);
}

TEST(TvpReport, SmootherPathWeightsScaleTheHyperParametersInPlace) {
    TvpFixture f;
    const int npar = f.set_model(testing::NILE);
    f.set_par({0.01});
    int nfix = 0;
    // A reference into s, so changes that TVP_ESTIMATE makes to the leading-parameter count are
    // seen here.
    int& nlead = f.s.NLEAD_PAR();
    nlead = 1;
    const std::string pass_menus = "2\n8\n";  // a reporting pass: no graphs, continue
    const std::string smoother_menus = "2\n5\n";
    f.answer(pass_menus + "2\n"                                  // end estimation
             + "1\n0.5\n" + pass_menus + smoother_menus          // weight 0.5
             + "1\n0.5\n" + pass_menus + smoother_menus          // and again
             + "2\n2\n");                                        // continue; no forecast
    OPEN_RESULTS_FILE(f.s);
    TVP_ESTIMATE(f.s, f.st().TVP_PAR.view(), npar, nlead, nfix, f.st().TVP_PNAME.view());
    EXPECT_EQ(nlead, 1);  // the smoother sets it back to the number of states
    const double q = f.st().TVP_PAR(1);
    // The weight 0.5 is applied twice, leaving 0.25 of the optimum; four times q is therefore the
    // nile optimum, 0.1011371.
    EXPECT_NEAR(q * 4, 0.1011371, 1e-5);

    // A weight of 0: no time variation, the smoothed level constant.
    f.answer(pass_menus + "2\n" + "1\n0\n" + pass_menus + smoother_menus + "2\n2\n");
    // The parameter is reset because the previous run left it scaled.
    f.set_par({0.01});
    TVP_ESTIMATE(f.s, f.st().TVP_PAR.view(), npar, nlead, nfix, f.st().TVP_PNAME.view());
    EXPECT_EQ(f.st().TVP_PAR(1), 0.0);
    // With the state variance at zero the smoothed level is the same in every period from 2 to
    // 100.
    for (int t = 2; t <= 100; ++t) EXPECT_NEAR(f.st().TVP_SMOOTH_STATE(1, t), f.st().TVP_SMOOTH_STATE(1, 100), 1e-9);
}

}  // namespace
}  // namespace velta
