// Bivariate analysis (menu commands 28 and 29): two named series, each over its own
// period (option 1, tests of equal distribution) or over one period (option 2, tests
// of association), tested in a fixed order into one report and one results window.
#pragma once

#include "core/session.hpp"

namespace velta {

// OPTION 1: tests of equal distribution; 2: tests of association; 3: return at once.
// After a completed report OPTION is 3. Sets HELP_FILE to "BVAR.HLP".
void BIVARIATE_ANALYSIS(Session& s, int& OPTION);

// The three-line menu "EQUAL DISTRIBUTION", "CORRELATION", "CLOSE WINDOW" titled
// "Biv. Analysis"; OPTION becomes the line chosen, 3 on Cancel. No command calls it.
void BIVARIATE_MENU(Session& s, int& OPTION);

// The names that each name question offers, kept from one use to the next.
struct BivariateState {
    FixedText<8> name1, name2;
};

}  // namespace velta
