// FFT_COMPLEX. The radix-2 passes advance their twiddle factor by the trigonometric
// recurrence, as the estimate was always computed; other lengths (the spectrum's 2M
// points are a power of two for a few series lengths only) use the defining sum.
#include "descriptive/fft.hpp"

#include <cmath>
#include <utility>
#include <vector>

namespace velta {
namespace {

bool power_of_two(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Swaps complex points i and j (1-based) of DATA.
void swap_points(Vec1<double> d, int i, int j) {
    std::swap(d(2 * i - 1), d(2 * j - 1));
    std::swap(d(2 * i), d(2 * j));
}

void radix2(Vec1<double> d, int nn, int isign) {
    // Bit-reversal reordering: point p (0-based) trades places with its bit-reversed image.
    for (int p = 0, q = 0; p < nn; ++p) {
        if (p < q) swap_points(d, p + 1, q + 1);
        int bit = nn >> 1;
        while (bit >= 1 && (q & bit)) {
            q ^= bit;
            bit >>= 1;
        }
        q |= bit;
    }
    // Butterflies over blocks of L points; the twiddle of the m-th pair is exp(i theta m).
    for (int L = 2; L <= nn; L <<= 1) {
        const double theta = 6.28318530717959 / (isign * L);
        const double h = std::sin(0.5 * theta);
        const double wpr = -2.0 * h * h, wpi = std::sin(theta);
        double wr = 1.0, wi = 0.0;
        for (int m = 0; m < L / 2; ++m) {
            for (int a = m + 1; a <= nn; a += L) {
                const int b = a + L / 2;
                const double tr = wr * d(2 * b - 1) - wi * d(2 * b);
                const double ti = wr * d(2 * b) + wi * d(2 * b - 1);
                d(2 * b - 1) = d(2 * a - 1) - tr;
                d(2 * b) = d(2 * a) - ti;
                d(2 * a - 1) += tr;
                d(2 * a) += ti;
            }
            const double wtemp = wr;
            wr = wr * wpr - wi * wpi + wr;
            wi = wi * wpr + wtemp * wpi + wi;
        }
    }
}

// The defining sum. The angle of (j - 1)(k - 1) is reduced modulo NN in integers, so
// every twiddle factor is one of NN values taken from an exact table.
void direct(Vec1<double> d, int nn, int isign) {
    constexpr double TWO_PI = 6.283185307179586476925286766559;
    std::vector<double> c(static_cast<std::size_t>(nn)), s(static_cast<std::size_t>(nn));
    for (int m = 0; m < nn; ++m) {
        const double angle = TWO_PI * m / nn;
        c[static_cast<std::size_t>(m)] = std::cos(angle);
        s[static_cast<std::size_t>(m)] = isign * std::sin(angle);
    }
    std::vector<double> out(2 * static_cast<std::size_t>(nn));
    for (int k = 0; k < nn; ++k) {
        double re = 0.0, im = 0.0;
        for (int j = 0; j < nn; ++j) {
            const auto m = static_cast<std::size_t>((static_cast<long>(j) * k) % nn);
            const double xr = d(2 * j + 1), xi = d(2 * j + 2);
            re += xr * c[m] - xi * s[m];
            im += xr * s[m] + xi * c[m];
        }
        out[2 * static_cast<std::size_t>(k)] = re;
        out[2 * static_cast<std::size_t>(k) + 1] = im;
    }
    for (int i = 1; i <= 2 * nn; ++i) d(i) = out[static_cast<std::size_t>(i - 1)];
}

}  // namespace

void FFT_COMPLEX(Vec1<double> DATA, int NN, int ISIGN) {
    if (NN < 1) return;
    if (power_of_two(NN))
        radix2(DATA, NN, ISIGN);
    else
        direct(DATA, NN, ISIGN);
}

}  // namespace velta
