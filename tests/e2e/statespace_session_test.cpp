// Scripted sessions of the state-space menu through the velta binary: a local-level
// model created by the set-up dialogs and carried through the visit; the Nile model from
// hand-written set-up files estimated, its states saved and its errors stored; models
// observed without noise smoothed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using namespace velta::testing;

TEST(StateSpaceSession, ALocalLevelModelCreatedByDialogsReachesTheEstimation) {
    const std::string script = start_with_macro() +
                               "40\n"
                               "2\n" +                     // create the files with the dialogs
                               local_level_answers("196001", "200804", "REALCONS",
                                                   "0.5\n1\n1 1\n",  // Q, its element maximized
                                                   "2\n1\n1 1\n") +  // W, its element maximized
                               "2\n\n2\n\n"                  // no states saved, no errors stored
                               "Kalman\n"                  // the menu again, by its path
                               "!cancel\n"
                               "quit\n";
    auto r = run_velta(fresh_dir("e2e-kal"), script);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const fs::path golden = fs::path(VELTA_TEST_DIR) / "fixtures/statespace/local_level";
    for (const char* name : {"SET.KAL", "Z.KAL", "D.KAL", "T.KAL", "R.KAL", "Q.KAL", "W.KAL", "X.KAL"})
        EXPECT_EQ(slurp(r.work_dir / name), slurp(golden / name)) << name;
    EXPECT_TRUE(fs::exists(r.work_dir / "TEMPREG.1"));
    EXPECT_TRUE(fs::exists(r.work_dir / "TEMPREG.2"));
    EXPECT_NE(r.output_file()
                  .find(" GENERAL KALMAN FILTER\n"
                        " DATA PERIOD FOR ESTIMATION IS 196001 TO 200804\n"
                        " THE MEASURED VARIABLES ARE (Y VECTOR) \n"
                        " REALCONS\n"
                        " THERE MAY BE A FIRST ORDER GARCH PROCESS\n"),
              std::string::npos);
    // Back at the main menu after the visit; the second visit is cancelled at once.
    EXPECT_EQ(count_of(r.out, "--- dialog \"DO YOU HAVE THE NECESSARY FILES SET UP IN "), 2);
    EXPECT_EQ(r.out.find("OOOOOPS"), std::string::npos);
}

TEST(StateSpaceSession, AVariablePositionTooWideForItsFieldIsAskedAgain) {
    // Z's element set as a variable: a row of five digits would be written into its four
    // columns as asterisks, and the file would not read back.
    const std::string script = start_with_macro() +
                               "40\n2\n"
                               "1\n1\n0\n196001\n200804\nREALCONS\n"
                               "1\n0\n1\n"             // Z: a row, nothing maximized, one variable
                               "12345 1\n"               // refused
                               "1 1\nCNST\n"            // asked again
                               "\n0\n1\n0\n\n0\n0.5\n1\n1 1\n2\n1\n1 1\n\n0\n0\n"  // D, T, R, Q, W, X
                               "2\n\n2\n\n"
                               "quit\n";
    auto r = run_velta(fresh_dir("e2e-kal"), script);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(count_of(r.out, "ROW AND COLUMN MUST LIE BETWEEN -999 AND 9999"), 1) << r.out;
    EXPECT_EQ(count_of(r.out, "ENTER ELEMENT  1 TO BE A VARIABLE eg 2 4"), 2);
    EXPECT_NE(slurp(r.work_dir / "Z.KAL").find("\r\n   1   1CNST    \r\n"), std::string::npos);
    EXPECT_EQ(r.out.find("OOOOOPS"), std::string::npos);
    EXPECT_NE(r.output_file().find("****    RESULTS    ****"), std::string::npos);
}

// A value of the Nile model at the likelihood optimum from the statsmodels reference:
// kind "v" (innovation), "a" (filtered state) or "as" (smoothed state) of period t.
double nile_reference(const std::string& kind, int t) {
    std::ifstream in(fs::path(VELTA_TEST_DIR) / "reference/statespace_statsmodels.txt");
    bool nile = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream ls(line);
        std::string k, name;
        ls >> k;
        if (k == "model") {
            ls >> name;
            nile = name == "nile";
            continue;
        }
        int period = 0, i = 0;
        double x = 0.0;
        if (nile && k == kind && ls >> period >> i >> x && period == t) return x;
    }
    ADD_FAILURE() << "no " << kind << " for period " << t << " in the reference";
    return NAN;
}

