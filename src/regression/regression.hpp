// The regression analysis' entry: menu command 30 ("&Reg"). It runs its sub-menu until
// "close window" and returns to the message loop.
#pragma once

#include "core/session.hpp"

namespace velta {

// `choice` is the sub-menu's choice cell (the dispatch passes 1): the line selected
// when the menu opens, and the answer cell of the constant question of a new
// regression. Returns at once, showing nothing, when fewer than ten data columns are
// free or more than 2000 observations are held.
void REGRESSION_MAIN(Session& s, int& choice);

// Shows the sub-menu and returns the chosen item 1..6 (Cancel gives 6). Item 5, a new
// output file, is handled here and the menu shown again.
int MENUREG(Session& s, int& choice);

}  // namespace velta
