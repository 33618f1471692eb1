// The spectrum estimate that closes a single-variable report: four overlapping,
// Bartlett-windowed segments of 2M points (M = N / 5), their periodograms averaged and
// normalised to mean 1, reported against their periods and drawn against frequency.
#pragma once

#include <vector>

#include "core/array.hpp"
#include "core/session.hpp"

namespace velta {

// Writes the spectrum lines into the open results file, the graph file "DUMP1", then
// shows the results window (titled by the first 17 characters of WINDOW_TITLE) and the
// graph. X(1..N), N >= 16; `column` names the graph.
void SPECTRUM_REPORT(Session& s, Vec1<const double> X, int N, int column);

// P(1..M): the segment-averaged periodogram of K transforms of two segments each, from
// X(1..(2K + 1) M). W1 (4M entries) and W2 (M entries) are work arrays.
void SEGMENT_SPECTRUM(Vec1<double> P, int M, int K, Vec1<const double> X, Vec1<double> W1, Vec1<double> W2);

// The ordinates of SPECTRUM_REPORT: SEGMENT_SPECTRUM with M = N / 5 and K = 2, divided by
// their mean. A series whose ordinates are all zero keeps them zero (there is nothing
// to normalise). Needs N >= 10.
std::vector<double> spectrum_ordinates(Vec1<const double> X, int N);

}  // namespace velta