// The rows of the data listing in the output file, one vector of column values a period.
std::vector<std::vector<double>> listed_rows(const std::string& out) {
    std::vector<std::vector<double>> rows;
    const std::size_t at = out.find("D A T A   L I S T");
    if (at == std::string::npos) return rows;
    std::istringstream in(out.substr(at));
    std::string line;
    std::getline(in, line);  // the title
    while (std::getline(in, line) && line.find_first_not_of(' ') == std::string::npos) {}  // to the names
    while (std::getline(in, line) && line.find_first_not_of(' ') == std::string::npos) {}  // to the first row
    do {
        std::istringstream ls(line);
        std::vector<double> row;
        for (double x; ls >> x;) row.push_back(x);
        if (row.empty()) break;
        rows.push_back(row);
    } while (std::getline(in, line));
    return rows;
}

TEST(StateSpaceSession, HandWrittenNileModelIsEstimatedSavedAndStored) {
    // The Nile flow read as a sequential file (undated, observations 1..100); the
    // local-level set-up files written by hand into the work directory beforehand.
    const fs::path dir = fresh_dir("e2e-kal");
    const fs::path work = dir / "cache" / "velta";
    fs::create_directories(work);
    for (const auto& e : fs::directory_iterator(fs::path(VELTA_TEST_DIR) / "fixtures/statespace/nile"))
        fs::copy_file(e.path(), work / e.path().filename());
    std::ofstream(work / "SET.KAL", std::ios::trunc) << " 1, 100\n 1 1 1\nNILE\n 0\n";
    const std::string script = start_with_nile() +
                               "40\n"
                               "1\n"          // the files are set up
                               "1\nLEVEL\n"   // save the filtered state as LEVEL
                               "1\n"          // store the one-step-ahead errors
                               "1\nSLEVEL\n"  // save the smoothed state as SLEVEL
                               "1\n"          // store the smoothed errors
                               "23\n1\n"      // list the stored columns
                               "quit\n";
    auto r = run_velta(dir, script);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string out = r.output_file();
    EXPECT_EQ(first_missing_in_order(
                  out, {" MATRICIES BEFORE THE OPTIMIZATION ", "****    RESULTS    ****", "Q. 1x 1",
                        "LOG LIKELIHOOD FUNCTION  =         -520.198558", " MATRICIES AFTER  THE OPTIMIZATION ",
                        "  MATRIX OF ERROR TERMS", "RESIDUAL ANALYSIS FOR RESIDUAL    1",
                        "SMOOTHED STATE VARIABLE ESTIMATES", "  MATRIX OF SMOOTHED ERROR TERMS",
                        "RESIDUAL ANALYSIS FOR SMOOTHED RESIDUAL    1"}),
              "")
        << out;
    // The optimiser met negative Q values; the count line names that last penalty.
    EXPECT_NE(out.find(" PENALISED EVALUATIONS DURING THE ESTIMATION: 3 (LAST: NEGATIVE VARIANCE IN Q MATRIX)\n"),
              std::string::npos);
    EXPECT_EQ(count_of(r.out, "=== window \"ONE-STEP-AHEAD ERRORS OF NILE\" ==="), 1);
    EXPECT_EQ(count_of(r.out, "=== window \"SMOOTHING RESULTS\" ==="), 1);
    EXPECT_EQ(r.out.find("OOOOOOPS"), std::string::npos);
    // The work files hold the 100 periods.
    EXPECT_EQ(fs::file_size(work / "TEMPREG.1"), 100u * 240u);
    EXPECT_EQ(fs::file_size(work / "TEMPREG.2"), 100u * 7200u);

    // The stored columns as the data listing prints them (six significant digits):
    // NILE, LEVEL, RESID1, SLEVEL, SMRES1. The filter counts periods 6..100, the
    // smoother reports from period 4; earlier periods hold the missing value.
    EXPECT_NE(out.find("    NILE           LEVEL          RESID1         SLEVEL         SMRES1      \n"),
              std::string::npos);
    const auto rows = listed_rows(out);
    ASSERT_EQ(rows.size(), 100u) << out;
    const auto near = [](double got, double want) { return std::abs(got - want) <= 1e-5 * std::abs(want) + 1e-9; };
    const double missing = 0.9e31;
    for (int t = 1; t <= 5; ++t) {
        const auto& row = rows[static_cast<std::size_t>(t - 1)];
        ASSERT_EQ(row.size(), 5u) << t;
        EXPECT_EQ(row[1], missing) << t;
        EXPECT_EQ(row[2], missing) << t;
        EXPECT_EQ(row[3] == missing, t <= 3) << t;
        EXPECT_EQ(row[4] == missing, t <= 3) << t;
    }
    for (int t : {4, 6, 50, 100}) {
        const auto& row = rows[static_cast<std::size_t>(t - 1)];
        ASSERT_EQ(row.size(), 5u) << t;
        if (t >= 6) {
            EXPECT_PRED2(near, row[1], nile_reference("a", t)) << t;
            EXPECT_PRED2(near, row[2], nile_reference("v", t)) << t;
        }
        EXPECT_PRED2(near, row[3], nile_reference("as", t)) << t;
        // the smoothed error is the flow less its smoothed level
        EXPECT_PRED2(near, row[4], row[0] - nile_reference("as", t)) << t;
    }
}

