// FFT_COMPLEX against the defining sum, computed here in long double, for powers of two
// and for other lengths (primes among them): every length the spectrum uses must give
// the exact transform.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "descriptive/fft.hpp"

namespace velta {
namespace {

using cld = std::complex<long double>;

std::vector<cld> direct_dft(const std::vector<cld>& z, int sign) {
    const long double pi = 3.141592653589793238462643383279502884L;
    const std::size_t n = z.size();
    std::vector<cld> twiddle(n), out(n);
    for (std::size_t m = 0; m < n; ++m) {
        const long double angle = sign * 2 * pi * static_cast<long double>(m) / n;
        twiddle[m] = cld(std::cos(angle), std::sin(angle));
    }
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t j = 0; j < n; ++j) out[k] += z[j] * twiddle[(j * k) % n];
    return out;
}

// Points with no pattern: a fixed integer recurrence scaled to -1..1.
std::vector<cld> points(int n) {
    std::vector<cld> z;
    unsigned v = 12345;
    auto next = [&v] {
        v = v * 1103515245u + 12345u;
        return static_cast<long double>((v >> 8) % 20001) / 10000.0L - 1.0L;
    };
    for (int i = 0; i < n; ++i) {
        const long double re = next();
        z.emplace_back(re, next());
    }
    return z;
}

TEST(FftComplex, EqualsTheDefiningSumForEveryLength) {
    // 6 to 800 are the spectrum's 2M; primes and odd lengths stand for any other.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 13, 16, 30, 32, 48, 64, 80, 97, 101, 128, 256, 400, 512, 797, 798, 800, 1024}) {
        for (int sign : {1, -1}) {
            const std::vector<cld> z = points(n);
            std::vector<double> data(2 * static_cast<std::size_t>(n) + 2, 7.0);  // two guard entries
            for (int i = 0; i < n; ++i) {
                data[2 * static_cast<std::size_t>(i)] = static_cast<double>(z[static_cast<std::size_t>(i)].real());
                data[2 * static_cast<std::size_t>(i) + 1] = static_cast<double>(z[static_cast<std::size_t>(i)].imag());
            }
            FFT_COMPLEX(Vec1<double>(data.data(), 2L * n), n, sign);
            const std::vector<cld> want = direct_dft(z, sign);
            long double worst = 0, norm = 0;
            for (int k = 0; k < n; ++k) {
                const cld got(data[2 * static_cast<std::size_t>(k)], data[2 * static_cast<std::size_t>(k) + 1]);
                worst = std::max(worst, std::abs(got - want[static_cast<std::size_t>(k)]));
                norm = std::max(norm, std::abs(want[static_cast<std::size_t>(k)]));
            }
            // Rounding only: a few units of the last place of the largest coefficient.
            EXPECT_LT(static_cast<double>(worst), 1e-14 * static_cast<double>(norm) * std::log2(n + 1.0) + 1e-15)
                << "length " << n << " sign " << sign;
            EXPECT_EQ(data[2 * static_cast<std::size_t>(n)], 7.0) << n;
            EXPECT_EQ(data[2 * static_cast<std::size_t>(n) + 1], 7.0) << n;
        }
    }
}

TEST(FftComplex, ALengthBelowOneDoesNothing) {
    std::vector<double> data = {1.0, 2.0};
    FFT_COMPLEX(Vec1<double>(data.data(), 2), 0, 1);
    EXPECT_EQ(data, (std::vector<double>{1.0, 2.0}));
}

}  // namespace
}  // namespace velta
