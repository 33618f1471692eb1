// Free-format records: item layouts (against gfortran's G editing in
// tests/reference/edit_cases.txt), the 80-column record rule, and list-directed reading.
// The read tables agree with what gfortran 12's list-directed READ does with the same
// text, except where a comment says otherwise.
#include "core/freefmt.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <fstream>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace velta {
namespace {

// ---- written item layouts ----------------------------------------------------

struct GfortranCase {
    std::string desc;
    // Already turned from the table's hex bits into a double.
    double value;
    std::string result;
};

// The G25.15E3 and G15.6 lines of the editing table.
std::vector<GfortranCase> layout_cases() {
    // Unlike load_cases, this skips lines with fewer than three bars silently and strips no
    // carriage return. It keeps only the two descriptors the free-format item layouts use.
    std::ifstream in(std::string(VELTA_TEST_DIR) + "/reference/edit_cases.txt");
    std::vector<GfortranCase> out;
    std::string s;
    while (std::getline(in, s)) {
        const auto a = s.find('|'), b = s.find('|', a + 1), c = s.find('|', b + 1);
        if (c == std::string::npos) continue;
        const std::string desc = s.substr(0, a);
        if (desc != "G25.15E3" && desc != "G15.6") continue;
        const double v = std::bit_cast<double>(std::stoull(s.substr(a + 1, b - a - 1), nullptr, 16));
        // Same slicing as the editing table: the result runs from after the third bar up to, but
        // not including, the final bar.
        out.push_back({desc, v, s.substr(c + 1, s.size() - c - 2)});
    }
    return out;
}

TEST(FreeFormatWrite, ItemLayoutsFollowGfortranGEditing) {
    const auto cases = layout_cases();
    // More than 20 cases guards against an unreadable or trimmed table passing with few checks.
    ASSERT_GT(cases.size(), 20u);
    for (const auto& c : cases) {
        if (c.desc == "G15.6") {
            // G15.6 results are checked against the float overload, so the value is narrowed to
            // float first. The G25.15E3 results are checked against the double overload.
            EXPECT_EQ(free_item(static_cast<float>(c.value)), c.result) << c.value;
        } else {
            std::string expected = c.result;  // our exponent letter is D
            // Only the first E is swapped. A result written without an exponent is compared
            // unchanged.
            if (auto e = expected.find('E'); e != std::string::npos) expected[e] = 'D';
            EXPECT_EQ(free_item(c.value), expected) << c.value;
        }
    }
}

TEST(FreeFormatWrite, ItemWidths) {
    // The expected strings fix the widths: a double takes 25 columns (3 blanks, 17 digits, 5
    // exponent characters), a float 15 and an int 12. 12 is enough for the most negative int with
    // its sign.
    EXPECT_EQ(free_item(1.0e-5), "   0.100000000000000D-004");
    EXPECT_EQ(free_item(-123.456), "   -123.456000000000     ");
    EXPECT_EQ(free_item(1.0f), "    1.00000    ");
    EXPECT_EQ(free_item(-1.5e-5f), "  -0.150000E-04");
    EXPECT_EQ(free_item(-2147483647 - 1), " -2147483648");
    EXPECT_EQ(free_item(7), "           7");
}

TEST(FreeFormatWrite, RecordsBeginWithABlankAndHoldAtMost80Columns) {
    const std::string one = "    1.00000000000000     ";
    const std::string two = "    2.00000000000000     ";
    struct Row {
        const char* what;
        std::vector<std::string> records;
        std::vector<std::string> expected;
    };
    const std::string long_text(100, 'x');
    // Worked widths for these rows. The leading blank plus three 25-column doubles is 76 columns;
    // a 12-column int would make 88, so it opens a new record. That record is its own leading
    // blank plus the item, 13 characters. Likewise 1 + 42 + 25 + 12 = 80 fits, while 43 letters
    // reach 81 and break. Text items are placed with no padding: 1 + 25 + 54 = 80 fits, but 1 + 50
    // + 30 = 81 does not.
    const Row rows[] = {
        {"three doubles fill 76 columns; an int passes 80",
         FreeWriter().add(1.0).add(2.0).add(1.0).add(5).finish(),
         {" " + one + two + one, "            5"}},
        {"six ints to a record",
         FreeWriter().add(1).add(2).add(3).add(4).add(5).add(6).add(7).finish(),
         {"            1           2           3           4           5           6",
          "            7"}},
        {"five floats to a record",
         FreeWriter().add(1.0f).add(1.0f).add(1.0f).add(1.0f).add(1.0f).add(2.0f).finish(),
         {"     1.00000        1.00000        1.00000        1.00000        1.00000    ",
          "     2.00000    "}},
        {"text stands unchanged, with no separator of its own",
         FreeWriter().add("TIME SERIES FOR ").add("GDP").add(1).add("x").finish(),
         {" TIME SERIES FOR GDP           1x"}},
        {"a text that would pass column 80 starts a new record",
         FreeWriter().add(1.0).add(2.0).add(std::string(30, 'a')).finish(),
         {" " + one + two, " " + std::string(30, 'a')}},
        {"a text may end exactly at column 80",
         FreeWriter().add(1.0).add(std::string(54, 'a')).finish(),
         {" " + one + std::string(54, 'a')}},
        {"a number may end exactly at column 80",
         FreeWriter().add(std::string(42, 'a')).add(1.0).add(5).finish(),
         {" " + std::string(42, 'a') + one + "           5"}},
        {"a number that would reach column 81 starts a new record",
         FreeWriter().add(std::string(43, 'a')).add(1.0).add(5).finish(),
         {" " + std::string(43, 'a') + one, "            5"}},
        {"a text longer than a record runs on",
         FreeWriter().add(1).add(long_text).finish(),
         {"            1", " " + std::string(79, 'x'), " " + std::string(21, 'x')}},
        {"an empty write is one record of one blank", FreeWriter().finish(), {" "}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.records, r.expected) << r.what;
        // Checked for every record of every row, not only the ones the expected lists name.
        for (const auto& rec : r.records) EXPECT_LE(rec.size(), 80u) << r.what;
    }
}

TEST(FreeFormatWrite, FinishEmptiesTheWriter) {
    // After finish, a fresh add starts a new record set, so the first write's 1 must not reappear.
    FreeWriter w;
    w.add(1);
    w.finish();
    EXPECT_EQ(w.add(2).finish(), std::vector<std::string>{"            2"});
}

// ---- round trip ----------------------------------------------------------------

std::string significant(double v, int digits) {
    char buf[64];
    // Scientific form with digits - 1 fractional digits gives exactly `digits` significant digits.
    // Comparing these strings checks the round trip at the written precision rather than bit for
    // bit.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
    return std::string(buf, r.ptr);
}

TEST(FreeFormatRoundTrip, DoublesAndFloatsComeBackToTheirWrittenDigits) {
    const double values[] = {0.0, 1.0, -1.0 / 3.0, 0.1, 0.09999999999999999, 1.0e-5, 123456789012345.6,
                             999999999999999.9, 1.0e15, -2.2250738585072014e-308, 1.0e308,
                             double(9.0e30f), 3.141592653589793, -0.012345};
    // Not the largest double: its 15 digits round up past it and read back as Infinity.
    for (double v : values) {
        FreeWriter w;
        // Both items go into the same records and come back in one read, so the double and the
        // float are also separated correctly.
        w.add(v).add(static_cast<float>(v));
        auto reader = free_reader(w.finish());
        double d = -1;
        float f = -1;
        ASSERT_EQ(reader.read({d, f}), ReadStatus::ok) << v;
        // 15 digits for doubles and 6 for floats match the significant digits the writer puts out
        // for each.
        EXPECT_EQ(significant(d, 15), significant(v, 15)) << v;
        EXPECT_EQ(significant(f, 6), significant(static_cast<float>(v), 6)) << v;
    }
}

// ---- reading numbers -----------------------------------------------------------

TEST(FreeFormatRead, RealForms) {
    struct Row {
        const char* text;
        ReadStatus status;
        // Each target starts at -99, so a row expecting -99 asserts that the read left the target
        // untouched.
        double value;  // when ok; -99 = unchanged
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Here a comma, a slash or a bare repeat like "2*" gives a null, which is ok but changes
    // nothing. Empty or blank text is eof. "1,5" stops at the comma and reads 1, and a repeat
    // count of 0 is an error. An exponent too large gives infinity, and one too small gives a zero
    // that keeps its sign.
    const Row rows[] = {
        {"0.100000000000000D-004", ReadStatus::ok, 1.0e-5},
        {"1.5d-3", ReadStatus::ok, 1.5e-3},
        {"1.5E+03", ReadStatus::ok, 1500},
        {"1.5-03", ReadStatus::ok, 1.5e-3},  // sign-only exponent
        {"1.5+3", ReadStatus::ok, 1500},
        {"1.5q3", ReadStatus::ok, 1500},
        {"1.5D-0003", ReadStatus::ok, 1.5e-3},
        {".5", ReadStatus::ok, 0.5},
        {"5.", ReadStatus::ok, 5},
        {"+.5e1", ReadStatus::ok, 5},
        {"  -7  ", ReadStatus::ok, -7},
        {"3*2.5", ReadStatus::ok, 2.5},
        {"1.5 7", ReadStatus::ok, 1.5},
        {"1.5/", ReadStatus::ok, 1.5},
        {"1,5", ReadStatus::ok, 1},
        {"inf", ReadStatus::ok, inf},
        {"-Infinity", ReadStatus::ok, -inf},
        {"1d400", ReadStatus::ok, inf},
        {"-1d-400", ReadStatus::ok, -0.0},
        {",7", ReadStatus::ok, -99},
        {"/7", ReadStatus::ok, -99},
        {"2*", ReadStatus::ok, -99},
        {"", ReadStatus::eof, -99},
        {"   ", ReadStatus::eof, -99},
        {"1.5d", ReadStatus::error, -99},
        {".", ReadStatus::error, -99},  // gfortran stores 0 here before reporting the error
        {"-", ReadStatus::error, -99},
        {"1e", ReadStatus::error, -99},
        {"e3", ReadStatus::error, -99},
        {"1.0e+", ReadStatus::error, -99},
        {"1.5x", ReadStatus::error, -99},
        {"1.5e 3", ReadStatus::error, -99},
        {"1.5D+3x", ReadStatus::error, -99},
        {"1.5e-3.", ReadStatus::error, -99},
        {"1.5e3e", ReadStatus::error, -99},
        {"0x10", ReadStatus::error, -99},
        {"infinit", ReadStatus::error, -99},
        {"'1.5'", ReadStatus::error, -99},
        {"0*7", ReadStatus::error, -99},
    };
    for (const Row& r : rows) {
        double v = -99;
        EXPECT_EQ(read_double_from(r.text, v), r.status) << '"' << r.text << '"';
        EXPECT_EQ(v, r.value) << '"' << r.text << '"';
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so signbit is checked separately; the "-1d-400"
        // row depends on it.
        EXPECT_EQ(std::signbit(v), std::signbit(r.value)) << '"' << r.text << '"';
    }
    double v = 0;
    // NaN is checked on its own because NaN never compares equal, which would fail EXPECT_EQ.
    EXPECT_EQ(read_double_from("NaN", v), ReadStatus::ok);
    EXPECT_TRUE(std::isnan(v));
}

TEST(FreeFormatRead, RealsAreCorrectlyRoundedInEverySpelling) {
    // The C library's strtod rounds correctly; every spelling of one number must read to
    // its bits: short values, 19 and 20 digits, mantissas about 2^53, powers of ten about
    // 10^22, subnormals, and random values written with 1 to 20 significant digits.
    std::vector<std::string> numbers = {"0",       "-0",      "1",       "-1",       "11.63255023", "0.1",
                                        "9007199254740992",   "9007199254740993",    "9007199254740995",
                                        "1234567890123456789", "12345678901234567890", "0.0000000000000000000001",
                                        "1e22",    "1e23",    "4.9e-324", "2.2250738585072011e-308", "1.7976931348623157e308",
                                        "123456789012345678e-22", "5e-22", "5e-23", "8.99999998431146900e30"};
    // A fixed seed keeps the 4000 random values the same on every run.
    std::mt19937_64 gen(7);
    for (int i = 0; i < 4000; ++i) {
        // A value in (-1, 1) scaled by 2^k, with k from -80 to 79.
        const double x = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(gen), static_cast<int>(gen() % 160) - 80);
        char text[40];
        // Precision 0 to 19 after the point gives 1 to 20 significant digits. %e always writes the
        // exponent with a sign.
        std::snprintf(text, sizeof text, "%.*e", static_cast<int>(gen() % 20), x);
        numbers.push_back(text);
    }
    for (const std::string& n : numbers) {
        // strtod on the original spelling is the reference bits that every other spelling must
        // match.
        const double expected = std::strtod(n.c_str(), nullptr);
        const auto e = n.find('e');
        const std::string mantissa = n.substr(0, e), exponent = e == std::string::npos ? "" : n.substr(e + 1);
        std::vector<std::string> spellings = {n};
        // A plus sign is added only when the text is not already negative, so "+-1" never appears.
        if (n[0] != '-') spellings.push_back("+" + n);
        if (!exponent.empty())
            for (const char* letter : {"D", "d", "E", "Q"}) spellings.push_back(mantissa + letter + exponent);
        // The sign-only exponent form drops the letter: "1.5e-03" also becomes "1.5-03". Every
        // random value has a signed exponent, so each gets this spelling.
        if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) spellings.push_back(mantissa + exponent);
        for (const std::string& text : spellings) {
            double v = -99;
            ASSERT_EQ(read_double_from(text, v), ReadStatus::ok) << text;
            // Bits are compared, so a wrong last bit or a lost sign of zero fails.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(expected)) << text;
        }
    }
}

