/*
 * Builds the refusal messages a model shows before it estimates. first_value_failing scans periods
 * in order, and series within each period, so unusable_value reports the earliest bad value
 * through missing_value_text. does_not_vary compares every period with the first. too_few_periods
 * turns the parameter count and the values per period into a number of periods. Each check returns
 * the lines of its message, or nothing when the sample passes.
 */
#include "shell/sample_check.hpp"

#include <algorithm>

#include "core/edit.hpp"
#include "core/text.hpp"
#include "shell/calendar.hpp"

namespace velta {

std::string series_label(const Session& s, const SeriesAtLag& x) {
    // A column outside 1..MAXVAR gives an empty name, so only the lag shows.
    std::string label = x.col >= 1 && x.col <= MAXVAR ? s.VAR_NAMES(x.col).trimmed() : std::string();
    if (x.lag != 0) label += "(" + std::to_string(x.lag) + ")";
    return label;
}

std::optional<SampleValue> first_value_failing(const Session& s, const std::vector<SeriesAtLag>& series, int first,
                                               int last, bool (*usable)(double)) {
    for (int t = first; t <= last; ++t)
        for (std::size_t k = 0; k < series.size(); ++k) {
            const int at = t + series[k].lag;
            if (at < 1 || at > MAXOBS) continue;  // the caller's lag check refuses it
            const double v = s.DATA_X(series[k].col, at);
            if (!usable(v)) return SampleValue{t, k, v};
        }
    return std::nullopt;
}

std::string missing_value_text(Session& s, const std::vector<SeriesAtLag>& series, const SampleValue& v) {
    std::string text =
        "MISSING VALUE OF " + series_label(s, series[v.series]) + " AT " + std::to_string(OBS_TO_DATE(s, v.t));
    // A finite value gets no note; the missing value itself reads without one.
    if (std::isnan(v.value)) text += " (NOT A NUMBER)";
    else if (std::isinf(v.value)) text += " (INFINITE)";
    return text;
}

SampleRefusal unusable_value(Session& s, const std::vector<SeriesAtLag>& series, int first, int last) {
    const auto v = first_value_failing(s, series, first, last, is_usable_value);
    if (!v) return std::nullopt;
    return std::vector<std::string>{missing_value_text(s, series, *v),
                                    "IN THE ESTIMATION SAMPLE: THE MODEL IS NOT ESTIMATED"};
}

SampleRefusal does_not_vary(Session& s, const std::string& what, int col, int first, int last) {
    // The loop stops at the first period that differs from the first one. With first equal to last
    // the loop is empty, so a one-period sample is refused.
    for (int t = first + 1; t <= last; ++t)
        if (s.DATA_X(col, t) != s.DATA_X(col, first)) return std::nullopt;
    return std::vector<std::string>{
        what + " " + s.VAR_NAMES(col).trimmed() + " DOES NOT VARY:",
        "IT IS " + trim(edit_G(s.DATA_X(col, first), 15, 6)) + " AT EVERY PERIOD OF THE SAMPLE",
        std::to_string(OBS_TO_DATE(s, first)) + " TO " + std::to_string(OBS_TO_DATE(s, last)) +
            ", SO IT HAS NO LIKELIHOOD",
        "THE MODEL IS NOT ESTIMATED"};
}

SampleRefusal too_few_periods(Session& s, int t_first, int last, int per_period, int npar, int first_obs) {
    // A per_period below 1 counts as 1, so the division never divides by zero.
    const int per = std::max(per_period, 1);
    // This is the ceiling of (npar + 1) / per, since the scale needs one value more than the
    // parameters. With npar 4 and per 2 it gives (4 + 1 + 1) / 2 = 3 periods; with per 1 it gives
    // npar + 1.
    const long long needed = (static_cast<long long>(npar) + 1 + per - 1) / per;  // periods
    const long long have = static_cast<long long>(last) - t_first + 1;
    if (have >= needed) return std::nullopt;
    // The likelihood may start after the data end.
    const auto date = [&s](int t) { return std::to_string(date_in_message(s, t)); };
    std::vector<std::string> lines{"THE SAMPLE IS TOO SHORT FOR THIS MODEL:"};
    if (have >= 1)
        lines.push_back("ITS LIKELIHOOD HAS " + std::to_string(have) + (have == 1 ? " PERIOD, " : " PERIODS, ") +
                        date(t_first) + " TO " + date(last));
    else
        lines.push_back("ITS LIKELIHOOD WOULD START AT " + date(t_first) + ", AFTER " + date(last));
    lines.push_back("THE " + std::to_string(npar) + (npar == 1 ? " PARAMETER" : " PARAMETERS") +
                    " AND THE SCALE NEED AT LEAST " + std::to_string(needed) + (needed == 1 ? " PERIOD" : " PERIODS"));
    if (per > 1) lines.push_back("OF " + std::to_string(per) + " OBSERVED VALUES EACH");
    // This counts from the sample's first observation to the end of the periods needed. With
    // first_obs 1, t_first 3 and needed 3, it asks for 5.
    lines.push_back("THAT IS A SAMPLE OF AT LEAST " + std::to_string(t_first - first_obs + needed) + " OBSERVATIONS");
    return lines;
}

}  // namespace velta
