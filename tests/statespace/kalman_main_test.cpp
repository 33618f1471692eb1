// The state-space entry: the entry question, the outside editor, the reading of
// "SET.KAL" with the squared-error columns, and the refusals of the set-up checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "../support/hostile_files.hpp"
#include "statespace/kalman_main.hpp"
#include "statespace_fixture.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using testing::KalFixture;
using testing::VISIT_END;

// A model written as text: every matrix element 0.5, no lists unless given.
struct Model {
    int N = 1, M = 1, NX = 0;
    std::string dates = " 190101 192001";
    std::vector<std::string> observed = {"Y1"};
    std::string flag = " 0\n";
    std::map<char, std::string> lists = {};  // the records after the rows
};

void write_model(KalFixture& f, const Model& m) {
    std::string set = m.dates + "\n " + std::to_string(m.N) + " " + std::to_string(m.M) + " " + std::to_string(m.NX) + "\n";
    for (const std::string& name : m.observed) set += name + "\n";
    f.put("SET.KAL", set + m.flag);
    const std::map<char, std::pair<int, int>> dims = {{'Z', {m.N, m.M}},  {'D', {m.N, m.NX}}, {'T', {m.M, m.M}},
                                                      {'R', {m.M, m.NX}}, {'Q', {m.M, m.M}},  {'W', {m.N, m.N}},
                                                      {'X', {m.NX, 1}}};
    for (const auto& [L, rc] : dims) {
        std::string text;
        for (int i = 1; i <= rc.first; ++i) {
            for (int j = 1; j <= rc.second; ++j) text += " 0.5";
            text += rc.second == 0 ? " \n" : "\n";
        }
        auto it = m.lists.find(L);
        if (it != m.lists.end()) text += it->second;
        else {
            text += "   0   PARAMETERS TO BE MAXIMIZED\n";
            if (L == 'Z' || L == 'X') text += "   0    ELEMENTS TO BE SET AS VARIABLES\n";
        }
        f.put(std::string(1, L) + ".KAL", text);
    }
}

