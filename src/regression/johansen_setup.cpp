// JOHANSEN_MAIN: the dialogs of a Johansen run, its concentration regressions, the
// loop over end observations and the recursive graphs. The estimation itself is in
// johansen_estimate.cpp.
#include "regression/johansen_setup.hpp"

#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/abandon.hpp"
#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "core/paths.hpp"
#include "regression/least_squares.hpp"
#include "regression/list_text.hpp"
#include "regression/state.hpp"
#include "shell/calendar.hpp"
#include "shell/dialogs.hpp"
#include "shell/graph.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

constexpr std::string_view WORK_FILE = "JOHANSEN.TMP";
constexpr const char* OOPS = "OOOOOPS";
constexpr const char* TITLE = "JOHANSEN ESTIMATION";

// Closes and deletes the work file and closes the results channel however the run
// ends; an abandoned run gives the shared sample back.
class RunScope {
public:
    RunScope(Session& s, JohansenRun& run)
        : s_(s), run_(run), ns_(s.NS), nf_(s.NF), exceptions_(std::uncaught_exceptions()),
          held_(s, [&run] { return run.work.identity(); }) {}
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
    ~RunScope() {
        if (std::uncaught_exceptions() > exceptions_) {
            s_.NS = ns_;
            s_.NF = nf_;
        }
        run_.work.close();
        // Only the run's own file goes: a name held by a FIFO or directory was refused.
        const std::filesystem::path path = work_file(s_, WORK_FILE);
        std::error_code ec;
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec)))
            std::filesystem::remove(path, ec);
        s_.results.close();
    }

private:
    Session& s_;
    JohansenRun& run_;
    int ns_, nf_, exceptions_;
    HeldByCommand held_;  // the work file, while the run holds it open
};

std::vector<std::string> work_file_not_opened(Session& s, const JohansenRun& run) {
    return file_not_written_lines("THE WORK FILE CANNOT BE OPENED", work_file(s, WORK_FILE).string(),
                                  run.work.open_error());
}

void set_prompts(Session& s, std::initializer_list<const char*> lines) {
    int i = 0;
    for (const char* l : lines) s.PROMPT_LINES(++i) = l;
}

// The results file of a Johansen run begins with a rule of asterisks.
void start_results(Session& s) {
    OPEN_RESULTS_FILE(s);
    s.results.write_record(" " + std::string(79, '*'));
}

// A menu of prompt lines with a default; Cancel counts as the default.
int choose(Session& s, std::initializer_list<const char*> lines, const char* title, int def) {
    set_prompts(s, lines);
    int choice = def;
    CHOOSE_LINE(s, static_cast<int>(lines.size()), choice, title);
    return choice == 0 ? def : choice;
}

// ---- the VAR and exogenous lists ---------------------------------------------------

struct TypedLine {
    std::string command;
    int count = 0;
    Array1<VarName> names{MAX_PARSED};
};

enum class Typed { line, parse_error, refused };

// Shows a list dialog once and parses the typed line. A line without names stands for
// one blank name. A line that cannot be read is refused with a message. Neither list
// takes lags: a lagged name refuses the line. `keep` says a refused line is to be
// offered again as typed.
Typed ask_list(Session& s, std::string_view title, int prompts, Vec1<const int> list, int count, TypedLine& typed,
               bool& keep) {
    if (!keep) s.WINDOW_TITLE = "";
    keep = false;
    EDIT_VAR_LIST(s, title, prompts, typed.command, s.WINDOW_TITLE, list, count);
    int err = 0;
    std::string rest;
    UnreadEntry unread;
    PARSE_NAME_LAGS(s, s.WINDOW_TITLE, typed.count, typed.names, s.PARSED_LAGS, err, &rest, &unread);
    if (!list_line_read(s, OOPS, err, unread)) {
        keep = true;
        return Typed::parse_error;
    }
    if (typed.command != "   " &&
        !list_line_taken(s, OOPS, typed.count, typed.names, s.PARSED_LAGS, rest, ListLags::refused)) {
        keep = true;
        return Typed::refused;
    }
    if (typed.count == 0) typed.count = 1;
    return Typed::line;
}

void not_found(Session& s, const char* what) { show_message(s, OOPS, {what, "       IN VARIABLE LIST            "}); }