TEST(FreeFormatRead, SinglePrecisionIsRoundedOnceFromTheText) {
    // 1.00000005960464477539062 lies exactly halfway between two floats; rounding first
    // to double and then to float would land on a different neighbour than a direct read
    // of the slightly larger text below.
    const char* text = "1.0000000596046447753906251";
    float f = 0;
    // Read with read_free straight into a float target, so any rounding to double in between would
    // show as the wrong neighbour.
    ASSERT_EQ(read_free(text, {f}), ReadStatus::ok);
    EXPECT_EQ(f, std::nextafter(1.0f, 2.0f));
    float big = 0;
    ASSERT_EQ(read_free("1e39", {big}), ReadStatus::ok);
    // A value past the float range reads as infinity with status ok, not as an error.
    EXPECT_EQ(big, std::numeric_limits<float>::infinity());
}

TEST(FreeFormatRead, IntegerForms) {
    struct Row {
        const char* text;
        ReadStatus status;
        // The target starts at -99, so rows expecting -99 assert that nothing was stored.
        int value;  // -99 = unchanged
    };
    // Only the first item is read, so "12 word" is ok. Text that is not a plain integer, such as a
    // point, an exponent, a sign apart from its digits or a value past the int range, is an error.
    const Row rows[] = {
        {"12 word", ReadStatus::ok, 12},
        {"+5", ReadStatus::ok, 5},
        {"07", ReadStatus::ok, 7},
        {"-2147483648", ReadStatus::ok, -2147483647 - 1},
        {"3*7", ReadStatus::ok, 7},
        {" , 5", ReadStatus::ok, -99},
        {",5", ReadStatus::ok, -99},
        {"2*,9", ReadStatus::ok, -99},
        {"", ReadStatus::eof, -99},
        {"7x", ReadStatus::error, -99},
        {"1.5", ReadStatus::error, -99},
        {"5.", ReadStatus::error, -99},
        {"1e3", ReadStatus::error, -99},
        {"- 5", ReadStatus::error, -99},
        {"+-5", ReadStatus::error, -99},
        {"2147483648", ReadStatus::error, -99},
        {"x", ReadStatus::error, -99},
        {"1;2", ReadStatus::error, -99},  // gfortran takes ';' as a separator here; we do not
    };
    for (const Row& r : rows) {
        int v = -99;
        EXPECT_EQ(read_int_from(r.text, v), r.status) << '"' << r.text << '"';
        EXPECT_EQ(v, r.value) << '"' << r.text << '"';
    }
}

