// The residual diagnostic tests. Each fills its scratch columns and the auxiliary list,
// then run_auxiliary() forms and sweeps the moment matrix and computes n R^2 and the F
// form; the test prints what it returns.
#include "regression/diagnostics.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/edit.hpp"
#include "regression/aux_regression.hpp"
#include "regression/least_squares.hpp"
#include "regression/list_text.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

constexpr const char* INDENT = "     ";
constexpr int RESET_POWERS = 3;  // f^2, f^3, f^4
constexpr int IV = 2;

// The auxiliary list REG_VAR(1..L) over t0..NF; the first `lagged` entries are read at
// their REG_LAG. C regressors besides the P tested ones. Nothing is computed beyond
// pivot 1 when the list has a single regressor.
AuxTestResult run_auxiliary(Session& s, int L, int t0, int lagged, int C, int P) {
    Mat1<double> W = s.WORK_MOM.view();
    AuxTestResult a;
    a.n = s.NF - t0 + 1;
    a.C = C;
    a.P = P;
    aux_moments(s, L, t0, lagged);
    a.tss = W(L, L);
    regression_ls::SWEEP_PIVOT(s, W, 1, L);
    if (L - 1 <= 1) return a;
    // As in OLS_SWEEP: unless 1 / (first regressor's sum of squares), truncated, is the
    // observation count, the total sum of squares is taken about the projection on the
    // first regressor (about the mean when it is the constant).
    if (std::trunc(W(1, 1)) != static_cast<double>(a.n)) a.tss = W(L, L);
    for (int p = 2; p <= L - 1; ++p) regression_ls::SWEEP_PIVOT(s, W, p, L);
    a.ran = true;
    a.rss = swept_rss(W(L, L));
    a.r2 = 1.0 - a.rss / a.tss;
    a.nr2 = a.n * a.r2;
    a.D2 = a.n - C - P;
    if (P > 0) a.F = (static_cast<double>(a.D2) / P) * a.r2 / (1.0 - a.r2);
    return a;
}

// Why a test with L entries and `scratch` scratch columns over t0..NF cannot run, or
// nullptr.
const char* cannot_run(const Session& s, int L, int scratch, int t0) {
    if (!scratch_columns_free(s, scratch)) return NO_FREE_COLUMNS;
    if (L > MOMDIM) return LIST_TOO_LONG;
    if (s.NS < 1 || s.NF > MAXOBS) return SAMPLE_OUT_OF_RANGE;
    if (s.NF - t0 + 1 <= L - 1) return TOO_FEW_OBSERVATIONS;
    return nullptr;
}

void write_not_computed(Session& s, const std::string& test, const char* why) {
    report(s, not_computed_line(INDENT, test, why));
}

void write_chi_square_and_f(Session& s, const char* label, const AuxTestResult& a) {
    if (!a.ran) return;
    report(s, Rec().text(INDENT).text(label).I(3, a.P).text(" D.F.=").G(13, 6, a.nr2).str());
    report(s, Rec().X(20).text("F FORM(").I(3, a.P).text(",").I(3, a.D2).text(")=").G(13, 6, a.F).str());
}

// RESET and LM keep the equation's K regressors as entries 1..K and append their own;
// the entries after K are put back as they were found.
class AppendedEntries {
public:
    AppendedEntries(Session& s, int from, int to) : s_(s), from_(from), saved_() {
        for (int i = from; i <= to; ++i) saved_.push_back(s.REG_VAR(i));
    }
    ~AppendedEntries() {
        for (std::size_t k = 0; k < saved_.size(); ++k) s_.REG_VAR(from_ + static_cast<int>(k)) = saved_[k];
    }
    AppendedEntries(const AppendedEntries&) = delete;
    AppendedEntries& operator=(const AppendedEntries&) = delete;

private:
    Session& s_;
    int from_;
    std::vector<int> saved_;
};