std::string repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// Sets an environment variable for one test and puts the old value back.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvGuard() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(KalmanEntry, RefusesASetUpOutsideTheLimitsBeforeAnythingRuns) {
    struct Case {
        const char* what;
        Model model;
        int nvar;      // variables held (Y1, Y2, XV, then fillers)
        int nobs;
        std::vector<std::string> lines;  // the message lines expected
    } cases[] = {
        {"N = 31", {.N = 31}, 3, 20, {"ERROR IN DATA FILE SET.KAL", "RECORD 2: N MUST LIE BETWEEN 1 AND 30"}},
        {"M = 31", {.M = 31}, 3, 20, {"RECORD 2: M MUST LIE BETWEEN 1 AND 30"}},
        {"NX = 31", {.NX = 31}, 3, 20, {"RECORD 2: Q MUST LIE BETWEEN 0 AND 30"}},
        {"(3,1) in a 2 by 2 T", {.M = 2, .lists = {{'T', "   1   PARAMETERS TO BE MAXIMIZED\n 3 1\n"}}}, 3, 20,
         {"ERROR IN DATA FILE T.KAL", "RECORD 4: (3,1) IS OUTSIDE THE  2 BY  2 MATRIX"}},
        {"41 maximized in all",
         {.M = 2,
          .lists = {{'T', "  21   PARAMETERS TO BE MAXIMIZED\n" + repeat(" 1 1\n", 21)},
                    {'Q', "  20   PARAMETERS TO BE MAXIMIZED\n" + repeat(" 2,2\n", 20)}}},
         3, 20, {"ERROR IN DATA FILE Q.KAL", "MORE THAN 40 ELEMENTS TO BE MAXIMIZED IN ALL FILES"}},
        {"41 in one list", {.lists = {{'W', "  41   PARAMETERS TO BE MAXIMIZED\n"}}}, 3, 20,
         {"ERROR IN DATA FILE W.KAL", "RECORD 2: THE COUNT MUST LIE BETWEEN 0 AND 40"}},
        {"an unknown name",
         {.lists = {{'Z', "   0  PARAMETERS TO BE MAXIMIZED\n   1    ELEMENTS TO BE SET AS VARIABLES\n   1   1NOSUCH\n"}}},
         3, 20, {"VARIABLE IN DATA FILE Z.KAL NOT FOUND", "RECORD 4: NO VARIABLE NAMED \"NOSUCH\""}},
        {"a name starting in column 10",
         {.lists = {{'Z', "   0  PARAMETERS TO BE MAXIMIZED\n   1    ELEMENTS TO BE SET AS VARIABLES\n   1   1 XV\n"}}},
         3, 20, {"VARIABLE IN DATA FILE Z.KAL NOT FOUND", "RECORD 4: NO VARIABLE NAMED \" XV\""}},
        {"GARCH with N = 2", {.N = 2, .NX = 2, .observed = {"Y1", "Y2"}, .flag = " 1\nSQ1\nSQ2\n"}, 3, 20,
         {"ERROR IN DATA FILE SET.KAL", "RECORD 5: THE GARCH OPTION NEEDS N = 1 AND Q AT LEAST 2"}},
        {"GARCH with Q = 1", {.NX = 1, .flag = " 1\nSQ1\n"}, 3, 20,
         {"RECORD 4: THE GARCH OPTION NEEDS N = 1 AND Q AT LEAST 2"}},
        {"GARCH ending at observation 2000", {.NX = 2, .dates = " 190101 390001", .flag = " 1\nSQ1\n"}, 3, 2000,
         {"RECORD 1: SQUARED ERRORS NEED A SAMPLE ENDING BY OBS 1999"}},
        {"no room for the squared errors", {.flag = " 2\n"}, 79, 20,
         {"RECORD 4: NO ROOM FOR 1 SQUARED-ERROR COLUMNS BELOW 80"}},
        {"a squared-error name in use", {.NX = 2, .flag = " 1\nXV\n"}, 3, 20, {"RECORD 5: \"XV\" IS ALREADY A VARIABLE"}},
        {"a squared-error name missing", {.NX = 2, .flag = " 1\n"}, 3, 20,
         {"RECORD 5: NAME OF SQUARED-ERROR COLUMN MISSING"}},
        {"records shifted by a blank line", {.lists = {{'W', "\n   1   PARAMETERS TO BE MAXIMIZED\n 1 1\n"}}}, 3, 20,
         {"ERROR IN DATA FILE W.KAL", "RECORD 3: UNEXPECTED RECORD AFTER THE LISTS"}},
        {"a row that ends early", {.M = 2, .lists = {{'Q', ""}}}, 3, 20,
         {"ERROR IN DATA FILE Q.KAL", "RECORD 3: MISSING: THE FILE ENDS TOO EARLY"}},
        {"a value that is not a number", {.lists = {{'T', "   1   PARAMETERS TO BE MAXIMIZED\n 1 x\n"}}}, 3, 20,
         {"ERROR IN DATA FILE T.KAL", "RECORD 3: UNREADABLE VALUE"}},
    };
    for (const Case& c : cases) {
        KalFixture f("1\n");
        std::vector<std::string> names = {"Y1", "Y2", "XV"};
        while (static_cast<int>(names.size()) < c.nvar) names.push_back("F" + std::to_string(names.size()));
        f.data(names, c.nobs);
        f.calendar(1, 1901, 1);
        write_model(f, c.model);
        f.st().NPAR = -7;
        KALMAN_MAIN(f.s);
        for (const std::string& line : c.lines) EXPECT_NE(f.out.str().find(line), std::string::npos) << c.what << ": " << line;
        EXPECT_EQ(f.shown("OOOOOPS"), 1) << c.what;
        // Nothing was committed: no estimation, no reserved column, the sample as it was.
        EXPECT_FALSE(f.st().setup.has_value()) << c.what;
        EXPECT_EQ(f.st().NPAR, -7) << c.what;
        EXPECT_EQ(f.s.NVAR, c.nvar) << c.what;
        EXPECT_EQ(f.s.NS, 1) << c.what;
        EXPECT_EQ(f.s.NF, 2) << c.what;
    }
}