// ---- reading texts ---------------------------------------------------------------

TEST(FreeFormatRead, TextItemsIntoSixCharacterTargets) {
    struct Row {
        const char* text;
        ReadStatus status;
        const char* first;
        const char* second;
    };
    // Targets are six characters wide: shorter texts are padded with blanks and longer ones are
    // cut, as "abcdefghij" becomes "abcdef". "######" marks a target the read left alone. Inside
    // quotes a doubled quote stands for one quote, while a quote inside an unquoted word is an
    // ordinary character. An unclosed quote is eof, and a quoted text followed at once by other
    // characters is an error.
    const Row rows[] = {
        {"abc def", ReadStatus::ok, "abc   ", "def   "},
        {"\"x\"\"y\" z", ReadStatus::ok, "x\"y   ", "z     "},
        {"'a,b/c' 'it''s'", ReadStatus::ok, "a,b/c ", "it's  "},
        {"ab/cd", ReadStatus::ok, "ab    ", "######"},
        {"ab,cd", ReadStatus::ok, "ab    ", "cd    "},
        {"abcdefghij k", ReadStatus::ok, "abcdef", "k     "},
        {"a'b c", ReadStatus::ok, "a'b   ", "c     "},
        {"2*ab", ReadStatus::ok, "ab    ", "ab    "},
        {"12 34", ReadStatus::ok, "12    ", "34    "},
        {"/x", ReadStatus::ok, "######", "######"},
        {"'' x", ReadStatus::ok, "      ", "x     "},
        {"' '", ReadStatus::eof, "      ", "######"},
        {"'abc", ReadStatus::eof, "######", "######"},
        {"'ab'cd e", ReadStatus::error, "######", "######"},
    };
    for (const Row& r : rows) {
        std::string s = "######", t = "######";
        EXPECT_EQ(read_free(r.text, {{s, 6}, {t, 6}}), r.status) << r.text;
        EXPECT_EQ(s, r.first) << r.text;
        EXPECT_EQ(t, r.second) << r.text;
    }
}