// Models of the Nile flow observed without noise (W = 0), every parameter fixed. With
// Q = 1024 and the AR coefficients 0.5 and 0.25 every value the filter forms is exact, so
// the smoothed errors are exactly zero. In the AR(2) in companion form the lag state is
// known exactly: its row of the predicted covariance is zero, and the smoother goes on
// with the gain of the other states.
TEST(StateSpaceSession, ModelsObservedWithoutNoiseAreSmoothedAndTheirZeroErrorsSaidSo) {
    const struct {
        const char* model;
        const char* m;  // states
        const char* Z;
        const char* T;
        const char* R;
        const char* Q;
    } cases[] = {
        {"local level", "1", " 1", " 1\n", " \n", " 1024\n"},
        {"AR(2) in companion form", "2", " 1 0", " 0.5 0.25\n 1 0\n", " \n \n", " 1024 0\n 0 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        const fs::path dir = fresh_dir("e2e-kal");
        const fs::path work = dir / "cache" / "velta";
        fs::create_directories(work);
        std::ofstream(work / "SET.KAL") << " 1, 100\n 1 " << c.m << " 0\nNILE\n 0\n";
        std::ofstream(work / "Z.KAL") << c.Z << "\n   0  PARAMETERS TO BE MAXIMIZED\n   0    ELEMENTS TO BE SET AS VARIABLES\n";
        std::ofstream(work / "D.KAL") << " \n   0   PARAMETERS TO BE MAXIMIZED\n";
        std::ofstream(work / "T.KAL") << c.T << "   0   PARAMETERS TO BE MAXIMIZED\n";
        std::ofstream(work / "R.KAL") << c.R << "   0   PARAMETERS TO BE MAXIMIZED\n";
        std::ofstream(work / "Q.KAL") << c.Q << "   0   PARAMETERS TO BE MAXIMIZED\n";
        std::ofstream(work / "W.KAL") << " 0\n   0   PARAMETERS TO BE MAXIMIZED\n";
        std::ofstream(work / "X.KAL") << "   0   PARAMETERS TO BE MAXIMIZED\n   0    ELEMENTS TO BE SET AS VARIABLES\n";
        auto r = run_velta(dir, start_with_nile() + "40\n1\n2\n\n2\n\nquit\n");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_EQ(r.out.find("SINGULAR P MATRIX WHILE SMOOTHING"), std::string::npos) << r.out;
        EXPECT_EQ(count_of(r.out, "=== window \"SMOOTHING RESULTS\" ==="), 1);
        const std::string out = r.output_file();
        const std::size_t smoothed = out.find("RESIDUAL ANALYSIS FOR SMOOTHED RESIDUAL    1");
        ASSERT_NE(smoothed, std::string::npos) << out;
        EXPECT_EQ(first_missing_in_order(out.substr(smoothed),
                                         {"     MEAN OF THE RESIDUALS            =       0.0000000",
                                          "     STANDARD DEVIATION               =       0.0000000",
                                          "      AUTOCORRELATION FUNCTION , BOX PIERCE ,AND LJUNG BOX STATISTIC \n",
                                          "\n\n      THE SERIES IS ZERO: ITS AUTOCORRELATIONS ARE NOT DEFINED\n"}),
                  "")
            << out.substr(smoothed);
        EXPECT_EQ(out.find("NaN"), std::string::npos);
        EXPECT_EQ(out.find(" COEFF ", smoothed), std::string::npos);
    }
}

// The lines after the first line `heading` that hold pieces of a name (a text's indent,
// then the piece's own blank), joined.
std::string pieces_after(const std::string& out, const std::string& heading) {
    const std::size_t at = out.find("  " + heading + "\n");
    if (at == std::string::npos) return "";
    std::istringstream lines(out.substr(at));
    std::string line, joined;
    std::getline(lines, line);
    while (std::getline(lines, line) && line.rfind("   ", 0) == 0 && line.size() > 3 && line[3] != ' ')
        joined += line.substr(3);
    return joined;
}

// The entry names the whole work directory and says why it asks again or stops: no
// set-up files there, a sample the data cannot give, no editor named (and which
// variables were looked at), a "SET.KAL" that is no file.
TEST(StateSpaceSession, TheEntrySaysWhyItAsksAgain) {
    struct Case {
        const char* what;
        const char* set_kal;  // nullptr: no set-up files at all; "dir": a directory
        std::string answers;  // after 40
        std::vector<std::string> says;
    } cases[] = {
        {"no set-up files", nullptr, "1\n!cancel\n",
         {"NO SET-UP FILES WERE FOUND IN THE WORK DIRECTORY", "CREATE THEM IN VELTA, OR WRITE THEM THERE"}},
        {"a sample past the data", " 1, 150\n 1 1 1\nNILE\n 0\n", "1\n!cancel\n",
         {"THE SAMPLE OF SET.KAL (RECORD 1) CANNOT BE USED:", "      1 TO    150",
          "THE PERIOD MUST LIE WITHIN THE DATA HELD,", "FROM      1 TO    100"}},
        {"no editor named", " 1, 100\n 1 1 1\nNILE\n 0\n", "3\n!cancel\n",
         {"sorry, could not find that editor in your system", "THE EDITOR IS NAMED BY $VISUAL, ELSE BY $EDITOR,",
          "AND NEITHER NAMES A PROGRAM"}},
        {"SET.KAL a directory", "dir", "1\n",
         {"ERROR IN DATA FILE SET.KAL", "NOT A REGULAR FILE (A FIFO, DEVICE OR DIRECTORY)"}},
    };
    const char* visual = std::getenv("VISUAL");
    const char* editor = std::getenv("EDITOR");
    const std::string old_visual = visual ? visual : "", old_editor = editor ? editor : "";
    ::unsetenv("VISUAL");
    ::unsetenv("EDITOR");
    for (const Case& c : cases) {
        const fs::path dir = fresh_dir("e2e-kal-why");
        const fs::path work = dir / "cache" / "velta";
        fs::create_directories(work);
        if (c.set_kal) {
            for (const auto& e : fs::directory_iterator(fs::path(VELTA_TEST_DIR) / "fixtures/statespace/nile"))
                fs::copy_file(e.path(), work / e.path().filename());
            fs::remove(work / "SET.KAL");
            if (std::string(c.set_kal) == "dir") fs::create_directories(work / "SET.KAL");
            else std::ofstream(work / "SET.KAL") << c.set_kal;
        }
        auto r = run_velta_within(dir, start_with_nile() + "40\n" + c.answers + "quit\n", 60);
        ASSERT_EQ(r.status, 0) << c.what << r.err << r.out;
        EXPECT_EQ(pieces_after(r.out, "THE WORK DIRECTORY IS"), work.string()) << c.what;
        EXPECT_EQ(first_missing_in_order(r.out, c.says), "") << c.what << r.out;
        if (!c.set_kal) {
            EXPECT_EQ(pieces_after(r.out, c.says[0]), work.string()) << r.out;
        }
    }
    if (visual) ::setenv("VISUAL", old_visual.c_str(), 1);
    if (editor) ::setenv("EDITOR", old_editor.c_str(), 1);
}

}  // namespace
}  // namespace velta
