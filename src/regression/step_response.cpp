// STEP_RESPONSE: the choice of equation, the hand entry, the term dialogs over the last
// estimated equation, the response and its report and graph.
//
// A term of the estimated equation takes the coefficient of the regressor with its
// variable AND its lag: in Y on CNST, Y(-1), X, X(-1) the term X of order 1 is X(-1).
// A term that matches no regressor is refused when it is added, so every term has a
// coefficient.
#include "regression/step_response.hpp"

#include <algorithm>
#include <span>

#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "regression/post_estimation.hpp"
#include "shell/calendar.hpp"
#include "shell/dialogs.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

constexpr const char* HAND_TITLE = "STEP RESPONSE ANALYSIS";
constexpr const char* LIST_TITLE = "STEP RESPONSE";
constexpr int HAND_DEP_COL = 79;          // the hand-entered dependent's column
constexpr int MAX_HAND_TERMS = MOMDIM;    // hand coefficients live in SWEPT_MOM(1..60, 1)
constexpr int MAX_TERMS = MAXLIST;
constexpr int COEFS_PER_RECORD = 5;
constexpr int NAMES_PER_RECORD = 9;
constexpr int LISTING_BLOCK = 4;
constexpr int PATH_PER_RECORD = 5;

// ---- records ------------------------------------------------------------------------

void to_results(Session& s, std::string_view line) {
    if (s.results.is_open()) s.results.write_record(line);
}

void free_to_results(Session& s, std::string_view text) {
    for (const std::string& r : FreeWriter().add(text).finish()) to_results(s, r);
}

// Names of terms [from, to), nine of eight columns to a record after the blank control
// character; an empty range is one record holding that blank.
std::vector<std::string> name_records(const Session& s, const std::vector<StepTerm>& terms, std::size_t from,
                                      std::size_t to) {
    std::vector<std::string> out{" "};
    for (std::size_t i = from; i < to; ++i) {
        if (i > from && (i - from) % NAMES_PER_RECORD == 0) out.emplace_back(" ");
        out.back() += edit_A(s.VAR_NAMES(terms[i].column).str(), 8);
    }
    return out;
}

using Writer = void (*)(Session&, std::string_view);

void write_term_names(Session& s, Writer write, const StepEquation& eq, bool exogenous, bool trailing_blank) {
    const auto nl = static_cast<std::size_t>(eq.NL);
    write(s, trailing_blank ? " THE LAGGED DEPENDENT VARIABLES ARE " : " THE LAGGED DEPENDENT VARIABLES ARE");
    for (const auto& r : name_records(s, eq.terms, 0, nl)) write(s, r);
    if (!exogenous) return;
    write(s, " THE CURRENT OR LAGGED EXOGENOUS VARIABLES ARE ");
    for (const auto& r : name_records(s, eq.terms, nl, eq.terms.size())) write(s, r);
}

// ---- questions ------------------------------------------------------------------------

// A count or order, asked until it lies in lo..hi. A blank answer gives 0, so the
// question can always be left when 0 is allowed.
int ask_in_range(Session& s, const std::string& prompt, int value, int lo, int hi, const char* title) {
    for (;;) {
        s.PROMPT_LINES(1) = prompt;
        ASK_INTEGER(s, title, 1, value);
        if (value >= lo && value <= hi) return value;
        show_message(s, "OOOOPS", {"THE ANSWER MUST LIE BETWEEN " + std::to_string(lo) + " AND " + std::to_string(hi)});
    }
}

bool is_this_ok(Session& s) {
    s.PROMPT_LINES(1) = "YES";
    s.PROMPT_LINES(2) = "NO";
    int choice = 1;
    CHOOSE_LINE(s, 2, choice, "IS THIS OK");
    return choice != 2;  // Cancel counts as YES
}

std::string numbered(const char* text, int i) { return std::string(text) + edit_I(i, 2); }

// ---- the hand-entered equation -------------------------------------------------------