TEST(FreeFormatRead, TextTargetsOfEveryKind) {
    std::string as_read;
    // FixedText<8> keeps eight characters, so "GDP_REAL_1" is cut to "GDP_REAL". The plain string
    // takes the text at its own length, and {cut, 4} gives a width of 4.
    FixedText<8> name("OLD");
    std::string cut;
    ASSERT_EQ(read_free("'C:\\my dir\\' GDP_REAL_1 LONGER_NAME", {as_read, name, {cut, 4}}), ReadStatus::ok);
    EXPECT_EQ(as_read, "C:\\my dir\\");
    EXPECT_EQ(name, "GDP_REAL");
    EXPECT_EQ(cut, "LONG");
    std::string dir = "keep";
    EXPECT_EQ(read_text_from("  /tmp/work  ", dir, 40), ReadStatus::ok);
    EXPECT_EQ(dir, "keep");  // an unquoted text cannot begin with a slash: it ends the read
}

TEST(FreeFormatRead, QuotedTextRunsOnAcrossRecords) {
    // The quoted text is joined across the record end with nothing put between the halves, and the
    // read then goes on to 5 in the same record.
    auto r = free_reader(std::vector<std::string>{"'first half", "second half' 5"});
    std::string s;
    int n = 0;
    ASSERT_EQ(r.read({s, n}), ReadStatus::ok);
    EXPECT_EQ(s, "first halfsecond half");
    EXPECT_EQ(n, 5);
}

