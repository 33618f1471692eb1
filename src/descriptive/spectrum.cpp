// Spectrum estimate: the segment-averaged periodogram, its table and its graph.
// The series is transformed as it stands (its mean is not removed), so ordinate 1,
// frequency 0, carries the squared mean.
#include "descriptive/spectrum.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "core/paths.hpp"
#include "core/records.hpp"
#include "descriptive/fft.hpp"
#include "shell/data_graph.hpp"
#include "shell/data_write.hpp"
#include "shell/graph.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

// P, W1 and W2 each get this many entries; W1 uses 4M of them, so M may reach 500, that is N up to
// 2504.
constexpr int WORK_ROOM = 2000;      // room of each work array
constexpr int PAIRS_PER_RECORD = 3;  // (period, ordinate) pairs in a table record
// Frequency 0 has no finite period, so the first TIME of the table shows this value.
constexpr double PERIOD_OF_FREQUENCY_0 = 999999.0;

// Reads the next M values of X into W2 and advances the read position.
void read_values(Vec1<const double> X, long& pos, Vec1<double> W2, int M) {
    // pos counts the values already read: with M = 2 and pos = 4 this copies X(5) and X(6) into W2
    // and leaves pos = 6.
    for (int i = 1; i <= M; ++i) W2(i) = X(pos + i);
    pos += M;
}

// One table line from index first: up to three pairs of period (F8.2) and ordinate (F8.4), two
// spaces apart; the last line holds fewer pairs when M is not a multiple of three.
std::string ordinate_record(const std::vector<double>& T, const std::vector<double>& P, std::size_t first) {
    Rec r;
    r.text(" ");
    const std::size_t last = std::min(first + PAIRS_PER_RECORD, P.size());
    for (std::size_t j = first; j < last; ++j) {
        if (j > first) r.X(2);
        r.F(8, 2, T[j]).X(1).F(8, 4, P[j]);
    }
    return r;
}

std::vector<std::string> graph_records(Session& s, int column, const std::vector<double>& T,
                                       const std::vector<double>& P) {
    // A frequency axis: kind 0, the dates stand for the first and last period.
    return graph_file_records(GraphOut{0, FreeWriter().add(std::string_view("SPECTRUM FOR " + s.VAR_NAMES(column).str())).finish().front(),
                                       static_cast<int>(T.front()), static_cast<int>(T.back()), {{"spect.", P}}});
}

}  // namespace

void SEGMENT_SPECTRUM(Vec1<double> P, int M, int K, Vec1<const double> X, Vec1<double> W1, Vec1<double> W2) {
    const int two_m = 2 * M;
    // Bartlett weights over j = 1..2M, peaking between j = M and M + 1; for M = 2 they are 0.4,
    // 0.8, 0.8 and 0.4, so sumw = 1.6.
    auto window = [M](int j) { return 1.0 - std::fabs(((j - 1) - (M - 0.5)) / (M + 0.5)); };
    double sumw = 0.0;
    for (int j = 1; j <= two_m; ++j) sumw += window(j) * window(j);

    for (int j = 1; j <= M; ++j) P(j) = 0.0;
    long pos = 0;
    // W2 always holds the block just read, which starts the next segment. With K = 2 the four
    // segments X(1..2M) to X(3M+1..5M) each overlap the next by M, and X is read only once.
    read_values(X, pos, W2, M);
    double den = 0.0;
    for (int k = 1; k <= K; ++k) {
        // Real parts: segment X(a+1..a+2M); imaginary parts: X(a+M+1..a+3M).
        for (int off = -1; off <= 0; ++off) {
            for (int i = 1; i <= M; ++i) W1(off + 2 * i) = W2(i);
            read_values(X, pos, W2, M);
            for (int i = 1; i <= M; ++i) W1(off + two_m + 2 * i) = W2(i);
        }
        for (int i = 1; i <= two_m; ++i) {
            W1(2 * i - 1) *= window(i);
            W1(2 * i) *= window(i);
        }
        FFT_COMPLEX(W1, two_m, 1);
        // |Z(j)|^2 + |Z(2M + 2 - j)|^2 is twice the sum of the two real segments'
        // periodograms at frequency j - 1.
        P(1) += W1(1) * W1(1) + W1(2) * W1(2);
        for (int j = 2; j <= M; ++j) {
            // mirror indexes the real part of Z(2M + 2 - j) and mirror + 1 its imaginary part;
            // Z(1) is its own mirror, so frequency 0 takes one term.
            const int j2 = 2 * j, mirror = 4 * M + 3 - j2;
            P(j) += W1(j2 - 1) * W1(j2 - 1) + W1(j2) * W1(j2) + W1(mirror) * W1(mirror) +
                    W1(mirror + 1) * W1(mirror + 1);
        }
        den += sumw;
    }
    // den = 4 M K sumw: a factor 2 for each mirror pair times the 2K segments, each periodogram
    // scaled by M sumw; M = 2, K = 2 gives 25.6.
    den = 4 * M * den;
    for (int j = 1; j <= M; ++j) P(j) /= den;
}

