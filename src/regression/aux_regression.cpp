// Moment matrix of an auxiliary list into WORK_MOM.
#include "regression/aux_regression.hpp"

namespace velta {

void aux_moments(Session& s, int L, int t0, int lagged_entries) {
    auto value = [&](int i, int t) {
        const int lag = i <= lagged_entries ? s.REG_LAG(i) : 0;
        return s.DATA_X(s.REG_VAR(i), t + lag);
    };
    // Only j <= i is summed, and each sum is mirrored into both triangles. For L = 3 that is six
    // sums over t0..NF for the nine entries.
    for (int i = 1; i <= L; ++i) {
        for (int j = 1; j <= i; ++j) {
            double sum = 0.0;
            for (int t = t0; t <= s.NF; ++t) sum += value(i, t) * value(j, t);
            s.WORK_MOM(i, j) = sum;
            s.WORK_MOM(j, i) = sum;
        }
    }
}

}  // namespace velta