// Removes the last of list(1..count) whose column bears `name`; the entries after it move up.
void remove_named(Session& s, Array1<int>& list, int& count, const VarName& name) {
    int m = 0;
    if (!name.blank())
        for (int i = 1; i <= count; ++i)
            if (s.VAR_NAMES(list(i)) == name) m = i;
    if (m == 0) return not_found(s, "VARIABLE NAME TO BE DELETED NOT FOUND");
    for (int i = m; i < count; ++i) list(i) = list(i + 1);
    --count;
}

// A VAR variable is one of the user's variables, never the constant, and the system
// stays within 12 dimensions (the restricted constant counts as one).
void add_var(Session& s, JohansenRun& run, const VarName& name) {
    if (name == "CNST") {
        show_message(s, OOPS, {"CNST CANNOT BE A VARIABLE OF THE VAR", "CHOOSE A VAR WITH A RESTRICTED CONSTANT"});
        return;
    }
    const int col = find_variable(s, name, s.NVAR);
    if (col == 0) return not_found(s, "VARIABLE NAME TO BE ADDED NOT FOUND");
    const int limit = JOHANSEN_MAX_DIM - (run.c == RESTRICTED_CONSTANT ? 1 : 0);
    if (run.n >= limit) {
        show_message(s, OOPS, {Rec().text("THE VAR HOLDS AT MOST").I(3, limit).text(" VARIABLES").str(),
                               "A SYSTEM HAS AT MOST 12 DIMENSIONS, COUNTING",
                               "A RESTRICTED CONSTANT AS ONE"});
        return;
    }
    run.var_list(++run.n) = col;
}

// An exogenous variable is one of the user's variables or the constant: the columns
// above NVAR are about to receive the first differences.
void add_exog(Session& s, JohansenRun& run, const VarName& name) {
    int col = find_variable(s, name, MAXVAR);
    if (col > s.NVAR && col != CNST_COL) col = find_variable(s, name, s.NVAR);
    if (col == 0) return not_found(s, "VARIABLE NAME TO BE ADDED NOT FOUND");
    if (run.m >= JOHANSEN_MAX_EXOG) {
        show_message(s, OOPS, {"THE LIST HOLDS AT MOST 60 EXOGENOUS VARIABLES"});
        return;
    }
    run.exog(++run.m) = col;
}

// ADD (through `add`) or DEL of one name on list(1..count); any other command but END
// is invalid.
template <class Add>
void apply_command(Session& s, const std::string& command, const VarName& name, Array1<int>& list, int& count,
                   const char* invalid, Add add) {
    if (command == "ADD") {
        add(name);
    } else if (command == "DEL") {
        remove_named(s, list, count, name);
    } else {
        show_message(s, OOPS, {invalid});
    }
}

// The VAR list dialog until END. False when END finds the list empty: the run ends.
bool edit_var_list(Session& s, JohansenRun& run) {
    for (bool keep = false;;) {
        set_prompts(s, {"JOHANSEN ESTIMATION OF COINTEGRATING VECTORS", "YOU MAY NOW EITHER ADD OR DELETE  VARIABLES ",
                        "eg. select add or del and type <VAR1 VAR1>  ", "when you are finished select end            "});
        TypedLine typed;
        if (ask_list(s, "SPECIFY THE VAR", 4, run.var_list.view(), run.n, typed, keep) != Typed::line) continue;
        for (int i = 1; i <= typed.count; ++i) {
            if (typed.command == "   ") {
                if (run.n > 0) return true;
                show_message(s, OOPS, {"THE VAR HAS NO VARIABLES", "NO ESTIMATION"});
                return false;
            }
            apply_command(s, typed.command, typed.names(i), run.var_list, run.n, "      INVALID COMMAND   ",
                          [&](const VarName& name) { add_var(s, run, name); });
        }
    }
}

