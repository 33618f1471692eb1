// Fortran-style editing of numbers and texts into fixed-width fields: Iw, Fw.d, Ew.d,
// Dw.d, Gw.d, Aw and nX, as gfortran writes them. Every report, data file and dialog
// value goes through here, so a field that cannot hold its value is always w asterisks.
// Decimal digits come from the exact binary value, rounded to nearest with ties to even.
// Output never depends on the C locale.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velta {

// The exponent part of E, D and G editing. digits == 0 is Fortran's default: the letter,
// a sign and two digits while |exponent| <= 99, else a sign and three digits without the
// letter. digits > 0 (Ew.dEe) always writes the letter and exactly that many digits.
struct Exponent {
    char letter = 'E';
    int digits = 0;
};

// Iw: right-justified integer. w == 0 is the minimal width (I0).
std::string edit_I(long long v, int w);
// Fw.d: d decimals. w == 0 is the minimal width (F0.d).
std::string edit_F(double v, int w, int d);
// Ew.d: 0.ddd form with d significant digits; d >= 1.
std::string edit_E(double v, int w, int d, Exponent x = {});
// Dw.d: Ew.d with exponent letter D.
std::string edit_D(double v, int w, int d);
// Gw.d: F(w-n).(d-k) and n blanks when the value rounded to d digits is 0.1 <= |v| < 10^d
// (k its decimal exponent, n = 4, or e+2 with Ee), zero as F(w-n).(d-1); else Ew.d.
std::string edit_G(double v, int w, int d, Exponent x = {});
// Aw: the leftmost w characters, or s right-justified in w columns.
std::string edit_A(std::string_view s, int w);
// nX: n blanks.
std::string edit_X(int n);

// One record built field by field, in the order of a format:
//   Rec().text(" ").I(6, n).F(12, 4, x).X(3).A(8, name).G(13, 6, y).str()
class Rec {
public:
    Rec& text(std::string_view s) { s_ += s; return *this; }
    Rec& I(int w, long long v) { s_ += edit_I(v, w); return *this; }
    Rec& F(int w, int d, double v) { s_ += edit_F(v, w, d); return *this; }
    Rec& E(int w, int d, double v) { s_ += edit_E(v, w, d); return *this; }
    Rec& D(int w, int d, double v) { s_ += edit_D(v, w, d); return *this; }
    Rec& G(int w, int d, double v) { s_ += edit_G(v, w, d); return *this; }
    Rec& A(int w, std::string_view s) { s_ += edit_A(s, w); return *this; }
    Rec& X(int n) { s_ += edit_X(n); return *this; }
    const std::string& str() const { return s_; }
    operator std::string() const { return s_; }  // NOLINT: a record is its text

private:
    std::string s_;
};

// A repeated format such as (4G19.10) applied to a list: per_record fields to a record,
// the last record holding the remainder. An empty list still writes one empty record,
// as a Fortran WRITE does.
template <class T, class EditOne>
std::vector<std::string> edit_list(std::span<const T> values, int per_record, EditOne edit_one) {
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0 && i % static_cast<std::size_t>(std::max(per_record, 1)) == 0) out.emplace_back();
        out.back() += edit_one(values[i]);
    }
    return out;
}

}  // namespace velta
