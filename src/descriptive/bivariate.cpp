// Bivariate analysis: the questions, the copies of the two series and the report.
// Every statistic and probability is edited G18.4; NaN where a degenerate sample
// gives no value.
#include "descriptive/bivariate.hpp"

#include <initializer_list>
#include <string>

#include "core/edit.hpp"
#include "descriptive/association.hpp"
#include "descriptive/equal_distribution.hpp"
#include "descriptive/period.hpp"
#include "shell/dialogs.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

constexpr std::string_view TITLE = "Bivariate Analysis";
// The option numbers follow the lines of BIVARIATE_MENU; RETURN (3) is also what
// BIVARIATE_ANALYSIS leaves in OPTION after a finished report.
constexpr int EQUAL_DISTRIBUTION = 1, ASSOCIATION = 2, RETURN = 3;

// One record of a report section: a text as it stands, or a label and its value in G18.4.
struct Item {
    // Being implicit, this constructor lets a bare string literal stand in a braced item list as a
    // text-only record.
    Item(const char* text) : text(text) {}  // NOLINT: a line of text
    Item(const char* label, double v) : text(label), value(v), has_value(true) {}
    const char* text;
    double value = 0;
    bool has_value = false;
};

// Each item becomes one report record; a labelled item gets its value edited G18.4 right after the
// label.
void write(Session& s, std::initializer_list<Item> items) {
    for (const Item& i : items) report(s, i.has_value ? Rec().text(i.text).G(18, 4, i.value).str() : std::string(i.text));
}

void heading(Session& s, int option, const FixedText<8>& name1, const FixedText<8>& name2) {
    // The star line is 70 characters under an association heading and 65 under a distribution
    // heading.
    const std::string stars(option == ASSOCIATION ? 70 : 65, '*');
    const char* text = option == ASSOCIATION ? "TESTS OF ASSOCIATION BETWEEN " : "TESTS OF THE DISTRIBUTIONS OF ";
    // A record of one blank and two empty records go before the first star line.
    write(s, {" ", "", "", stars.c_str()});
    report(s, Rec().X(10).text(text).A(8, name1.str()).text(" AND ").A(8, name2.str()).str());
    report(s, stars);
}

// A t test's five records: the statistic, what it assumes, the probability.
void t_test_lines(Session& s, const char* assumption, double t, double prob) {
    write(s, {{" STUDENT T TEST OF THE DIFFERENCE IN MEANS = ", t}, assumption, {" IMPLIED PROBABILITY IS ", prob}, "", ""});
}

// The samples are taken mutable because KS_TWO_SAMPLE sorts them in place; the t and F tests run
// first, so they still see the series in time order, which the paired test needs.
void equal_distribution_tests(Session& s, Vec1<double> X1, int N1, Vec1<double> X2, int N2) {
    double stat = 0, prob = 0;
    T_TEST_EQUAL_VAR(s, X1, N1, X2, N2, stat, prob);
    report(s, " ");
    t_test_lines(s, " WITH THE ASSUMPTION OF THE SAME VARIANCES ", stat, prob);
    T_TEST_UNEQUAL_VAR(s, X1, N1, X2, N2, stat, prob);
    t_test_lines(s, " WITH THE ASSUMPTION OF DIFFERENT VARIANCES ", stat, prob);
    // The paired test matches observation i of one period with observation i of the other, so it
    // runs only when the counts agree.
    if (N1 == N2) {
        T_TEST_PAIRED(s, X1, X2, N2, stat, prob);
        t_test_lines(s, " FOR PAIRED DATA                         ", stat, prob);
    }
    F_TEST_VARIANCES(s, X1, N1, X2, N2, stat, prob);
    write(s, {{" F TEST OF THE DIFFERENCE IN VARIANCE      = ", stat}, {" IMPLIED PROBABILITY IS ", prob}, "", ""});
    KS_TWO_SAMPLE(X1, N1, X2, N2, stat, prob);  // sorts both samples: last
    write(s, {{" KOLMOGOROV-SMIRNOV TEST  D      = ", stat},
              " NULL THAT THE TWO SERIES COME FROM ONE DISTRIBUTION",
              {" IMPLIED PROBABILITY IS ", prob},
              "",
              ""});
}