// Both lists. A parser error in the exogenous dialog brings the VAR dialog back, whose
// END returns to the exogenous one; a refused line brings the exogenous dialog back.
// False when the run ends.
bool edit_lists(Session& s, JohansenRun& run) {
    if (!edit_var_list(s, run)) return false;
    for (bool keep = false;;) {
        set_prompts(s, {"JOHANSEN ESTIMATION OF COINTEGRATING VECTORS", " NOW ADD ADDITIONAL VARIABLES IN THE VAR    ",
                        " (eg. SEASONALS)                            ", "eg. select add or del and type <VAR1 VAR1>  ",
                        "when you are finished select end            "});
        TypedLine typed;
        const Typed answer = ask_list(s, "EXOGENOUS VARIABLES", 5, run.exog.view(), run.m, typed, keep);
        if (answer == Typed::refused) continue;
        if (answer == Typed::parse_error) {
            if (!edit_var_list(s, run)) return false;
            keep = false;  // the refused line belonged to this dialog, not to the VAR dialog's END
            continue;
        }
        for (int i = 1; i <= typed.count; ++i) {
            if (typed.command == "   ") return true;
            apply_command(s, typed.command, typed.names(i), run.exog, run.m, "INVALID COMMAND",
                          [&](const VarName& name) { add_exog(s, run, name); });
        }
    }
}

// ---- sample and options ------------------------------------------------------------

int concentration_regressors(const JohansenRun& run) {
    return (run.c == GENERAL_CONSTANT ? 1 : 0) + run.m + run.n * (run.k - 1);
}

// Why the run cannot be estimated over first..eL with its first estimation ending at
// e1, or nothing.
std::optional<std::vector<std::string>> sample_refusal(Session& s, const JohansenRun& run, int first) {
    if (first < 1 || run.eL > s.NOBS || first > run.eL)
        return std::vector<std::string>{"THE SAMPLE MUST LIE WITHIN THE DATA,",
                                        Rec().I(6, OBS_TO_DATE(s, 1)).text(" TO").I(6, OBS_TO_DATE(s, s.NOBS)).str()};
    const int K = concentration_regressors(run);
    if (K + 1 > MOMDIM)
        return std::vector<std::string>{Rec().text("THE CONCENTRATION REGRESSIONS HAVE").I(4, K).text(" REGRESSORS").str(),
                                        Rec().text("AT MOST").I(3, MOMDIM - 1).text(" ARE POSSIBLE").str()};
    if (s.NVAR + run.n >= CNST_COL)
        return std::vector<std::string>{"NO ROOM FOR THE FIRST DIFFERENCES OF THE",
                                        "VAR VARIABLES BELOW THE CONSTANT'S COLUMN"};
    const int T1 = run.e1 - (first + run.k) + 1;
    if (T1 <= K)
        return std::vector<std::string>{
            Rec().text("THE ESTIMATION ENDING").I(7, OBS_TO_DATE(s, run.e1)).text(" HAS").I(5, T1).text(" OBSERVATIONS").str(),
            Rec().text("FOR").I(4, K).text(" REGRESSORS: IT NEEDS MORE OBSERVATIONS").str(), "THAN REGRESSORS"};
    return std::nullopt;
}

// Dates, maximum lag, standard or recursive estimation and the first end observation,
// asked again from the dates while they cannot be estimated. False when the first date
// is left blank.
bool ask_sample_and_options(Session& s, JohansenRun& run, int& START, int& END, int& first) {
    for (;;) {
        ASK_DATES(s, START, END);
        if (START == 0) return false;
        s.PROMPT_LINES(1) = "INPUT THE MAXIMUM LAG IN THE V.A.R. SYSTEM  ";
        run.k = 4;
        ASK_INTEGER(s, TITLE, 1, run.k);
        if (run.k < 1) {
            show_message(s, OOPS, {"THE MAXIMUM LAG MUST BE AT LEAST 1"});
            continue;
        }
        if (run.k > MAXOBS) {  // bounded before the set-up's arithmetic
            show_message(s, OOPS, {"THE MAXIMUM LAG MUST BE AT MOST" + edit_I(MAXOBS, 5)});
            continue;
        }
        const bool recursive =
            choose(s, {"STANDARD JOHANSEN ESTIMATION       ", "RECURSIVE JOHANSEN ESTIMATION      "}, "JOHANSEN OPTIONS", 1) == 2;
        OPEN_RESULTS_FILE(s);
        first = DATE_TO_OBS(s, START);
        run.eL = DATE_TO_OBS(s, END);
        run.e1 = run.eL;
        if (recursive) {
            s.PROMPT_LINES(1) = "ENTER THE END DATE TO START ESTIMATION ";
            int D1 = END;
            ASK_INTEGER(s, "RECURSIVE ESTIMATION", 1, D1);
            run.e1 = DATE_TO_OBS(s, D1);
            if (run.e1 < first || run.e1 > run.eL) continue;
        }
        if (auto why = sample_refusal(s, run, first)) {
            show_message(s, OOPS, *why);
            continue;
        }
        return true;
    }
}

