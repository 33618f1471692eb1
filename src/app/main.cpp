// velta: wires a window-kit backend to the program and runs it.
//   velta [--gui | --console] [--script FILE]
// Real windows (the Qt module, see app/window_module.hpp) when a display is there and
// neither --console nor --script is given, the terminal otherwise; a script always runs
// in the terminal. The module is loaded only then, so a terminal run loads no GUI library.
// Exit status 0 when the main window closes; 3 when input ends while a dialog waits;
// 4 when start-up cannot open the work files; 2 for a wrong command line, and for --gui
// without a display or without the window module.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "app/main_program.hpp"
#include "app/window_module.hpp"
#include "platform/console/console_kit.hpp"

namespace {

constexpr const char* USAGE = "usage: velta [--gui | --console] [--script FILE]";

enum class Backend { automatic, gui, console };

bool display_available() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

int run(velta::Kit& kit, const std::string& command_line) {
    velta::Session session(kit);
    try {
        velta::MAIN_PROGRAM(session, command_line);
    } catch (const velta::InputEnded& e) {
        std::cout << std::endl;
        std::cerr << "velta: input ended while " << e.where << " was waiting\n";
        return 3;
    } catch (const velta::StartupFailure& e) {
        std::cout << std::endl;
        std::cerr << "velta: " << e.message << "\n";
        return 4;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string script;
    std::string command_line;
    Backend backend = Backend::automatic;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--script" && i + 1 < argc) {
            script = argv[++i];
        } else if (a == "--gui" || a == "--console") {
            Backend chosen = a == "--gui" ? Backend::gui : Backend::console;
            if (backend != Backend::automatic && backend != chosen) {
                std::cerr << "velta: --gui and --console exclude each other (" << USAGE << ")\n";
                return 2;
            }
            backend = chosen;
        } else if (a == "--help" || a == "-h") {
            std::cout << USAGE << "\n";
            return 0;
        } else {
            std::cerr << "velta: unknown argument " << a << " (" << USAGE << ")\n";
            return 2;
        }
        command_line += (command_line.empty() ? "" : " ") + a;
    }
    if (!script.empty()) {
        if (backend == Backend::gui) {
            std::cerr << "velta: a script runs in the terminal; --gui cannot take one\n";
            return 2;
        }
        backend = Backend::console;
    }
    const bool gui_asked = backend == Backend::gui;
    if (gui_asked && !VELTA_QT_MODULE_BUILT) {
        std::cerr << "velta: this build has no windows (built without Qt); use the terminal\n";
        return 2;
    }
    if (gui_asked && !display_available()) {
        std::cerr << "velta: --gui needs a display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "without one, run velta in the terminal\n";
        return 2;
    }
    if (backend == Backend::automatic && VELTA_QT_MODULE_BUILT && display_available()) backend = Backend::gui;
    if (backend == Backend::gui) {
        velta::LoadedKit loaded = velta::load_qt_kit(argc, argv);
        if (loaded.kit) return run(*loaded.kit, command_line);
        if (gui_asked) {
            std::cerr << "velta: --gui: " << loaded.error << "\n";
            return 2;
        }
        std::cerr << "velta: " << loaded.error << "; running in the terminal\n";
    }

    std::ifstream file;
    if (!script.empty()) {
        file.open(script, std::ios::binary);
        if (!file) {
            std::cerr << "velta: cannot open script " << script << "\n";
            return 2;
        }
    }
    std::istream& in = script.empty() ? std::cin : file;
    bool echo = !script.empty() || !isatty(STDIN_FILENO);
    velta::ConsoleKit kit(in, std::cout, std::cerr, echo);
    return run(kit, command_line);
}
