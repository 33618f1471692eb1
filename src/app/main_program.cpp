#include "app/main_program.hpp"

#include <algorithm>
#include <cfenv>
#include <filesystem>

#include "core/abandon.hpp"
#include "core/paths.hpp"
#include "core/text.hpp"
#include "descriptive/bivariate.hpp"
#include "descriptive/single_var.hpp"
#include "garch/setup.hpp"
#include "matrix/calculator.hpp"
#include "regression/regression.hpp"
#include "shell/calendar.hpp"
#include "shell/data_main.hpp"
#include "shell/dialogs.hpp"
#include "shell/graph.hpp"
#include "shell/windows.hpp"
#include "shell/work_dir.hpp"
#include "statespace/kalman_main.hpp"
#include "tvp/tvp.hpp"

namespace velta {
namespace {

// The main window's records, alive for the whole run.
struct MainWindow {
    std::vector<MenuItem> menu;
    std::vector<StatusItem> status;
    WindowId window = 0;
    int bitmap = 0, brush = 0;
};

MainWindow& main_window(Session& s) { return s.state<MainWindow>(); }

constexpr int GREYED = 1, ENABLED = 0;

std::vector<MenuItem> build_menu() {
    auto item = [](std::string text, std::string status, int id, int state, std::vector<MenuItem> sub = {}) {
        MenuItem m;
        set_menu_item(m, std::move(text), std::move(status), std::move(sub), id, state);
        return m;
    };
    std::vector<MenuItem> data = {
        item("&Read data", "Read raw data file", 20, ENABLED),
        item("&by Hand", "Enter data by hand", 21, ENABLED),
        item("&Change", "Change data by hand", 22, ENABLED),
        item("&Print", "Print data to screen and file", 23, ENABLED),
        item("&Graph", "Graph Data", 24, ENABLED),
        item("&Transform", "Perform Data transformations", 25, ENABLED),
        item("&Write", "Create new data file on disk", 26, ENABLED),
    };
    std::vector<MenuItem> bvar = {
        item("&Equal dist.", "Correlation assuming the same distribution", 28, GREYED),
        item("&Correlation", "Correlation assuming different distribution", 29, GREYED),
    };
    return {
        item("&Data", "Analyse and Transform data", 0, ENABLED, data),
        item("&Var  ", "Single Variable Analysis", 27, GREYED),
        item("&Bvar  ", "Bivariate correlation analysis", 0, ENABLED, bvar),
        item("&Reg   ", "Regression analysis", 30, GREYED),
        item("&Tim   ", "Time varying parameters", 34, GREYED),
        item("&Mat   ", "Matrix Manipulation", 35, ENABLED),
        item("&Arch  ", "GARCH-M estimationr", 38, GREYED),
        item("&Kalman", "General Kalman Filter", 40, GREYED),
        item("&print", "print last graph", 31, GREYED),
    };
}

std::vector<StatusItem> build_status() {
    std::vector<StatusItem> st(8);  // the last four are of kind 0 and show nothing
    SET_STATUS_ITEM(st[0], STATUS_DATE, 0.0, "");
    SET_STATUS_ITEM(st[1], STATUS_TIME, 0.0, "");
    SET_STATUS_ITEM(st[2], STATUS_CAPS, 0.0, "");
    SET_STATUS_ITEM(st[3], STATUS_TEXT, 0.5, "VELTA by T R VOSK");
    return st;
}

void paint_banner(Kit& kit, WindowId w) {
    constexpr unsigned RED = 255;
    kit.START_AUTOPAINT(w);
    kit.NEW_FONT(w, "Times Roman", 40, true, false, false, true);
    kit.WRITE_TEXT(w, "VELTA by T.R.Vosk", 0.5, 0.3, RED, TEXT_CENTRED);
    kit.NEW_FONT(w, "Times Roman", 20, false, false, false, true);
    // The 64 is fixed text; the data set itself holds 80 columns.
    kit.WRITE_TEXT(w, "maximum number of vars is   64", 0.5, -1, RED, TEXT_CENTRED);
    kit.WRITE_TEXT(w, "maximum number of obs is 2000", 0.5, -1, RED, TEXT_CENTRED);
    kit.END_AUTOPAINT(w);
}

// Reading data enables these items for the rest of the run, whatever the reading does.
void enable_greyed_items(Session& s) {
    auto& menu = main_window(s).menu;
    if (menu.size() < 9) return;
    MenuItem* items[] = {&menu[1], &menu[3], &menu[4], &menu[6], &menu[7], &menu[8],
                         &menu[2].sub.at(0), &menu[2].sub.at(1)};
    for (MenuItem* m : items) s.kit.update_menu_item(*m, ENABLED);
}

// Runs the module of a menu identifier; false when no module of the build takes it,
// and the identifier then gets "Command not implemented".
bool run_module(Session& s, int id) {
    // The analyses of data (the items greyed until data are read) say so when there are
    // none rather than ask for dates that no data can satisfy. The regression menu
    // checks in its items: its step responses can be entered without data.
    static constexpr int ANALYSES[] = {27, 28, 29, 34, 38, 40};
    if (std::find(std::begin(ANALYSES), std::end(ANALYSES), id) != std::end(ANALYSES) &&
        no_data_says_so(s, "NO DATA"))
        return true;
    switch (id) {
    case 20: case 21: case 22: case 23: case 24: case 25: case 26: if (!data_option_available(id - 19)) return false; DATA_MAIN(s, id - 19); return true;
    case 27: SINGLE_VAR_ANALYSIS(s); return true;
    case 28: { int option = 1; BIVARIATE_ANALYSIS(s, option); return true; }
    case 29: { int option = 2; BIVARIATE_ANALYSIS(s, option); return true; }
    case 30: { int choice = 1; REGRESSION_MAIN(s, choice); return true; }
    case 31: PRINT_LAST_GRAPH(s); return true;
    case 34: TVP_MAIN(s); return true;
    case 35: MATRIX_MAIN(s); return true;
    case 38: GARCH_MAIN(s); return true;
    case 40: KALMAN_MAIN(s); return true;
    default:
        return false;
    }
}

// Shows the message of an abandoned command. A report it left half-written is not
// continued by the next one.
void show_abandoned(Session& s, const CommandAbandoned& a) {
    s.results.close();
    show_message(s, a.title, a.lines);
}

// The output file when the chooser is cancelled: the first of "velta.out", "velta1.out",
// "velta2.out", ... that does not exist, so that Cancel never replaces the report of an
// earlier run. Empty when every one of them exists.
std::string unused_output_name() {
    constexpr int LAST = 9999;
    for (int n = 0; n <= LAST; ++n) {
        const std::string name = n == 0 ? "velta.out" : "velta" + std::to_string(n) + ".out";
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec))) return name;
    }
    return {};
}

