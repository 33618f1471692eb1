#include "app/main_program.hpp"

#include <cfenv>
#include <fstream>

#include "core/abandon.hpp"
#include "core/paths.hpp"
#include "core/text.hpp"

namespace velta {
namespace {

// The main window's records, alive for the whole run.
struct MainWindow {
    std::vector<MenuItem> menu;
    std::vector<StatusItem> status;
    WindowId window = 0;
    int bitmap = 0, brush = 0;
};

std::vector<MenuItem> build_menu() {
    auto item = [](std::string text, std::string status, int id, int state, std::vector<MenuItem> sub = {}) {
        MenuItem m;
        set_menu_item(m, std::move(text), std::move(status), std::move(sub), id, state);
        return m;
    };
    std::vector<MenuItem> data = {
        item("&Read data", "Read raw data file", 20, 0),
        item("&by Hand", "Enter data by hand", 21, 0),
        item("&Change", "Change data by hand", 22, 0),
        item("&Print", "Print data to screen and file", 23, 0),
        item("&Graph", "Graph Data", 24, 0),
        item("&Transform", "Perform Data transformations", 25, 0),
        item("&Write", "Create new data file on disk", 26, 0),
    };
    std::vector<MenuItem> bvar = {
        item("&Equal dist.", "Correlation assuming the same distribution", 28, 1),
        item("&Correlation", "Correlation assuming different distribution", 29, 1),
    };
    return {
        item("&Data", "Analyse and Transform data", 0, 0, data),
        item("&Var  ", "Single Variable Analysis", 27, 1),
        item("&Bvar  ", "Bivariate correlation analysis", 0, 0, bvar),
        item("&Reg   ", "Regression analysis", 30, 1),
        item("&Tim   ", "Time varying parameters", 34, 1),
        item("&Mat   ", "Matrix Manipulation", 35, 0),
        item("&Arch  ", "GARCH-M estimationr", 38, 1),
        item("&Kalman", "General Kalman Filter", 40, 1),
        item("&print", "print last graph", 31, 1),
    };
}

std::vector<StatusItem> build_status() {
    std::vector<StatusItem> st(8);
    SET_STATUS_ITEM(st[0], STATUS_DATE, 0.0, "");
    SET_STATUS_ITEM(st[1], STATUS_TIME, 0.0, "");
    SET_STATUS_ITEM(st[2], STATUS_CAPS, 0.0, "");
    SET_STATUS_ITEM(st[3], STATUS_TEXT, 0.5, "VELTA by T R VOSK");
    return st;
}

void paint_banner(Kit& kit, WindowId w) {
    kit.START_AUTOPAINT(w);
    kit.NEW_FONT(w, "Times Roman", 40, true, false, false, true);
    kit.WRITE_TEXT(w, "VELTA by T.R.Vosk", 0.5, 0.3, 255, TEXT_CENTRED);
    kit.NEW_FONT(w, "Times Roman", 20, false, false, false, true);
    kit.WRITE_TEXT(w, "maximum number of vars is   64", 0.5, -1, 255, TEXT_CENTRED);
    kit.WRITE_TEXT(w, "maximum number of obs is 2000", 0.5, -1, 255, TEXT_CENTRED);
    kit.END_AUTOPAINT(w);
}

MainWindow& main_window(Session& s) { return s.state<MainWindow>(); }

}  // namespace

int MENU_COMMAND(Session& s, int id) {
    if (IS_RESERVED_COMMAND(id)) return 0;
    try {
        switch (id) {
        case 20:
            for (auto& top : main_window(s).menu) {
                if (top.greyed) s.kit.update_menu_item(top, 0);
                for (auto& sub : top.sub)
                    if (sub.greyed) s.kit.update_menu_item(sub, 0);
            }
            [[fallthrough]];
        default:
            s.kit.MESSAGE_BOX("Command not implemented", "default");
        }
    } catch (const CommandAbandoned& a) {
        std::string text;
        for (const auto& l : a.lines) text += l + "\n";
        s.kit.MESSAGE_BOX(text, a.title);
    }
    return 1;
}

void MAIN_PROGRAM(Session& s, const std::string&) {
    Kit& kit = s.kit;
    MainWindow& mw = main_window(s);
    mw.menu = build_menu();
    mw.status = build_status();
    mw.window = kit.create_main_window("VELTA   by   T.R.Vosk", &mw.menu, &mw.status, 1.0, 1.0);
    paint_banner(kit, mw.window);
    mw.bitmap = kit.LOAD_BITMAP("new.bmp");
    mw.brush = kit.CREATE_BRUSH(16777215);
    kit.define_box(mw.window, 0.3, 0.7, 0.6, 0.95, mw.brush, mw.bitmap);

    // Computations give infinities and NaNs instead of stopping.
    std::feclearexcept(FE_ALL_EXCEPT);

    s.initialise_data_set();

    // Output file: a cancelled chooser keeps the proposed name; ask again until it opens.
    for (;;) {
        s.WINDOW_TITLE = "velta.out";
        auto chosen = kit.get_open_file_name("open the output file", s.WINDOW_TITLE.trimmed(),
                                             {{"All Files", "*.*"}, {"Text Files", "*.txt"}});
        std::string name = chosen ? map_file_name(*chosen) : std::string("velta.out");
        if (s.output.open(name, RecordFile::Mode::write)) break;
    }

    // Work directory: the first item of "default.dir", else the private default.
    s.DUMP_DIR = default_work_dir().string();
    kit.MESSAGE_LOOP([&s](int id) { return MENU_COMMAND(s, id); });
}

}  // namespace velta
