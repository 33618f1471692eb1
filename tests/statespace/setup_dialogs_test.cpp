// The set-up dialogs: the files they write (against golden files typed from the file
// layout), the overwrite question, stopping and the rows dialogs.
#include <gtest/gtest.h>

#include "core/abandon.hpp"
#include "statespace/setup_dialogs.hpp"
#include "../support/run_velta.hpp"
#include "statespace_fixture.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using testing::KalFixture;
using testing::slurp;
using testing::statespace_fixtures;

const char* const SET_FILES[] = {"SET.KAL", "Z.KAL", "D.KAL", "T.KAL", "R.KAL", "Q.KAL", "W.KAL", "X.KAL"};

// A local-level model with Q and W free: Q starts at 0.5, W at 2, element (1,1) of each
// maximized.
const std::string LOCAL_LEVEL =
    testing::local_level_answers("196001", "200804", "REALCONS", "0.5\n1\n1 1\n", "2\n1\n1 1\n");

void expect_golden(const KalFixture& f, const std::string& set, const std::vector<std::string>& files) {
    for (const std::string& name : files)
        EXPECT_EQ(slurp(f.dir / name), slurp(statespace_fixtures() / set / name)) << name;
}

std::vector<std::string> all_files() { return {std::begin(SET_FILES), std::end(SET_FILES)}; }

TEST(SetupDialogs, WriteTheEightFilesOfALocalLevelModel) {
    KalFixture f(LOCAL_LEVEL);
    int flag = -1;
    CREATE_KAL_FILES(f.s, f.st().KAL_HCOV, flag);
    EXPECT_EQ(flag, 1);
    expect_golden(f, "local_level", all_files());
    // The prompts as the user sees them.
    for (const char* line : {"ENTER N, THE NUMBER OF OBSERVED VARIABLES", "ENTER Q, THE NUMBER OF EXOGENOUSE VARIABLES",
                             "ENTER OBSERVED VARIABLE NUMBER  1", "ENTER THE Z MATRIX  1BY 1",
                             "ENTER THE X MATRIX  0BY 1", "HOW MANY ELEMENTS ARE TO BE MAXIMIZED?",
                             "ENTER ELEMENT  1 TO BE MAXIMIZED eg 1 3", "HOW MANY ELEMENTS ARE TO BE SET AS VARIABLES"})
        EXPECT_NE(f.out.str().find(line), std::string::npos) << line;
    EXPECT_EQ(f.shown("  PARAMETERS TO BE MAXIMIZED"), 1);  // Z's count; the other files have three blanks
    EXPECT_EQ(f.shown("    ELEMENTS TO BE SET AS VARIABLES"), 2);
    // The sample is not the shared one until the files are read.
    EXPECT_EQ(f.s.NS, 1);
}

TEST(SetupDialogs, RowsOfFiveValuesSpanTwoLines) {
    KalFixture f("1\n5\n0\n196001\n200804\nREALCONS\n"
                 "1 0 0 0 0.5\n1\n1 5\n1\n1 2\nREALDPI\n"                               // Z
                 "\n0\n"                                                                // D
                 "1 0 0 0 0.5\n0 1 0 0 0\n0 0 1 0 0\n0 0 0 1 0\n0 0 0 0 1\n2\n1 1\n5 5\n"  // T
                 "\n\n\n\n\n0\n"                                                        // R
                 "1 0 0 0 0\n0 1 0 0 0\n0 0 1 0 0\n0 0 0 1 0\n0 0 0 0 1\n0\n"             // Q
                 "1\n0\n"                                                               // W
                 "\n0\n0\n");                                                           // X
    int flag = -1;
    CREATE_KAL_FILES(f.s, f.st().KAL_HCOV, flag);
    EXPECT_EQ(flag, 1);
    expect_golden(f, "five_states", {"T.KAL", "Z.KAL"});
    // The variable's name field showed the name typed last, the observed variable's.
    EXPECT_NE(f.out.str().find("  [REALCONS]\n"), std::string::npos);
}

