// OLS equations on the quarterly US data set against statsmodels (values computed once
// by tests/reference/regression_ols.py, which states the adjustments): with and without
// the constant, with lags, and with observations kept back for the forecast tests.
// The statistics are compared at full precision; the covariance matrix and the fit
// statistics also as the report prints them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "regression/least_squares.hpp"
#include "regression/results.hpp"
#include "regression_fixture.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

using testing::lines_of;
using testing::RegressionFixture;
using testing::test_path;

struct RefCase {
    std::string name, dep;
    int first = 0, last = 0, nfore = 0;
    std::vector<std::pair<std::string, int>> regressors;
    std::map<std::string, std::vector<double>> v;
    std::vector<std::vector<double>> cov;
};

std::vector<RefCase> read_reference() {
    std::ifstream in(test_path("reference/regression_ols.txt"));
    std::vector<RefCase> cases;
    for (std::string line; std::getline(in, line);) {
        std::istringstream is(line);
        std::string key;
        is >> key;
        if (key == "case") {
            RefCase c;
            is >> c.name >> c.dep >> c.first >> c.last >> c.nfore;
            c.regressors = testing::read_regressors(is);
            cases.push_back(c);
        } else if (!key.empty() && key != "end") {
            std::vector<double> values;
            for (double x; is >> x;) values.push_back(x);
            if (key == "cov") cases.back().cov.push_back(values);
            else cases.back().v[key] = values;
        }
    }
    return cases;
}

void expect_close(double ours, double ref, double rel, const std::string& what) {
    EXPECT_NEAR(ours, ref, rel * std::max(std::fabs(ref), 1e-300)) << what;
}

void expect_all_close(const std::vector<double>& ours, const std::vector<double>& ref, double rel,
                      const std::string& what) {
    ASSERT_EQ(ours.size(), ref.size()) << what;
    for (std::size_t i = 0; i < ref.size(); ++i) expect_close(ours[i], ref[i], rel, what + "[" + std::to_string(i) + "]");
}

// The value after "=" on the report line holding `label`.
double printed_value(const std::vector<std::string>& lines, const std::string& label) {
    for (const auto& l : lines)
        if (l.find(label) != std::string::npos) return std::stod(l.substr(l.find('=') + 1));
    ADD_FAILURE() << label << " not in the report";
    return NAN;
}

// The covariance matrix as printed: blocks of up to four columns, each row after " .".
std::vector<std::vector<double>> printed_covariance(const std::vector<std::string>& lines, int K) {
    std::vector<std::vector<double>> cov(static_cast<std::size_t>(K));
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find("VAR/COV MATRIX OF COEFFICIENTS") == std::string::npos) ++i;
    i += 2;  // the title and the empty line
    for (int c = 1; c <= K; c += 4) {
        i += 2;  // names and dots
        for (int row = 0; row < K; ++row, ++i) {
            const std::string& l = lines.at(i);
            for (std::size_t p = 11; p + 15 <= l.size(); p += 15) cov[static_cast<std::size_t>(row)].push_back(std::stod(l.substr(p, 15)));
        }
        ++i;  // the line holding "0"
    }
    return cov;
}