// ---- one estimation ----------------------------------------------------------------

// Names of list(1..count), ten of 8 characters to a line after a blank; an empty line
// for an empty list.
void name_lines(Session& s, Vec1<const int> list, int count) {
    if (count == 0) trace(s, "");
    for (int i0 = 1; i0 <= count; i0 += 10) {
        Rec line;
        line.X(1);
        for (int i = i0; i <= std::min(count, i0 + 9); ++i) line.A(8, s.VAR_NAMES(list(i)).str());
        trace(s, line.str());
    }
}

void heading(Session& s, const JohansenRun& run, int START, int END, int e) {
    if (e < run.eL) {
        report(s, Rec().text(" RECURSIVE ESTIMATION FOR PERIOD ").I(6, START).X(4).I(6, END).str());
        return;
    }
    report(s, Rec().text("1").X(20).text("JOHANSEN ESTIMATION PROCEDURE").str());
    report(s, Rec().X(21).text("CARRIED OUT OVER THE PERIOD ").I(6, START).text(" TO ").I(6, END).str());
    report(s, Rec().X(21).text("FOR A VAR SYSTEM OF MAXIMUM LAG ").I(6, run.k).str());
    const std::string indent(21, ' ');
    const char* case_line = run.c == NO_CONSTANT         ? "THERE IS NO CONSTANT IN THE VAR"
                            : run.c == GENERAL_CONSTANT ? "THERE IS AN UNRESTRICTED CONSTANT IN THE VAR"
                                                        : "THERE IS A RESTRICTED CONSTANT IN THE COINTEGRATING VECTORS ONLY";
    trace(s, indent + case_line);
    trace(s, indent + "THE SET OF VARIABLES TO BE USED ARE :- ");
    name_lines(s, run.var_list.view(), run.nk());
    if (run.c == RESTRICTED_CONSTANT) trace(s, indent + "THE CONSTANT IS THE FINAL VARIABLE IN THE LIST");
    trace(s, indent + "ADDITIONAL VARIABLES IN THE VAR ARE :- ");
    name_lines(s, run.exog.view(), run.m);
}

// Differences of the VAR variables into columns N0+1..N0+n.
void write_differences(Session& s, const JohansenRun& run, int N0) {
    for (int i = 1; i <= run.n; ++i) {
        const int x = run.var_list(i), d = N0 + i;
        s.DATA_X(d, 1) = MISSING_VALUE;
        for (int t = 2; t <= MAXOBS; ++t) {
            const double now = s.DATA_X(x, t), before = s.DATA_X(x, t - 1);
            s.DATA_X(d, t) = t > s.NOBS || is_missing(now) || is_missing(before) ? MISSING_VALUE : now - before;
        }
    }
}

// Regresses the dependent (column, lag) on the list and puts its residuals over NS..NF
// into RESID and into row i of R.
void concentrate(Session& s, int column, int lag, Array2<double>& R, int i) {
    s.DEPVAR = column;
    s.REG_VAR(s.NREG1) = column;
    s.REG_LAG(s.NREG1) = lag;
    regression_ls::REG_MOMENTS(s, s.NREG1);
    regression_ls::OLS_SWEEP(s);
    for (int t = s.NS; t <= s.NF; ++t) {
        double e = s.DATA_X(column, t + lag);
        for (int j = 1; j <= s.NREG; ++j) e -= s.SWEPT_MOM(j, s.NREG1) * entry_value(s, j, t);
        s.RESID(t) = e;
        R(i, t - s.NS + 1) = e;
    }
}

// ---- the recursive graphs ----------------------------------------------------------

// The 2s + 1 records of one estimation in the work file.
struct EstimationRecords {
    std::vector<double> N;      // s vectors of nk values, in the eigen-solver's order
    std::vector<int> order;     // order[p-1]: the position of the p-th smallest eigenvalue
    std::vector<double> ss, crit;  // by r = 0..s-1
    double coefficient(int v, int j, int nk, int S) const {  // entry j of the v-th largest
        return N[static_cast<std::size_t>((order[static_cast<std::size_t>(S - v)] - 1) * nk + j - 1)];
    }
};