TEST(KalmanEntry, AnObservedVariableNotInTheDataSetEndsTheVisit) {
    KalFixture f("1\n");
    f.data({"Y1"}, 20);
    write_model(f, {.observed = {"NOSUCH"}});
    f.s.WINDOW_TITLE = "last title";
    KALMAN_MAIN(f.s);
    EXPECT_EQ(f.shown("last title"), 1);
    EXPECT_NE(f.out.str().find("ERROR IN SETUP, VARIABLE NOT IN DATA SET"), std::string::npos);
    EXPECT_FALSE(f.st().setup.has_value());
    EXPECT_NE(f.output_file().find(" THE MEASURED VARIABLES ARE (Y VECTOR) \n NOSUCH  \n"), std::string::npos);
}

TEST(KalmanEntry, CancelEndsTheVisitWithoutReadingOrReporting) {
    KalFixture f("!cancel\n");
    f.data({"Y1"}, 20);
    write_model(f, {});
    KALMAN_MAIN(f.s);
    EXPECT_EQ(f.shown("DO YOU HAVE THE NECESSARY FILES SET UP IN " + f.s.DUMP_DIR.substr(0, 10)), 1);
    EXPECT_FALSE(f.st().setup.has_value());
    EXPECT_EQ(f.output_file(), "");
    EXPECT_EQ(f.s.HELP_FILE.trimmed(), "KALM.HLP");
    // The direct-access work files were opened for the visit and closed after it.
    EXPECT_TRUE(fs::exists(f.dir / "TEMPREG.1"));
    EXPECT_TRUE(fs::exists(f.dir / "TEMPREG.2"));
    EXPECT_FALSE(f.st().tempreg1.is_open());
}

// The entry question's title holds 52 characters; a work directory too long for it is
// named whole in the dialog's text, in pieces of a line.
TEST(KalmanEntry, TheEntryQuestionNamesTheWholeWorkDirectory) {
    KalFixture f("!cancel\n");
    f.data({"Y1"}, 20);
    const fs::path deep = f.dir / std::string(40, 'a') / std::string(40, 'b') / "work";
    fs::create_directories(deep);
    f.s.DUMP_DIR = deep.string();
    KALMAN_MAIN(f.s);
    const std::string out = f.out.str();
    EXPECT_EQ(f.shown(("DO YOU HAVE THE NECESSARY FILES SET UP IN " + deep.string()).substr(0, 52)), 1);
    const std::size_t text = out.find("THE WORK DIRECTORY IS\n");
    ASSERT_NE(text, std::string::npos) << out;
    // The lines after it that hold a piece: the static text's indent and the piece's blank.
    std::istringstream lines(out.substr(text));
    std::string line, joined;
    std::getline(lines, line);
    while (std::getline(lines, line) && line.rfind("   ", 0) == 0 && line.size() > 3 && line[3] != ' ')
        joined += line.substr(3);
    EXPECT_EQ(joined, deep.string()) << out;
    EXPECT_NE(out.find("EDIT EXISTING FILES USING WORD"), std::string::npos);
}

// A "SET.KAL" that is missing or whose sample the data cannot give brings the question
// back with a message saying why; an unreadable record still brings it back silently.
TEST(KalmanEntry, ASetKalThatCannotBeUsedAsksAgain) {
    struct Case {
        const char* what;
        std::optional<Model> model;
        bool set_kal_removed;
        std::vector<std::string> says;  // empty: no message
    } cases[] = {
        {"no set-up files", std::nullopt, false, {"NO SET-UP FILES WERE FOUND IN THE WORK DIRECTORY"}},
        {"SET.KAL alone missing", Model{}, true, {"SET.KAL WAS NOT FOUND IN THE WORK DIRECTORY"}},
        {"last date before the first", Model{.dates = " 191001 190501"}, false,
         {"THE SAMPLE OF SET.KAL (RECORD 1) CANNOT BE USED:", " 191001 TO 190501", "THE PERIOD ENDS BEFORE IT STARTS"}},
        {"first equal to last", Model{.dates = " 190501 190501"}, false, {"IT HOLDS ONE OBSERVATION ONLY"}},
        {"beyond the data", Model{.dates = " 190101 193001"}, false,
         {"THE PERIOD MUST LIE WITHIN THE DATA HELD,", "FROM 190101 TO 192001"}},
        {"before the data", Model{.dates = " 187501 190501"}, false, {"THE PERIOD MUST LIE WITHIN THE DATA HELD,"}},
        {"a name record missing", Model{.N = 2, .observed = {"Y1"}, .flag = ""}, false, {}},
    };
    for (const Case& c : cases) {
        KalFixture f("1\n!cancel\n");
        f.data({"Y1", "Y2"}, 20);
        if (c.model) write_model(f, *c.model);
        if (c.set_kal_removed) fs::remove(f.dir / "SET.KAL");
        KALMAN_MAIN(f.s);
        EXPECT_EQ(f.shown("OOOOOPS"), c.says.empty() ? 0 : 1) << c.what;
        for (const std::string& line : c.says) EXPECT_NE(f.out.str().find(line), std::string::npos) << c.what << ": " << line;
        if (!c.model || c.set_kal_removed) {
            // The directory named (a long one in pieces of a line, the first this long).
            EXPECT_NE(f.out.str().find(f.s.DUMP_DIR.substr(0, 40)), std::string::npos) << c.what;
        }
        EXPECT_EQ(testing::count_of(f.out.str(), "EDIT EXISTING FILES USING WORD\n"), 2) << c.what;
        EXPECT_FALSE(f.st().setup.has_value()) << c.what;
        EXPECT_EQ(f.s.NS, 1) << c.what;
    }
}

