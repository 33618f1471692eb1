// Single-variable analysis. Values are used as they stand: a missing value enters the
// sums as the number 9.0E30. Statistics that are 0 / 0 (a series that does not vary,
// lag 16 of 16 observations) print as NaN in their fields, except the autocorrelations of
// a series that does not vary: a line says that it is zero or constant.
#include "descriptive/single_var.hpp"

#include <cmath>
#include <string>

#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "descriptive/period.hpp"
#include "descriptive/spectrum.hpp"
#include "regression/unit_root.hpp"
#include "shell/calendar.hpp"
#include "shell/dialogs.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

constexpr std::string_view TITLE = "Variable Analysis";
constexpr int MIN_FULL_REPORT = 16;  // observations for more than the summary block

// The title the analysis' windows take: the first 17 characters of WINDOW_TITLE.
std::string window_title(const Session& s) { return s.WINDOW_TITLE.str().substr(0, 17); }

void trace_free(Session& s, FreeWriter& w) {
    for (const std::string& r : w.finish()) trace(s, r);
}

void write_summary(Session& s, int column, const SeriesSummary& sum) {
    report(s, Rec().text(" SUMMARY STATISTICS FOR ").A(8, s.VAR_NAMES(column).str()).str());
    report(s, Rec().text(" NUMBER OF OBSERVATIONS   =").I(10, sum.n).str());
    report(s, Rec().text(" SUM  OF THE VARIABLE     =").G(13, 6, sum.sum).str());
    report(s, Rec().text(" MEAN OF THE VARIABLE     =").G(13, 6, sum.mean).str());
    report(s, Rec().text(" STANDARD ERROR           =").G(13, 6, sum.se).str());
    report(s, "");
}

// The blocks as this report lays them out: a record of one blank before each, LAG (I6),
// COEFF (F7.3), BOX P. and LJUNG B. (F7.2), an empty record after.
constexpr mlkit::AcfBlockLayout ACF_LAYOUT{0, " LAG  ", 6, 7, 3, 7, " ", true};

void write_autocorrelations(Session& s, const Autocorrelations& a) {
    report(s, " ");
    report(s, "AUTOCORRELATION FUNCTION , BOX PIERCE ,AND LJUNG BOX STATISTIC ");
    report(s, " " + std::string(62, '_'));
    mlkit::write_autocorrelation_blocks(s, a, ACF_LAYOUT);
}

void unit_root_tests(Session& s, int n) {
    single_var_ur::PHILLIPS_DF_TEST(s);
    for (int p : {1, 2, 4}) single_var_ur::ADF_TEST(s, p);
    if (n > 20) single_var_ur::ADF_TEST(s, 8);
    if (n > 30) single_var_ur::ADF_TEST(s, 12);
}

void write_moments(Session& s, const Moments& m) {
    report(s, " ");
    report(s, "");
    report(s, Rec().text(" SKEWNESS (CENTERED ON 0 )  =").G(13, 6, m.skewness).str());
    report(s, Rec().text(" KURTOSIS (CENTERED ON 3 )  =").G(13, 6, m.kurtosis).str());
    report(s, Rec().text(" BERA-JARQUE NORMALITY TEST (CHI SQ(2)) =").G(13, 6, m.bera_jarque).str());
    report(s, "");
}

}  // namespace

SeriesSummary summarise(Vec1<const double> x, int n) {
    SeriesSummary r;
    r.n = n;
    for (int i = 1; i <= n; ++i) r.sum += x(i);
    r.mean = r.sum / n;
    for (int i = 1; i <= n; ++i) r.ss += (x(i) - r.mean) * (x(i) - r.mean);
    r.se = std::sqrt(r.ss / (n - 1));
    return r;
}

Autocorrelations autocorrelations(Vec1<const double> x, const SeriesSummary& sum) {
    return mlkit::autocorrelations(x, 1, sum.n, sum.mean, sum.n, sum.ss, ACF_LAGS);
}

Moments moments(Vec1<const double> x, const SeriesSummary& sum) {
    const int n = sum.n;
    const mlkit::CentralSums c = mlkit::central_sums(x, 1, n, sum.mean);
    const double m2 = c.s2 / n, m3 = c.s3 / n, m4 = c.s4 / n;
    Moments r;
    r.skewness = m3 / std::pow(m2, 1.5);
    r.kurtosis = m4 / (m2 * m2);
    r.bera_jarque = n * r.skewness * r.skewness / 6.0 + n * (r.kurtosis - 3.0) * (r.kurtosis - 3.0) / 24.0;
    return r;
}

void VAR_STATISTICS(Session& s, int column, int first, int last) {
    const int keep_ns = s.NS, keep_nf = s.NF;
    s.NS = first;
    s.NF = last;
    const int n = last - first + 1;

    s.RESID.fill(0.0);
    Array1<double> X(MAXOBS, 0.0);
    for (int t = first, k = 1; t <= last; ++t, ++k) X(k) = s.RESID(t) = s.DATA_X(column, t);
    const SeriesSummary sum = summarise(X.view(), n);
    write_summary(s, column, sum);

    if (n < MIN_FULL_REPORT) {
        SHOW_RESULTS(s, window_title(s));
    } else {
        write_autocorrelations(s, autocorrelations(X.view(), sum));
        unit_root_tests(s, n);
        write_moments(s, moments(X.view(), sum));
        SPECTRUM_REPORT(s, X.view(), n, column);
    }
    s.NS = keep_ns;
    s.NF = keep_nf;
}

void SINGLE_VAR_ANALYSIS(Session& s) {
    s.HELP_FILE = "VAR.HLP";
    for (;;) {
        s.PROMPT_LINES(1) = "IF YOU WANT STATISTICS FOR A VARIABLE ENTER ITS NAME";
        s.PROMPT_LINES(2) = "to return to main menu press <ENTER>";
        s.WINDOW_TITLE = TITLE;
        FixedText<8> name;
        ASK_TEXT(s, window_title(s), 2, name);
        if (name.blank()) return;
        const int column = find_variable(s, name, s.NVAR);
        if (column == 0) {
            show_message(s, window_title(s), {"VARIABLE NAME NOT RECOGNISED"});
            continue;
        }

        FreeWriter w;
        trace_free(s, w.add("IN VAR"));
        trace_free(s, w.add("NS,NF ").add(s.NS).add(s.NF));
        trace_free(s, w.add("NSI, NFI ").add(OBS_TO_DATE(s, s.NS)).add(OBS_TO_DATE(s, s.NF)));

        Period p;
        if (!ask_period(s, window_title(s), p)) continue;
        s.NS = p.first;
        s.NF = p.last;
        OPEN_RESULTS_FILE(s);
        trace(s, Rec().text(" VARIABLE ANALYSIS FOR PERIOD ").I(7, p.first_code).I(7, p.last_code).str());
        VAR_STATISTICS(s, column, p.first, p.last);
    }
}

}  // namespace velta
