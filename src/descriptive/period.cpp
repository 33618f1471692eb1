#include "descriptive/period.hpp"

#include "core/edit.hpp"
#include "shell/calendar.hpp"
#include "shell/windows.hpp"

namespace velta {

std::vector<std::string> period_fault(Session& s, int first, int last) {
    if (first > last) return {"THE PERIOD ENDS BEFORE IT STARTS"};
    if (first < 1 || last > s.NOBS || last > MAXOBS) {
        if (s.NOBS < 1) return {"NO DATA ARE HELD"};
        return {"THE PERIOD MUST LIE WITHIN THE DATA HELD,",
                Rec().text("FROM").I(7, OBS_TO_DATE(s, 1)).text(" TO").I(7, OBS_TO_DATE(s, s.NOBS)).str()};
    }
    return {};
}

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