// A "SET.KAL" that cannot be taken in is said to be faulty the way a matrix file is,
// without waiting on a FIFO, and the visit ends.
TEST(KalmanEntry, ASetKalPastTheBoundsOrNotAFileIsAFaultyFile) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string says;
    } cases[] = {
        {"10001 records",
         [](const fs::path& p) { std::ofstream(p) << " 190101 192001\n 1 1 0\nY1\n 0\n" << repeat("\n", 9997); },
         "MORE THAN 10000 RECORDS"},
        {"a record of 4097 characters",
         [](const fs::path& p) { std::ofstream(p) << " 190101 192001" << std::string(4083, ' ') << "\n"; },
         "RECORD 1: LONGER THAN 4096 CHARACTERS"},
        {"a FIFO", [](const fs::path& p) { testing::make_fifo(p.parent_path(), p.filename().string()); },
         "NOT A REGULAR FILE (A FIFO, DEVICE OR DIRECTORY)"},
        {"a directory", [](const fs::path& p) { fs::create_directories(p); },
         "NOT A REGULAR FILE (A FIFO, DEVICE OR DIRECTORY)"},
    };
    for (const Case& c : cases) {
        KalFixture f("1\n!cancel\n");
        f.data({"Y1"}, 20);
        write_model(f, {});
        fs::remove(f.dir / "SET.KAL");
        c.make(f.dir / "SET.KAL");
        EXPECT_TRUE(testing::returns_without_waiting(f.dir / "SET.KAL", [&] { KALMAN_MAIN(f.s); })) << c.what;
        EXPECT_NE(f.out.str().find("ERROR IN DATA FILE SET.KAL"), std::string::npos) << c.what;
        EXPECT_NE(f.out.str().find(c.says), std::string::npos) << c.what;
        EXPECT_EQ(testing::count_of(f.out.str(), "EDIT EXISTING FILES USING WORD\n"), 1) << c.what;
        EXPECT_FALSE(f.st().setup.has_value()) << c.what;
    }
}