void open_output_file(Session& s) {
    for (;;) {
        s.WINDOW_TITLE = "velta.out";
        auto chosen = ask_file_name(s, s.WINDOW_TITLE.str(), "open the output file", FileChooser::open);
        std::string name;
        if (chosen) {
            name = *chosen;
        } else {
            name = unused_output_name();
            if (name.empty()) {
                s.kit.MESSAGE_BOX("velta.out to velta9999.out all exist: choose the output file", "VELTA");
                continue;
            }
            if (name != "velta.out")
                s.kit.MESSAGE_BOX("velta.out exists and is kept: the reports go to " + name, "VELTA");
        }
        if (s.output.open(name, RecordFile::Mode::write, s.held_files())) return;
        s.kit.MESSAGE_BOX("cannot open the output file " + name, "VELTA");
    }
}

[[noreturn]] void stop(Session& s, const std::string& message) {
    s.kit.MESSAGE_BOX(message, "VELTA");
    throw StartupFailure{message};
}

// The work directory: the one "default.dir" names, else the private default, which is
// made only when it is needed.
void find_work_dir(Session& s) {
    if (auto named = read_default_dir("default.dir")) {
        s.DUMP_DIR = *named;
        return;
    }
    s.DUMP_DIR = default_work_dir().string();
    if (s.DUMP_DIR.empty()) stop(s, "cannot create the work directory velta under $XDG_CACHE_HOME or ~/.cache");
}

