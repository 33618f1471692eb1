// OLS_TABLE: the coefficient table of the swept regression, every record to the output
// file and then to the results file. It reads SWEPT_MOM as OLS_SWEEP left it.
#include <cmath>

#include "core/abandon.hpp"
#include "core/edit.hpp"
#include "regression/least_squares.hpp"
#include "shell/windows.hpp"

namespace velta {

double OLS_TABLE(Session& s, const LeastSquaresPolicy& policy) {
    const int K = s.NREG, K1 = s.NREG1;
    bool in_range = K >= 0 && K1 >= 1 && K1 <= MOMDIM && K < K1 && s.DEPVAR >= 1 && s.DEPVAR <= MAXVAR;
    for (int i = 1; in_range && i <= K; ++i) in_range = s.REG_VAR(i) >= 1 && s.REG_VAR(i) <= MAXVAR;
    if (!in_range) throw CommandAbandoned{"OOOOPS", {"MATRIX SIZE OUT OF RANGE IN OLS_TABLE"}};
    const Mat1<double> M = s.SWEPT_MOM.view();

    report(s, "");
    report(s, "");
    report(s, Rec().X(5).text("  DEPENDENT VARIABLE : ").A(8, s.VAR_NAMES(s.DEPVAR)).str());
    report(s, "");
    report(s, Rec().X(7).text("VARIABLE LAG      COEFFICIENT").X(8).text("ST.ERROR").X(10).text("T-RATIO").str());
    report(s, "");

    // TSS about the mean of the unlagged dependent over the sample.
    const int n = s.NF - s.NS + 1;
    double sum = 0.0;
    for (int t = s.NS; t <= s.NF; ++t) sum += s.DATA_X(s.DEPVAR, t);
    const double mean = sum / n;
    double tss = 0.0;
    for (int t = s.NS; t <= s.NF; ++t) tss += (s.DATA_X(s.DEPVAR, t) - mean) * (s.DATA_X(s.DEPVAR, t) - mean);
    s.TSS = tss;

    const double df = static_cast<double>(n - K);
    const double rss = M(K1, K1);
    for (int i = 1; i <= K; ++i) {
        const double se = std::sqrt(rss * M(i, i) / df);
        const double t = M(i, K1) / se;
        report(s, Rec().X(7).A(8, s.VAR_NAMES(s.REG_VAR(i))).text("(").I(3, s.REG_LAG(i)).text(")").X(2)
                      .G(17, 6, M(i, K1)).G(17, 6, se).G(17, 6, t).str());
    }

    s.SER = std::sqrt(rss / df);
    const double r2 = 1.0 - rss / s.TSS;
    if (policy.table_summary) {
        report(s, " ");
        report(s, "");
        report(s, Rec().text("  STANDARD ERROR = ").G(17, 6, s.SER).str());
        report(s, Rec().text("  RSQ            = ").G(17, 6, r2).str());
    }
    return r2;
}

}  // namespace velta
