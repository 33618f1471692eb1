// Probability functions. Every decimal constant is a single-precision constant widened
// to double, as the values were first computed; LOG_GAMMA works in float throughout.
#include "descriptive/probability.hpp"

#include <cmath>
#include <limits>

namespace velta {
namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// Coefficients of the erfc fit, c0 (subtracted) to c9.
const double ERFC_C[10] = {
    double(1.26551223f),  double(1.00002368f),  double(0.37409196f),  double(0.09678418f),
    double(-0.18628806f), double(0.27886807f),  double(-1.13520398f), double(1.48851587f),
    double(-0.82215223f), double(0.17087277f),
};

// Lanczos' series, six terms.
constexpr float LANCZOS[6] = {76.18009173f, -86.50532033f, 24.01409822f, -1.231739516f, 0.120858003e-2f,
                              -0.536382e-5f};
constexpr float SQRT_TWO_PI = 2.50662827465f;

constexpr int ITMAX = 100;
const double EPS = double(3.0e-7f);

// The window of exponents for which BETAI's front factor is formed.
const double EXP_FLOOR = double(-50.0f);
const double EXP_CEILING = double(87.0f);

}  // namespace

void pause_box(Session& s, const char* text) { s.kit.MESSAGE_BOX(text, "PAUSE"); }

double ERFC_APPROX(double x) {
    const double z = std::fabs(x);
    const double t = 1.0 / (1.0 + 0.5 * z);
    double poly = ERFC_C[9];
    for (int k = 8; k >= 1; --k) poly = ERFC_C[k] + t * poly;
    const double r = t * std::exp(-z * z - ERFC_C[0] + t * poly);
    return x < 0.0 ? 2.0 - r : r;
}

double LOG_GAMMA(double xx) {
    if (!(xx > 0.0)) return NOT_A_NUMBER;  // the poles and what lies beyond them
    float x = static_cast<float>(xx) - 1.0f;
    float tmp = x + 5.5f;
    tmp = (x + 0.5f) * std::log(tmp) - tmp;
    float ser = 1.0f;
    for (float c : LANCZOS) {
        x += 1.0f;
        ser += c / x;
    }
    return static_cast<double>(tmp + std::log(SQRT_TWO_PI * ser));
}

double BETA_CONT_FRACTION(Session& s, double a, double b, double x) {
    // Numerators (am, az) and denominators (bm, bz) of successive convergents, divided
    // by the newest denominator at every step so that none overflows.
    double am = 1.0, bm = 1.0, az = 1.0;
    const double qab = a + b, qap = a + 1.0, qam = a - 1.0;
    double bz = 1.0 - qab * x / qap;
    for (int m = 1; m <= ITMAX; ++m) {
        const double em = m, tem = em + em;
        double d = em * (b - em) * x / ((qam + tem) * (a + tem));
        const double ap = az + d * am, bp = bz + d * bm;
        d = -(a + em) * (qab + em) * x / ((a + tem) * (qap + tem));
        const double app = ap + d * az, bpp = bp + d * bz;
        const double aold = az;
        am = ap / bpp;
        bm = bp / bpp;
        az = app / bpp;
        bz = 1.0;
        if (std::fabs(az - aold) < EPS * std::fabs(az)) return az;
    }
    pause_box(s, "A or B too big, or ITMAX too small");
    return az;
}

double BETAI(Session& s, double a, double b, double x) {
    if (x < 0.0 || x > 1.0) {
        pause_box(s, "bad argument X in BETAI");
        return NOT_A_NUMBER;
    }
    if (!(a > 0.0) || !(b > 0.0) || std::isnan(x)) return NOT_A_NUMBER;
    double bt = 0.0;
    if (x != 0.0 && x != 1.0) {
        const double e = LOG_GAMMA(a + b) - LOG_GAMMA(a) - LOG_GAMMA(b) + a * std::log(x) + b * std::log(1.0 - x);
        if (e > EXP_CEILING)
            bt = MISSING_VALUE;
        else if (e >= EXP_FLOOR)
            bt = std::exp(e);
    }
    if (x < (a + 1.0) / (a + b + 2.0)) return bt * BETA_CONT_FRACTION(s, a, b, x) / a;
    return 1.0 - bt * BETA_CONT_FRACTION(s, b, a, 1.0 - x) / b;
}

}  // namespace velta
