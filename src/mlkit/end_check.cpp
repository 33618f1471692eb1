// The accurate gradient and the end check. Evaluations here are silent (PASS_MODE as
// the driver left it, 0) and go through ML_OBJECTIVE; the gradient is taken before
// NUM_HESSIAN, whose closing call leaves the model's arrays at the solution.
#include "mlkit/end_check.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/edit.hpp"
#include "mlkit/minimiser.hpp"
#include "shell/windows.hpp"

namespace velta::mlkit {

void accurate_gradient(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, Vec1<double> G, int NPAR) {
    Array1<double> P0(NPAR);
    for (int i = 1; i <= NPAR; ++i) P0(i) = P(i);
    for (int i = 1; i <= NPAR; ++i) {
        const double h = step_inside(prof, obj, P0.view(), NPAR, i,
                                     END_GRADIENT_STEP * std::max(std::fabs(P0(i)), END_STEP_PARAMETER_FLOOR),
                                     GRADIENT_ROOM_SHARE);
        G(i) = central_difference(s, prof, obj, P, NPAR, i, P0(i), h);
        P(i) = P0(i);
    }
}

EndCheck end_check(Vec1<const double> G, const HessianResult& r, Mat1<const double> H, int NPAR) {
    EndCheck c;
    for (int i = 1; i <= NPAR; ++i) {
        double se = standard_error(r, H, i);
        if (!std::isfinite(se)) se = 1.0 / std::sqrt(std::fabs(r.curvature[static_cast<std::size_t>(i)]));
        double term = G(i) == 0.0 ? 0.0 : std::fabs(G(i)) * se;
        if (std::isnan(term)) term = std::numeric_limits<double>::infinity();  // counts as the largest
        if (c.at == 0 || term > c.worst) {
            c.worst = term;
            c.at = i;
        }
    }
    c.small = c.worst <= END_CHECK_LIMIT;
    c.done = c.worst <= END_SEARCH_LIMIT;
    return c;
}

namespace {

// An estimate to go back to: the point, its objective, its inverse Hessian and check.
struct Kept {
    Kept(Vec1<const double> P, Mat1<const double> H, int n, const Estimate& e, double F_)
        : P0(n), H0(n, n), F(F_), hessian(e.hessian), check(e.check), run(e.run) {
        for (int i = 1; i <= n; ++i) {
            P0(i) = P(i);
            for (int j = 1; j <= n; ++j) H0(i, j) = H(i, j);
        }
    }
    void restore(Vec1<double> P, Mat1<double> H, int n, Estimate& e, double& F_) const {
        for (int i = 1; i <= n; ++i) {
            P(i) = P0(i);
            for (int j = 1; j <= n; ++j) H(i, j) = H0(i, j);
        }
        F_ = F;
        e.hessian = hessian;
        e.check = check;
        e.run = run;
    }
    Array1<double> P0;
    Array2<double> H0;
    double F;
    HessianResult hessian;
    EndCheck check;
    MaxlikResult run;
};

// True when the leading n x n block of H is positive definite (a Cholesky pass).
bool positive_definite(Mat1<const double> H, int n) {
    Array2<double> L(n, n, 0.0);
    for (int j = 1; j <= n; ++j) {
        double d = H(j, j);
        for (int k = 1; k < j; ++k) d -= L(j, k) * L(j, k);
        if (!(d > 0.0) || !std::isfinite(d)) return false;
        L(j, j) = std::sqrt(d);
        for (int i = j + 1; i <= n; ++i) {
            double v = H(i, j);
            for (int k = 1; k < j; ++k) v -= L(i, k) * L(j, k);
            L(i, j) = v / L(j, j);
        }
    }
    return true;
}

// One Newton step from P with the inverse Hessian H and the accurate gradient G: the
// full step, else a half, a quarter, an eighth, each within the profile's share of the
// room; taken when it lowers F. False when H is not positive definite or no step lowers F.
bool newton_step(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, int NPAR, double& F, int NABS,
                 Mat1<const double> H, Vec1<const double> G) {
    if (!positive_definite(H, NPAR)) return false;
    Array1<double> D(NPAR), T(NPAR);
    for (int i = 1; i <= NPAR; ++i) {
        D(i) = 0.0;
        for (int j = 1; j <= NPAR; ++j) D(i) -= H(i, j) * G(j);
    }
    double t = 1.0;
    if (prof.boundary_share > 0.0) t = std::min(t, prof.boundary_share * obj.room(P, D.view(), NPAR));
    for (int k = 0; k < 4; ++k, t *= 0.5) {
        for (int i = 1; i <= NPAR; ++i) T(i) = P(i) + t * D(i);
        const double FT = ML_OBJECTIVE(s, prof, obj, T.view(), NPAR);
        if (FT < F) {
            for (int i = 1; i <= NPAR; ++i) P(i) = i <= NABS ? std::fabs(T(i)) : T(i);
            F = FT;
            return true;
        }
    }
    return false;
}

}  // namespace

Estimate estimate(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, int NPAR, double& F, int NABS,
                  double STEP, Mat1<double> H) {
    Estimate e;
    e.run = MAXLIK(s, prof, obj, P, NPAR, F, NABS);
    e.F = F;
    if (e.run.stop == DfpStop::Refused) {
        e.hessian = NUM_HESSIAN(s, prof, obj, P, STEP, NPAR, H, F);  // refuses with its own line
        return e;
    }
    e.iterations = e.run.iter;
    Array1<double> G(NPAR);
    // The gradient, the inverse Hessian and their check at the point P holds.
    const auto check_here = [&] {
        accurate_gradient(s, prof, obj, P, G.view(), NPAR);
        e.hessian = NUM_HESSIAN(s, prof, obj, P, STEP, NPAR, H, F);
        e.check = end_check(G.view(), e.hessian, H, NPAR);
    };
    bool gaining = true;  // the last restart raised the log-likelihood by END_RESTART_GAIN
    for (;;) {
        check_here();
        for (int k = 0; k < prof.newton_steps && !e.check.done; ++k) {
            if (!newton_step(s, prof, obj, P, NPAR, F, std::min(NABS, NPAR), H, G.view())) break;
            ++e.newton_steps;
            e.F = F;
            trace(s, Rec().text(" NEWTON STEP AT THE SOLUTION, LOG L = ").G(15, 5, -F).str());
            check_here();
        }
        if (e.check.done || e.restarts == prof.restarts || !gaining) break;
        // A restart that ends no higher in likelihood than the point it left is
        // undone: the estimate is the best point any run reached.
        const Kept kept(P, H, NPAR, e, F);
        if (!obj.restart_point(s, P, NPAR)) break;
        ++e.restarts;
        trace(s, " THE GRADIENT AT THE POINT REACHED IS NOT SMALL");
        e.run = DFP_RESTART(s, prof, obj, P, NPAR, F, NABS);
        e.iterations += e.run.iter;
        if (!(F < kept.F)) {
            kept.restore(P, H, NPAR, e, F);
            ML_OBJECTIVE(s, prof, obj, P, NPAR);  // the model's arrays at the estimate again
            trace(s, " THE RESTART REACHED NO HIGHER LIKELIHOOD: THE EARLIER POINT IS KEPT");
            break;
        }
        gaining = kept.F - F >= END_RESTART_GAIN;
        e.F = F;
    }
    if (!e.check.small) report(s, NOT_AT_MAXIMUM_LINE);
    return e;
}

}  // namespace velta::mlkit
