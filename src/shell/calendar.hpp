// The calendar of the data set and its date codes. A date code is YYYYPP, 100 x year
// + period, periods counted from 1; on input YYPP is read as 19YY unless the data are
// undated (FREQ 100), where the code is simply the observation count from the first date.
// FREQ is at least 1 once the start-up dialog has run; until then the conversions count
// as if it were 1, so nothing ever divides by zero.
#pragma once

#include "core/session.hpp"

namespace velta {

// The date code of observation T. A code between 2000 and 190000 has 190000 added.
int OBS_TO_DATE(Session& s, int T);
// The observation index of CODE; a two-digit-year code is rewritten in CODE as 19YYPP
// (dated data only). No range check: the caller tests the index.
int DATE_TO_OBS(Session& s, int& CODE);

// The start-up dialog: sets FREQ, START_YEAR and START_PERIOD, and NOBS = 1, NS = 1,
// NF = 2. Unreadable text, a blank field or a frequency below 1 shows the dialog again.
void ASK_FREQ_START(Session& s);

// The sample as two date codes, proposed from NS and NF; returned as typed (not
// converted or checked). START and END may be NS and NF themselves.
void ASK_DATES(Session& s, int& START, int& END);

}  // namespace velta
