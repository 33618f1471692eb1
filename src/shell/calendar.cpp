#include "shell/calendar.hpp"

#include <algorithm>
#include <climits>

#include "core/abandon.hpp"
#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "core/text.hpp"
#include "shell/dialogs.hpp"
#include "shell/int_field.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

int periods_per_year(const Session& s) { return s.FREQ > 0 ? s.FREQ : 1; }

// Typed calendars can be absurd; results beyond int stay at its ends instead of wrapping.
int to_int(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// The date code of observation T of a calendar from `year`, `period` with `freq` periods
// a year, before OBS_TO_DATE's 190000 shift. T is held within int, so the code cannot
// overflow.
long long calendar_code(long long freq, long long year, long long period, long long T) {
    const long long f = std::max(freq, 1LL);
    const long long k = period + std::clamp<long long>(T, INT_MIN, INT_MAX) - 2;
    // Floor division: an observation before the first has a real period (quarterly from
    // 196501, observation 0 is 196404), never period 0.
    long long q = k / f, r = k - f * q;
    if (r < 0) {
        r += f;
        --q;
    }
    return 100 * (year + q) + r + 1;
}

long long calendar_code(const Session& s, long long T) {
    return calendar_code(periods_per_year(s), s.START_YEAR, s.START_PERIOD, T);
}

// The periods of a year at frequency `freq`, as a message says them.
std::string frequency_periods(int freq) {
    switch (freq) {
        case 1: return "ANNUAL DATA HAVE PERIOD 1 ONLY";
        case 4: return "QUARTERLY DATA HAVE PERIODS 1 TO 4";
        case 12: return "MONTHLY DATA HAVE PERIODS 1 TO 12";
        default: return "DATA OF FREQUENCY " + std::to_string(freq) + " HAVE PERIODS 1 TO " + std::to_string(freq);
    }
}

// Why the dated first date `typed`, read as `year` (1900 added to a two-digit year) and
// `period`, cannot start the calendar, as message lines; empty when it can. The period
// must lie in 1..FREQ: a larger one would silently move the start into a later year
// (annual 1950 is year 19, period 50, and would start in 1968), and a smaller one into an
// earlier year, before 1900 for a typed 0 (year 1900, period 0: the first observation
// would be 189904), where the 19YY reading of two-digit years misnames every code.
std::vector<std::string> first_date_fault(const Session& s, int typed, int year, int period) {
    if (period >= 1 && period <= s.FREQ) return {};
    const long long first = calendar_code(s.FREQ, year, period, 1);
    // A four-digit answer is most likely a year typed alone; one before 1900 cannot start
    // dated data.
    const bool year_alone = typed >= 1000 && typed <= 9999;
    const int example_year = std::max(year_alone ? typed : year, 1900);
    const bool yypp = typed >= 0 && typed <= 9999;
    std::vector<std::string> lines{"THE FIRST DATE " + std::to_string(typed) + " IS READ AS " +
                                       (yypp ? "YYPP: YEAR " : "YEAR ") + std::to_string(year) + ", PERIOD " +
                                       std::to_string(period) + ",",
                                   "BUT " + frequency_periods(s.FREQ) + "."};
    if (first < 190001) {
        lines.push_back("THE FIRST OBSERVATION WOULD BE " + std::to_string(first) + ", BEFORE 1900,");
        lines.push_back("WHERE THE CALENDAR STARTS.");
    }
    if (year_alone && typed < 1900) lines.push_back("DATED DATA START IN 1900 OR LATER.");
    lines.push_back("TYPE YEAR AND PERIOD AS YYYYPP, eg. " + std::to_string(100 * example_year + 1) + ".");
    if (first < 190001) lines.push_back("UNDATED DATA (FREQUENCY 100) MAY START ANYWHERE.");
    return lines;
}

// Why the calendar cannot start at `typed`, as message lines: the data set's last
// observation would have a code of more than 6 digits, one no date field can show or
// read back (past year 9999, or past 999999 for undated data). Empty when it fits.
// Codes grow with the observation, so the last one is the one to test; the first is the
// date typed, which fits.
std::vector<std::string> last_date_fault(const Session& s, int typed) {
    const long long last = calendar_code(s, MAXOBS);
    if (last <= MAX_DATE_CODE) return {};
    // The latest first date: MAXOBS observations that end in the last period of 9999.
    const long long latest = calendar_code(s.FREQ, 9999, std::min(s.FREQ, MAX_DATED_FREQ), 2 - MAXOBS);
    return {"THE DATA SET HOLDS UP TO " + std::to_string(MAXOBS) + " OBSERVATIONS. FROM THE FIRST",
            "DATE " + std::to_string(typed) + " THE LAST WOULD BE " + std::to_string(last) + ", PAST " +
                (s.FREQ == UNDATED ? std::to_string(MAX_DATE_CODE) : std::string("YEAR 9999")) + ":",
            std::string("A DATE CODE HAS AT MOST 6 DIGITS") + (s.FREQ == UNDATED ? "." : ", YYYYPP."),
            "THE LATEST FIRST DATE AT THIS FREQUENCY IS " + std::to_string(latest) + "."};
}

}  // namespace

