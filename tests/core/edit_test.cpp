// Number editing against gfortran: every expected string comes from
// tests/reference/edit_cases.txt, written by tests/reference/edit_cases.f90.
#include "core/edit.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velta {
namespace {

// DESCRIPTOR|INPUT|READABLE|RESULT|
struct Case {
    // The INPUT column holds a double's bits in hex for F, E, D and G, a decimal integer for I,
    // and the text itself for A. The READABLE column is not kept. line is the table line, used in
    // failure messages.
    std::string desc, input, result;
    int line = 0;
};

// A trailing carriage return is dropped so CRLF files parse alike, and blank and '#' lines are
// skipped. If the file cannot be opened, getline fails at once and the result is empty, which
// EveryDescriptorCaseMatches then reports through its count.
std::vector<Case> load_cases() {
    std::ifstream in(std::string(VELTA_TEST_DIR) + "/reference/edit_cases.txt");
    std::vector<Case> cases;
    std::string s;
    for (int line = 1; std::getline(in, s); ++line) {
        if (!s.empty() && s.back() == '\r') s.pop_back();
        if (s.empty() || s[0] == '#') continue;
        const auto a = s.find('|'), b = s.find('|', a + 1), c = s.find('|', b + 1);
        // c is npos when the line has fewer than three bars. The last character must also be a
        // bar, because the result is cut off just before it.
        if (c == std::string::npos || s.back() != '|') {
            ADD_FAILURE() << "malformed line " << line << ": " << s;
            continue;
        }
        // For "X|Y|Z|R|" the bars sit at 1, 3 and 5 and the size is 8, so desc is "X", input is
        // "Y" and result is substr(6, 1) = "R". Blanks inside the result are kept as written.
        cases.push_back({s.substr(0, a), s.substr(a + 1, b - a - 1), s.substr(c + 1, s.size() - c - 2), line});
    }
    return cases;
}

const std::vector<Case>& cases() {
    // A function-local static, so the table is read on first use and shared by every test in this
    // file.
    static const std::vector<Case> all = load_cases();
    return all;
}

// "G25.15E3" -> letter G, w 25, d 15, e 3.
struct Descriptor {
    char letter = 0;
    // Parts the descriptor leaves out stay 0, as d and e do for "I6".
    int w = 0, d = 0, e = 0;
};

Descriptor parse_descriptor(const std::string& s) {
    Descriptor r{s[0]};
    std::size_t pos = 1;
    // Parses a decimal number at pos and moves pos past the characters stoi used. stoi throws when
    // no digit follows, so every descriptor needs a width after its letter.
    auto number = [&] {
        std::size_t used = 0;
        const int v = std::stoi(s.substr(pos), &used);
        pos += used;
        return v;
    };
    r.w = number();
    if (pos < s.size() && s[pos] == '.') { ++pos; r.d = number(); }
    if (pos < s.size() && s[pos] == 'E') { ++pos; r.e = number(); }
    return r;
}

// The hex text is the double's 64-bit pattern, so each case names exact bits with no decimal
// rounding in between.
double from_bits(const std::string& hex) { return std::bit_cast<double>(std::stoull(hex, nullptr, 16)); }

std::string edit_one(const Case& c) {
    const Descriptor f = parse_descriptor(c.desc);
    // E and G get the exponent letter E with width e, which is 0 when the descriptor has no E
    // part. F and D take only w and d.
    switch (f.letter) {
        case 'I': return edit_I(std::stoll(c.input), f.w);
        case 'A': return edit_A(c.input, f.w);
        case 'F': return edit_F(from_bits(c.input), f.w, f.d);
        case 'E': return edit_E(from_bits(c.input), f.w, f.d, Exponent{'E', f.e});
        case 'D': return edit_D(from_bits(c.input), f.w, f.d);
        case 'G': return edit_G(from_bits(c.input), f.w, f.d, Exponent{'E', f.e});
    }
    // An unknown letter records a failure and returns an empty string, so the comparison after it
    // fails too.
    ADD_FAILURE() << "unknown descriptor " << c.desc;
    return {};
}

TEST(EditGfortran, EveryDescriptorCaseMatches) {
    int checked = 0;
    for (const Case& c : cases()) {
        if (c.desc[0] == '(') continue;  // whole records: EditRecord
        EXPECT_EQ(edit_one(c), c.result) << c.desc << " of " << c.input << " (edit_cases.txt line " << c.line << ")";
        ++checked;
    }
    // Guards against a missing or emptied table passing with nothing checked.
    EXPECT_GT(checked, 0) << "no cases read from edit_cases.txt";
}

// The named cases the reports depend on must stay in the table.
TEST(EditGfortran, TableHoldsTheReportCases) {
    const std::vector<std::pair<std::string, std::string>> wanted = {
        {"G19.10", "3FF0000000000000"}, {"G19.10", "3FB999999999999A"}, {"G19.10", "3FB99999998E9ADA"},
        {"G19.10", "4202A05F20000000"}, {"G19.10", "0000000000000000"}, {"G19.10", "465C662460000000"},
        {"G13.6", "BF894855DA272863"},  {"G12.6", "BF894855DA272863"},  {"G9.3", "4008000000000000"},
        {"G9.3", "3FD5555555555555"},   {"G9.3", "BFF0000000000000"},   {"G9.3", "C0B3880000000000"},
        {"F15.6", "465C662460000000"},  {"I6", "1234567"},              {"F8.4", "BFE0000000000000"},
    };
    for (const auto& [desc, input] : wanted) {
        bool found = false;
        // A wanted pair counts only when both its descriptor and its input match one table line.
        for (const Case& c : cases()) found = found || (c.desc == desc && c.input == input);
        EXPECT_TRUE(found) << desc << " of " << input;
    }
}

// The missing value as reports show it; also guards the widening of 9.0E30f.
TEST(EditGfortran, MissingValueIsTheWidenedSinglePrecisionConstant) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(double(9.0e30f)), 0x465C662460000000u);
}