// ---- records -------------------------------------------------------------------------

TEST(FreeFormatRead, OneReadSpansRecordsAndTheNextStartsOnANewOne) {
    // The blank second record is passed over inside the read. What is left of a record after the
    // last target is dropped, because each read starts on a new record.
    auto r = free_reader(std::vector<std::string>{" 1.5  2.5, 3.5", "", "4.5D0,5.5  9.9", "7 8", "6"});
    double x[5] = {};
    ASSERT_EQ(r.read({x[0], x[1], x[2], x[3], x[4]}), ReadStatus::ok);
    EXPECT_EQ(std::vector<double>(x, x + 5), (std::vector<double>{1.5, 2.5, 3.5, 4.5, 5.5}));
    int a = 0, b = 0;
    ASSERT_EQ(r.read({a}), ReadStatus::ok);  // 9.9 was left behind with its record
    EXPECT_EQ(a, 7);
    ASSERT_EQ(r.read({b}), ReadStatus::ok);
    EXPECT_EQ(b, 6);
    // All five records are used up, so a further read meets the end.
    EXPECT_EQ(r.read({a}), ReadStatus::eof);
}

// One read of three targets of type T, each -1 before it, over each row's records.
template <class T>
struct ThreeTargetsRow {
    std::vector<std::string> records;
    ReadStatus status;
    // The expected target values after the read, in order.
    std::vector<T> values;
};