bool read_estimation(FreeReader& in, int S, int nk, EstimationRecords& est) {
    est.N.assign(static_cast<std::size_t>(S * nk), 0.0);
    est.order.assign(static_cast<std::size_t>(S), 0);
    est.ss.assign(static_cast<std::size_t>(S), 0.0);
    est.crit.assign(static_cast<std::size_t>(S), 0.0);
    for (int i = 0; i < S; ++i) {
        std::vector<FreeTarget> vec;
        for (int j = 0; j < nk; ++j) vec.emplace_back(est.N[static_cast<std::size_t>(i * nk + j)]);
        if (in.read(vec) != ReadStatus::ok) return false;
    }
    std::vector<FreeTarget> order(est.order.begin(), est.order.end());
    if (in.read(order) != ReadStatus::ok) return false;
    for (int p : est.order)
        if (p < 1 || p > S) return false;
    for (int r = 0; r < S; ++r) {
        int row = -1;
        if (in.read({row, est.ss[static_cast<std::size_t>(r)], est.crit[static_cast<std::size_t>(r)]}) != ReadStatus::ok ||
            row != r)
            return false;
    }
    return true;
}

void trace_free(Session& s, FreeWriter& w) {
    for (const auto& r : w.finish()) trace(s, r);
}

// Shows one graph over the run's end periods; `values` holds the series one after the
// other, each of one value per end period.
void show_recursive_graph(Session& s, const JohansenRun& run, const std::string& title,
                          const std::vector<std::string>& names, const std::vector<double>& values) {
    const auto n = static_cast<std::ptrdiff_t>(run.eL - run.e1 + 1);
    GraphOut g{s.FREQ, title, OBS_TO_DATE(s, run.e1), OBS_TO_DATE(s, run.eL), {}};
    for (std::size_t k = 0; k < names.size(); ++k)
        g.series.push_back({names[k], std::vector<double>(values.begin() + n * static_cast<std::ptrdiff_t>(k),
                                                          values.begin() + n * static_cast<std::ptrdiff_t>(k + 1))});
    show_graph_of(s, g, OOPS);
}

void recursive_graphs(Session& s, JohansenRun& run) {
    const int S = run.s, nk = run.nk(), E = run.eL - run.e1 + 1;
    std::vector<EstimationRecords> est(static_cast<std::size_t>(E));
    run.work.rewind();
    FreeReader in([&run] { return run.work.read_record(); });
    for (auto& one : est)
        if (!read_estimation(in, S, nk, one)) {
            show_message(s, OOPS, {"THE WORK FILE JOHANSEN.TMP CANNOT BE READ BACK", "NO RECURSIVE GRAPHS"});
            return;
        }

    for (int v = 1; v <= S; ++v) {
        FreeWriter w;
        trace_free(s, w.add("COINTEGRATING VECTOR RANKED ").add(v));
        for (int j = 2; j <= nk; ++j) {
            const std::string name = s.VAR_NAMES(run.var_list(j)).str();
            trace_free(s, w.add(" NORMALISED COEFFICIENT ON ").add(name));
            std::vector<double> values;
            for (int i = 0; i < E; ++i) {
                values.push_back(est[static_cast<std::size_t>(i)].coefficient(v, j, nk, S));
                trace_free(s, w.add(OBS_TO_DATE(s, run.e1 + i)).add(values.back()));
            }
            show_recursive_graph(s, run, " RECURSIVE NORMALIZED COEFF. ON " + name, {"VEC " + edit_I(v, 4)}, values);
        }
    }
    for (int v = 1; v <= S; ++v) {
        const std::size_t r = static_cast<std::size_t>(v - 1);
        std::vector<double> values;
        for (const auto& one : est) values.push_back(one.ss[r]);
        values.insert(values.end(), static_cast<std::size_t>(E), est.back().crit[r]);
        values.insert(values.end(), static_cast<std::size_t>(E), 0.0);
        FreeWriter w;
        show_recursive_graph(s, run, w.add("RECURSIVE LR TEST r = ").add(v - 1).finish().front(),
                             {"LR TEST", "CRIT VAL", "ZERO"}, values);
    }
}

