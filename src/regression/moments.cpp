// REG_MOMENTS: the moment matrix of the regression list over NS..NF. The list is
// checked before any value is read, so no lag can reach outside the data set; missing
// values are counted over the values the sums actually use and announced once, naming
// the first. A value that is not finite abandons the command, naming it.
#include <cmath>
#include <string>
#include <vector>

#include "core/abandon.hpp"
#include "core/edit.hpp"
#include "regression/least_squares.hpp"
#include "regression/list_text.hpp"
#include "shell/sample_check.hpp"
#include "shell/windows.hpp"

namespace velta {

void REG_MOMENTS(Session& s, const LeastSquaresPolicy& policy, int N) {
    if (N < 1 || N > MOMDIM) throw CommandAbandoned{policy.warning_title, {"MATRIX SIZE OUT OF RANGE IN REG_MOMENTS"}};
    for (int i = 1; i <= N; ++i)
        if (s.REG_VAR(i) < 1 || s.REG_VAR(i) > MAXVAR)
            throw CommandAbandoned{policy.warning_title, {"REGRESSION LIST OUT OF RANGE IN REG_MOMENTS"}};
    if (s.NS > s.NF) {  // an empty sample: every sum is 0
        for (int i = 1; i <= N; ++i)
            for (int j = 1; j <= N; ++j) s.SWEPT_MOM(i, j) = 0.0;
        return;
    }
    for (int i = 1; i <= N; ++i)
        if (s.NS + s.REG_LAG(i) < 1 || s.NF + s.REG_LAG(i) > MAXOBS)
            throw CommandAbandoned{policy.warning_title,
                                   {"WARNING INCORRECT DATA PERIOD", entry_label(s, i) + " REACHES OUTSIDE OBSERVATIONS",
                                    "1 TO 2000 IN THE SAMPLE"}};

    std::vector<SeriesAtLag> list;
    for (int i = 1; i <= N; ++i) list.push_back({s.REG_VAR(i), s.REG_LAG(i)});
    // A value that is not finite counts as missing, and no sum can be formed with it.
    if (const auto v = first_value_failing(s, list, s.NS, s.NF, [](double x) { return std::isfinite(x); }))
        throw CommandAbandoned{policy.warning_title,
                               {missing_value_text(s, list, *v), "NO SUM OF THE REGRESSION CAN BE FORMED WITH IT",
                                "OPERATION ABANDONED"}};
    long missing = 0;
    for (int i = 1; i <= N; ++i)
        for (int t = s.NS; t <= s.NF; ++t)
            if (is_missing(entry_value(s, i, t))) ++missing;

    for (int i = 1; i <= N; ++i) {
        for (int j = 1; j <= i; ++j) {
            double sum = 0.0;
            for (int t = s.NS; t <= s.NF; ++t) sum += entry_value(s, i, t) * entry_value(s, j, t);
            s.SWEPT_MOM(i, j) = sum;
            s.SWEPT_MOM(j, i) = sum;
        }
    }

    // The missing values enter the sums as the numbers they are; the user is told how many
    // and which is the first.
    if (const auto first = first_value_failing(s, list, s.NS, s.NF, is_usable_value))
        show_message(s, policy.warning_title,
                     {"WARNING UNSET DATA USED IN REGRESSION",
                      Rec().I(0, missing).text(" MISSING VALUES OF THE LIST IN THE SAMPLE").str(),
                      "FIRST " + missing_value_text(s, list, *first)});
}

}  // namespace velta