// Asks order and coefficient of terms [first, last) of `eq`; false when the user says
// an entry is not right.
bool ask_terms(Session& s, StepEquation& eq, int first, int last, bool lagged) {
    for (int i = first; i < last; ++i) {
        StepTerm& term = eq.terms[static_cast<std::size_t>(i)];
        const int number = lagged ? i + 1 : i - first + 1;
        term.order = ask_in_range(s, numbered(lagged ? "WHAT IS THE ORDER OF LAG  " : "WHAT IS THE ORDER OF THE LAG ON VARIABLE ", number),
                                  term.order, 0, MAXOBS, HAND_TITLE);
        s.PROMPT_LINES(1) = numbered(lagged ? "WHAT IS THE COEFFICIENT ON LAG " : "WHAT IS THE COEFFICIENT ON VARIABLE ", number);
        ASK_REAL(s, HAND_TITLE, 1, term.coef);
        if (!is_this_ok(s)) return false;
    }
    return true;
}

void write_coefficients(Session& s, const char* heading, const std::vector<StepTerm>& terms, std::size_t from,
                        std::size_t to) {
    report(s, heading);
    std::vector<double> b;
    for (std::size_t i = from; i < to; ++i) b.push_back(terms[i].coef);
    for (const auto& r : edit_list(std::span<const double>(b), COEFS_PER_RECORD,
                                   [](double x) { return edit_F(x, 12, 3) + edit_X(4); }))
        report(s, r);
}

StepEquation hand_entered_equation(Session& s) {
    StepEquation eq;
    eq.dependent = "DEP. VAR";
    // Column 79 carries the name only while it is a scratch column: a stored variable
    // there keeps its own.
    if (s.NVAR < HAND_DEP_COL) s.VAR_NAMES(HAND_DEP_COL) = eq.dependent;
    int nx = 0;
    for (bool done = false; !done;) {
        eq.NL = ask_in_range(s, "HOW MANY LAGGS ON THE DEPENDENT VARIABLE ? ", eq.NL, 0, MAX_HAND_TERMS, HAND_TITLE);
        eq.terms.resize(static_cast<std::size_t>(eq.NL));
        if (!ask_terms(s, eq, 0, eq.NL, true)) continue;
        nx = ask_in_range(s, "HOW MANY EXOGENOUS VARIABLES ARE THEIR?", nx, 0, MAX_HAND_TERMS - eq.NL, HAND_TITLE);
        eq.terms.resize(static_cast<std::size_t>(eq.NL + nx));
        done = ask_terms(s, eq, eq.NL, eq.NL + nx, false);
    }
    for (std::size_t i = 0; i < eq.terms.size(); ++i) {
        eq.terms[i].column = static_cast<int>(i) + 1;
        s.SWEPT_MOM(static_cast<long>(i) + 1, 1) = eq.terms[i].coef;
    }
    OPEN_RESULTS_FILE(s);
    const auto nl = static_cast<std::size_t>(eq.NL);
    write_coefficients(s, " THE COEFFICIENTS ON THE LAGGED DEPENDENT VARIABLES ARE", eq.terms, 0, nl);
    write_coefficients(s, " THE COEFFICIENTS ON THE EXOGENOUS  VARIABLES ARE", eq.terms, nl, eq.terms.size());
    return eq;
}

// ---- the last estimated equation -------------------------------------------------------

// The estimated list as it stood on entry.
struct Estimated {
    int K = 0, depvar = 0;
    std::vector<int> var, lag;
};

bool usable(const Session& s) {
    if (s.DEPVAR < 1 || s.DEPVAR > MAXVAR || s.NREG < 1 || s.NREG >= MOMDIM) return false;
    for (int i = 1; i <= s.NREG; ++i)
        if (s.REG_VAR(i) < 1 || s.REG_VAR(i) > MAXVAR) return false;
    return true;
}