// Why a work file was refused at start-up, as the end of the message that names it.
std::string work_file_refusal(RecordFile::OpenError why) {
    switch (why) {
    case RecordFile::OpenError::not_regular: return ": it is not a regular file";
    case RecordFile::OpenError::held_output: return ": it is the output file";
    case RecordFile::OpenError::held_work: return ": it is another work file";
    default: return "";
    }
}

void open_work_files(Session& s) {
    struct {
        RecordFile& file;
        const char* name;
        RecordFile::Mode mode;
    } files[] = {
        {s.graph_reserved, "VELTA.GRF", RecordFile::Mode::write},
        {s.results, "OUT.TMP", RecordFile::Mode::write},
        {s.fields, "OUT1.TMP", RecordFile::Mode::update},
    };
    for (auto& f : files) {
        const std::filesystem::path path = work_file(s, f.name);
        if (!f.file.open_anew(path, f.mode, s.held_files()))
            stop(s, "cannot open the work file " + path.string() + work_file_refusal(f.file.open_error()));
    }
    // The output file was named before the work directory was known; as one of the
    // other work files it would be replaced by the first report or graph.
    if (const std::string_view name = program_work_file(s, s.output.path()); !name.empty())
        stop(s, "the output file " + s.output.path().string() + " is the work file " + work_file(s, name).string() +
                    ", which the program replaces without asking");
}

}  // namespace

int MENU_COMMAND(Session& s, int id) {
    if (IS_RESERVED_COMMAND(id)) return 0;
    try {
        if (id == 20) enable_greyed_items(s);
        if (!run_module(s, id)) s.kit.MESSAGE_BOX("Command not implemented", "default");
    } catch (const CommandAbandoned& a) {
        show_abandoned(s, a);
    } catch (const CommandLeft&) {
        s.results.close();  // as an abandoned command: no half-written report goes on
    }
    s.output.flush();
    return 1;
}

void MAIN_PROGRAM(Session& s, const std::string&) {
    Kit& kit = s.kit;
    MainWindow& mw = main_window(s);
    mw.menu = build_menu();
    mw.status = build_status();
    mw.window = kit.create_main_window("VELTA   by   T.R.Vosk", &mw.menu, &mw.status, 1.0, 1.0);
    paint_banner(kit, mw.window);
    mw.bitmap = kit.LOAD_BITMAP("new.bmp");  // 0 when absent: the box stays empty
    mw.brush = kit.CREATE_BRUSH(16777215);
    kit.define_box(mw.window, 0.3, 0.7, 0.6, 0.95, mw.brush, mw.bitmap);

    // Invalid operations, overflow, underflow and division by zero give NaNs, infinities
    // and zeros and computation goes on.
    std::feclearexcept(FE_ALL_EXCEPT);
#ifdef __GLIBC__
    fedisableexcept(FE_INVALID | FE_OVERFLOW | FE_UNDERFLOW | FE_DIVBYZERO);
#endif

    s.initialise_data_set();
    open_output_file(s);
    find_work_dir(s);
    kit.set_work_dir(s.DUMP_DIR);
    open_work_files(s);
    ASK_FREQ_START(s);

    kit.MESSAGE_LOOP([&s](int id) { return MENU_COMMAND(s, id); });

    if (!s.output.close()) kit.MESSAGE_BOX("the output file could not be written completely", "VELTA");
}

}  // namespace velta
