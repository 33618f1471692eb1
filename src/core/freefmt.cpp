#include "core/freefmt.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <system_error>

#include "core/edit.hpp"
#include "core/text.hpp"

namespace velta {

// ---- writing ----------------------------------------------------------------

// A double is G25.15 with exponent D and three digits: F20.(15-k) and five blanks while
// the value rounded to 15 digits lies in [0.1, 10^15), else 0.ddd...D+eee right-justified.
std::string free_item(double v) { return edit_G(v, 25, 15, Exponent{'D', 3}); }

// A float is G15.6: F11.(6-k) and four blanks, or 0.ddddddE+ee right-justified.
std::string free_item(float v) { return edit_G(static_cast<double>(v), 15, 6); }

std::string free_item(int v) { return edit_I(v, 12); }

std::size_t FreeWriter::room() const {
    return records_.empty() ? record_width - 1 : record_width - records_.back().size();
}

FreeWriter& FreeWriter::place(std::string item) {
    if (records_.empty() || item.size() > room()) records_.emplace_back(" ");
    records_.back() += item;
    return *this;
}

FreeWriter& FreeWriter::add(std::string_view text) {
    if (text.size() <= room()) return place(std::string(text));
    if (!records_.empty() && records_.back().size() > 1) records_.emplace_back(" ");
    while (text.size() > room()) {
        if (records_.empty()) records_.emplace_back(" ");
        const std::size_t n = room();
        records_.back() += text.substr(0, n);
        text.remove_prefix(n);
        records_.emplace_back(" ");
    }
    records_.back() += text;
    return *this;
}

std::vector<std::string> FreeWriter::finish() {
    if (records_.empty()) records_.emplace_back(" ");
    std::vector<std::string> out;
    out.swap(records_);
    return out;
}

// ---- reading values ----------------------------------------------------------

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::size_t count_digits(std::string_view s, std::size_t from) {
    std::size_t i = from;
    while (i < s.size() && is_digit(s[i])) ++i;
    return i - from;
}

bool parse_int(std::string_view s, int& out) {
    if (!s.empty() && s[0] == '+') {
        s.remove_prefix(1);
        if (s.empty() || !is_digit(s[0])) return false;
    }
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}

// A real as list-directed input writes it, rewritten for from_chars:
//   [sign] digits [. digits] | [sign] . digits      mantissa, at least one digit
//   then optionally  (E|D|Q) [sign] digits  or  sign digits    exponent
// and also Inf, Infinity, NaN and NaN(...), in any case.
struct RealText {
    std::string text;     // for from_chars
    bool negative = false;
    long magnitude = 0;   // decimal exponent of the leading digit, for out-of-range results
};

bool non_finite_real(std::string_view s, RealText& out) {
    if (equals_ignoring_case(s, "inf") || equals_ignoring_case(s, "infinity")) {
        out.text += "inf";
        return true;
    }
    if (s.size() < 3 || !equals_ignoring_case(s.substr(0, 3), "nan")) return false;
    std::string_view rest = s.substr(3);
    if (!rest.empty() && (rest.front() != '(' || rest.back() != ')')) return false;
    out.text += "nan";
    return true;
}

// Digits as a number, held at 100000 so that absurd exponents and repeat counts
// cannot overflow.
long saturated_number(std::string_view digits) {
    long e = 0;
    for (char c : digits) e = std::min(e * 10 + (c - '0'), 100000L);
    return e;
}

// The mantissa [digits][.digits] from s[i], at least one digit, appended to out for
// from_chars. Gives the decimal exponent of its leading non-zero digit (0 for zero).
std::optional<long> take_mantissa(std::string_view s, std::size_t& i, std::string& out) {
    const std::size_t int_digits = count_digits(s, i);
    std::string digits(s.substr(i, int_digits));
    i += int_digits;
    if (i < s.size() && s[i] == '.') {
        const std::size_t n = count_digits(s, i + 1);
        digits += s.substr(i + 1, n);
        i += 1 + n;
    }
    if (digits.empty()) return std::nullopt;
    out += digits.substr(0, int_digits) + "." + digits.substr(int_digits);
    const auto lead = digits.find_first_not_of('0');
    return lead == std::string::npos ? 0 : static_cast<long>(int_digits) - static_cast<long>(lead) - 1;
}

// The exponent from s[i] to the end of s: (E|D|Q)[sign]digits or sign digits, appended
// to out as e[-]digits. Gives its value (held at +-100000); 0 when there is none.
std::optional<long> take_exponent(std::string_view s, std::size_t i, std::string& out) {
    if (i == s.size()) return 0;
    const char c = lower(s[i]);
    if (c == 'e' || c == 'd' || c == 'q') ++i;
    else if (c != '+' && c != '-') return std::nullopt;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t n = count_digits(s, i);
    if (n == 0 || i + n != s.size()) return std::nullopt;
    out += negative ? "e-" : "e";
    out += s.substr(i, n);
    const long e = saturated_number(s.substr(i, n));
    return negative ? -e : e;
}

std::optional<RealText> real_text(std::string_view s) {
    RealText out;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out.negative = s[i++] == '-';
    if (out.negative) out.text += '-';
    if (non_finite_real(s.substr(i), out)) return out;
    const auto lead = take_mantissa(s, i, out.text);
    if (!lead) return std::nullopt;
    const auto exp = take_exponent(s, i, out.text);
    if (!exp) return std::nullopt;
    out.magnitude = *lead + *exp;
    return out;
}

// The common spellings, [sign] digits [. digits] [(E|D|Q) [sign] digits] with at least
// one mantissa digit and at most 64 characters, rewritten in place for from_chars
// (no plus sign, exponent letter e); false for anything else. The text denotes the same
// number as real_text's, and from_chars rounds correctly, so both give the same bits.
bool plain_real_text(std::string_view s, char (&buf)[64], std::size_t& n) {
    std::size_t i = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    const std::size_t int_digits = count_digits(s, i);
    i += int_digits;
    std::size_t frac_digits = 0;
    if (i < s.size() && s[i] == '.') {
        frac_digits = count_digits(s, i + 1);
        i += 1 + frac_digits;
    }
    if (int_digits + frac_digits == 0) return false;
    std::size_t exponent = s.size();  // where the exponent letter stands
    if (i < s.size()) {
        const char c = lower(s[i]);
        if (c != 'e' && c != 'd' && c != 'q') return false;
        exponent = i++;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t exp_digits = count_digits(s, i);
        if (exp_digits == 0 || i + exp_digits != s.size()) return false;
    }
    const std::size_t skip = s[0] == '+' ? 1 : 0;
    if (s.size() - skip > sizeof buf) return false;
    n = s.size() - skip;
    std::memcpy(buf, s.data() + skip, n);
    if (exponent < s.size()) buf[exponent - skip] = 'e';
    return true;
}

// Values whose decimal digits, as an integer m, and power of ten e satisfy m <= 2^53 and
// |e| <= 22 are m * 10^e or m / 10^-e with both operands exact: one IEEE operation,
// hence correctly rounded, the value from_chars gives. Most data values are of this kind.
// Reads such a number from p on and gives where it ends, stopping at the first character
// that cannot continue it; nullptr when the text there is no such number (then the
// general path reads it).
// Appends the run of digits from p to m (m wraps for runs too long to matter, which the
// caller refuses by their count).
void take_digits(const char*& p, const char* const end, std::uint64_t& m) {
    for (; p != end; ++p) {
        const unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (d > 9) break;
        m = m * 10 + d;
    }
}

const char* scan_short_real(const char* p, const char* const end, double& out) {
    static constexpr double POWERS[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    // At most 19 digits in all, so that m cannot overflow; longer texts go the general way.
    std::uint64_t m = 0;
    const char* const int_start = p;
    take_digits(p, end, m);
    const long int_digits = p - int_start;
    long scale = 0;  // digits after the point
    if (p != end && *p == '.') {
        const char* const frac_start = ++p;
        take_digits(p, end, m);
        scale = p - frac_start;
    }
    if (int_digits + scale == 0 || int_digits + scale > 19) return nullptr;
    int e = 0;
    if (p != end) {
        const char c = lower(*p);
        if (c == 'e' || c == 'd' || c == 'q') {
            ++p;
            const bool exp_negative = p != end && *p == '-';
            if (p != end && (*p == '-' || *p == '+')) ++p;
            if (p == end || !is_digit(*p)) return nullptr;
            for (; p != end && is_digit(*p); ++p) {
                if (e > 1000) return nullptr;
                e = e * 10 + (*p - '0');
            }
            if (exp_negative) e = -e;
        }
    }
    e -= static_cast<int>(scale);
    if (m > (std::uint64_t{1} << 53) || e < -22 || e > 22) return nullptr;
    double v = static_cast<double>(m);
    v = e < 0 ? v / POWERS[-e] : v * POWERS[e];
    out = negative ? -v : v;
    return p;
}

// The whole of s as such a number; nullopt for any other text.
std::optional<double> exact_short_real(std::string_view s) {
    double v = 0;
    const char* const end = s.data() + s.size();
    if (scan_short_real(s.data(), end, v) != end) return std::nullopt;
    return v;
}

// Reads a real of type T; a value beyond T's range becomes an infinity, one below its
// smallest subnormal a zero, both signed.
template <class T>
bool parse_real(std::string_view s, T& out) {
    if constexpr (std::is_same_v<T, double>) {
        if (const auto v = exact_short_real(s)) {
            out = *v;
            return true;
        }
    }
    char buf[64];
    std::size_t n = 0;
    if (plain_real_text(s, buf, n)) {
        T v{};
        const auto r = std::from_chars(buf, buf + n, v);
        if (r.ec == std::errc() && r.ptr == buf + n) {
            out = v;
            return true;
        }
        // Out of range: the general path below says which way.
    }
    const auto rt = real_text(s);
    if (!rt) return false;
    T v{};
    auto r = std::from_chars(rt->text.data(), rt->text.data() + rt->text.size(), v);
    if (r.ptr != rt->text.data() + rt->text.size()) return false;
    if (r.ec == std::errc::result_out_of_range) {
        v = rt->magnitude > 0 ? std::numeric_limits<T>::infinity() : T(0);
        if (rt->negative) v = -v;
    } else if (r.ec != std::errc()) {
        return false;
    }
    out = v;
    return true;
}

}  // namespace

bool FreeTarget::store(std::string_view value) const {
    switch (kind_) {
        case Kind::integer: return parse_int(value, *static_cast<int*>(p_));
        case Kind::real64: return parse_real(value, *static_cast<double*>(p_));
        case Kind::real32: return parse_real(value, *static_cast<float*>(p_));
        case Kind::text: break;
    }
    if (assign_) assign_(p_, value);
    else if (length_ == std::string::npos) *static_cast<std::string*>(p_) = std::string(value);
    else *static_cast<std::string*>(p_) = pad(value, length_);
    return true;
}

// ---- reading items -----------------------------------------------------------

namespace {

// An item's text points into the scanner's current record or its quoted-text buffer;
// it stays valid until the scanner fetches the next record or reads the next quoted value.
struct Item {
    enum class Kind { value, null, slash, error, eof };
    Item(Kind k, std::string_view t = {}, bool q = false) : kind(k), text(t), quoted(q) {}  // NOLINT
    Kind kind;
    std::string_view text;
    bool quoted;
};

bool is_blank_char(char c) { return c == ' ' || c == '\t'; }
bool is_separator_char(char c) { return is_blank_char(c) || c == ',' || c == '/'; }

// The items of one READ, in order, across as many records as it takes. Owns the
// position within the current record; made anew for each READ, so a READ always
// starts on a fresh record and drops what it leaves of its last one.
class ItemScanner {
public:
    ItemScanner(FreeReader::FillSource& next, std::string& record) : next_(next), rec_(record) { rec_.clear(); }

