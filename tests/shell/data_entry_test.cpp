// Entry and change by hand: the value dialogs, the window cut to 1..2000, the check
// walk, and the column limit.
#include <gtest/gtest.h>

#include "../fixtures/data/data_fixture.hpp"
#include "shell/data_entry.hpp"
#include "shell/data_main.hpp"

namespace velta {
namespace {

using testing::DataFixture;
using V = std::vector<double>;
const double M = MISSING_VALUE;

// A session holding GDP over six quarters (values 1..6) and nothing else.
struct Held : DataFixture {
    Held() {
        s.NVAR = 1;
        s.VAR_NAMES(1) = "GDP";
        for (int t = 1; t <= 6; ++t) s.DATA_X(1, t) = t;
        s.NOBS = 6;
    }
    // The lines shown by the dialog with this title, up to its edit field.
    std::vector<std::string> dialog_lines(const std::string& title) const {
        const std::string t = out.str();
        std::size_t p = t.find("--- dialog \"" + title + "\" ---\n");
        std::vector<std::string> lines;
        if (p == std::string::npos) return lines;
        p = t.find('\n', p) + 1;
        for (std::size_t e; (e = t.find('\n', p)) != std::string::npos && t.compare(p, 3, "  [") != 0; p = e + 1)
            lines.push_back(t.substr(p, e - p));
        return lines;
    }
};

TEST(EntryByHand, FourQuartersThenTheChangeQuestion) {
    DataFixture f("GDP\n196501\n196504\n1\n2.5\n\n!close\n\n");
    f.s.DATA_X(1, 9) = 7.0;  // left by an earlier use of the column
    DATA_MAIN(f.s, 2);
    EXPECT_EQ(f.s.NVAR, 1);
    EXPECT_EQ(f.s.VAR_NAMES(1), "GDP");
    // An empty answer keeps the 0.0 offered; closing the dialog stores 0.0.
    EXPECT_EQ(f.column(1, 1, 5), (V{1, 2.5, 0, 0, M}));
    EXPECT_EQ(f.s.DATA_X(1, 9), M);
    EXPECT_EQ(f.shown("DATA ENTRY"), 4);
    EXPECT_TRUE(f.says(" DATA ENTRY FOR VARIABLE GDP"));
    EXPECT_TRUE(f.says("ENTER DATA FOR PERIOD   196503"));
    EXPECT_EQ(f.shown("CHANGE VARIABLE"), 1);
    EXPECT_EQ(f.s.NF, 4);
    EXPECT_EQ(f.s.NOBS, 4);
    EXPECT_EQ(f.s.NS, 1);
}

TEST(EntryByHand, ABlankNameReturnsAndAFullDataSetIsRefused) {
    DataFixture f("\n");
    DATA_MAIN(f.s, 2);
    EXPECT_EQ(f.s.NVAR, 0);
    EXPECT_EQ(f.shown("set dates"), 0);

    f.s.NVAR = 79;
    f.answer("");
    DATA_MAIN(f.s, 2);
    EXPECT_TRUE(f.says("NO FREE COLUMN FOR A NEW VARIABLE"));
    EXPECT_EQ(f.s.NVAR, 79);
    EXPECT_EQ(f.s.VAR_NAMES(80), "CNST");
    EXPECT_EQ(f.s.DATA_X(80, 1), 1.0);
}

TEST(EntryByHand, AnEmptyWindowAsksNoValueButTheVariableStays) {
    DataFixture f("X\n196504\n196501\n\n");
    DATA_MAIN(f.s, 2);
    EXPECT_EQ(f.s.NVAR, 1);
    EXPECT_EQ(f.shown("DATA ENTRY"), 0);
    EXPECT_EQ(f.s.NOBS, 1);
    EXPECT_EQ(f.column(1, 1, 4), (V{M, M, M, M}));
}

TEST(ChangeByHand, TheValueDialogShowsUpToFivePrecedingLines) {
    Held f;
    f.answer("GDP\n196501\n196602\n\n\n9\n\n\n\n1\n\n");
    change_by_hand(f.s);
    EXPECT_EQ(f.column(1, 1, 6), (V{1, 2, 9, 4, 5, 6}));
    const auto third = f.dialog_lines("DATA ENTRY FOR VARIABLE GDP     PERIOD 196503");
    // Lines are shown indented by two and without trailing blanks.
    EXPECT_EQ(third, (std::vector<std::string>{"  196501  DATA  =       1.000", "  196502  DATA  =       2.000",
                                               "  196503  DATA  =       3.000"}));
    EXPECT_EQ(f.dialog_lines("DATA ENTRY FOR VARIABLE GDP     PERIOD 196602").size(), 5u);
    EXPECT_EQ(f.shown("DO YOU WANT TO CHECK THE DATA"), 1);
}

TEST(ChangeByHand, TheCheckWalk) {
    struct Case {
        const char* answer;
        bool asks_again;
    } cases[] = {{"y", false}, {"", false}, {"Y", false}, {"N", true}, {"yes", true}, {"!clear", true}, {"!close", true}};
    for (const auto& c : cases) {
        Held f;
        // Name, window of one quarter, the value kept, YES, the check answer, (the
        // correct value,) NO, and a blank name to end.
        const std::string correct = c.asks_again ? "8\n" : "";
        f.answer(std::string("GDP\n196502\n196502\n\n2\n") + c.answer + "\n" + correct + "1\n\n");
        change_by_hand(f.s);
        EXPECT_EQ(f.s.DATA_X(1, 2), c.asks_again ? 8.0 : 2.0) << c.answer;
        EXPECT_EQ(f.says("ENTER CORRECT VALUE"), c.asks_again) << c.answer;
        EXPECT_EQ(f.shown("DO YOU WANT TO CHECK THE DATA"), 2) << c.answer;
    }
}

TEST(ChangeByHand, NamesAreLookedUpAmongTheVariablesHeld) {
    Held f;
    f.s.NVAR = 2;
    f.s.VAR_NAMES(2) = "GDP";  // a second GDP: the later column is changed
    f.s.VAR_NAMES(3) = "OLD";  // above NVAR: no variable
    f.answer("OLD\nCNST\nGDP\n196501\n196501\n5\n1\n\n");
    change_by_hand(f.s);
    EXPECT_EQ(f.s.DATA_X(2, 1), 5.0);
    EXPECT_EQ(f.s.DATA_X(1, 1), 1.0);
    EXPECT_EQ(f.shown("CHANGE VARIABLE"), 4);  // two unknown names asked again, then the end
    EXPECT_FALSE(f.says("ooooooops"));

    f.s.NVAR = 80;  // however NVAR came there, the constant is never changed
    f.answer("CNST\n\n");
    change_by_hand(f.s);
    EXPECT_EQ(f.shown("set dates"), 0);
    EXPECT_EQ(f.s.DATA_X(80, 1), 1.0);
}

TEST(ChangeByHand, TheWindowIsCutTo1Through2000) {
    Held f;
    f.answer("GDP\n196403\n196502\n7\n8\n1\n\n");
    change_by_hand(f.s);
    EXPECT_EQ(f.column(1, 1, 3), (V{7, 8, 3}));
    EXPECT_EQ(f.shown("DATA ENTRY FOR VARIABLE GDP     PERIOD 196501"), 1);
    EXPECT_EQ(f.s.NF, 2);
    EXPECT_EQ(f.s.NS, 1);

    f.calendar(1, 1001, 1);  // annual: observation t is the year 1000 + t
    f.answer("GDP\n299901\n300501\n\n\n1\n\n");
    change_by_hand(f.s);
    EXPECT_EQ(f.shown("set dates"), 1);
    EXPECT_EQ(f.s.NF, 2000);
    EXPECT_EQ(f.s.NOBS, 2000);

    f.answer("GDP\n300101\n300501\n1\n\n");  // wholly past 2000: nothing asked or changed
    f.s.NF = 3;
    change_by_hand(f.s);
    EXPECT_EQ(f.s.NF, 3);
}

}  // namespace
}  // namespace velta
