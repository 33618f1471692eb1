// Data entry and change by hand (options 2 and 3 of the data module). Values are asked
// one observation at a time over a window cut to observations 1..2000; a new variable
// holds MISSING_VALUE outside its window. Nothing here writes a file or a report line.
#pragma once

#include "core/session.hpp"

namespace velta {

// Option 2: a new variable typed value by value, then option 3. Refused with a message
// when no column below "CNST" is free.
void enter_by_hand(Session& s);

// Option 3: change held variables over a window, with an optional check walk, until
// the name question is answered blank.
void change_by_hand(Session& s);

}  // namespace velta