void write_listing(Session& s, const Estimated& e, int& ACF_LAGS) {
    free_to_results(s, "          EQUATION   STEP   RESPONSE");
    free_to_results(s, "    ************************************");
    to_results(s, "");
    to_results(s, "");
    free_to_results(s, "THE CURRENT ESTIMATED EQUATION IS");
    std::string dep = "THE DEPENDENT VARIABLE IS";
    dep.resize(38, ' ');
    free_to_results(s, dep + s.VAR_NAMES(e.depvar).str());
    free_to_results(s, "THE INDEPENDENT VARIABLES ARE");
    ACF_LAGS = e.K;
    for (int first = 1; first <= e.K; first += LISTING_BLOCK) {
        Rec names, coefs;
        names.X(5).text("VARIABLE    ");
        coefs.X(5).text(" COEFF    ");
        for (int i = first; i <= std::min(e.K, first + LISTING_BLOCK - 1); ++i) {
            names.A(8, s.VAR_NAMES(e.var[static_cast<std::size_t>(i)]).str()).X(5);
            coefs.F(8, 4, s.SWEPT_MOM(i, e.K + 1)).X(5);
        }
        to_results(s, "");
        to_results(s, names.str());
        to_results(s, coefs.str());
    }
}

// The last regressor with this name (and, when order >= 0, this lag order); 0 when none.
int regressor_named(const Session& s, const Estimated& e, const VarName& name, int order) {
    int found = 0;
    for (int i = 1; i <= e.K; ++i)
        if (!name.blank() && s.VAR_NAMES(e.var[static_cast<std::size_t>(i)]) == name &&
            (order < 0 || e.lag[static_cast<std::size_t>(i)] == -order))
            found = i;
    return found;
}

// ADD: the term is put at `at` when the name is a regressor and a non-negative order
// matches one of its lags; otherwise a message and nothing is added.
void add_term(Session& s, const Estimated& e, StepEquation& eq, std::size_t at, const VarName& name, int typed_lag) {
    if (eq.terms.size() >= MAX_TERMS) {
        show_message(s, "OOOOPS", {"THE EQUATION HOLDS AT MOST " + std::to_string(MAX_TERMS) + " TERMS"});
        return;
    }
    if (regressor_named(s, e, name, -1) == 0) {
        show_message(s, "OOOOPS", {"VARIABLE NAME TO BE ADDED NOT IN VARIABLE LIST"});
        return;
    }
    s.PROMPT_LINES(1) = "INPUT THE ORDER OF THE LAG ";
    int order = std::max(-typed_lag, 0);
    ASK_INTEGER(s, LIST_TITLE, 1, order);
    if (order < 0) {
        show_message(s, "OOOOPS", {"THE ORDER OF A LAG CANNOT BE NEGATIVE"});
        return;
    }
    const int i = regressor_named(s, e, name, order);
    if (i == 0) {
        show_message(s, "OOOOPS", {"THE EQUATION HAS NO REGRESSOR " + name.trimmed() + "(" + std::to_string(-order) + ")"});
        return;
    }
    eq.terms.insert(eq.terms.begin() + static_cast<long>(at),
                    StepTerm{e.var[static_cast<std::size_t>(i)], order, s.SWEPT_MOM(i, e.K + 1)});
}

// DEL: the last term among [0, shown) with that name, and with that order when the
// name was typed with a lag; the terms above it move down.
void delete_term(Session& s, StepEquation& eq, std::size_t shown, const VarName& name, int typed_lag) {
    std::size_t found = shown;
    for (std::size_t i = 0; i < shown; ++i)
        if (!name.blank() && s.VAR_NAMES(eq.terms[i].column) == name && (typed_lag == 0 || eq.terms[i].order == -typed_lag))
            found = i;
    if (found == shown) {
        show_message(s, "OOOOPS", {"VARIABLE NAME TO BE DELETED NOT IN VARIABLE LIST"});
        return;
    }
    eq.terms.erase(eq.terms.begin() + static_cast<long>(found));
    if (found < static_cast<std::size_t>(eq.NL)) --eq.NL;
}