TEST(OlsReference, QuarterlyUsDataAgainstStatsmodels) {
    const auto cases = read_reference();
    ASSERT_EQ(cases.size(), 4u);
    // Full precision: the normal equations of these regressors (values up to 1e4) lose
    // a few digits against statsmodels' pseudo-inverse; the report prints six.
    constexpr double REL = 1e-8;
    for (const RefCase& c : cases) {
        SCOPED_TRACE(c.name);
        RegressionFixture f("\n\n");  // the type-of-estimation question: standard; then continue
        f.load_macro();
        f.set_equation(c.dep, c.regressors, c.first, c.last);
        const int K = f.s.NREG, n = f.s.NOBS_EST;
        RegressionState& r = f.r();
        r.NFORE = c.nfore;
        r.ACF_LAGS = 32;
        r.PRINT_COV = 1;
        r.EST_METHOD = 1;

        OPEN_RESULTS_FILE(f.s);
        regression_ls::REG_MOMENTS(f.s, f.s.NREG1);
        regression_ls::OLS_SWEEP(f.s);
        regression_ls::OLS_TABLE(f.s, r.RSQ);

        std::vector<double> coef, se, t;
        const double rss = f.s.SWEPT_MOM(K + 1, K + 1);
        for (int i = 1; i <= K; ++i) {
            coef.push_back(f.s.SWEPT_MOM(i, K + 1));
            se.push_back(std::sqrt(rss * f.s.SWEPT_MOM(i, i) / (n - K)));
            t.push_back(coef.back() / se.back());
        }
        expect_all_close(coef, c.v.at("coef"), REL, "coef");
        expect_all_close(se, c.v.at("se"), REL, "se");
        expect_all_close(t, c.v.at("t"), REL, "t");
        expect_close(r.RSQ, c.v.at("rsq")[0], 1e-12, "rsq");
        expect_close(f.s.SER, c.v.at("ser")[0], REL, "ser");
        expect_close(f.s.TSS, c.v.at("tss")[0], 1e-12, "tss");

        const FitSums fit = compute_residuals(f.s, c.nfore);
        expect_close(fit.rss, c.v.at("ssr")[0], REL, "ssr");
        expect_close(fit.mean_dep, c.v.at("mean_dep")[0], 1e-13, "mean_dep");
        expect_close(fit.dw, c.v.at("dw")[0], REL, "dw");
        // With the constant the sum of residuals is rounding noise on both sides.
        EXPECT_NEAR(fit.sum_resid, c.v.at("sum_resid")[0], 1e-9 * n * fit.mean_dep) << "sum_resid";

        const Autocorrelations a = residual_autocorrelations(f.s, 16, fit.rss);
        expect_all_close(a.r, c.v.at("acf"), 1e-6, "acf");
        expect_all_close(a.box_pierce, c.v.at("box_pierce"), 1e-7, "box_pierce");
        expect_all_close(a.ljung_box, c.v.at("ljung_box"), 1e-7, "ljung_box");

        if (c.nfore > 0) {
            const ForecastTests fc = forecast_tests(f.s, c.nfore);
            expect_all_close(fc.errors, c.v.at("fc_err"), 1e-7, "fc_err");
            expect_all_close(fc.percent, c.v.at("fc_pct"), 1e-7, "fc_pct");
            expect_close(fc.chisq, c.v.at("chisq")[0], 1e-7, "chisq");
            expect_close(fc.rmse, c.v.at("rmse")[0], 1e-7, "rmse");
            expect_close(fc.pc_rmse, c.v.at("pc_rmse")[0], 1e-7, "pc_rmse");
        }

        // The whole report, read back at its printed precision.
        REG_RESULTS(f.s, r);
        const auto report = lines_of(f.output_file());
        const double G6 = 6e-6;  // G13.6 and G15.6 keep six significant digits
        expect_close(printed_value(report, " R-SQUARED"), c.v.at("rsq")[0], G6, "printed rsq");
        expect_close(printed_value(report, " ST.ERROR OF REGRESSION"), c.v.at("ser")[0], G6, "printed ser");
        expect_close(printed_value(report, " SUM OF SQUARED RESIDUALS"), c.v.at("ssr")[0], G6, "printed ssr");
        expect_close(printed_value(report, " TOTAL SUM OF SQUARES"), c.v.at("tss")[0], G6, "printed tss");
        expect_close(printed_value(report, " DURBIN-WATSON STATISTIC"), c.v.at("dw")[0], G6, "printed dw");
        const auto cov = printed_covariance(report, K);
        ASSERT_EQ(cov.size(), c.cov.size());
        for (std::size_t i = 0; i < cov.size(); ++i) expect_all_close(cov[i], c.cov[i], G6, "cov row " + std::to_string(i + 1));
        EXPECT_EQ(r.ACF_LAGS, 16);
    }
}

}  // namespace
}  // namespace velta