TEST(KalmanEntry, SquaredErrorColumnsAreReservedOnceEverythingPasses) {
    {   // flag 1: one column named and cleared; X may take it as a variable
        KalFixture f("1\n" + VISIT_END);
        f.data({"Y1", "Y2", "XV", "A", "B"}, 20);
        f.s.VAR_NAMES(6) = "STALE";
        write_model(f, {.NX = 2,
                        .flag = " 1\nSQERR\n",
                        .lists = {{'X', "   0   PARAMETERS TO BE MAXIMIZED\n"
                                        "   2    ELEMENTS TO BE SET AS VARIABLES\n   1   1CNST\n   2   1SQERR\n"}}});
        KALMAN_MAIN(f.s);
        ASSERT_TRUE(f.st().setup.has_value()) << f.out.str();
        EXPECT_EQ(f.s.NVAR, 6);
        EXPECT_EQ(f.st().KAL_GARCH, 1);
        EXPECT_EQ(f.st().KAL_GARCH_BASE, 5);
        EXPECT_EQ(f.s.VAR_NAMES(6).trimmed(), "SQERR");
        EXPECT_EQ(f.s.DATA_X(6, 1), 0.0);
        EXPECT_EQ(f.s.DATA_X(6, 2000), 0.0);
        EXPECT_EQ((*f.st().setup)[KalFile::X].variables[1].column, 6);
        EXPECT_NE(f.output_file().find(" THERE MAY BE A FIRST ORDER GARCH PROCESS\n"), std::string::npos);
    }
    {   // flag 2 with N = 3: three columns, neither named nor holding old values
        KalFixture f("1\n" + VISIT_END);
        f.data({"Y1", "Y2", "Y3", "A", "B"}, 20);
        f.s.DATA_X(7, 1) = 3.0;
        f.s.DATA_X(7, 4) = 3.0;
        write_model(f, {.N = 3, .observed = {"Y1", "Y2", "Y3"}, .flag = " 2\nnot read\n"});
        KALMAN_MAIN(f.s);
        ASSERT_TRUE(f.st().setup.has_value()) << f.out.str();
        EXPECT_EQ(f.s.NVAR, 8);
        EXPECT_EQ(f.st().KAL_GARCH, 2);
        EXPECT_EQ(f.st().KAL_GARCH_BASE, 5);
        EXPECT_TRUE(f.s.VAR_NAMES(6).blank());
        // Observation 1 is never a squared error's period; the filter of the visit
        // wrote the squared error of period 3 into observation 4.
        EXPECT_TRUE(is_missing(f.s.DATA_X(7, 1)));
        EXPECT_GE(f.s.DATA_X(7, 4), 0.0);
        EXPECT_FALSE(is_missing(f.s.DATA_X(7, 4)));
    }
    {   // a sample that fails: the question again, and nothing reserved
        KalFixture f("1\n!cancel\n");
        f.data({"Y1", "Y2", "XV"}, 20);
        write_model(f, {.NX = 2, .dates = " 191001 190501", .flag = " 1\nSQERR\n"});
        KALMAN_MAIN(f.s);
        EXPECT_EQ(f.s.NVAR, 3);
        EXPECT_TRUE(f.s.VAR_NAMES(4).blank());
    }
    {   // no flag record: flag 0, no trace of the option
        KalFixture f("1\n" + VISIT_END);
        f.data({"Y1"}, 20);
        write_model(f, {.flag = ""});
        f.st().KAL_GARCH = 5;
        KALMAN_MAIN(f.s);
        ASSERT_TRUE(f.st().setup.has_value());
        EXPECT_EQ(f.st().KAL_GARCH, 0);
        EXPECT_EQ(f.output_file().find("GARCH"), std::string::npos);
    }
}

TEST(KalmanEntry, TheHighestNumberedColumnOfANameIsObserved) {
    KalFixture f("1\n" + VISIT_END);
    f.data({"A", "B", "Y1", "C", "D", "E", "F", "G", "Y1"}, 20);
    write_model(f, {});
    KALMAN_MAIN(f.s);
    ASSERT_TRUE(f.st().setup.has_value());
    EXPECT_EQ(f.s.KAL_COL()(1), 9);
    EXPECT_EQ(f.s.KAL_N(), 1);
    EXPECT_EQ(f.s.NS, 1);
    EXPECT_EQ(f.s.NF, 20);
}

