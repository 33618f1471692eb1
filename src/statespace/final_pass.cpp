// The errors of the pass are kept in the module's own array rather than in scratch
// columns of the data set, so that nothing above NVAR is overwritten and a stored series
// holds MISSING_VALUE wherever the pass computed nothing.
#include "statespace/final_pass.hpp"

#include <algorithm>

#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "mlkit/mlkit.hpp"
#include "shell/calendar.hpp"
#include "shell/data_main.hpp"
#include "shell/dialogs.hpp"
#include "shell/windows.hpp"
#include "statespace/state.hpp"

namespace velta {

namespace {

class FinalPassObserver final : public KalPassObserver {
public:
    FinalPassObserver(Session& s, Array2<double>& err) : s_(s), st_(kalman_state(s)), err_(err) {}

    // Copies the leading M x M block of P (leading dimension KAL_LDS) into a dense block of
    // leading dimension M, so a record holds exactly M*M values; with M = 3, P(1,2) is read at 0 +
    // 1*40 = 40 and lands in cov[3].
    void updated(int t, const double* a, const double* P, const double*, const double*) override {
        const int M = s_.KAL_M();
        std::array<double, KAL_MAX_STATES * KAL_MAX_STATES> cov{};
        for (int j = 0; j < M; ++j)
            for (int i = 0; i < M; ++i) cov[static_cast<std::size_t>(i + j * M)] = P[i + j * KAL_LDS];
        // The && means the covariance record is not written once the state record fails.
        // last_record rises only on a full write; any failure sets write_failed_ for
        // kal_final_pass to act on after the pass.
        const bool ok = st_.tempreg1.write(t, {a, static_cast<std::size_t>(M)}) &&
                        st_.tempreg2.write(t, {cov.data(), static_cast<std::size_t>(M * M)});
        if (ok) st_.last_record = t;
        else write_failed_ = true;
    }

    void counted(int t, const double* a, const double* v) override {
        report_state_row(s_, t, a);
        // err is indexed (series 1..N, period). Only counted periods t >= t0 get values; every
        // other entry keeps the MISSING_VALUE given at construction.
        for (int i = 1; i <= s_.KAL_N(); ++i) err_(i, t) = v[i - 1];
        // Stays 0 when the loop ends before t0, for example on a penalty.
        last_counted_ = t;
    }