template <class T>
void expect_three_target_reads(const std::vector<ThreeTargetsRow<T>>& rows) {
    for (const auto& r : rows) {
        // Every target starts at T(-1), so a null or a target never reached shows as -1. Failure
        // messages name the row by its first record.
        std::vector<T> v(3, T(-1));
        EXPECT_EQ(free_reader(r.records).read({v[0], v[1], v[2]}), r.status) << r.records[0];
        EXPECT_EQ(v, r.values) << r.records[0];
    }
}

TEST(FreeFormatRead, NullsSlashesAndTheEndOfTheRecords) {
    // A line end after a comma is no null, but a comma after a line end is. A slash ends the read
    // with ok and leaves the rest unset. "2*" before a blank assigns nothing to two targets.
    // Running out of records after two values is eof with those values kept. A bad item is an
    // error that keeps only the targets read before it.
    expect_three_target_reads<int>({
        {{"1,,3"}, ReadStatus::ok, {1, -1, 3}},
        {{"1 , , 3"}, ReadStatus::ok, {1, -1, 3}},
        {{",2,3"}, ReadStatus::ok, {-1, 2, 3}},
        {{",,3"}, ReadStatus::ok, {-1, -1, 3}},
        {{"1,", "2,", "3"}, ReadStatus::ok, {1, 2, 3}},  // a line end after a comma is no null
        {{"1", ",2 3"}, ReadStatus::ok, {1, 2, 3}},
        {{"1 2 /", "3"}, ReadStatus::ok, {1, 2, -1}},
        {{"1/ 2 3"}, ReadStatus::ok, {1, -1, -1}},
        {{"/"}, ReadStatus::ok, {-1, -1, -1}},
        {{"1 2,/"}, ReadStatus::ok, {1, 2, -1}},
        {{"2*5 6"}, ReadStatus::ok, {5, 5, 6}},
        {{"2* 6"}, ReadStatus::ok, {-1, -1, 6}},
        {{"1 2"}, ReadStatus::eof, {1, 2, -1}},
        {{"1 x 3"}, ReadStatus::error, {1, -1, -1}},
        {{"", "  ", "\t7 8 9"}, ReadStatus::ok, {7, 8, 9}},
    });
}

