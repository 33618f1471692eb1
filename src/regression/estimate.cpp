// Estimation of an equation that has been set up and its heading.
#include "regression/estimate.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/edit.hpp"
#include "regression/iv.hpp"
#include "regression/least_squares.hpp"
#include "regression/list_text.hpp"
#include "regression/results.hpp"
#include "shell/calendar.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

// The EST_METHOD value that selects two-stage least squares; any other value is estimated by OLS.
constexpr int IV = 2;

// Why the equation cannot be estimated, or nothing.
std::optional<std::pair<std::string, std::vector<std::string>>> refusal(Session& s, const RegressionState& r) {
    // K is NREG, the list without the dependent, which begin_estimation sets before calling this.
    const int K = s.NREG;
    if (K < 1) return {{"REGRESSION ANALYSIS", {"THERE IS NO REGRESSOR IN THE LIST"}}};
    // Equal counts are refused too: 5 observations for 5 regressors fail, 6 pass; std::max keeps a
    // negative count (NF before NS) from printing below 0.
    if (s.NOBS_EST <= K)
        return {{"REGRESSION ANALYSIS",
                 {"THE ESTIMATION PERIOD HAS " + std::to_string(std::max(s.NOBS_EST, 0)) + " OBSERVATIONS",
                  "FOR " + std::to_string(K) + " REGRESSORS: IT NEEDS MORE OBSERVATIONS",
                  "THAN REGRESSORS"}}};
    // The report reads every entry over NS..NF + NFORE.
    const int last = s.NF + r.NFORE;
    // The loop runs to NREG1, so the appended dependent at lag 0 is checked as well; NS = 1 with a
    // lag of -1 reads observation 0 and is refused.
    for (int i = 1; i <= s.NREG1; ++i)
        if (s.NS + s.REG_LAG(i) < 1 || last + s.REG_LAG(i) > MAXOBS)
            return {{"DANGER",
                     {"WARNING INCORRECT DATA PERIOD", entry_label(s, i) + " REACHES OUTSIDE OBSERVATIONS",
                      "1 TO 2000 IN THE SAMPLE"}}};
    return std::nullopt;
}

}  // namespace

bool begin_estimation(Session& s, RegressionState& r) {
    // NREG must take the length before NREG1 grows, so the dependent lands in the last slot, where
    // the sweep and the residual code read it.
    s.NREG = s.NREG1;
    s.NREG1 = s.NREG1 + 1;
    s.REG_VAR(s.NREG1) = s.DEPVAR;
    s.REG_LAG(s.NREG1) = 0;
    // NS = 10, NF = 49 gives 40 observations; the NFORE kept back are already cut from NF.
    s.NOBS_EST = s.NF - s.NS + 1;
    if (auto why = refusal(s, r)) {
        show_message(s, why->first, why->second);
        return false;
    }
    return true;
}

void write_equation_heading(Session& s, const RegressionState& r) {
    report(s, "1");
    report(s, Rec().X(5).text(" EQUATION").I(4, r.EQ_NO).str());
    report(s, Rec().X(5).text(" ************").str());
    report(s, "");
    report(s, Rec().X(6).text("NUMBER OF RHS VARIABLES=").I(4, s.NREG).str());
    report(s, Rec().X(6).text("NUMBER OF OBSERVATIONS =").I(4, s.NOBS_EST).str());
    report(s, Rec().X(6).text("SAMPLE ").I(6, OBS_TO_DATE(s, s.NS)).text(" TO").I(6, OBS_TO_DATE(s, s.NF))
                  .text(" USED FOR ESTIMATION, PLUS").I(3, r.NFORE).text(" FOR PARAMETER").str());
    report(s, Rec().X(6).text("STABILITY").str());
    report(s, "");
}

void estimate_ols(Session& s, RegressionState& r) {
    OPEN_RESULTS_FILE(s);
    write_equation_heading(s, r);
    regression_ls::REG_MOMENTS(s, s.NREG1);
    regression_ls::OLS_SWEEP(s);
    regression_ls::OLS_TABLE(s, r.RSQ);
    REG_RESULTS(s, r);
}

void estimate_equation(Session& s, RegressionState& r) {
    if (!begin_estimation(s, r)) return;
    if (r.EST_METHOD == IV) {
        if (!iv_estimate(s, r)) return;
    } else {
        estimate_ols(s, r);
    }
    // Reached only after an estimation; either refusal returns first and the number is reused.
    ++r.EQ_NO;
}

}  // namespace velta