// One showing of the term dialog over terms [0, shown): applies the typed command to
// each typed name. Returns true on END.
bool term_dialog(Session& s, const Estimated& e, StepEquation& eq, bool lagged, const char* title, int prompts) {
    auto shown = [&eq, lagged] { return lagged ? static_cast<std::size_t>(eq.NL) : eq.terms.size(); };
    std::vector<int> columns, shown_lags;  // each term shows with its lag, as DEL names it
    for (std::size_t i = 0; i < shown(); ++i) {
        columns.push_back(eq.terms[i].column);
        shown_lags.push_back(-eq.terms[i].order);
    }
    const auto size = static_cast<long>(columns.size());
    std::string command;
    FixedText<80> line;
    Array1<VarName> names(MAX_PARSED);
    int count = 0, err = 0;
    for (;;) {
        EDIT_VAR_LIST(s, title, prompts, command, line, Vec1<const int>(columns.data(), size), static_cast<int>(size),
                      {Vec1<const int>(shown_lags.data(), size)});
        if (command == "   ") return true;
        std::string rest;
        UnreadEntry unread;
        PARSE_NAME_LAGS(s, line.str(), count, names, s.PARSED_LAGS, err, &rest, &unread);
        if (list_line_read(s, title, err, unread) &&
            list_line_taken(s, title, count, names, s.PARSED_LAGS, rest, ListLags::taken))
            break;
    }
    const Array1<int> lags = s.PARSED_LAGS;
    for (int k = 1; k <= std::max(count, 1); ++k) {
        if (command == "ADD") {
            const std::size_t before = eq.terms.size();
            add_term(s, e, eq, shown(), names(k), lags(k));
            if (lagged && eq.terms.size() > before) ++eq.NL;
        } else if (command == "DEL") {
            delete_term(s, eq, shown(), names(k), lags(k));
        } else {
            show_message(s, "OOOOPS", {"INVALID COMMAND"});
        }
    }
    return false;
}

bool estimated_equation(Session& s, int& ACF_LAGS, StepEquation& eq) {
    if (!usable(s)) {
        show_message(s, HAND_TITLE, {"THERE IS NO ESTIMATED EQUATION:", "ESTIMATE ONE FIRST, OR ENTER THE COEFFICIENTS"});
        return false;
    }
    Estimated e;
    e.K = s.NREG;
    e.depvar = s.DEPVAR;
    e.var.assign(s.REG_VAR.begin(), s.REG_VAR.end());
    e.var.insert(e.var.begin(), 0);  // 1-based
    e.lag.assign(s.REG_LAG.begin(), s.REG_LAG.end());
    e.lag.insert(e.lag.begin(), 0);
    eq.dependent = s.VAR_NAMES(e.depvar).str();

    OPEN_RESULTS_FILE(s);
    write_listing(s, e, ACF_LAGS);
    for (bool first = true;; first = false) {
        if (!first) OPEN_RESULTS_FILE(s);
        write_term_names(s, to_results, eq, false, false);
        SHOW_RESULTS(s, LIST_TITLE);
        s.PROMPT_LINES(1) = "YOU MAY NOW ADD(ADD) OR DELETE(DEL)";
        s.PROMPT_LINES(2) = "VARIABLES FROM THIS LIST";
        s.PROMPT_LINES(3) = "eg. select add or del and type <VAR1 VAR1>";
        s.PROMPT_LINES(4) = "when you are finished select end";
        if (term_dialog(s, e, eq, true, LIST_TITLE, 4)) break;
    }
    for (;;) {
        OPEN_RESULTS_FILE(s);
        write_listing(s, e, ACF_LAGS);
        write_term_names(s, to_results, eq, true, true);
        SHOW_RESULTS(s, LIST_TITLE);
        s.PROMPT_LINES(1) = "ENTER THE NAMES OF ANY EXOGENOUS VARIABLES ";
        s.PROMPT_LINES(2) = "eg. select add or del and type <VAR1 VAR1>";
        s.PROMPT_LINES(3) = "when you are finished select end";
        if (term_dialog(s, e, eq, false, "EXOGENOUS VARIABLES", 3)) break;
    }

    OPEN_RESULTS_FILE(s);
    to_results(s, "");
    to_results(s, "      EQUATION STEP RESPONSE");
    to_results(s, " THE DEPENDENT VARIABLE IS" + eq.dependent);
    trace(s, " THE DEPENDENT VARIABLE IS " + eq.dependent);
    write_term_names(s, report, eq, true, false);
    return true;
}

