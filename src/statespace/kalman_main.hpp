// The state-space menu command: the entry question, creation of the set-up files by
// dialogs or by an outside editor, the reading and checking of the whole set-up, the
// start values and the call of the estimation. One call is one visit.
#pragma once

#include <string>

#include "core/session.hpp"

namespace velta {

void KALMAN_MAIN(Session& s);

// "TEMPREG.1" and "TEMPREG.2" of the work directory opened empty for a visit; false,
// with a message, when either cannot be opened.
bool kal_open_work_files(Session& s);
// The set-up files of the work directory read, checked and committed to the session (the
// entry's path after its question); true when the model is ready for estimation.
bool kal_read_setup(Session& s);
// The start values of the committed set-up: NPAR counted afresh, KAL_PAR and KAL_PNAME
// filled, the covariance matrix cleared.
void kal_start_values(Session& s);

// The outside editor's command words: $VISUAL, else $EDITOR, then the eight set-up file
// names (relative to the work directory, where the editor starts). Empty when neither
// variable names a program.
std::string kal_editor_command();

}  // namespace velta
