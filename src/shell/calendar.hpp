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

// The frequency of undated data; their codes count observations from the first date.
inline constexpr int UNDATED = 100;
// The highest frequency of dated data: a code YYYYPP holds the period in two digits.
inline constexpr int MAX_DATED_FREQ = 99;
// Date codes are shown and typed in 6 columns.
inline constexpr int MAX_DATE_CODE = 999999;
inline constexpr int MIN_DATE_CODE = -99999;
// Observation indices from date codes are held within +-OBS_INDEX_LIMIT: far outside
// the data either way, and the sum or difference of two never overflows an int.
inline constexpr int OBS_INDEX_LIMIT = 100000000;

// The date code of observation T, with periods counted by floor division, so that
// observations before the first have real periods. A dated code between 2000 and 190000
// has 190000 added (it falls before 1900, where dated data never start); undated codes
// are never shifted, so DATE_TO_OBS gives every observation back.
int OBS_TO_DATE(Session& s, int T);
// The date code that names observation T in a message. Within the data (1..NOBS) it is
// OBS_TO_DATE's, the code the dialogs propose and the reports print. Outside it is the
// calendar's own code without OBS_TO_DATE's 190000 shift, which is meant for two-digit
// years and would name a period of another century: quarterly from 190001, observation 0
// is 189904 (not 379904).
int date_in_message(Session& s, long long T);
// The observation index of CODE, held within +-OBS_INDEX_LIMIT; a two-digit-year code
// is rewritten in CODE as 19YYPP (dated data only). No other range check: the caller
// tests the index.
int DATE_TO_OBS(Session& s, int& CODE);

// The start-up dialog: sets FREQ, START_YEAR and START_PERIOD, and NOBS = 1, NS = 1,
// NF = 2. Unreadable text or a blank field shows the dialog again; so does, with a
// message, a frequency outside 1..MAX_DATED_FREQ and UNDATED, a first date of more than
// 6 digits, for dated data a first year from 100 to 1899 or a first period outside
// 1..FREQ, and a first date from which some observation 0..MAXOBS would have a code of
// more than 6 digits. So dated data start in 1900 or later and end by 9999, and every
// code the dialogs propose fits their fields and reads back to its observation.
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