int OBS_TO_DATE(Session& s, int T) {
    long long code = calendar_code(s, T);
    // The 19YY reading of two-digit years: dated codes only. DATE_TO_OBS reads no
    // two-digit year for undated data, so their codes count on past 2000 unshifted and
    // every observation's code reads back to it.
    if (s.FREQ != UNDATED && code > 2000 && code < 190000) code += 190000;
    return to_int(code);
}

int date_in_message(Session& s, long long T) {
    if (T >= 1 && T <= s.NOBS) return OBS_TO_DATE(s, static_cast<int>(T));
    return to_int(calendar_code(s, T));
}

int DATE_TO_OBS(Session& s, int& CODE) {
    long long y0 = s.START_YEAR;
    if (y0 < 100 && s.FREQ != UNDATED) y0 += 1900;
    long long year = CODE / 100;
    if (year < 100 && s.FREQ != UNDATED) {
        CODE += 190000;
        year = CODE / 100;
    }
    const long long t = periods_per_year(s) * (year - y0) + (CODE - 100 * year) - s.START_PERIOD + 1;
    return static_cast<int>(std::clamp<long long>(t, -OBS_INDEX_LIMIT, OBS_INDEX_LIMIT));
}

void ASK_FREQ_START(Session& s) {
    for (;;) {
        s.NOBS = 1;
        s.FREQ = 4;
        int date = 196501;

        s.PROMPT_LINES(1) = "WHAT IS THE FREQUENCY OF THE DATA";
        s.PROMPT_LINES(2) = "eg. quarterly(4) annual(1) monthly(12) undated(100)";
        std::vector<DialogItem> items;
        add_prompt_items(s, items, 2, 200);
        items.push_back(dialog_item(ITEM_EDIT, "", edit_I(s.FREQ, 4)));
        items.push_back(dialog_item(ITEM_STATIC, "WHAT IS THE EARLIEST DATE TO BE USED  eg.6301 or 196301", "", 0,
                                    NO_POS, NO_POS, 220));
        items.push_back(dialog_item(ITEM_EDIT, "", edit_I(date, 6)));
        items.push_back(dialog_item(ITEM_OK, ""));
        items.push_back(dialog_item(ITEM_BUTTON, "help", "", ID_HELP, RIGHT_OF_PREVIOUS));
        items.push_back(dialog_item(ITEM_BUTTON, "vars", "", ID_VARS, RIGHT_OF_PREVIOUS));

        run_modal(s, items, "define dates and frequency", 0.25, 0.25, 235);

        const std::string freq_text = pad(items[2].text, 80), date_text = pad(items[4].text, 80);
        if (read_int_from(freq_text, s.FREQ) != ReadStatus::ok) continue;
        if (s.FREQ < 1) {
            // The date conversions divide by the frequency.
            show_message(s, "OOOOPS", {"THE FREQUENCY MUST BE 1 OR MORE"});
            continue;
        }
        if (s.FREQ > MAX_DATED_FREQ && s.FREQ != UNDATED) {
            // Period 100 of a dated year would read back as period 0 of the next.
            show_message(s, "OOOOPS",
                         {"THE FREQUENCY MUST BE AT MOST " + std::to_string(MAX_DATED_FREQ) + ", OR " +
                              std::to_string(UNDATED) + " FOR UNDATED DATA:",
                          "A DATE CODE YYYYPP HOLDS THE PERIOD IN TWO DIGITS."});
            continue;
        }
        if (read_int_from(date_text, date) != ReadStatus::ok) continue;
        if (date < MIN_DATE_CODE || date > MAX_DATE_CODE) {
            // Date codes are shown and typed in 6 columns.
            show_message(s, "OOOOPS", {"THE FIRST DATE MUST HAVE AT MOST 6 DIGITS: YYYYPP"});
            continue;
        }

        s.START_YEAR = date / 100;
        s.START_PERIOD = date - 100 * s.START_YEAR;
        if (s.START_YEAR >= 100 && s.START_YEAR < 1900 && s.FREQ != UNDATED) {
            // Adding 1900 is meant for a two-digit year; 1875 would become 3775.
            show_message(s, "OOOOPS",
                         {"THE FIRST YEAR " + std::to_string(s.START_YEAR) + " LIES BEFORE 1900, WHERE THE CALENDAR",
                          "STARTS: A YEAR BELOW 100 IS READ AS 19YY (6301 IS 196301),",
                          "SO DATES OF EARLIER YEARS WOULD BE READ WRONGLY.",
                          "UNDATED DATA (FREQUENCY 100) MAY START ANYWHERE."});
            continue;
        }
        if (s.START_YEAR < 1900 && s.FREQ != UNDATED) s.START_YEAR += 1900;
        auto fault = s.FREQ != UNDATED ? first_date_fault(s, date, s.START_YEAR, s.START_PERIOD)
                                       : std::vector<std::string>{};
        if (fault.empty()) fault = last_date_fault(s, date);
        if (!fault.empty()) {
            show_message(s, "OOOOPS", fault);
            continue;
        }
        s.NS = 1;
        s.NF = 2;
        return;
    }
}