// ARCH and Sargan keep REG_VAR and REG_LAG in REG_VAR_SAVE and REG_LAG_SAVE and restore
// them from there.
class SavedList {
public:
    explicit SavedList(Session& s) : s_(s) {
        for (int i = 1; i <= MAXLIST; ++i) {
            s.REG_VAR_SAVE(i) = s.REG_VAR(i);
            s.REG_LAG_SAVE(i) = s.REG_LAG(i);
        }
    }
    ~SavedList() {
        for (int i = 1; i <= MAXLIST; ++i) {
            s_.REG_VAR(i) = s_.REG_VAR_SAVE(i);
            s_.REG_LAG(i) = s_.REG_LAG_SAVE(i);
        }
    }
    SavedList(const SavedList&) = delete;
    SavedList& operator=(const SavedList&) = delete;

private:
    Session& s_;
};

// RESET's powers are formed of (f - shift) / scale rather than of the fitted values f.
// The test depends only on the space its regressors span, and that space is the same:
// scaling multiplies each power by a constant, and with the constant among the
// equation's regressors a shift only adds multiples of 1 and f, which the equation's
// regressors already span (f is their combination). Raw powers of fitted values that
// vary little about a large level (an equation in logs) are nearly collinear with the
// constant, and their sweep keeps too few digits; centred and scaled powers are not.
struct PowerBase {
    double shift = 0.0, scale = 1.0;
};

PowerBase power_base(const Session& s, int K, int t0) {
    PowerBase b;
    if (unlagged_entry(s, CNST_COL, K) != 0) {
        double sum = 0.0;
        for (int t = t0; t <= s.NF; ++t) sum += s.FITTED(t);
        b.shift = sum / (s.NF - t0 + 1);
    }
    double largest = 0.0;
    for (int t = t0; t <= s.NF; ++t) largest = std::max(largest, std::fabs(s.FITTED(t) - b.shift));
    if (largest > 0.0 && std::isfinite(largest)) b.scale = largest;
    return b;
}

}  // namespace

AuxTestResult ARCH_TEST(Session& s) {
    const SavedList keep(s);
    const int L = 3, t0 = s.NS + 1;
    if (const char* why = cannot_run(s, L, 2, t0)) {
        write_not_computed(s, "ARCH TEST", why);
        return {};
    }
    for (int t = 1; t <= MAXOBS; ++t) s.WORK_SERIES(t) = s.RESID(t) * s.RESID(t);
    const int sq = s.NVAR + 1, sq_lag = s.NVAR + 2;
    for (int t = t0; t <= s.NF; ++t) {
        s.DATA_X(sq, t) = s.WORK_SERIES(t);
        s.DATA_X(sq_lag, t) = s.WORK_SERIES(t - 1);
    }
    s.REG_VAR(1) = CNST_COL;
    s.REG_VAR(2) = sq_lag;
    s.REG_VAR(3) = sq;
    const AuxTestResult a = run_auxiliary(s, L, t0, 0, 1, 1);
    write_chi_square_and_f(s, " ARCH TEST  WITH", a);
    return a;
}

AuxTestResult LM_TEST(Session& s, int P) {
    const int K = s.NREG, L = K + P + 1, t0 = s.NS + P;
    const std::string name = "LM TEST(" + std::to_string(P) + ")";
    if (P < 1) return {};
    if (const char* why = cannot_run(s, L, P + 1, t0)) {
        write_not_computed(s, name, why);
        return {};
    }
    const AppendedEntries keep(s, K + 1, L);
    for (int t = t0; t <= s.NF; ++t)
        for (int j = 0; j <= P; ++j) s.DATA_X(s.NVAR + 1 + j, t) = s.RESID(t - j);
    for (int j = 1; j <= P; ++j) s.REG_VAR(K + j) = s.NVAR + 1 + j;
    s.REG_VAR(L) = s.NVAR + 1;
    const AuxTestResult a = run_auxiliary(s, L, t0, K, K, P);
    write_chi_square_and_f(s, " LM STATISTIC WITH", a);
    return a;
}