    Item next() {
        if (repeats_left_ > 0) {
            --repeats_left_;
            return repeated_;
        }
        for (;;) {
            if (!skip_blanks()) return {Item::Kind::eof};
            const char c = rec_[pos_];
            if (c == '/') return {Item::Kind::slash};
            if (c != ',') break;
            ++pos_;
            // The first comma after a value only separates; any other marks a null.
            if (!after_value_) return {Item::Kind::null};
            after_value_ = false;
        }
        after_value_ = true;
        return value();
    }

    // A value for a double target read in the one pass that finds its end, when it is
    // a number of the common kind (see scan_short_real) standing between separators.
    // False, having passed over nothing but blanks, when next() must take the item.
    bool next_short_real(double& out) {
        if (repeats_left_ > 0 || !skip_blanks()) return false;
        const char c = rec_[pos_];
        if (c == ',' || c == '/') return false;
        const char* const rec = rec_.data();
        const char* const end = rec + rec_.size();
        double v = 0;
        const char* const stop = scan_short_real(rec + pos_, end, v);
        if (!stop || (stop != end && !is_separator_char(*stop))) return false;
        pos_ = static_cast<std::size_t>(stop - rec);
        after_value_ = true;
        out = v;
        return true;
    }

private:
    bool fetch() {
        if (ended_) return false;  // the source is not asked again after its end
        if (!next_(rec_)) {
            rec_.clear();
            ended_ = true;
            return false;
        }
        if (!rec_.empty() && rec_.back() == '\r') rec_.pop_back();
        pos_ = 0;
        return true;
    }

