// The state-space menu command: the entry question, creation of the set-up files by
// dialogs or by an outside editor, the reading and checking of the whole set-up, the
// start values and the call of the estimation. One call is one visit.
#pragma once

#include <string>

#include "core/session.hpp"

namespace velta {

void KALMAN_MAIN(Session& s);

// The outside editor's command words: $VISUAL, else $EDITOR, then the eight set-up file
// names (relative to the work directory, where the editor starts). Empty when neither
// variable names a program.
std::string kal_editor_command();

}  // namespace velta
