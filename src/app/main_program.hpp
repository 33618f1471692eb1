// The program's own entry and its command dispatch.
#pragma once

#include <string>

#include "core/session.hpp"

namespace velta {

// Start-up cannot go on (a work file cannot be opened, no work directory): the message
// has been shown; main() reports it and ends with a non-zero status.
struct StartupFailure {
    std::string message;
};

// Builds the main window, opens the output and work files, asks the calendar and runs
// the message loop until the main window closes. The command line is not read.
void MAIN_PROGRAM(Session& s, const std::string& command_line);

// Runs the module of one menu command; 1 when handled, 0 to leave the identifier to
// the kit. A command abandoned by a numeric failure shows its message and returns here.
int MENU_COMMAND(Session& s, int id);

}  // namespace velta