std::map<std::string, std::vector<std::string>> record_cases() {
    std::map<std::string, std::vector<std::string>> out;
    // Record lines are grouped under the descriptor plus the input column, which names the record
    // set. Table order is kept, so a multi-record output becomes one vector in order.
    for (const Case& c : cases())
        if (c.desc[0] == '(') out[c.desc + " " + c.input].push_back(c.result);
    return out;
}

TEST(EditRecord, BuilderAndRepeatedFormatMatchGfortranRecords) {
    const std::vector<double> sweep = {0.125, -0.5, 0.95, 0.99999, 1.0, -1.5, 2.5, 3.14159265358979};
    auto g19 = [](double v) { return edit_G(v, 19, 10); };
    // Edits the first n sweep values with G19.10, four to a record. n = 0 checks what an empty
    // list yields.
    auto four_per_record = [&](std::size_t n) {
        return edit_list(std::span<const double>(sweep.data(), n), 4, g19);
    };
    const std::map<std::string, std::function<std::vector<std::string>()>> built = {
        {"(1X,I6,F12.4,3X,A8,G13.6) row",
         [] { return std::vector<std::string>{Rec().X(1).I(6, 42).F(12, 4, -3.14159).X(3).A(8, "CNST").G(13, 6, 0.012345)}; }},
        {"(4G19.10) six values", [&] { return four_per_record(6); }},
        {"(4G19.10) eight values", [&] { return four_per_record(8); }},
        {"(4G19.10) no values", [&] { return four_per_record(0); }},
    };
    const auto expected = record_cases();
    // Equal sizes, plus every expected key being found in built, mean the two key sets are the
    // same.
    ASSERT_EQ(expected.size(), built.size());
    for (const auto& [id, records] : expected) {
        ASSERT_TRUE(built.count(id)) << id;
        // The whole vector is compared, so both the number of records and their order matter.
        EXPECT_EQ(built.at(id)(), records) << id;
    }
}

}  // namespace
}  // namespace velta
