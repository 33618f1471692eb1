// Bracketing by golden-ratio steps with parabolic extrapolation, then Brent's method
// (parabolic interpolation, golden-section steps where a parabola is not trusted).
#include "mlkit/line_search.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "shell/windows.hpp"

namespace velta::mlkit {
namespace {

// |a| with the sign of b, positive when b is zero.
double with_sign_of(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

bool finite(double a, double b, double c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

}  // namespace

LineEnd BRACKET_MINIMUM(LineFunction f, double GLIMIT, double& AX, double& BX, double& CX, double& FA, double& FB,
                        double& FC) {
    FA = f(AX);
    FB = f(BX);
    // Orders the pair so the search runs downhill from AX through BX. CX starts one golden step
    // past BX: with AX = 0, BX = 1 and FB < FA, CX = 2.618.
    if (FB > FA) {
        std::swap(AX, BX);
        std::swap(FA, FB);
    }
    CX = BX + GOLD * (BX - AX);
    FC = f(CX);
    // Each pass extrapolates while values still fall from BX to CX; the loop ends once FB < FC.
    for (int step = 0; FB >= FC; ++step) {
        // Going on from here would never end: the bound, and the two ways the
        // values stop carrying information.
        if (!finite(AX, BX, CX) || !std::isfinite(FB) || !std::isfinite(FC)) return LineEnd::NotFinite;
        if (FA == FB && FB == FC) return LineEnd::Flat;
        if (step == MAX_BRACKET_STEPS) return LineEnd::NoBracket;
        const double R = (BX - AX) * (FB - FC);
        const double Q = (BX - CX) * (FB - FA);
        // This is the vertex of the parabola through the three points. Its denominator keeps at
        // least BRACKET_TINY in magnitude with the sign of Q - R, so collinear points give a
        // distant but finite U.
        const double denom = 2.0 * with_sign_of(std::max(std::fabs(Q - R), BRACKET_TINY), Q - R);
        double U = BX - ((BX - CX) * Q - (BX - AX) * R) / denom;
        // ULIM is the farthest extrapolation allowed: GLIMIT times the last step, measured past
        // CX.
        const double ULIM = BX + GLIMIT * (CX - BX);
        double FU;
        // When U lies between BX and CX: if FU < FC, (BX, U, CX) brackets; if FU > FB, (AX, BX, U)
        // brackets. Either way, continue re-tests FB >= FC and ends the loop. If neither holds, a
        // golden step is taken.
        if ((BX - U) * (U - CX) > 0.0) {
            FU = f(U);
            if (FU < FC) {
                AX = BX;
                FA = FB;
                BX = U;
                FB = FU;
                continue;
            }
            if (FU > FB) {
                CX = U;
                FC = FU;
                continue;
            }
            U = CX + GOLD * (CX - BX);
            FU = f(U);
        } else if ((CX - U) * (U - ULIM) > 0.0) {
            FU = f(U);
            if (FU < FC) {
                BX = CX;
                CX = U;
                U = CX + GOLD * (CX - BX);
                FB = FC;
                FC = FU;
                FU = f(U);
            }
        } else if ((U - ULIM) * (ULIM - CX) >= 0.0) {
            U = ULIM;
            FU = f(U);
        } else {
            U = CX + GOLD * (CX - BX);
            FU = f(U);
        }
        AX = BX;
        BX = CX;
        CX = U;
        FA = FB;
        FB = FC;
        FC = FU;
    }
    // The loop also ends when a comparison meets an undefined value. An infinite value
    // on either side of a finite FB still brackets it.
    if (!finite(AX, BX, CX) || !std::isfinite(FB) || !(FB < FC)) return LineEnd::NotFinite;
    return LineEnd::Minimum;
}

double BRENT(LineFunction f, int ITMAX, double AX, double BX, double CX, double TOL, double& XMIN, bool* exhausted) {
    // A < B are the bracket ends. X is the lowest point found, W the second lowest and V the
    // previous W. E is the step before last and D the last step.
    double A = std::min(AX, CX), B = std::max(AX, CX);
    double V = BX, W = BX, X = BX;
    double D = 0.0, E = 0.0;
    double FX = f(X);
    double FV = FX, FW = FX;
    if (exhausted) *exhausted = true;
    for (int it = 1; it <= ITMAX; ++it) {
        const double XM = 0.5 * (A + B);
        // Example TOL = 1.0E-4, X = 1: TOL1 is about 1.0E-4 and TOL2 about 2.0E-4. The test passes
        // once both ends lie within TOL2 of X.
        const double TOL1 = TOL * std::fabs(X) + ZEPS;
        const double TOL2 = 2.0 * TOL1;
        if (std::fabs(X - XM) <= TOL2 - 0.5 * (B - A)) {
            if (exhausted) *exhausted = false;
            break;
        }
        bool golden = true;
        // A parabola through X, W and V is tried only when the step before last exceeded TOL1.
        if (std::fabs(E) > TOL1) {
            const double R = (X - W) * (FX - FV);
            double Q = (X - V) * (FX - FW);
            double PP = (X - V) * Q - (X - W) * R;
            Q = 2.0 * (Q - R);
            if (Q > 0.0) PP = -PP;
            Q = std::fabs(Q);
            const double ETEMP = E;
            E = D;
            // The parabolic step is accepted only when it is under half the step before last and
            // lands strictly inside (A, B). Near an end it is replaced by TOL1 toward the
            // midpoint.
            if (!(std::fabs(PP) >= std::fabs(0.5 * Q * ETEMP) || PP <= Q * (A - X) || PP >= Q * (B - X))) {
                golden = false;
                D = PP / Q;
                const double U = X + D;
                if (U - A < TOL2 || B - U < TOL2) D = with_sign_of(TOL1, XM - X);
            }
        }
        if (golden) {
            // Golden section steps into the larger of the two segments around X.
            E = X >= XM ? A - X : B - X;
            D = CGOLD * E;
        }
        // No trial falls closer than TOL1 to X.
        const double U = std::fabs(D) >= TOL1 ? X + D : X + with_sign_of(TOL1, D);
        const double FU = f(U);
        // A lower value moves X and shrinks the bracket on the far side. A higher value only
        // narrows the bracket and may replace W or V.
        if (FU <= FX) {
            if (U >= X) A = X;
            else B = X;
            V = W;
            FV = FW;
            W = X;
            FW = FX;
            X = U;
            FX = FU;
        } else {
            if (U < X) A = U;
            else B = U;
            if (FU <= FW || W == X) {
                V = W;
                FV = FW;
                W = U;
                FW = FU;
            } else if (FU <= FV || V == X || V == W) {
                V = U;
                FV = FU;
            }
        }
    }
    XMIN = X;
    return FX;
}

double LINE_OBJECTIVE(Session& s, const Profile& prof, Objective& obj, LineState& line, double X) {
    for (int j = 1; j <= line.NCOM; ++j) line.XT(j) = line.PCOM(j) + X * line.XICOM(j);
    return ML_OBJECTIVE(s, prof, obj, line.XT.view(), line.NCOM);
}

LineEnd LINE_MINIMISE(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, Vec1<double> XI, int NPAR,
                      double& FRET) {
    LineState line{NPAR, Array1<double>(NPAR), Array1<double>(NPAR), Array1<double>(NPAR)};
    for (int j = 1; j <= NPAR; ++j) {
        line.PCOM(j) = P(j);
        line.XICOM(j) = XI(j);
    }
    // Under a boundary share the line holds only the points within that share of the
    // room on either side; the direction is shortened so that its first trial (x = 1)
    // lies at most there. Points beyond get the model's penalty without an evaluation.
    double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
    if (prof.boundary_share > 0.0) {
        hi = prof.boundary_share * obj.room(line.PCOM.view(), line.XICOM.view(), NPAR);
        Array1<double> back(NPAR);
        for (int j = 1; j <= NPAR; ++j) back(j) = -line.XICOM(j);
        lo = -prof.boundary_share * obj.room(line.PCOM.view(), back.view(), NPAR);
        // Rescaling happens only when the limit falls inside the first trial: the direction is
        // multiplied by hi, and lo is expressed in the new units. Example: hi = 0.6 and lo = -0.2
        // give XICOM*0.6, lo = -1/3 and hi = 1.
        if (hi > 0.0 && hi < 1.0) {
            for (int j = 1; j <= NPAR; ++j) line.XICOM(j) *= hi;
            lo /= hi;
            hi = 1.0;
        }
    }
    // The bracketing evaluates the start point (x = 0) first; kept for a failed search.
    double f_start = 0.0;
    bool started = false;
    auto f = [&](double x) {
        // Points outside [lo, hi] return the profile's penalty with no evaluation, and such a
        // point is not recorded as the start value.
        if (x < lo || x > hi) return prof.penalty;
        const double v = LINE_OBJECTIVE(s, prof, obj, line, x);
        if (!started) {
            f_start = v;
            started = true;
        }
        return v;
    };
    // XX is the middle abscissa and BX receives the third; its 2.0 is overwritten by the
    // bracketing before use.
    double AX = 0.0, XX = 1.0, BX = 2.0, FA = 0.0, FX = 0.0, FB = 0.0;
    LineEnd end = BRACKET_MINIMUM(f, prof.glimit, AX, XX, BX, FA, FX, FB);
    double XMIN = 0.0;
    if (end == LineEnd::Minimum) {
        bool exhausted = false;
        FRET = BRENT(f, prof.brent_itmax, AX, XX, BX, LINE_TOL, XMIN, &exhausted);
        if (exhausted) trace(s, " Brent exceed maximum iterations.");
        // A non-finite Brent result is handled like a failed bracket: P stays where it was and XI
        // is cleared.
        if (!std::isfinite(FRET) || !std::isfinite(XMIN)) end = LineEnd::NotFinite;
    }
    if (end != LineEnd::Minimum) {
        FRET = f_start;
        for (int j = 1; j <= NPAR; ++j) XI(j) = 0.0;
        return end;
    }
    for (int j = 1; j <= NPAR; ++j) {
        // The step is taken along the possibly rescaled direction, so XI holds the actual
        // displacement of P.
        XI(j) = XMIN * line.XICOM(j);
        P(j) = P(j) + XI(j);
    }
    return end;
}

}  // namespace velta::mlkit