TEST(FreeFormatRead, DoubleTargetsFollowTheSameSeparatorRules) {
    // Plain numbers for double targets are read in the pass that finds their end; what
    // stands after them still decides, as for any other item.
    expect_three_target_reads<double>({
        {{"1.5,,3.25"}, ReadStatus::ok, {1.5, -1, 3.25}},
        {{"1.5 ,	, 3e1"}, ReadStatus::ok, {1.5, -1, 30}},
        {{",2.5,3"}, ReadStatus::ok, {-1, 2.5, 3}},
        {{"1.5,", "2.5,", "3.5"}, ReadStatus::ok, {1.5, 2.5, 3.5}},
        {{"0.5 2.5/", "3"}, ReadStatus::ok, {0.5, 2.5, -1}},
        {{"0.5/2.5 3"}, ReadStatus::ok, {0.5, -1, -1}},
        {{"2*0.5 6"}, ReadStatus::ok, {0.5, 0.5, 6}},
        {{"2*,6"}, ReadStatus::ok, {-1, -1, 6}},
        {{"-1.25D2\t+4.5q-1 7."}, ReadStatus::ok, {-125, 0.45, 7}},
        {{"1.5 2.5"}, ReadStatus::eof, {1.5, 2.5, -1}},
        {{"1.5 2.5x 3"}, ReadStatus::error, {1.5, -1, -1}},
        {{"1.5 2.5'a' 3"}, ReadStatus::error, {1.5, -1, -1}},
        {{"1.5 2.5e+ 3"}, ReadStatus::error, {1.5, -1, -1}},
        {{"1.5 12345678901234567890 3"}, ReadStatus::ok, {1.5, 12345678901234567890.0, 3}},
    });
}

TEST(FreeFormatRead, AnEmptyReadSkipsOneRecord) {
    auto r = free_reader(std::vector<std::string>{"1", "2"});
    int n = 0;
    // An empty target list still consumes one record, so the next read sees "2". Once both records
    // are gone an empty read is eof.
    EXPECT_EQ(r.read(std::vector<FreeTarget>{}), ReadStatus::ok);
    EXPECT_EQ(r.read({n}), ReadStatus::ok);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(r.read(std::vector<FreeTarget>{}), ReadStatus::eof);
}

TEST(FreeFormatRead, StreamsWithLfOrCrLfReadAlike) {
    // LF, CRLF, and CRLF without a final line end must give the same items. Each of the three
    // reads begins on its own line.
    for (const char* text : {"3 'GDP'\n1.5D+00,abc\n-2\n", "3 'GDP'\r\n1.5D+00,abc\r\n-2\r\n", "3 'GDP'\r\n1.5D+00,abc\r\n-2"}) {
        std::istringstream in(text);
        auto r = free_reader(in);
        int n = 0, m = 0;
        std::string name, word;
        double x = 0;
        ASSERT_EQ(r.read({n, name}), ReadStatus::ok);
        ASSERT_EQ(r.read({x, word}), ReadStatus::ok);
        ASSERT_EQ(r.read({m}), ReadStatus::ok);
        EXPECT_EQ(n, 3);
        EXPECT_EQ(name, "GDP");
        EXPECT_EQ(x, 1.5);
        EXPECT_EQ(word, "abc");
        EXPECT_EQ(m, -2);
        EXPECT_EQ(r.read({m}), ReadStatus::eof);
    }
}

TEST(FreeFormatRead, InternalReadsStripACarriageReturn) {
    int n = 0;
    EXPECT_EQ(read_int_from("42\r", n), ReadStatus::ok);
    EXPECT_EQ(n, 42);
    std::string s;
    // After the carriage return is removed, "abc" is padded to the width of 5.
    EXPECT_EQ(read_text_from("abc\r", s, 5), ReadStatus::ok);
    EXPECT_EQ(s, "abc  ");
}

}  // namespace
}  // namespace velta
