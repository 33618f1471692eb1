// DFPMIN and NUM_GRADIENT. The run is judged on objective values alone; the kit's own
// additions are the stops for a flat or non-finite likelihood and the skipped update
// where the curvature products are not positive and finite (the update would divide
// by them).
#include "mlkit/minimiser.hpp"

#include <cmath>

#include "core/edit.hpp"
#include "mlkit/line_search.hpp"
#include "shell/windows.hpp"

namespace velta::mlkit {
namespace {

// The iteration line of the profile.
void write_iteration_line(Session& s, const Profile& prof, int ITS, double FP) {
    Rec line;
    line.text(" DFP ITERATION NUMBER ").I(4, ITS);
    switch (prof.iteration_line) {
    case IterationLine::TraceWithValue: trace(s, line.text(" L.F.=").G(12, 4, FP).str()); break;
    case IterationLine::ReportPlain: report(s, line.str()); break;
    case IterationLine::ReportWithValue: report(s, line.text(" L.F.= ").G(12, 4, FP).str()); break;
    }
}

// The progress bar as DFPMIN drives it: states 1, 2, 3, 4, 1, ... once per iteration.
class Progress {
public:
    Progress(Session& s, const Profile& prof) : s_(s), prof_(prof) {}
    // A minimiser-owned bar is shown at state 0 with a starting prompt and marked open. A
    // driver-owned bar only sets its counter to 1, so its first turn shows 1.
    void open() {
        if (prof_.progress == ProgressOwner::Minimiser) {
            s_.WINDOW_TITLE = prof_.progress_title;
            s_.PROMPT_LINES(1) = "BEGINING";
            counter_ = 0;
            SHOW_PROGRESS(s_, s_.WINDOW_TITLE.str(), 1, 0);
            open_ = true;
        } else if (prof_.progress == ProgressOwner::Driver) {
            counter_ = 1;
        }
    }
    // Driver-owned bars show and then advance; minimiser-owned bars advance and then show. From
    // their opening counters, both show 1, 2, 3, 4, 1 and so on.
    void turn() {
        if (prof_.progress == ProgressOwner::Driver) {
            SHOW_PROGRESS(s_, prof_.progress_title, 1, counter_);
            if (++counter_ == 5) counter_ = 1;
        } else if (prof_.progress == ProgressOwner::Minimiser) {
            s_.WINDOW_TITLE = "MAXIMISATION IS";
            if (++counter_ == 5) counter_ = 1;
            SHOW_PROGRESS(s_, s_.WINDOW_TITLE.str(), 1, counter_);
        }
    }
    void close() {
        // State 5 is shown only for a bar this object opened, and a second close shows nothing.
        if (open_) SHOW_PROGRESS(s_, s_.WINDOW_TITLE.str(), 1, 5);
        open_ = false;
    }

private:
    Session& s_;
    const Profile& prof_;
    int counter_ = 0;
    bool open_ = false;
};

// The stop line for a start or gradient that gives no direction; empty when it does.
std::string_view no_direction(double F, Vec1<const double> G, int NPAR) {
    bool all_zero = true;
    // A non-finite value or gradient entry takes precedence over an all-zero gradient.
    if (!std::isfinite(F)) return NOT_FINITE_STOP_LINE;
    for (int i = 1; i <= NPAR; ++i) {
        if (!std::isfinite(G(i))) return NOT_FINITE_STOP_LINE;
        if (G(i) != 0.0) all_zero = false;
    }
    return all_zero ? FLAT_STOP_LINE : std::string_view();
}

std::string_view stop_line(LineEnd e) {
    switch (e) {
    case LineEnd::Flat: return FLAT_STOP_LINE;
    case LineEnd::NoBracket: return UNBOUNDED_STOP_LINE;
    case LineEnd::NotFinite:
    // Minimum falls through to the not-finite line; DFPMIN calls this only for other ends.
    case LineEnd::Minimum: break;
    }
    return NOT_FINITE_STOP_LINE;
}

}  // namespace

void NUM_GRADIENT(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, Vec1<double> G, int NPAR) {
    Array1<double> P0(NPAR);
    for (int i = 1; i <= NPAR; ++i) P0(i) = P(i);
    for (int i = 1; i <= NPAR; ++i) {
        // central_difference leaves P(i) at p0 - h, so every coordinate is reset before each
        // component.
        for (int j = 1; j <= NPAR; ++j) P(j) = P0(j);
        double h = prof.gradient_step * P0(i);
        // A step under the floor becomes +1.0E-10 whatever the sign of P0(i). For P0(i) = 0 the
        // relative step would otherwise be zero.
        if (std::fabs(h) < GRADIENT_STEP_FLOOR) h = GRADIENT_STEP_FLOOR;
        h = step_inside(prof, obj, P0.view(), NPAR, i, h, GRADIENT_ROOM_SHARE);
        G(i) = central_difference(s, prof, obj, P, NPAR, i, P0(i), h);
    }
    for (int i = 1; i <= NPAR; ++i) P(i) = P0(i);
}

double central_difference(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, int NPAR, int i, double p0,
                          double h) {
    P(i) = p0 + h;
    const double f1 = ML_OBJECTIVE(s, prof, obj, P, NPAR);
    P(i) = p0 - h;
    const double f2 = ML_OBJECTIVE(s, prof, obj, P, NPAR);
    // Returns (f1 - f2) / (2h), with both values taken through ML_OBJECTIVE while P is perturbed
    // in place.
    return (f1 - f2) * 0.5 / h;
}

DfpStop DFPMIN(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, int NPAR, double FTOL, int& ITER,
               double& FRET) {
    // ITER is 0 on every early return, the refusal included.
    ITER = 0;
    if (!npar_accepted(s, prof, "DFPMIN", NPAR, P.size())) return DfpStop::Refused;
    const int n = NPAR;
    Array1<double> G(n), XI(n), DG(n), HDG(n);
    Array2<double> HESSIN(n, n, 0.0);

    double FP = ML_OBJECTIVE(s, prof, obj, P, NPAR);
    NUM_GRADIENT(s, prof, obj, P, G.view(), NPAR);
    FRET = FP;
    if (const std::string_view why = no_direction(FP, G.view(), n); !why.empty()) {
        report(s, why);
        return DfpStop::Flat;
    }

    Progress progress(s, prof);
    progress.open();
    // The inverse Hessian starts as the identity, so the first direction is steepest descent.
    for (int i = 1; i <= n; ++i) {
        HESSIN(i, i) = 1.0;
        XI(i) = -G(i);
    }
    for (int ITS = 1; ITS <= DFP_ITMAX; ++ITS) {
        write_iteration_line(s, prof, ITS, FP);
        progress.turn();
        ITER = ITS;
        const LineEnd end = LINE_MINIMISE(s, prof, obj, P, XI.view(), n, FRET);
        // This is a relative-change test. Example FTOL = 1.0E-6, FP = 100, FRET = 100.00004:
        // 8.0E-5 <= about 2.0E-4, so the run has converged.
        const bool converged = 2.0 * std::fabs(FRET - FP) <= FTOL * (std::fabs(FRET) + std::fabs(FP) + prof.eps);
        // A line along which nothing changes at a point whose value agrees with the
        // last one is convergence by the same test; every other failed search stops.
        if (converged && (end == LineEnd::Minimum || end == LineEnd::Flat)) {
            progress.close();
            return DfpStop::Converged;
        }
        if (end != LineEnd::Minimum) {
            progress.close();
            report(s, stop_line(end));
            return DfpStop::Flat;
        }

        FP = FRET;
        for (int i = 1; i <= n; ++i) DG(i) = G(i);
        // Re-evaluated at the new P so that FRET and the model's state match it before the
        // gradient is taken.
        FRET = ML_OBJECTIVE(s, prof, obj, P, NPAR);
        NUM_GRADIENT(s, prof, obj, P, G.view(), NPAR);
        // Only a non-finite value or gradient stops here. An all-zero gradient yields a zero
        // direction, and the next line search decides.
        if (no_direction(FRET, G.view(), n) == NOT_FINITE_STOP_LINE) {
            progress.close();
            report(s, NOT_FINITE_STOP_LINE);
            return DfpStop::Flat;
        }
        // DG becomes the change in gradient. FAC = DG.XI and FAE = DG.HESSIN.DG are the two
        // products the update divides by.
        for (int i = 1; i <= n; ++i) DG(i) = G(i) - DG(i);
        for (int i = 1; i <= n; ++i) {
            HDG(i) = 0.0;
            for (int j = 1; j <= n; ++j) HDG(i) += HESSIN(i, j) * DG(j);
        }
        double FAC = 0.0, FAE = 0.0;
        for (int i = 1; i <= n; ++i) {
            FAC += DG(i) * XI(i);
            FAE += DG(i) * HDG(i);
        }
        // The update divides by both products: skipped unless both are positive and finite.
        if (FAC > 0.0 && FAE > 0.0 && std::isfinite(FAC) && std::isfinite(FAE)) {
            FAC = 1.0 / FAC;
            const double FAD = 1.0 / FAE;
            // DG is reused as XI/FAC - HDG/FAE, the vector of the extra rank-one term in the BFGS
            // form.
            for (int i = 1; i <= n; ++i) DG(i) = FAC * XI(i) - FAD * HDG(i);
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j)
                    HESSIN(i, j) = HESSIN(i, j) + FAC * XI(i) * XI(j) - FAD * HDG(i) * HDG(j) + FAE * DG(i) * DG(j);
        }
        // The next direction is -HESSIN times the new gradient, using the updated matrix or, when
        // the update was skipped, the unchanged one.
        for (int i = 1; i <= n; ++i) {
            XI(i) = 0.0;
            for (int j = 1; j <= n; ++j) XI(i) -= HESSIN(i, j) * G(j);
        }
    }
    // Reached only after DFP_ITMAX iterations without a stop; ITER then equals DFP_ITMAX.
    progress.close();
    report(s, ITERATION_LIMIT_LINE);
    return DfpStop::IterationLimit;
}

}  // namespace velta::mlkit