    // Moves to the next non-blank character; the end of a record counts as a blank.
    bool skip_blanks() {
        for (;;) {
            std::size_t i = pos_;
            const std::size_t n = rec_.size();
            while (i < n && is_blank_char(rec_[i])) ++i;
            pos_ = i;
            if (pos_ < rec_.size()) return true;
            if (!fetch()) return false;
        }
    }

    bool at_separator() const { return pos_ >= rec_.size() || is_separator_char(rec_[pos_]); }

    // r*c stands for r copies of c, and r* for r nulls.
    Item value() {
        const std::size_t n = count_digits(rec_, pos_);
        long r = 1;
        const bool repeat = n > 0 && pos_ + n < rec_.size() && rec_[pos_ + n] == '*';
        if (repeat) {
            r = saturated_number(std::string_view(rec_).substr(pos_, n));
            if (r == 0) return {Item::Kind::error};
            pos_ += n + 1;
        }
        Item item(Item::Kind::null);
        if (!repeat || !at_separator()) item = rec_[pos_] == '\'' || rec_[pos_] == '"' ? quoted() : unquoted();
        if (r > 1 && (item.kind == Item::Kind::value || item.kind == Item::Kind::null)) {
            repeated_ = item;
            repeats_left_ = r - 1;
        }
        return item;
    }

