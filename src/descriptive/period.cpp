/*
 * Repeats the date question until the period passes period_fault; each refusal is shown in a
 * message window, and a blank first date abandons the question and returns false.
 */
#include "descriptive/period.hpp"

#include "core/edit.hpp"
#include "shell/calendar.hpp"
#include "shell/windows.hpp"

namespace velta {

bool ask_period(Session& s, std::string_view title, Period& p) {
    for (;;) {
        ASK_DATES(s, p.first_code, p.last_code);
        if (p.first_code == 0) return false;
        p.first = DATE_TO_OBS(s, p.first_code);
        p.last = DATE_TO_OBS(s, p.last_code);
        const std::vector<std::string> fault = period_fault(s, p.first, p.last);
        if (fault.empty()) return true;
        show_message(s, title, fault);
    }
}

}  // namespace velta
