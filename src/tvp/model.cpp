/*
 * Builds the TvpModel description from the session's shared regression cells. For each state it
 * records the list entry, data column, lag and precomputed DATA_X offset, and it does the same for
 * each fixed regressor, along with the sample bounds. The lag helpers and readable then read only
 * these arrays.
 */
#include "tvp/model.hpp"

#include <algorithm>

namespace velta {
namespace {

// Where DATA_X(col, t + lag) lies, less (t - 1) MAXVAR (DATA_X holds variables by rows).
long data_offset(int col, int lag) { return (col - 1) + static_cast<long>(lag) * MAXVAR; }

}  // namespace

TvpModel tvp_model(Session& s, int NPAR, int K) {
    TvpModel m;
    m.NPAR = NPAR;
    m.NFIX = K;
    m.NSTATE = NPAR - K;
    m.trend = s.STOCH_TREND() == 1;
    m.NSTOCH = m.NSTATE - (m.trend ? 1 : 0);
    m.NS = s.NS;
    m.NF = s.NF;
    // With NS 10 and NPAR 4 the likelihood starts at period 17, leaving NPAR + 2 updates (periods
    // 11..16) after the diffuse prior.
    m.t1 = s.NS + NPAR + 3;
    m.depvar = s.DEPVAR;
    for (int i = 1; i <= m.NSTATE; ++i) {
        // With a trend, states 1, 2, 3, 4 take entries 1, 0, 2, 3: the slope (state 2) loads on
        // nothing and gets no column, lag or offset.
        const int k = !m.trend ? i : i == 1 ? 1 : i == 2 ? 0 : i - 1;
        m.entry[i] = k;
        if (k == 0) continue;
        m.load_col[i] = s.REG_VAR(k);
        m.load_lag[i] = s.REG_LAG(k);
        m.loaded_off[static_cast<std::size_t>(m.nloaded)] = data_offset(m.load_col[i], m.load_lag[i]);
        m.loaded[static_cast<std::size_t>(m.nloaded++)] = i;
    }
    for (int j = 1; j <= m.NFIX; ++j) {
        m.fix_col[j] = s.FIXED_VAR()(j);
        m.fix_lag[j] = s.REG_LAG(m.NSTOCH + j);
        m.fix_off[j] = data_offset(m.fix_col[j], m.fix_lag[j]);
    }
    return m;
}

int TvpModel::reported_lag(const Session& s, int i) const {
    if (!trend) return s.REG_LAG(i);
    return i == 1 ? 0 : s.REG_LAG(i - 1);
}

int TvpModel::smoothed_lag(const Session& s, int i) const {
    if (!trend) return s.REG_LAG(i);
    return i <= 2 ? 0 : s.REG_LAG(i - 1);
}

bool TvpModel::readable(int first, int last, int& bad) const {
    bad = 0;
    int lo = 0, hi = 0;  // the most negative and most positive lag
    auto take = [&](int lag) { lo = std::min(lo, lag); hi = std::max(hi, lag); };
    for (int k = 0; k < nloaded; ++k) take(load_lag[loaded[k]]);
    for (int j = 1; j <= NFIX; ++j) take(fix_lag[j]);
    if (first < 1 || first + lo < 1) bad = first;
    else if (last > MAXOBS || last + hi > MAXOBS) bad = std::max(first, std::min(last, MAXOBS - hi) + 1);
    return bad == 0;
}

}  // namespace velta