    Item unquoted() {
        const std::size_t start = pos_;
        std::size_t i = start;
        const std::size_t n = rec_.size();
        while (i < n && !is_separator_char(rec_[i])) ++i;
        pos_ = i;
        return {Item::Kind::value, std::string_view(rec_).substr(start, i - start)};
    }

    // '...' or "..." with the quote doubled inside; it may run on into further records.
    Item quoted() {
        const char q = rec_[pos_++];
        std::string& s = quoted_;
        s.clear();
        for (;;) {
            if (pos_ >= rec_.size()) {
                if (!fetch()) return {Item::Kind::eof};
                continue;
            }
            const char c = rec_[pos_++];
            if (c != q) { s += c; continue; }
            if (pos_ < rec_.size() && rec_[pos_] == q) { s += q; ++pos_; continue; }
            break;
        }
        if (!at_separator()) return {Item::Kind::error};
        return {Item::Kind::value, s, true};
    }

    FreeReader::FillSource& next_;
    std::string& rec_;  // the reader's record buffer, so that its storage is kept
    std::string quoted_;  // the text of the last quoted value
    std::size_t pos_ = 0;
    bool after_value_ = false;
    bool ended_ = false;
    long repeats_left_ = 0;
    Item repeated_{Item::Kind::null};
};

}  // namespace

FreeReader::FreeReader(Source next_record)
    : next_([source = std::move(next_record)](std::string& record) {
          auto r = source();
          if (!r) return false;
          record = std::move(*r);
          return true;
      }) {}

ReadStatus FreeReader::read(std::initializer_list<FreeTarget> targets) {
    return read(std::vector<FreeTarget>(targets));
}

ReadStatus FreeReader::read(const std::vector<FreeTarget>& targets) {
    if (targets.empty()) return next_(record_) ? ReadStatus::ok : ReadStatus::eof;  // skips a record
    ItemScanner scan(next_, record_);
    for (const FreeTarget& t : targets) {
        if (double* d = t.real64(); d && scan.next_short_real(*d)) continue;
        const Item item = scan.next();
        switch (item.kind) {
            case Item::Kind::eof: return ReadStatus::eof;
            case Item::Kind::error: return ReadStatus::error;
            case Item::Kind::slash: return ReadStatus::ok;
            case Item::Kind::null: continue;
            case Item::Kind::value: break;
        }
        if (item.quoted && t.kind() != FreeTarget::Kind::text) return ReadStatus::error;
        if (!t.store(item.text)) return ReadStatus::error;
    }
    return ReadStatus::ok;
}

FreeReader free_reader(std::istream& in) {
    return FreeReader([&in]() -> std::optional<std::string> {
        std::string s;
        if (!std::getline(in, s)) return std::nullopt;
        return s;
    });
}

FreeReader free_reader(std::vector<std::string> records) {
    return FreeReader([records = std::move(records), i = std::size_t{0}]() mutable -> std::optional<std::string> {
        if (i >= records.size()) return std::nullopt;
        return records[i++];
    });
}

ReadStatus read_free(std::string_view record, std::initializer_list<FreeTarget> targets) {
    return free_reader(std::vector<std::string>{std::string(record)}).read(targets);
}

ReadStatus read_int_from(std::string_view record, int& v) { return read_free(record, {v}); }

ReadStatus read_double_from(std::string_view record, double& v) { return read_free(record, {v}); }

ReadStatus read_text_from(std::string_view record, std::string& s, std::size_t length) {
    return read_free(record, {FreeTarget(s, length)});
}

}  // namespace velta