// The estimations ending at e1..eL, then the recursive graphs. False when a concentration
// regression cannot be estimated (a singular moment matrix, from a list that repeats a
// variable or holds a combination of others): its message is shown and the work file
// and the shared sample are as before the attempt, so the lists can be asked again as
// they stand.
bool estimate_all(Session& s, JohansenRun& run, int START, int END, int first) {
    const int ns = s.NS, nf = s.NF;
    if (run.c == RESTRICTED_CONSTANT) run.var_list(run.n + 1) = CNST_COL;
    for (int e = run.e1; e <= run.eL; ++e) {
        END = OBS_TO_DATE(s, e);
        heading(s, run, START, END, e);
        if (e == run.eL)
            trace(s, Rec().X(21).text("NUMBER OF OBSERVATIONS = ").I(4, e - (first + run.k) + 1).str());
        int T = 0;
        try {
            T = johansen_concentrate(s, run, first, e);
        } catch (const CommandAbandoned& a) {
            s.NS = ns;
            s.NF = nf;
            std::vector<std::string> lines = a.lines;
            lines.push_back("CHANGE THE LISTS AND ESTIMATE AGAIN");
            show_message(s, a.title, lines);
            run.reset_restriction();
            s.results.close();  // the next attempt's report starts a new results file
            start_results(s);
            run.work.close();  // not held while it is opened again
            if (!run.work.open_work(work_file(s, WORK_FILE), RecordFile::Mode::update, s.held_files()))
                throw CommandAbandoned{OOPS, work_file_not_opened(s, run)};
            return false;
        }
        JOHANSEN_ESTIMATE(s, run, T, e);
    }
    if (run.e1 != run.eL) recursive_graphs(s, run);
    s.NS -= run.k;
    return true;
}

}  // namespace

int johansen_concentrate(Session& s, JohansenRun& run, int first, int e) {
    const int N0 = s.NVAR;
    auto& labels = regression_state(s).scratch_labels;
    struct KeepNvar {
        int& nvar;
        int old;
        std::map<int, std::string>& labels;
        ~KeepNvar() {
            nvar = old;
            labels.clear();
        }
    } keep{s.NVAR, N0, labels};

    s.NS = first + run.k;
    s.NF = e;
    s.NVAR = N0 + run.n;
    write_differences(s, run, N0);
    for (int i = 1; i <= run.n; ++i) labels[N0 + i] = "D(" + column_label(s, run.var_list(i)) + ")";

    int K = 0;
    auto regressor = [&s, &K](int column, int lag) {
        ++K;
        s.REG_VAR(K) = column;
        s.REG_LAG(K) = lag;
    };
    if (run.c == GENERAL_CONSTANT) regressor(CNST_COL, 0);
    for (int j = 1; j <= run.m; ++j) regressor(run.exog(j), 0);
    for (int i = 1; i <= run.n; ++i)
        for (int l = 1; l <= run.k - 1; ++l) regressor(N0 + i, -l);
    s.NREG = K;
    s.NREG1 = K + 1;

    for (int i = 1; i <= run.n; ++i) concentrate(s, N0 + i, 0, run.R0, i);
    for (int i = 1; i <= run.nk(); ++i) concentrate(s, run.var_list(i), -run.k, run.R1, i);
    return e - s.NS + 1;
}

void JOHANSEN_MAIN(Session& s, int /*DATA_FIRST_DATE*/, int /*DATA_LAST_DATE*/) {
    JohansenRun run;
    RunScope scope(s, run);
    if (!run.work.open_work(work_file(s, WORK_FILE), RecordFile::Mode::update, s.held_files())) {
        show_message(s, OOPS, work_file_not_opened(s, run));
        return;
    }
    run.reset_restriction();
    s.REG_LAG.fill(0);
    start_results(s);

    run.c = choose(s, {" A VAR WITH NO CONSTANT            ", " A VAR WITH A GENERAL CONSTANT     ",
                       " A VAR WITH A RESTRICTED CONSTANT  "},
                   TITLE, GENERAL_CONSTANT);
    for (;;) {
        if (!edit_lists(s, run)) return;
        int START = 0, END = 0, first = 0;
        if (!ask_sample_and_options(s, run, START, END, first)) return;
        if (estimate_all(s, run, START, END, first)) return;
    }
}

}  // namespace velta
