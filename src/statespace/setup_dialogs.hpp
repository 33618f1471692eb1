// The set-up dialogs: a complete set of the eight set-up files from a fixed series of
// questions. A file is only ever created new; when one exists the user is asked whether
// to delete the set and start again or to stop. Stopping, for whatever reason, removes
// every file this call created, so the work directory never holds a mixed set.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"

namespace velta {

// FLAG: 1 when all eight files were written, 0 when the user stopped (at the overwrite
// question, by closing a rows dialog, with a zero N or M) or a file could not be made.
// WORK (at least 40 x 40) holds each matrix's rows between the dialog and the file.
void CREATE_KAL_FILES(Session& s, Array2<double>& WORK, int& FLAG);

}  // namespace velta
