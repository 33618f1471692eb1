#include "statespace/kalman_main.hpp"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/edit.hpp"
#include "core/paths.hpp"
#include "core/text.hpp"
#include "shell/calendar.hpp"
#include "shell/dialogs.hpp"
#include "shell/sample_check.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"
#include "statespace/estimate.hpp"
#include "statespace/loaders.hpp"
#include "statespace/setup_dialogs.hpp"
#include "statespace/setup_files.hpp"
#include "statespace/state.hpp"

namespace velta {

namespace {

constexpr std::string_view ENTRY_LINES[] = {
    "YES",
    "CREATE FILES IN VELTA",
    "EDIT EXISTING FILES USING NOTEPAD",
    "EDIT EXISTING FILES USING WORDPAD",
    "EDIT EXISTING FILES USING WORD",
};

// The two work files stay open, and held, for the visit, however it ends.
struct VisitFiles {
    KalmanState& st;
    HeldByCommand held1, held2;
    VisitFiles(Session& s, KalmanState& st_)
        : st(st_), held1(s, [&st_] { return st_.tempreg1.identity(); }),
          held2(s, [&st_] { return st_.tempreg2.identity(); }) {}
    ~VisitFiles() {
        st.tempreg1.close();
        st.tempreg2.close();
    }
};

}  // namespace

bool kal_open_work_files(Session& s) {
    KalmanState& st = kalman_state(s);
    const struct {
        DirectAccessFile& file;
        std::string_view name;
        std::size_t length;
    } files[] = {{st.tempreg1, "TEMPREG.1", TEMPREG1_RECORD}, {st.tempreg2, "TEMPREG.2", TEMPREG2_RECORD}};
    // Each file is held from the moment it is open, so that the other one cannot be the
    // same file by a link: their records would overwrite each other.
    std::vector<HeldFile> held = s.held_files();
    for (const auto& f : files) {
        if (!f.file.open(work_file(s, f.name), f.length, true, held)) {
            show_message(s, KAL_FAULT_TITLE, file_not_written_lines("CANNOT OPEN THE WORK FILE",
                                                                    work_file(s, f.name).string(), f.file.open_error()));
            st.tempreg1.close();
            st.tempreg2.close();
            return false;
        }
        if (const auto id = f.file.identity()) held.push_back({*id, RecordFile::OpenError::held_work});
    }
    return true;
}

namespace {

bool names_a_program(const char* v) { return v && std::string_view(v).find_first_not_of(" \t\n") != std::string_view::npos; }

// The variable that names the outside editor and its value: $VISUAL, else $EDITOR.
struct EditorVariable {
    const char* name;
    std::string value;
};
std::optional<EditorVariable> editor_variable() {
    for (const char* name : {"VISUAL", "EDITOR"})
        if (const char* v = std::getenv(name); names_a_program(v)) return EditorVariable{name, v};
    return std::nullopt;
}

// Starts the editor and waits for it. When it cannot be started a message says so and
// which variables named it, and false is returned.
bool run_editor(Session& s) {
    const auto editor = editor_variable();
    if (editor && s.kit.SPAWN_PROCESS(kal_editor_command(), trim_right(s.DUMP_DIR)) == 0) return true;
    s.PROMPT_LINES(1) = "sorry, could not find that editor in your system";
    if (editor) {
        s.PROMPT_LINES(2) = "$" + std::string(editor->name) + " NAMES IT, BUT IT CANNOT BE STARTED:";
        s.PROMPT_LINES(3) = editor->value;
    } else {
        s.PROMPT_LINES(2) = "THE EDITOR IS NAMED BY $VISUAL, ELSE BY $EDITOR,";
        s.PROMPT_LINES(3) = "AND NEITHER NAMES A PROGRAM";
    }
    OPEN_MESSAGE_WINDOW(s, "edit files");
    WRITE_MESSAGE_LINES(s, 3);
    CLOSE_MESSAGE_WINDOW(s);
    return false;
}

// The work directory in pieces of a message line, after `heading`.
std::vector<std::string> work_dir_lines(Session& s, std::string heading) {
    std::vector<std::string> lines{std::move(heading)};
    add_name_lines(lines, trim_right(s.DUMP_DIR), " ", 1);
    return lines;
}

// Says that "SET.KAL" is missing: none of the set-up files, or that one alone.
void say_set_kal_missing(Session& s, const std::filesystem::path& dir) {
    std::error_code ec;
    bool any = false;
    for (KalFile f : CREATION_ORDER) any = any || std::filesystem::exists(dir / kal_file_name(f), ec);
    auto lines = work_dir_lines(s, any ? "SET.KAL WAS NOT FOUND IN THE WORK DIRECTORY"
                                       : "NO SET-UP FILES WERE FOUND IN THE WORK DIRECTORY");
    lines.emplace_back(any ? "WRITE IT, OR CREATE THE FILES IN VELTA" : "CREATE THEM IN VELTA, OR WRITE THEM THERE");
    show_message(s, KAL_FAULT_TITLE, lines);
}

// The sample of "SET.KAL" that the data held cannot give; empty when it can.
std::vector<std::string> sample_fault(Session& s, const SetKal& set, int ns, int nf) {
    std::vector<std::string> why = ns == nf ? std::vector<std::string>{"IT HOLDS ONE OBSERVATION ONLY"}
                                            : period_fault(s, ns, nf);
    if (why.empty()) return why;
    why.insert(why.begin(), {"THE SAMPLE OF SET.KAL (RECORD 1) CANNOT BE USED:",
                             Rec().I(7, set.first_date).text(" TO").I(7, set.last_date).str()});
    return why;
}

void show_fault(Session& s, const KalFault& f) { show_message(s, KAL_FAULT_TITLE, kal_fault_lines(f)); }

// The sample the model is estimated over, NS..NF: every observed series and every
// variable element of Z and X holds usable values there (the squared-error columns are
// the filter's own), the likelihood periods t0..NF, t0 = NS + M + 4, hold more observed
// values than the parameters and the scale, and each observed series varies.
SampleRefusal check_kal_sample(Session& s, const SetKal& set, const KalSetup& setup, const std::vector<int>& observed,
                               int ns, int nf) {
    int npar = 0;
    for (const KalMatrixSetup& m : setup.matrices) npar += static_cast<int>(m.maximized.size());
    std::vector<SeriesAtLag> series;
    for (int col : observed) series.push_back({col, 0});
    const int reserved = set.flag > 0 ? set.N : 0;
    for (KalFile f : {KalFile::Z, KalFile::X})
        for (const KalVariableElement& e : setup[f].variables)
            if (e.column <= s.NVAR || e.column > s.NVAR + reserved) series.push_back({e.column, 0});
    SampleRefusal why = unusable_value(s, series, ns, nf);
    if (!why) why = too_few_periods(s, ns + set.M + 4, nf, set.N, npar, ns);
    if (why) return why;
    for (int col : observed)
        if ((why = does_not_vary(s, "THE OBSERVED VARIABLE", col, ns, nf))) return why;
    return std::nullopt;
}

enum class Reading { ask_again, end, estimate };

// Reads "SET.KAL" and the seven matrix files and checks all of them. Nothing of the
// session changes unless everything passes: then the dimensions, the observed columns,
// the sample, the squared-error columns and the parsed set-up are committed.
Reading read_setup(Session& s, KalmanState& st) {
    const std::filesystem::path dir = work_file(s, "");
    SetKalReading r = read_set_kal(dir);
    if (r.outcome == SetKalReading::Outcome::unreadable) return Reading::ask_again;
    if (r.outcome == SetKalReading::Outcome::missing) {
        say_set_kal_missing(s, dir);
        return Reading::ask_again;
    }
    if (r.outcome == SetKalReading::Outcome::refused) {
        show_fault(s, r.fault);
        return Reading::end;
    }
    const SetKal& set = r.set;

    OPEN_RESULTS_FILE(s);
    trace(s, " GENERAL KALMAN FILTER");
    trace(s, Rec().text(" DATA PERIOD FOR ESTIMATION IS ").I(6, set.first_date).text(" TO ").I(6, set.last_date).str());
    trace(s, " THE MEASURED VARIABLES ARE (Y VECTOR) ");
    std::vector<int> columns;
    for (const VarName& name : set.observed) {
        trace(s, " " + name.str());
        const int col = find_variable(s, name.str(), MAXVAR);
        if (col == 0) {
            show_message(s, s.WINDOW_TITLE.str(), {"ERROR IN SETUP, VARIABLE NOT IN DATA SET "});
            return Reading::end;
        }
        columns.push_back(col);
    }
    if (set.flag_read) trace(s, " THERE MAY BE A FIRST ORDER GARCH PROCESS");

    // The sample is checked before any column is reserved, so a retry reserves nothing twice.
    int first = set.first_date, last = set.last_date;
    const int ns = DATE_TO_OBS(s, first), nf = DATE_TO_OBS(s, last);
    if (const auto why = sample_fault(s, set, ns, nf); !why.empty()) {
        show_message(s, KAL_FAULT_TITLE, why);
        return Reading::ask_again;
    }
    if (auto fault = check_squared_error_columns(s, set, nf)) {
        show_fault(s, *fault);
        return Reading::end;
    }

    // The matrix files may name the squared-error columns as variables.
    Array1<VarName> names = s.VAR_NAMES;
    for (std::size_t i = 0; i < set.garch_names.size(); ++i)
        names(s.NVAR + 1 + static_cast<long>(i)) = set.garch_names[i];
    KalSetupReading m = read_kal_matrices(dir, set, names.view());
    if (m.fault) {
        show_fault(s, *m.fault);
        return Reading::end;
    }
    if (SampleRefusal why = check_kal_sample(s, set, m.setup, columns, ns, nf)) {
        show_message(s, KAL_TITLE, *why);
        return Reading::end;
    }

    s.KAL_N() = set.N;
    s.KAL_M() = set.M;
    s.KAL_Q() = set.NX;
    for (int i = 1; i <= set.N; ++i) s.KAL_COL()(i) = columns[static_cast<std::size_t>(i - 1)];
    st.KAL_GARCH = set.flag;
    if (set.flag_read) st.KAL_GARCH_BASE = s.NVAR;
    if (set.flag > 0) {
        // Flag 1 names the columns and starts them at 0 (the lagged squared error of the
        // first periods); a larger flag leaves them unnamed, holding no values yet.
        const double start = set.flag == 1 ? 0.0 : MISSING_VALUE;
        for (int i = 1; i <= set.N; ++i) {
            const int col = st.KAL_GARCH_BASE + i;
            if (set.flag == 1) s.VAR_NAMES(col) = set.garch_names[static_cast<std::size_t>(i - 1)];
            for (int t = 1; t <= MAXOBS; ++t) s.DATA_X(col, t) = start;
        }
        s.NVAR += set.N;
    }
    s.NS = ns;
    s.NF = nf;
    st.setup = std::move(m.setup);
    return Reading::estimate;
}

// The entry question. Its title holds 52 characters; a work directory that does not
// fit there whole is named whole in the dialog's text.
void ask_entry_question(Session& s, int& choice) {
    const std::string question = "DO YOU HAVE THE NECESSARY FILES SET UP IN " + trim_right(s.DUMP_DIR);
    const std::string title = question.substr(0, 52);
    if (question.size() <= title.size()) {
        for (int i = 1; i <= 5; ++i) s.PROMPT_LINES(i) = ENTRY_LINES[i - 1];
        CHOOSE_LINE(s, 5, choice, title);
        return;
    }
    const std::vector<std::string> lines(std::begin(ENTRY_LINES), std::end(ENTRY_LINES));
    choose_line_below(s, work_dir_lines(s, "THE WORK DIRECTORY IS"), lines, choice, title);
}

}  // namespace

bool kal_read_setup(Session& s) { return read_setup(s, kalman_state(s)) == Reading::estimate; }

void kal_start_values(Session& s) {
    KalmanState& st = kalman_state(s);
    st.NPAR = 0;
    READ_KAL_START_VALUES(s, *st.setup, st.KAL_PAR.view(), st.KAL_PNAME.view(), st.NPAR);
    st.KAL_HCOV.fill(0.0);
}

std::string kal_editor_command() {
    const auto editor = editor_variable();
    if (!editor) return {};
    std::string command = editor->value;
    command += " ";
    command += SET_KAL;
    for (KalFile f : CREATION_ORDER) {
        command += ' ';
        command += kal_file_name(f);
    }
    return command;
}

void KALMAN_MAIN(Session& s) {
    KalmanState& st = kalman_state(s);
    st.KAL_FIRST_READ.fill(1);
    st.setup.reset();
    s.HELP_FILE = "KALM.HLP";
    if (!kal_open_work_files(s)) return;
    VisitFiles visit(s, st);

    for (;;) {
        int choice = 1;
        ask_entry_question(s, choice);
        if (choice == 0) return;
        if (choice == 2) {
            int flag = 0;
            CREATE_KAL_FILES(s, st.KAL_HCOV, flag);
            if (flag == 0) return;
        } else if (choice >= 3 && !run_editor(s)) {
            continue;
        }

        const Reading r = read_setup(s, st);
        if (r == Reading::ask_again) continue;
        if (r == Reading::end) return;
        break;
    }

    kal_start_values(s);
    KALMAN_ESTIMATE(s, st.KAL_PAR, st.NPAR, s.NLEAD_PAR(), st.K, st.KAL_PNAME, st.KAL_HCOV);
}

}  // namespace velta