void ASK_DATES(Session& s, int& START, int& END) {
    const int first = s.NS >= 1 && s.NS <= MAXOBS - 1 ? OBS_TO_DATE(s, s.NS) : OBS_TO_DATE(s, 1);
    const int last = s.NF <= MAXOBS ? OBS_TO_DATE(s, s.NF) : OBS_TO_DATE(s, MAXOBS);

    std::vector<DialogItem> items;
    items.push_back(dialog_item(ITEM_EDIT, "", edit_I(first, 6)));
    items.push_back(dialog_item(ITEM_EDIT, "", edit_I(last, 6)));
    items.push_back(dialog_item(ITEM_OK, ""));
    items.push_back(dialog_item(ITEM_BUTTON, "help", "", ID_HELP, RIGHT_OF_PREVIOUS));
    items.push_back(dialog_item(ITEM_STATIC, "start date", "", 0, BESIDE_GROUP));
    items.push_back(dialog_item(ITEM_STATIC, "end date  ", "", 0, NO_POS, 25));

    // There is no Cancel button: closing the dialog (Escape, its close button, the
    // console's !cancel or !close) leaves the command. Unreadable text is refused with a
    // message and asked again as typed. Only the first 6 characters of a field count.
    for (;;) {
        if (run_modal(s, items, "set dates", 0.25, 0.25, 175) != ID_OK) throw CommandLeft{};
        const auto a = read_int_field(pad(items[0].text, 6));
        const auto b = read_int_field(pad(items[1].text, 6));
        if (!a || !b) {
            show_message_keeping_prompts(
                s, "WRONG DATE",
                {"THE " + std::string(!a ? "START" : "END") + " DATE CANNOT BE READ: " + trim(items[!a ? 0 : 1].text),
                 "A DATE IS TYPED AS DIGITS, eg." + edit_I(OBS_TO_DATE(s, 1), 7)});
            continue;
        }
        START = *a;
        END = *b;
        return;
    }
}

std::vector<std::string> period_fault(Session& s, int first, int last) {
    if (first > last) return {"THE PERIOD ENDS BEFORE IT STARTS"};
    if (first < 1 || last > s.NOBS || last > MAXOBS) {
        if (s.NOBS < 1) return {"NO DATA ARE HELD"};
        return {"THE PERIOD MUST LIE WITHIN THE DATA HELD,",
                Rec().text("FROM").I(7, OBS_TO_DATE(s, 1)).text(" TO").I(7, OBS_TO_DATE(s, s.NOBS)).str()};
    }
    return {};
}

}  // namespace velta
