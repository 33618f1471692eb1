// Second differences: diagonal terms with steps of 2h, cross terms with steps of h, so
// that a*x^2 gives 2a whatever the step.
#include "mlkit/hessian.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/edit.hpp"
#include "shell/windows.hpp"

namespace velta::mlkit {
namespace {

// 0.1 raised to k in single precision, by repeated squaring as a compiled integer power does.
float power_of_tenth(int k) {
    // Starts y at x when k is odd; each pass squares x and multiplies it into y for each set bit
    // of the halved k, all in float. Example k = 5: y = 0.1, then x = 0.01, then x = 1.0E-4 and y
    // = 1.0E-5.
    float x = 0.1f, y = (k & 1) ? x : 1.0f;
    for (int n = k >> 1; n > 0; n >>= 1) {
        x = x * x;
        if (n & 1) y = y * x;
    }
    return y;
}

}  // namespace

double hessian_step(double STEP, double p) {
    // Example: p = 0.5 gives STEP*0.5, p = 2.0E-4 gives STEP*1.0E-3, and p = 0 takes the positive
    // branch.
    if (std::fabs(p) >= HESSIAN_STEP_FLOOR_PARAMETER) return STEP * p;
    return STEP * (p < 0.0 ? -HESSIAN_STEP_FLOOR_PARAMETER : HESSIAN_STEP_FLOOR_PARAMETER);
}

HessianResult INVERT_HESSIAN(Session& s, const Profile& prof, Mat1<double> H, int N) {
    HessianResult r;
    if (N == 0) return r;
    if (!npar_accepted(s, prof, "INVERT_HESSIAN", N, std::min(H.rows(), H.cols()))) {
        r.singular = true;
        return r;
    }
    // Example N = 3: a pivot must exceed 0.1^8, about 1.0E-8, computed in single precision and
    // then widened.
    const double threshold = double(power_of_tenth(N + 5));
    std::array<bool, 41> used{};
    for (int rep = 1; rep <= N; ++rep) {
        double BIG = 0.0;
        int ICOL = 0;
        // Only diagonal entries not yet pivoted are candidates, and the largest magnitude wins; a
        // NaN diagonal never wins the comparison.
        for (int j = 1; j <= N; ++j) {
            if (!used[j] && std::fabs(H(j, j)) > BIG) {
                BIG = std::fabs(H(j, j));
                ICOL = j;
            }
        }
        if (ICOL > 0) used[ICOL] = true;
        // This also stops when no candidate was found (ICOL 0, BIG 0), so ICOL is never 0 past
        // here. Positions pivoted before the stop stay marked inverted.
        if (!(BIG - threshold > 0.0)) {
            report(s, prof.singular_warning);
            r.singular = true;
            return r;
        }
        const double PIVOT = H(ICOL, ICOL);
        // Setting the pivot to 1 before dividing the row leaves 1/PIVOT there. Zeroing H(LL,ICOL)
        // before its row update likewise leaves -DUM/PIVOT in that column.
        H(ICOL, ICOL) = 1.0;
        for (int l = 1; l <= N; ++l) H(ICOL, l) = H(ICOL, l) / PIVOT;
        for (int LL = 1; LL <= N; ++LL) {
            if (LL == ICOL) continue;
            const double DUM = H(LL, ICOL);
            H(LL, ICOL) = 0.0;
            for (int l = 1; l <= N; ++l) H(LL, l) = H(LL, l) - H(ICOL, l) * DUM;
        }
        r.inverted[ICOL] = true;
    }
    return r;
}

HessianResult NUM_HESSIAN(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, double STEP, int NPAR,
                          Mat1<double> H, double& F) {
    const long room = std::min({P.size(), H.rows(), H.cols()});
    if (!npar_accepted(s, prof, "NUM_HESSIAN", NPAR, room)) {
        HessianResult refused;
        refused.singular = true;
        return refused;
    }
    const int n = NPAR;
    Array1<double> P0(n), HSTEP(n);
    for (int i = 1; i <= n; ++i) {
        P0(i) = P(i);
        HSTEP(i) = hessian_step(STEP, P0(i));
        HSTEP(i) = step_inside(prof, obj, P, n, i, HSTEP(i), HESSIAN_ROOM_SHARE);
        for (int j = 1; j <= n; ++j) H(i, j) = 0.0;
    }
    // F must hold the objective at P on entry, since every second difference uses it as the centre
    // value.
    const double F0 = F;
    auto at = [&]() {
        obj.evaluate(s, NPAR, P, F);
        return F;
    };
    for (int i = 1; i <= n; ++i) {
        for (int j = i; j <= n; ++j) {
            if (j == i) {
                P(i) = P0(i) + 2.0 * HSTEP(i);
                const double F1 = at();
                P(i) = P0(i) - 2.0 * HSTEP(i);
                const double F2 = at();
                // Step 2h gives (F(p+2h) - 2F0 + F(p-2h)) / (4h^2). For a*x^2 the numerator is
                // 8ah^2, so the result is 2a.
                H(i, i) = (F1 - 2.0 * F0 + F2) / (HSTEP(i) * HSTEP(i)) * 0.25;
            } else {
                P(i) = P0(i) + HSTEP(i);
                P(j) = P0(j) + HSTEP(j);
                const double Fpp = at();
                P(i) = P0(i) - HSTEP(i);
                P(j) = P0(j) - HSTEP(j);
                const double Fmm = at();
                P(i) = P0(i) + HSTEP(i);
                P(j) = P0(j) - HSTEP(j);
                const double Fpm = at();
                P(i) = P0(i) - HSTEP(i);
                P(j) = P0(j) + HSTEP(j);
                const double Fmp = at();
                // Cross term (Fpp + Fmm - Fpm - Fmp) / (4 hi hj); only the upper triangle is
                // computed, then mirrored.
                H(i, j) = (Fpp + Fmm - Fpm - Fmp) * 0.25 / (HSTEP(i) * HSTEP(j));
                H(j, i) = H(i, j);
                // P(j) here and P(i) below are restored from P0, so each later difference starts
                // from the entry point.
                P(j) = P0(j);
            }
            P(i) = P0(i);
        }
    }
    std::array<double, 41> curvature{};
    for (int i = 1; i <= n; ++i) curvature[static_cast<std::size_t>(i)] = H(i, i);
    HessianResult r;
    // A single parameter takes the plain reciprocal, without INVERT_HESSIAN's pivot threshold or
    // warning.
    if (prof.reciprocal_1x1 && n == 1) {
        H(1, 1) = 1.0 / H(1, 1);
        r.inverted[1] = true;
    } else {
        r = INVERT_HESSIAN(s, prof, H, n);
    }
    r.curvature = curvature;
    // Re-evaluates at the restored P so that F and the model's state describe the entry point
    // rather than the last trial.
    at();
    return r;
}

double standard_error(const HessianResult& r, Mat1<const double> H, int i) {
    if (i < 1 || i >= static_cast<int>(r.inverted.size()) || !r.inverted[static_cast<std::size_t>(i)])
        return std::numeric_limits<double>::quiet_NaN();
    // The magnitude is used, so a negative variance still yields a number;
    // report_negative_variances names those parameters.
    return std::sqrt(std::fabs(H(i, i)));
}

void report_negative_variances(Session& s, const HessianResult& r, Mat1<const double> H, int NPAR,
                               Vec1<const FixedText<8>> PNAME) {
    std::string names;
    const int n = std::min<long>({NPAR, 40, PNAME.size(), H.rows(), H.cols()});
    for (int i = 1; i <= n; ++i)
        if (r.inverted[static_cast<std::size_t>(i)] && H(i, i) < 0.0) names += " " + PNAME(i).trimmed();
    if (names.empty()) return;
    report(s, " WARNING:- NEGATIVE VARIANCE, STANDARD ERROR FROM ITS MAGNITUDE FOR:" + names);
}

void report_log_likelihood(Session& s, double loglik) {
    for (int k = 0; k < 5; ++k) report(s, "");
    report(s, Rec().X(30).text("LOG LIKELIHOOD FUNCTION  =  ").F(18, 6, loglik).str());
}

}  // namespace velta::mlkit