    int last_counted() const { return last_counted_; }
    bool write_failed() const { return write_failed_; }

private:
    Session& s_;
    KalmanState& st_;
    Array2<double>& err_;
    int last_counted_ = 0;
    bool write_failed_ = false;
};

}  // namespace

void report_date(Session& s, int t) {
    for (const std::string& r : FreeWriter().add(OBS_TO_DATE(s, t)).finish()) report(s, r);
}

void report_state_row(Session& s, int t, const double* a) {
    const int M = s.KAL_M();
    report_date(s, t);
    report_values(s, a, M, 8, true);
    // KAL_COL slots 30 + i hold the column of saved state i (0 when it is not saved); slots 1..N
    // hold the observed columns.
    for (int i = 1; i <= M; ++i)
        if (const int col = s.KAL_COL()(30 + i); col != 0) s.DATA_X(col, t) = a[i - 1];
}

void report_error_table(Session& s, std::string_view heading, const Array2<double>& err, int first, int last) {
    const int N = s.KAL_N();
    report(s, heading);
    std::array<double, KAL_MAX_OBSERVED> row{};
    for (int t = first; t <= last; ++t) {
        report_date(s, t);
        for (int i = 1; i <= N; ++i) row[static_cast<std::size_t>(i - 1)] = err(i, t);
        report_values(s, row.data(), N, 8, true);
    }
}

void ask_state_columns(Session& s, std::string_view question, std::string_view title, std::string_view prompt) {
    const int M = s.KAL_M();
    // All slots are cleared first, so an answer of NO or an early return leaves no state written
    // into a column from an earlier visit.
    for (int i = 1; i <= M; ++i) s.KAL_COL()(30 + i) = 0;
    if (choose_line(s, question, {"YES", "NO"}, 1) != 1) return;
    for (int i = 1; i <= M; ++i) {
        if (free_columns(s) == 0) {
            show_message(s, title, {"NO FREE COLUMN IS LEFT BELOW THE CONSTANT", "THE LATER STATES ARE NOT SAVED"});
            return;
        }
        s.PROMPT_LINES(1) = Rec().text(prompt).I(2, i).str();
        s.PROMPT_LINES(2) = "a blank return omits this variable ";
        // The name is typed straight into the slot just past NVAR. A blank answer leaves NVAR
        // unchanged, so the next state's name reuses that slot.
        VarName& slot = s.VAR_NAMES(s.NVAR + 1);
        slot = "        ";
        ASK_TEXT(s, title, 2, slot);
        if (slot.str().find_first_not_of(' ') == std::string::npos) continue;
        const int col = ++s.NVAR;
        // The column is filled with MISSING_VALUE, so periods where counted() writes nothing stay
        // missing.
        for (int t = 1; t <= MAXOBS; ++t) s.DATA_X(col, t) = MISSING_VALUE;
        s.KAL_COL()(30 + i) = col;
    }
}

void store_error_columns(Session& s, std::string_view question, std::string_view stem, const Array2<double>& err,
                         int first, int last) {
    const int N = s.KAL_N();
    if (choose_line(s, question, {"YES", "NO"}, 2) != 1) return;
    // Room is checked for all N series at once; either every series is stored or none is.
    if (s.NVAR + N > LAST_DATA_COL) {
        show_message(s, KAL_TITLE, {"NO ROOM BELOW THE CONSTANT FOR " + std::to_string(N) + " NEW VARIABLES",
                                    "THE ERRORS ARE NOT STORED"});
        return;
    }
    for (int i = 1; i <= N; ++i) {
        const int col = s.NVAR + i;
        s.VAR_NAMES(col) = std::string(stem) + std::to_string(i);
        // With first = 10 and last = 50, period 5 gets MISSING_VALUE and period 20 gets err(i,
        // 20).
        for (int t = 1; t <= MAXOBS; ++t) s.DATA_X(col, t) = t >= first && t <= last ? err(i, t) : MISSING_VALUE;
    }
    s.NVAR += N;
}

KalPass kal_final_pass(Session& s, Vec1<const double> P) {
    KalmanState& st = kalman_state(s);
    const int N = s.KAL_N(), M = s.KAL_M();
    const int t0 = s.NS + M + 4;
    ask_state_columns(s, "DO YOU WANT TO SAVE THE STATE VARIABLES", "SAVE STATE VARIABLES",
                      "ENTER THE NAME FOR STATE VARIABLE ");
    report(s, " PERIOD  STATE VARIABLES ");

    Array2<double> err(KAL_MAX_OBSERVED, MAXOBS + 1, MISSING_VALUE);
    FinalPassObserver obs(s, err);
    // Reset before the pass so that last_record counts only this pass's records. It is reset again
    // on a write failure so that no partial records count.
    st.last_record = 0;
    const KalPass pass = kalman_pass(s, P, &obs);
    if (obs.write_failed()) {
        show_message(s, KAL_TITLE, {"THE WORK FILES COULD NOT BE WRITTEN"});
        st.last_record = 0;
    }
    report_kal_matrices(s, 1);

    // When nothing was counted, last = t0 - 1, so the table and the summary loops run zero times.
    const int last = obs.last_counted() == 0 ? t0 - 1 : obs.last_counted();
    report_error_table(s, "1  MATRIX OF ERROR TERMS", err, t0, last);

    mlkit::SummaryExtras extras;
    extras.first = st.s2;
    extras.second = pass.SQ;
    for (int r = 1; r <= N; ++r) {
        // RESID is shared across series; only t0..last is overwritten for series r, and the
        // summary reads only that range.
        for (int t = t0; t <= last; ++t) s.RESID(t) = err(r, t);
        extras.series = r;
        mlkit::residual_summary(s, mlkit::SummaryUse::StateSpaceFinal, s.RESID.view(), t0, last, extras);
        // KAL_COL(r) is the data column of observed series r, so its variable name heads the
        // analysis.
        SHOW_RESULTS(s, Rec().text("ONE-STEP-AHEAD ERRORS OF ").text(s.VAR_NAMES(s.KAL_COL()(r)).str()).str());
        OPEN_RESULTS_FILE(s);
    }
    store_error_columns(s, "DO YOU WANT TO STORE THE ONE-STEP-AHEAD RESIDUALS", "RESID", err, t0, last);
    return pass;
}

}  // namespace velta
