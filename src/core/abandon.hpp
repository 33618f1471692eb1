// Abandoning a command. A routine that would once have stopped the program (a singular
// matrix, a non-conformable product) writes its message where it is defined to, then
// throws CommandAbandoned; the command dispatch shows the message in a message window
// and returns to the main menu with the data set and the shared sample intact.
// CommandLeft is the user's own way out: a dialog that has no answer meaning "stop"
// was left by Cancel, Escape or its close button, and the command ends without a word.
#pragma once

#include <string>
#include <vector>

namespace velta {

struct CommandAbandoned {
    std::string title;               // message window title
    std::vector<std::string> lines;  // message lines (at most 11)
};

struct CommandLeft {};

}  // namespace velta
