// SWEEP_PIVOT and OLS_SWEEP: the whole estimate is formed in place in SWEPT_MOM, with
// no copy of the moment matrix and no separate inverse or coefficient vector.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/abandon.hpp"
#include "regression/least_squares.hpp"
#include "regression/list_text.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

// A regressor whose pivot has no variation left: the moment matrix is singular. The
// report that was started says why it ends here.
[[noreturn]] void singular(Session& s, int p) {
    const std::vector<std::string> lines = {"SINGULAR MOMENT MATRIX: REGRESSOR " + entry_label(s, p),
                                            "IS A LINEAR COMBINATION OF THE REGRESSORS",
                                            "BEFORE IT IN THE LIST OVER THE SAMPLE"};
    report(s, "");
    for (const auto& l : lines) report(s, " " + l);
    throw CommandAbandoned{"OOOOPS", lines};
}

}  // namespace

void SWEEP_PIVOT(Session&, Mat1<double> A, int KP, int N) {
    if (N < 1 || N > A.rows() || N > A.cols() || KP < 1 || KP > N)
        throw CommandAbandoned{"OOOOPS", {"MATRIX SIZE OUT OF RANGE IN SWEEP_PIVOT"}};
    const double d = A(KP, KP);
    A(KP, KP) = 1.0;
    for (int j = 1; j <= N; ++j) A(KP, j) = A(KP, j) / d;
    for (int i = 1; i <= N; ++i) {
        if (i == KP) continue;
        const double c = A(i, KP);
        A(i, KP) = 0.0;
        for (int j = 1; j <= N; ++j) A(i, j) = A(i, j) - A(KP, j) * c;
    }
}

void OLS_SWEEP(Session& s) {
    const int K = s.NREG, K1 = s.NREG1;
    if (K < 0 || K1 < 1 || K1 > MOMDIM || K >= K1)
        throw CommandAbandoned{"OOOOPS", {"MATRIX SIZE OUT OF RANGE IN OLS_SWEEP"}};
    Mat1<double> M = s.SWEPT_MOM.view();

    // Each regressor's own sum of squares, the scale of the singularity test.
    std::array<double, MOMDIM + 1> own{};
    for (int p = 1; p <= K; ++p) own[static_cast<std::size_t>(p)] = M(p, p);
    auto sweep = [&](int p) {
        if (p <= K && !(M(p, p) > SINGULAR_FRACTION * own[static_cast<std::size_t>(p)]))
            singular(s, p);
        SWEEP_PIVOT(s, M, p, K1);
    };

    s.TSS = M(K1, K1);  // the raw sum of squares of the dependent
    sweep(1);
    if (K > 1) {
        // 1 over the first regressor's sum of squares, truncated; unless it happens to be
        // the observation count, TSS is taken about the projection on regressor 1 (about
        // the mean when regressor 1 is the constant). Compared as doubles: no conversion
        // of an infinite value to int.
        const double c = std::trunc(M(1, 1));
        if (c != static_cast<double>(s.NF - s.NS + 1)) s.TSS = M(K1, K1);
        for (int p = 2; p <= K; ++p) sweep(p);
    }
    if (K >= 1) M(K1, K1) = swept_rss(M(K1, K1));
}

}  // namespace velta
