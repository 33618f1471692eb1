#include "core/edit.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace velta {

namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(std::max(w, 0)), '*'); }

// body right-justified in w columns; nullopt when it is wider. w == 0: body as it is.
std::optional<std::string> fit(std::string body, int w) {
    if (w == 0) return body;
    if (w < 0 || body.size() > static_cast<std::size_t>(w)) return std::nullopt;
    return std::string(static_cast<std::size_t>(w) - body.size(), ' ') + body;
}

std::string fit_or_stars(std::string body, int w) { return fit(std::move(body), w).value_or(stars(w)); }

// NaN and infinities: gfortran's words, shortened to "Inf" when "Infinity" does not fit.
// The sign of a NaN is never shown.
std::string non_finite(double v, int w) {
    if (std::isnan(v)) return fit_or_stars("NaN", w);
    const std::string sign = v < 0 ? "-" : "";
    const int long_width = static_cast<int>(sign.size()) + 8;
    if (w >= long_width) return fit_or_stars(sign + "Infinity", w);
    return fit_or_stars(sign + "Inf", w);
}

// a (>= 0) with d decimals, exactly rounded (ties to even); d == 0 still ends in ".".
std::string fixed_digits(double a, int d) {
    std::string buf(330 + static_cast<std::size_t>(d), '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, d);
    buf.resize(static_cast<std::size_t>(r.ptr - buf.data()));
    if (d == 0) buf += '.';
    return buf;
}

// Sign and digits of Fw.d. The leading "0" of "0.ddd" is dropped when the field is too
// narrow for it, and always in minimal width (F0.d), as gfortran does.
std::optional<std::string> fixed_field(double v, int w, int d) {
    std::string s = fixed_digits(std::fabs(v), d);
    const std::string sign = std::signbit(v) ? "-" : "";
    const bool droppable = d > 0 && s.size() > 1 && s[0] == '0' && s[1] == '.';
    if (droppable && (w == 0 || sign.size() + s.size() > static_cast<std::size_t>(w))) s.erase(0, 1);
    return fit(sign + s, w);
}

// |a| rounded to d significant digits as 0.digits x 10^exp10; zero has exp10 0.
struct Scaled {
    std::string digits;
    int exp10 = 0;
};

Scaled round_significant(double a, int d) {
    std::string buf(40 + static_cast<std::size_t>(d), '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::scientific, d - 1);
    std::string_view s(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));
    const auto e = s.find('e');
    Scaled out;
    for (char c : s.substr(0, e))
        if (c != '.') out.digits += c;
    out.exp10 = a == 0 ? 0 : std::atoi(buf.data() + e + 1) + 1;
    return out;
}

std::optional<std::string> exponent_text(int e, Exponent x) {
    const char sign = e < 0 ? '-' : '+';
    const int m = std::abs(e);
    std::string digits = std::to_string(m);
    if (x.digits == 0) {
        if (m <= 99) return std::string(1, x.letter) + sign + (m < 10 ? "0" : "") + digits;
        if (m <= 999) return std::string(1, sign) + digits;
        return std::nullopt;
    }
    if (digits.size() > static_cast<std::size_t>(x.digits)) return std::nullopt;
    return std::string(1, x.letter) + sign + std::string(x.digits - digits.size(), '0') + digits;
}

// Sign, "0.", d digits and the exponent; the "0" goes when the field is too narrow.
std::optional<std::string> exponent_field(double v, int w, int d, Exponent x) {
    if (d < 1 || w < 1) return std::nullopt;
    const Scaled sc = round_significant(std::fabs(v), d);
    const auto exp = exponent_text(sc.exp10, x);
    if (!exp) return std::nullopt;
    const std::string sign = std::signbit(v) ? "-" : "";
    std::string body = sign + "0." + sc.digits + *exp;
    if (body.size() > static_cast<std::size_t>(w)) body.erase(sign.size(), 1);
    return fit(body, w);
}

}  // namespace

std::string edit_I(long long v, int w) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return fit_or_stars(std::string(buf, r.ptr), w);
}

std::string edit_F(double v, int w, int d) {
    if (!std::isfinite(v)) return non_finite(v, w);
    if (d < 0) return stars(w);
    return fixed_field(v, w, d).value_or(stars(w));
}

std::string edit_E(double v, int w, int d, Exponent x) {
    if (!std::isfinite(v)) return non_finite(v, w);
    return exponent_field(v, w, d, x).value_or(stars(w));
}

std::string edit_D(double v, int w, int d) { return edit_E(v, w, d, Exponent{'D', 0}); }

std::string edit_G(double v, int w, int d, Exponent x) {
    if (!std::isfinite(v)) return non_finite(v, w);
    if (d < 1) return stars(w);
    // The exponent the value has once rounded to d digits decides, so a value that
    // rounds up to 10^d (or to 0.1) takes the form of its rounded self.
    const int k = v == 0 ? 1 : round_significant(std::fabs(v), d).exp10;
    if (k < 0 || k > d) return edit_E(v, w, d, x);
    const int n = x.digits > 0 ? x.digits + 2 : 4;
    if (w - n < 1) return stars(w);
    const auto f = fixed_field(v, w - n, d - k);
    return f ? *f + std::string(static_cast<std::size_t>(n), ' ') : stars(w);
}

std::string edit_A(std::string_view s, int w) {
    if (w <= 0) return std::string();
    const auto n = static_cast<std::size_t>(w);
    if (s.size() >= n) return std::string(s.substr(0, n));
    return std::string(n - s.size(), ' ') + std::string(s);
}

std::string edit_X(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

}  // namespace velta
