// The period question of the descriptive analyses: ASK_DATES until the period lies
// within the data held and runs forwards, or until the user leaves it blank.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/session.hpp"

namespace velta {

struct Period {
    int first_code = 0, last_code = 0;  // as DATE_TO_OBS left them (YYPP becomes 19YYPP)
    int first = 0, last = 0;            // observation indices, 1 <= first <= last <= NOBS
    int count() const { return last - first + 1; }
};

// Asks the period (ASK_DATES proposes NS..NF). A period outside observations 1..NOBS, or
// one that ends before it starts, is refused in a message window titled `title` and
// asked again. False when the first date is left blank (0): the question is abandoned.
bool ask_period(Session& s, std::string_view title, Period& p);

}  // namespace velta