void association_tests(Session& s, Vec1<const double> X1, Vec1<const double> X2, int N) {
    double r = 0, prob = 0, z = 0;
    PEARSON_CORRELATION(s, X1, X2, N, r, prob, z);
    write(s, {" ", "", " LINEAR CORRELATION ANALYSIS", {" CORRELATION COEFFICIENT = ", r},
              {" IMPLIED PROBABILITY IS ", prob}, {" FISHERS Z STATISTIC = ", z}});

    // MAXOBS-long work arrays that SPEARMAN_CORRELATION is given to use.
    Array1<double> W1(MAXOBS, 0.0), W2(MAXOBS, 0.0);
    double d = 0, zd = 0, probd = 0, rs = 0, probrs = 0;
    SPEARMAN_CORRELATION(s, X1, X2, N, W1.view(), W2.view(), d, zd, probd, rs, probrs);
    // The sum of squared rank differences is also kept in the session's TSS.
    s.TSS = d;
    write(s, {" ", "", " SPEARMAN RANK-ORDER PROCEDURE  ", {" SUM OF SQUARED DIFFERENCES OF RANKS = ", d},
              {" NO. OF S.D. THIS DEVIATES FROM THE NULL = ", zd}, {" TWO-TAILED SIGNIFICANCE LEVEL = ", probd},
              {" SPEARMAN RANK CORRELATION = ", rs}, {" TWO-TAILED SIGNIFICANCE LEVEL = ", probrs}});

    double tau = 0;
    // z and prob are reused: the Pearson values have already been written.
    KENDALL_TAU(X1, X2, N, tau, z, prob);
    write(s, {" ", "", " KENDALLS TAU ANALYSIS         ", {" KENDALLS TAU         = ", tau},
              {" NO. OF S.D. THIS DEVIATES FROM ZERO = ", z}, {" TWO-TAILED SIGNIFICANCE LEVEL = ", prob}});
}

// The question window is titled with the first 18 characters of WINDOW_TITLE, and `name` is both
// the default offered and the answer kept.
void ask_name(Session& s, const char* prompt, FixedText<8>& name) {
    s.PROMPT_LINES(1) = prompt;
    s.PROMPT_LINES(2) = "";
    ASK_TEXT(s, s.WINDOW_TITLE.str().substr(0, 18), 2, name);
}

// Observation t goes to x(t - first + 1); period 5..9 fills x(1..5) and leaves the rest of x
// untouched.
void copy_series(const Session& s, int column, const Period& p, Array1<double>& x) {
    for (int t = p.first; t <= p.last; ++t) x(t - p.first + 1) = s.DATA_X(column, t);
}

}  // namespace

void BIVARIATE_ANALYSIS(Session& s, int& OPTION) {
    s.HELP_FILE = "BVAR.HLP";
    // Any other option, 3 included, returns with OPTION unchanged, though HELP_FILE has already
    // been set.
    if (OPTION != EQUAL_DISTRIBUTION && OPTION != ASSOCIATION) return;
    BivariateState& st = s.state<BivariateState>();

    s.WINDOW_TITLE = TITLE;
    ask_name(s, "INPUT THE NAME OF THE FIRST DATA SERIES ", st.name1);
    Period p1;
    if (!ask_period(s, TITLE, p1)) return;
    // ASK_DATES proposes NS..NF, so the second period question offers the first period.
    s.NS = p1.first;
    s.NF = p1.last;
    ask_name(s, "INPUT THE NAME OF THE SECOND DATA SERIES ", st.name2);
    Period p2 = p1;
    // Tests of association use the first period for both series, so both copies have the same
    // count.
    if (OPTION != ASSOCIATION && !ask_period(s, TITLE, p2)) return;

    OPEN_RESULTS_FILE(s);
    const int c1 = find_variable(s, st.name1, s.NVAR), c2 = find_variable(s, st.name2, s.NVAR);
    // find_variable gives 0 for an unknown name; the results file is already open when this is
    // checked.
    if (c1 == 0 || c2 == 0) {
        show_message(s, TITLE, {"INVALID VARIABLE NAME "});
        return;
    }
    Array1<double> X1(MAXOBS, 0.0), X2(MAXOBS, 0.0);
    copy_series(s, c1, p1, X1);
    copy_series(s, c2, p2, X2);

    heading(s, OPTION, st.name1, st.name2);
    // p1.count() serves both series here, because p2 is a copy of p1.
    if (OPTION == ASSOCIATION)
        association_tests(s, X1.view(), X2.view(), p1.count());
    else
        equal_distribution_tests(s, X1.view(), p1.count(), X2.view(), p2.count());
    SHOW_RESULTS(s, "BIVARIATE ANALYSIS");
    // Only a completed report sets RETURN; every early return leaves OPTION as it came in.
    OPTION = RETURN;
}

void BIVARIATE_MENU(Session& s, int& OPTION) {
    s.PROMPT_LINES(1) = "EQUAL DISTRIBUTION";
    s.PROMPT_LINES(2) = "CORRELATION";
    s.PROMPT_LINES(3) = "CLOSE WINDOW";
    CHOOSE_LINE(s, 3, OPTION, "Biv. Analysis");
    // A choice of 0 from CHOOSE_LINE is taken as closing the window.
    if (OPTION == 0) OPTION = RETURN;
}

}  // namespace velta