std::vector<double> spectrum_ordinates(Vec1<const double> X, int N) {
    // M rounds down and K = 2 reads 5M values, so N = 103 gives M = 20 and leaves X(101..103)
    // unused.
    const int M = N / 5, K = 2;
    Array1<double> P(WORK_ROOM, 0.0), W1(WORK_ROOM, 0.0), W2(WORK_ROOM, 0.0);
    SEGMENT_SPECTRUM(P.view(), M, K, X, W1.view(), W2.view());
    double sum = 0.0;
    for (int j = 1; j <= M; ++j) sum += P(j);
    std::vector<double> out(static_cast<std::size_t>(M));
    // The ordinates then average 1; an all-zero spectrum is returned unscaled instead of being
    // divided by zero.
    for (int j = 1; j <= M; ++j) out[static_cast<std::size_t>(j - 1)] = sum != 0.0 ? P(j) / (sum / M) : P(j);
    return out;
}

void SPECTRUM_REPORT(Session& s, Vec1<const double> X, int N, int column) {
    trace(s, "1");
    const int M = N / 5;
    report(s, Rec().text(" FREQUENCY OF THE SPECTRUM = ").F(10, 5, 1.0 / (2 * M)).str());
    const std::vector<double> P = spectrum_ordinates(X, N);

    report(s, Rec().text(" ").X(10).text("******  SPECTRUM ESTIMATE  ******").str());
    report(s, Rec().text(" ").text("    TIME  SPECT.       TIME  SPECT.   ").text("     TIME  SPECT.").str());
    std::vector<double> T(static_cast<std::size_t>(M));
    T[0] = PERIOD_OF_FREQUENCY_0;
    // Ordinate j has period 2M / (j - 1): with M = 20, j = 2 gives 40 and j = 20 gives about 2.11.
    for (int j = 2; j <= M; ++j) T[static_cast<std::size_t>(j - 1)] = 2.0 * M / (j - 1);
    for (std::size_t j = 0; j < P.size(); j += PAIRS_PER_RECORD) report(s, ordinate_record(T, P, j));

    // T is reused for the graph as the frequencies (j - 1) / (2M), which run from 0 to just below
    // 0.5.
    for (int j = 1; j <= M; ++j) T[static_cast<std::size_t>(j - 1)] = (j - 1) / (2.0 * M);
    trace(s, Rec().text("1").X(40).text("****** GRAPH OF THE SPECTRUM ******").str());
    RecordFile f;
    const auto path = work_file(s, "DUMP1");
    const bool written = f.open_work(path, RecordFile::Mode::write, s.held_files()) && put_records(f, graph_records(s, column, T, P));

    // The results window comes before any error message, so the table shows even when the graph
    // fails.
    SHOW_RESULTS(s, s.WINDOW_TITLE.str().substr(0, 17));
    if (!written) {
        auto lines = file_not_written_lines("THE GRAPH FILE CANNOT BE WRITTEN", path.string(), f.open_error());
        lines.emplace_back("GRAPH WILL NOT BE PRODUCED");
        show_message(s, "Variable Analysis", lines);
        return;
    }
    SHOW_GRAPH(s);
}

}  // namespace velta
