// velta: wires a window-kit backend to the program and runs it.
//   velta [--script FILE]
// Exit status 0 when the main window closes; 3 when input ends while a dialog waits;
// 4 when start-up cannot open the work files.
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <string>

#include "app/main_program.hpp"
#include "platform/console/console_kit.hpp"

int main(int argc, char** argv) {
    std::string script;
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--script" && i + 1 < argc) {
            script = argv[++i];
        } else if (a == "--help" || a == "-h") {
            std::cout << "usage: velta [--script FILE]\n";
            return 0;
        } else {
            std::cerr << "velta: unknown argument " << a << " (usage: velta [--script FILE])\n";
            return 2;
        }
        command_line += (command_line.empty() ? "" : " ") + a;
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