TEST(KalmanEntry, CreatedByDialogsTheVisitReachesTheEstimation) {
    KalFixture f("2\n"
                 "1\n1\n0\n190301\n191801\nY1\n"
                 "1\n0\n0\n" "\n0\n" "1\n0\n" "\n0\n" "0.5\n1\n1 1\n" "2\n1\n1 1\n" "\n0\n0\n" + VISIT_END);
    f.data({"Y1"}, 20);
    f.st().KAL_HCOV(1, 1) = 9.0;
    KALMAN_MAIN(f.s);
    ASSERT_TRUE(f.st().setup.has_value()) << f.out.str();
    EXPECT_EQ(f.st().NPAR, 2);
    EXPECT_EQ(f.st().KAL_PNAME(1).str(), "Q. 1x 1 ");
    EXPECT_EQ(f.st().KAL_PNAME(2).str(), "W. 1x 1 ");
    EXPECT_EQ(f.s.NS, 3);
    EXPECT_EQ(f.s.NF, 18);
    EXPECT_EQ(f.s.NVAR, 1);
    // The entry's trace, then the estimation from the start values 0.5 and 2.0, shown
    // in the matrices before the optimisation.
    const std::string out = f.output_file();
    EXPECT_EQ(out.rfind(" GENERAL KALMAN FILTER\n"
                        " DATA PERIOD FOR ESTIMATION IS 190301 TO 191801\n"
                        " THE MEASURED VARIABLES ARE (Y VECTOR) \n"
                        " Y1      \n"
                        " THERE MAY BE A FIRST ORDER GARCH PROCESS\n",
                        0),
              0u)
        << out;
    const auto before = out.find(" MATRICIES BEFORE THE OPTIMIZATION ");
    ASSERT_NE(before, std::string::npos) << out;
    EXPECT_NE(out.find(" THE Q MATRIX IS\n        0.50    \n THE W MATRIX IS\n         2.0    \n", before),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(" MATRICIES AFTER  THE OPTIMIZATION "), std::string::npos);
}

TEST(KalmanEditor, StartsTheEditorAndReadsTheFilesAfterIt) {
    EnvGuard visual("VISUAL", "true");
    KalFixture f("3\n" + VISIT_END);
    f.data({"Y1"}, 20);
    write_model(f, {});
    KALMAN_MAIN(f.s);
    EXPECT_TRUE(f.st().setup.has_value()) << f.out.str();
    EXPECT_EQ(f.shown("edit files"), 0);
}

TEST(KalmanEditor, AnEditorThatCannotBeStartedGivesTheMessageAndTheQuestionAgain) {
    // The message names the variables looked at, and the program one of them named.
    const std::string neither = "THE EDITOR IS NAMED BY $VISUAL, ELSE BY $EDITOR,\n  AND NEITHER NAMES A PROGRAM";
    struct Case {
        const char* visual;
        const char* editor;
        std::string says;
    } cases[] = {
        {"/no/such", nullptr, "$VISUAL NAMES IT, BUT IT CANNOT BE STARTED:\n  /no/such\n"},
        {nullptr, nullptr, neither},
        {"  ", "/no/such/either", "$EDITOR NAMES IT, BUT IT CANNOT BE STARTED:\n  /no/such/either\n"},
        {"", "", neither},
    };
    for (const Case& c : cases) {
        EnvGuard visual("VISUAL", c.visual), editor("EDITOR", c.editor);
        KalFixture f("4\n1\n" + VISIT_END);  // the editor fails; then the files are read at once
        f.data({"Y1"}, 20);
        write_model(f, {});
        KALMAN_MAIN(f.s);
        EXPECT_EQ(f.shown("edit files"), 1) << (c.visual ? c.visual : "unset");
        EXPECT_NE(f.out.str().find("sorry, could not find that editor in your system\n  " + c.says), std::string::npos)
            << f.out.str();
        EXPECT_TRUE(f.st().setup.has_value());
    }
}

TEST(KalmanEditor, TheCommandIsSplitIntoWordsWithoutAShell) {
    // A shell would run two touches; here ";" stays inside one argument word, and the
    // set-up file names follow as arguments of their own in the work directory.
    EnvGuard visual("VISUAL", "touch marker;touch pwned");
    EXPECT_EQ(kal_editor_command(), "touch marker;touch pwned SET.KAL Z.KAL D.KAL T.KAL R.KAL Q.KAL W.KAL X.KAL");
    KalFixture f("5\n!cancel\n");  // the empty SET.KAL that touch made does not read
    f.data({"Y1"}, 20);
    KALMAN_MAIN(f.s);
    EXPECT_TRUE(fs::exists(f.dir / "marker;touch"));
    EXPECT_TRUE(fs::exists(f.dir / "pwned"));
    EXPECT_FALSE(fs::exists(f.dir / "marker"));
    EXPECT_TRUE(fs::exists(f.dir / "X.KAL"));
    EXPECT_FALSE(f.st().setup.has_value());
}

}  // namespace
}  // namespace velta