TEST(SetupDialogs, OverwriteDeletesExactlyTheEightFiles) {
    KalFixture f("1\n" + LOCAL_LEVEL);  // "OVER WRITE THEM ", then the series from N
    f.copy_set("system");
    f.put("KEEP.KAL", "a decoy");
    f.put("notes.txt", "kept");
    int flag = -1;
    CREATE_KAL_FILES(f.s, f.st().KAL_HCOV, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(f.shown("KAL FILES ALREADY EXIST"), 1);
    expect_golden(f, "local_level", all_files());
    EXPECT_EQ(slurp(f.dir / "KEEP.KAL"), "a decoy");
    EXPECT_EQ(slurp(f.dir / "notes.txt"), "kept");
}

TEST(SetupDialogs, StopLeavesNoMixedSet) {
    struct Case {
        const char* what;
        std::string input;
    } cases[] = {
        {"stop at the question", "1\n1\n0\n196001\n200804\nREALCONS\n2\n"},
        {"cancel at the question", "1\n1\n0\n196001\n200804\nREALCONS\n!cancel\n"},
    };
    for (const Case& c : cases) {
        KalFixture f(c.input);
        f.put("Z.KAL", "an older Z");
        int flag = -1;
        CREATE_KAL_FILES(f.s, f.st().KAL_HCOV, flag);
        EXPECT_EQ(flag, 0) << c.what;
        EXPECT_FALSE(fs::exists(f.dir / "SET.KAL")) << c.what;  // this call's file is gone
        EXPECT_EQ(slurp(f.dir / "Z.KAL"), "an older Z") << c.what;
    }
}

TEST(SetupDialogs, LeavingTheCommandInADialogRemovesThisCallsFiles) {
    KalFixture f("1\n1\n0\n!cancel\n");  // the dates dialog left
    f.put("Q.KAL", "an older Q");
    int flag = -1;
    EXPECT_THROW(CREATE_KAL_FILES(f.s, f.st().KAL_HCOV, flag), CommandLeft);
    EXPECT_FALSE(fs::exists(f.dir / "SET.KAL"));
    EXPECT_EQ(slurp(f.dir / "Q.KAL"), "an older Q");
}

TEST(SetupDialogs, ClosingARowsDialogStops) {
    KalFixture f("1\n1\n0\n196001\n200804\nREALCONS\n1\n0\n0\n!cancel\n");  // Z written; D's rows closed
    int flag = -1;
    CREATE_KAL_FILES(f.s, f.st().KAL_HCOV, flag);
    EXPECT_EQ(flag, 0);
    for (const char* name : SET_FILES) EXPECT_FALSE(fs::exists(f.dir / name)) << name;
}

TEST(SetupDialogs, RowsThatDoNotReadAreAskedAgain) {
    std::string input = LOCAL_LEVEL;
    // Z's rows: first a word, then a blank field (too few values), then a value that is
    // not finite, then the value.
    input.replace(input.find("REALCONS\n1\n"), 11, "REALCONS\nx\n\nNaN\n1\n");
    KalFixture f(input);
    int flag = -1;
    CREATE_KAL_FILES(f.s, f.st().KAL_HCOV, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(testing::count_of(f.out.str(), "ENTER THE Z MATRIX  1BY 1"), 4);
    expect_golden(f, "local_level", all_files());
}

TEST(SetupDialogs, CountsOutsideTheLimitsAreAskedAgainAndAZeroNStops) {
    {
        std::string input = LOCAL_LEVEL;
        input.replace(0, 2, "31\nthree\n1\n");  // N = 31 refused, a word refused, then 1
        KalFixture f(input);
        int flag = -1;
        CREATE_KAL_FILES(f.s, f.st().KAL_HCOV, flag);
        EXPECT_EQ(flag, 1);
        EXPECT_NE(f.out.str().find("N MUST LIE BETWEEN 1 AND 30"), std::string::npos);
        EXPECT_NE(f.out.str().find("NOT A WHOLE NUMBER: three"), std::string::npos);
        expect_golden(f, "local_level", all_files());
    }
    {
        KalFixture f("!cancel\n");  // N: Cancel gives 0, which ends the creation
        int flag = -1;
        CREATE_KAL_FILES(f.s, f.st().KAL_HCOV, flag);
        EXPECT_EQ(flag, 0);
        EXPECT_FALSE(fs::exists(f.dir / "SET.KAL"));
    }
}

TEST(SetupDialogs, AFileThatCannotBeCreatedStopsWithAMessage) {
    KalFixture f("");
    f.s.DUMP_DIR = (f.dir / "no" / "such").string();
    int flag = -1;
    CREATE_KAL_FILES(f.s, f.st().KAL_HCOV, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_NE(f.out.str().find("CANNOT CREATE THE SET-UP FILE SET.KAL"), std::string::npos);
    EXPECT_EQ(f.shown("KAL FILES ALREADY EXIST"), 0);
}

}  // namespace
}  // namespace velta
