// The value dialogs, the prompt-line menu, the file choosers and the fields scratch file.
#include <gtest/gtest.h>

#include "core/records.hpp"
#include "core/text.hpp"
#include "shell/dialogs.hpp"
#include "shell_fixture.hpp"

namespace velta {
namespace {

using testing::ShellFixture;

TEST(ValueDialogs, AskInteger) {
    struct Case {
        int value;
        const char* input;
        int result;
    } cases[] = {
        {123456789, "\n", 0},     // out of range: shown and kept as 0
        {-1000000, "\n", 0},
        {-999999, "\n", -999999},
        {5, "\n", 5},
        {5, "42\n", 42},
        {5, "7x\n", 0},           // unreadable
        {5, "12 word\n", 12},     // the first value only
        {5, ",9\n", 5},           // a null value leaves the value shown
        {5, "/\n", 5},
        {5, "!clear\n", 0},       // OK with a blank field
        {5, "!close\n", 0},       // closed without OK
        {5, "!help\n77\n", 77},   // help, then the same dialog again
        {5, "!vars\n78\n", 78},
    };
    for (const auto& c : cases) {
        ShellFixture f(c.input);
        f.s.PROMPT_LINES(1) = "HOW MANY";
        int v = c.value;
        ASK_INTEGER(f.s, "count", 1, v);
        EXPECT_EQ(v, c.result) << c.input;
        EXPECT_NE(f.out.str().find("HOW MANY"), std::string::npos);
    }
}

TEST(ValueDialogs, AskIntegerShowsAndLeavesItsTextInFileName) {
    ShellFixture f("12 word\n");
    int v = 5;
    ASK_INTEGER(f.s, "count", 0, v);
    EXPECT_NE(f.out.str().find("[            5]"), std::string::npos);  // free format: blank + I12
    EXPECT_EQ(f.s.FILE_NAME.trimmed(), "12 word");
}

TEST(ValueDialogs, AskTwoIntegers) {
    struct Case {
        int v1, v2;
        const char* input;
        int r1, r2;
    } cases[] = {
        {1, 2, "\n", 1, 2},
        {1, 2, "3 9\n", 3, 9},
        {1, 2, "3,9\n", 3, 9},
        {1, 2, "3\n", 0, 0},             // one value only
        {1, 2, "3 x\n", 0, 0},
        {100000000, 2, "\n", 0, 2},      // out of range shown as 0
        {1, 2, "!close\n", 0, 0},
        {1, 2, "!clear\n", 0, 0},
    };
    for (const auto& c : cases) {
        ShellFixture f(c.input);
        int a = c.v1, b = c.v2;
        ASK_TWO_INTEGERS(f.s, "size", 0, a, b);
        EXPECT_EQ(a, c.r1) << c.input;
        EXPECT_EQ(b, c.r2) << c.input;
    }
    ShellFixture f("\n");
    int a = 1, b = -20;
    ASK_TWO_INTEGERS(f.s, "size", 0, a, b);
    EXPECT_NE(f.out.str().find("[     1    -20]"), std::string::npos);  // I6, 1X, I6
}

TEST(ValueDialogs, AskReal) {
    struct Case {
        double value;
        const char* input;
        double result;
        const char* refusal = "NOT ONE NUMBER: ";
    } cases[] = {
        {1.5, "\n", 1.5},
        {1.5, "2.25\n", 2.25},
        {1.5, "1D-3\n", 0.001},
        {1.5, "!close\n", 0.0},
        {1.5, "!clear\n", 0.0},
        // what does not read as one number is refused and asked again, shown as typed
        {1.5, "x\n2\n", 2.0},
        {1.5, "2,5\n2.5\n", 2.5},
        {1.5, "-4 7\n!clear\n", 0.0},
        {1.5, "1.5.2\n\n!close\n", 0.0},
        // one number, but not a finite one: refused the same way
        {1.5, "NaN\n2\n", 2.0, "NOT A FINITE NUMBER: "},
        {1.5, "-Inf\n2\n", 2.0, "NOT A FINITE NUMBER: "},
        {1.5, "1E400\n2\n", 2.0, "NOT A FINITE NUMBER: "},
    };
    for (const auto& c : cases) {
        ShellFixture f(c.input);
        double v = c.value;
        ASK_REAL(f.s, "value", 0, v);
        EXPECT_EQ(v, c.result) << c.input;
        const std::string typed = c.input;
        const std::string first = typed.substr(0, typed.find('\n'));
        const bool refused = typed.find('\n') + 1 < typed.size();
        EXPECT_EQ(f.out.str().find(c.refusal + first) != std::string::npos, refused) << c.input;
        if (refused) {
            EXPECT_NE(f.out.str().find("[" + first + "]"), std::string::npos) << c.input;
        }
    }
    ShellFixture f("!vars\n\n");  // ASK_REAL has no "vars" button
    double v = 1.5;
    ASK_REAL(f.s, "value", 0, v);
    EXPECT_NE(f.out.str().find("this dialog has no \"vars\" button"), std::string::npos);
}

TEST(ValueDialogs, AskText) {
    struct Case {
        const char* answer;
        const char* input;
        const char* result;
    } cases[] = {
        {"OLD", "\n", "OLD     "},
        {"OLD", "ABCDEFGHIJKL\n", "ABCDEFGH"},  // cut to the answer's length
        {"OLD", "gdp\n", "gdp     "},           // case kept
        {"OLD", " X\n", " X      "},            // leading blanks kept
        {"OLD", "!clear\n", "        "},
        {"OLD", "!close\n", "        "},
    };
    for (const auto& c : cases) {
        ShellFixture f(c.input);
        FixedText<8> answer(c.answer);
        ASK_TEXT(f.s, "name", 0, answer);
        EXPECT_EQ(answer.str(), c.result) << c.input;
    }
}

TEST(ChooseLine, Cases) {
    struct Case {
        std::vector<const char*> lines;
        int choice;
        const char* input;
        int result;
    } cases[] = {
        {{"OLS", "IV"}, 2, "\n", 2},           // OK with nothing selected keeps the choice
        {{"OLS", "IV"}, 2, "1\n", 1},
        {{"OLS", "IV"}, 0, "IV\n", 2},
        {{"OLS", "IV"}, 2, "!cancel\n", 0},
        {{"OLS", "IV"}, 2, "!close\n", 0},
        {{"OLS", "IV"}, 0, "!help\n2\n", 2},
        {{"A", "B", "A"}, 0, "1\n", 3},        // equal lines: the last wins
        {{}, 4, "\n", 4},
    };
    for (const auto& c : cases) {
        ShellFixture f(c.input);
        for (std::size_t i = 0; i < c.lines.size(); ++i) f.s.PROMPT_LINES(static_cast<long>(i + 1)) = c.lines[i];
        int choice = c.choice;
        CHOOSE_LINE(f.s, static_cast<int>(c.lines.size()), choice, "menu");
        EXPECT_EQ(choice, c.result) << c.input;
    }
}

TEST(FileChoosers, ChosenCancelledAndMapped) {
    struct Case {
        bool save;
        const char* name;
        const char* input;
        const char* result;
    } cases[] = {
        {false, "VELTA.DAT", "\n", "VELTA.DAT"},
        {false, "VELTA.DAT", "mine.dat\n", "mine.dat"},
        {false, "VELTA.DAT", "!cancel\n", "velta.dat"},
        {true, "out.dat", "!cancel\n", "newdat.dat"},
        {true, "C:NEWOUT.OUT", "\n", "NEWOUT.OUT"},   // a drive prefix is dropped
        {true, "x", "c:\\data\\new.dat\n", "/data/new.dat"},
    };
    for (const auto& c : cases) {
        ShellFixture f(c.input);
        std::string name = c.name;
        if (c.save) CHOOSE_SAVE_FILE(f.s, name, "save");
        else CHOOSE_OPEN_FILE(f.s, name, "open");
        EXPECT_EQ(name, c.result) << c.input;
        EXPECT_EQ(f.kit.created, 1);  // the owner window, titled with the name, is gone again
        EXPECT_EQ(f.kit.destroyed, 1);
    }
}

// The records of the fields scratch file as a reader finds them.
std::vector<std::string> fields_records(ShellFixture& f) {
    std::vector<std::string> r;
    while (auto rec = f.s.fields.read_record()) r.push_back(*rec);
    return r;
}

std::string field_record(const std::string& text) { return " " + pad(text, 80); }

TEST(FieldsScratch, RecordsUpToTheFirstBlankField) {
    const std::string end(FIELDS_END_RECORD);
    struct Case {
        int m;
        std::string input;
        std::vector<std::string> records;
    } cases[] = {
        {3, "1 2\n\n3 4\n", {field_record("1 2"), end}},  // field 3 is not written
        {3, "1\n2\n3\n", {field_record("1"), field_record("2"), field_record("3")}},
        {3, "1\n2\n\n", {field_record("1"), field_record("2"), end}},
        {3, "\n\n\n", {end}},
        {2, "1\n!close\n", {end}},                         // not OK: only the blank record
        {2, "!help\n5\n6\n", {field_record("5"), field_record("6")}},
        {1, std::string(90, '7') + "\n", {field_record(std::string(80, '7'))}},
    };
    for (const auto& c : cases) {
        ShellFixture f(c.input);
        ASSERT_TRUE(f.s.fields.open(work_file(f.s, "OUT1.TMP"), RecordFile::Mode::update));
        ASK_FIELDS_TO_SCRATCH(f.s, "rows", 0, c.m);
        EXPECT_EQ(fields_records(f), c.records) << c.input;
    }
}

TEST(FieldsScratch, AShorterUseLeavesNothingOfALongerOne) {
    ShellFixture f("1 2\n3 4\n5 6\n");
    ASSERT_TRUE(f.s.fields.open(work_file(f.s, "OUT1.TMP"), RecordFile::Mode::update));
    ASK_FIELDS_TO_SCRATCH(f.s, "rows", 0, 3);
    EXPECT_EQ(fields_records(f).size(), 3u);

    f.answer("9\n\n\n");
    ASK_FIELDS_TO_SCRATCH(f.s, "rows", 0, 3);
    const std::vector<std::string> expected = {field_record("9"), std::string(FIELDS_END_RECORD)};
    EXPECT_EQ(fields_records(f), expected);
    EXPECT_EQ(*read_all_records(work_file(f.s, "OUT1.TMP")), expected);
    EXPECT_EQ(testing::slurp(work_file(f.s, "OUT1.TMP")), field_record("9") + "\r\n     \r\n");
}

}  // namespace
}  // namespace velta
