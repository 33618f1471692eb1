// The calendar of the data set and its date codes. A date code is YYYYPP, 100 x year
// + period, periods counted from 1; on input YYPP is read as 19YY unless the data are
// undated (FREQ 100), where the code is simply the observation count from the first date.
// FREQ is at least 1 once the start-up dialog has run; until then the conversions count
// as if it were 1, so nothing ever divides by zero.
#pragma once

#include <string>
#include <vector>

#include "core/session.hpp"

namespace velta {

// The highest frequency: the graph file carries it in 16 bits.
inline constexpr int MAX_FREQ = 32767;
// Observation indices from date codes are held within +-OBS_INDEX_LIMIT: far outside
// the data either way, and the sum or difference of two never overflows an int.
inline constexpr int OBS_INDEX_LIMIT = 100000000;

// The date code of observation T, with periods counted by floor division, so that
// observations before the first have real periods. A code between 2000 and 190000 has
// 190000 added.
int OBS_TO_DATE(Session& s, int T);
// The date code that names observation T in a message. Within the data (1..NOBS) it is
// OBS_TO_DATE's, the code the dialogs propose and the reports print. Outside it is the
// calendar's own code without OBS_TO_DATE's 190000 shift, which is meant for two-digit
// years and would name a period of another century: quarterly from 190001, observation 0
// is 189904 (not 379904); undated from 1, observation 2001 is 2001 (not 192001).
int date_in_message(Session& s, long long T);
// The observation index of CODE, held within +-OBS_INDEX_LIMIT; a two-digit-year code
// is rewritten in CODE as 19YYPP (dated data only). No other range check: the caller
// tests the index.
int DATE_TO_OBS(Session& s, int& CODE);

// The start-up dialog: sets FREQ, START_YEAR and START_PERIOD, and NOBS = 1, NS = 1,
// NF = 2. Unreadable text or a blank field shows the dialog again; so does a frequency
// outside 1..MAX_FREQ, a first date of more than 6 digits, or, for dated data, a first
// year from 100 to 1899 or a first period outside 1..FREQ, with a message. So dated data
// start in 1900 or later.
void ASK_FREQ_START(Session& s);

// The sample as two date codes, proposed from NS and NF; returned as typed (not
// converted or checked). START and END may be NS and NF themselves.
// Leaving the dialog without OK leaves the command (CommandLeft); a field that does not
// read as a date code is refused with a message and asked again.
void ASK_DATES(Session& s, int& START, int& END);

// Why observations first..last cannot be analysed, as message lines: no data held, a
// period outside observations 1..NOBS, or one that ends before it starts. Empty when
// they can.
std::vector<std::string> period_fault(Session& s, int first, int last);

}  // namespace velta