// ---- the response ------------------------------------------------------------------------

void write_response(Session& s, const StepEquation& eq, double long_run) {
    to_results(s, " THE EFFECT OF CHANGING THE EXOGENOUS VARIABLE BY 1 IN PERIOD ZERO IS ;");
    for (int first = 1; first <= STEP_PERIODS; first += PATH_PER_RECORD) {
        Rec r;
        r.X(1);
        for (int t = first; t < first + PATH_PER_RECORD; ++t) r.F(15, 4, s.WORK_SERIES(t));
        report(s, r.str());
    }
    report(s, Rec().X(1).text("LONG RUN EFFECT = ").F(10, 4, long_run).str());
    SHOW_RESULTS(s, "STEP RESONSE");

    GraphOut g;
    g.kind = s.FREQ;
    std::string title = "STEP RESPONSE FOR " + eq.dependent;
    title.resize(26, ' ');
    g.title = title;
    g.first_date = OBS_TO_DATE(s, 1);
    g.last_date = OBS_TO_DATE(s, STEP_PERIODS);
    g.series = {{"RESPONSE", std::vector<double>(s.WORK_SERIES.data(), s.WORK_SERIES.data() + STEP_PERIODS)}};
    show_regression_graph(s, g);
}

}  // namespace

double step_response_path(Session& s, const StepEquation& eq) {
    const auto nt = static_cast<int>(eq.terms.size());
    auto term = [&eq](int i) -> const StepTerm& { return eq.terms[static_cast<std::size_t>(i - 1)]; };
    for (int i = 1; i <= nt; ++i) {
        s.REG_VAR_SAVE(i) = term(i).order;
        s.RESID(i) = 0.0;
    }
    for (int t = 1; t <= STEP_PERIODS; ++t) s.WORK_SERIES(t) = 0.0;

    for (int t = 1; t <= STEP_PERIODS; ++t) {
        for (int j = eq.NL + 1; j <= nt; ++j)
            if (term(j).order <= t - 1) s.RESID(j) = 1.0;
        for (int i = 1; i <= eq.NL; ++i)
            if (term(i).order <= t - 1) s.RESID(i) = s.WORK_SERIES(t - term(i).order);
        double y = 0.0;
        for (int i = 1; i <= nt; ++i) y += term(i).coef * s.RESID(i);
        s.WORK_SERIES(t) = y;
    }

    double lagged = 0.0, exogenous = 0.0;
    for (int i = 1; i <= nt; ++i) (i <= eq.NL ? lagged : exogenous) += term(i).coef;
    return exogenous / (1.0 - lagged);
}

void STEP_RESPONSE(Session& s, int& ACF_LAGS) {
    trace(s, "");
    trace(s, "      EQUATION STEP RESPONSE");
    s.REG_VAR_SAVE.fill(0);
    s.RESID.fill(0.0);
    s.WORK_SERIES.fill(0.0);

    s.PROMPT_LINES(1) = "USE THE LAST ESTIMATED EQUATION";
    s.PROMPT_LINES(2) = "ENTER THE COEFFICIENTS MANUALLY";
    int choice = 2;
    CHOOSE_LINE(s, 2, choice, HAND_TITLE);

    StepEquation eq;
    if (choice == 1) {
        if (!estimated_equation(s, ACF_LAGS, eq)) return;
    } else {
        eq = hand_entered_equation(s);
    }
    const double long_run = step_response_path(s, eq);
    write_response(s, eq, long_run);
}

}  // namespace velta