AuxTestResult RESET_TEST(Session& s) {
    const int K = s.NREG, P = RESET_POWERS, L = K + P + 1, t0 = s.NS;
    if (const char* why = cannot_run(s, L, P + 1, t0)) {
        write_not_computed(s, "RESET TEST FOR LINEARITY", why);
        return {};
    }
    const AppendedEntries keep(s, K + 1, L);
    const PowerBase base = power_base(s, K, t0);
    for (int t = t0; t <= s.NF; ++t) {
        s.DATA_X(s.NVAR + 1, t) = s.RESID(t);
        const double f = (s.FITTED(t) - base.shift) / base.scale;
        double power = f;
        for (int j = 1; j <= P; ++j) {
            power *= f;
            s.DATA_X(s.NVAR + 1 + j, t) = power;
        }
    }
    for (int j = 1; j <= P; ++j) s.REG_VAR(K + j) = s.NVAR + 1 + j;
    s.REG_VAR(L) = s.NVAR + 1;
    const AuxTestResult a = run_auxiliary(s, L, t0, K, K, P);
    write_chi_square_and_f(s, " RESET TEST FOR LINEARITY WITH", a);
    return a;
}

AuxTestResult SARGAN_TEST(Session& s, Vec1<const int> INSTR, int NINSTR) {
    const SavedList keep(s);
    const int M = NINSTR, L = M + 1, t0 = s.NS;
    if (M <= 1) return {};  // a single instrument: the test ends after pivot 1 and prints nothing
    if (const char* why = cannot_run(s, L, 1, t0)) {
        write_not_computed(s, "SARGAN INSTRUMENT TEST", why);
        return {};
    }
    for (int i = 1; i <= M; ++i) s.REG_VAR(i) = INSTR(i);
    for (int t = t0; t <= s.NF; ++t) s.DATA_X(s.NVAR + 1, t) = s.RESID(t);
    s.REG_VAR(L) = s.NVAR + 1;
    const AuxTestResult a = run_auxiliary(s, L, t0, 0, M, 0);
    report(s, Rec().text(INDENT).text("SARGAN INSTRUMENT TEST  WITH").I(3, M - s.NREG).text(" D.F.=").G(13, 6, a.nr2)
                  .str());
    report(s, "");
    return a;
}

NormalityResult NORMALITY_TEST(Session& s) {
    const double n = s.NF - s.NS + 1;
    double m2 = 0, m3 = 0, m4 = 0;
    for (int t = s.NS; t <= s.NF; ++t) {
        const double e = s.RESID(t);
        m2 += e * e;
        m3 += e * e * e;
        m4 += e * e * e * e;
    }
    m2 /= n;
    m3 /= n;
    m4 /= n;
    NormalityResult r;
    r.skewness = m3 / std::pow(m2, 1.5);
    r.kurtosis = m4 / (m2 * m2);  // about 3 for normal residuals: not reduced by 3
    r.bera_jarque = n * (r.kurtosis - 3.0) * (r.kurtosis - 3.0) / 24.0 + n * r.skewness * r.skewness / 6.0;
    return r;
}

void residual_diagnostic_tests(Session& s, RegressionState& r) {
    const int n = s.NF - s.NS + 1, K = s.NREG;
    ARCH_TEST(s);
    if (n - K > 20) LM_TEST(s, 8);
    if (n - K > 12) LM_TEST(s, 4);
    LM_TEST(s, 2);
    LM_TEST(s, 1);
    RESET_TEST(s);
    if (r.EST_METHOD == IV) SARGAN_TEST(s, r.INSTR.view(), r.NINSTR);
}

void residual_normality_test(Session& s) {
    const NormalityResult r = NORMALITY_TEST(s);
    const struct {
        const char* label;
        double value;
    } rows[] = {
        {" SKEWNESS (CENTERED ON 0 )  =", r.skewness},
        {" KURTOSIS (CENTERED ON 3 )  =", r.kurtosis},
        {" BERA-JARQUE NORMALITY TEST (CHI SQ(2)) =", r.bera_jarque},
    };
    for (const auto& row : rows) {
        report(s, Rec().text(INDENT).text(row.label).G(13, 6, row.value).str());
        report(s, "");
    }
}

}  // namespace velta
