// A scripted calculator session: matrices typed by hand, product, inverse, determinant,
// Cholesky factor, symmetric and general eigenvalues, delete. The report in the output
// file is compared with the expected file that tests/reference/calculator_session.py
// computed with numpy and laid out by its own editing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/records.hpp"
#include "../support/run_velta.hpp"

namespace velta {
namespace {

using namespace velta::testing;

const std::string TEST_DIR = VELTA_TEST_DIR;

long count_crlf(const std::string& text) {
    long n = 0;
    for (std::size_t p = 0; (p = text.find("\r\n", p)) != std::string::npos; p += 2) ++n;
    return n;
}

// A number as a report writes it (exponent letter D or E), with the size of one unit in
// its last printed place.
struct Printed {
    double value, unit;
};

std::optional<Printed> printed_number(std::string text) {
    for (char& c : text)
        if (c == 'D') c = 'E';
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
    const auto e = text.find('E');
    const std::string mantissa = text.substr(0, e);
    const auto dot = mantissa.find('.');
    const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mantissa.size() - dot - 1);
    const int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
    return Printed{v, std::pow(10.0, exponent - decimals)};
}

// Equal layouts: the same length and blanks in the same columns, every field the same
// text, or numbers within one unit of the expected field's last place or 1e-14.
std::string layout_difference(const std::string& want, const std::string& got) {
    if (want.size() != got.size()) return "lengths differ";
    for (std::size_t p = 0; p < want.size();) {
        if ((want[p] == ' ') != (got[p] == ' ')) return "blanks differ at column " + std::to_string(p + 1);
        if (want[p] == ' ') {
            ++p;
            continue;
        }
        std::size_t e = p;
        while (e < want.size() && want[e] != ' ' && got[e] != ' ') ++e;
        const std::string w = want.substr(p, e - p), g = got.substr(p, e - p);
        if (w != g) {
            auto a = printed_number(w), b = printed_number(g);
            if (!a || !b) return "field " + g + " is not " + w;
            if (std::fabs(a->value - b->value) > std::max(a->unit, 1e-14) * (1 + 1e-9))
                return "number " + g + " is not " + w;
        }
        p = e;
    }
    return "";
}

TEST(MatrixCalculatorSession, ReportMatchesTheReference) {
    const std::string script = slurp(TEST_DIR + "/fixtures/matrix/calculator_session.txt");
    ASSERT_FALSE(script.empty());
    auto r = run_velta(fresh_dir("e2e-matrix"), script);
    ASSERT_EQ(r.status, 0) << r.err;

    const std::string got = slurp(r.dir / "velta.out");
    EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), count_crlf(got)) << "records end with CR LF";
    const auto g = *read_all_records(r.dir / "velta.out");
    const auto w = *read_all_records(TEST_DIR + "/reference/calculator_session.out");
    ASSERT_EQ(g.size(), w.size()) << got;
    for (std::size_t i = 0; i < w.size(); ++i)
        EXPECT_EQ(layout_difference(w[i], g[i]), "") << "line " << i + 1 << "\n want: " << w[i] << "\n got:  " << g[i];

    // The deleted product is gone; the order of the others is the order of creation.
    const std::string last_summary = "EXISTING MATRICIES ARE\n  A        B        C        AINV     L\n";
    const auto at = r.out.rfind("EXISTING MATRICIES ARE");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(r.out.compare(at, last_summary.size(), last_summary), 0) << r.out.substr(at, 120);
}

TEST(MatrixCalculatorSession, LayoutComparisonCatchesRealDifferences) {
    struct Case {
        std::string want, got;
        bool same;
    } cases[] = {
        {"   0.220239167526441     ", "   0.220239167526440     ", true},   // last digit
        {"  -0.210721478130637D-001", "  -0.210721478130640D-001", true},   // 3e-16
        {"   9.5000      15.000    ", "   9.5000      15.002    ", false},  // two units
        {"   9.5000      15.000    ", "   9.5000     15.0000    ", false},  // a moved field
        {" MATRIX A       ", " MATRIX B       ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(layout_difference(c.want, c.got).empty(), c.same) << c.got;
}

}  // namespace
}  // namespace velta
