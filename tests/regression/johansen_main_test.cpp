// JOHANSEN_MAIN through its dialogs on the Danish data: a standard run and what it
// leaves behind (the matrix file, no work file, a closed results channel, the sample),
// the restricted constant, restrictions typed as H, stored combinations, the recursive
// run and its graphs, the refusals of lists, lags and samples, and an abandoned
// estimation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/abandon.hpp"
#include "core/freefmt.hpp"
#include "core/paths.hpp"
#include "core/records.hpp"
#include "johansen_fixture.hpp"
#include "matrix/calculator_store.hpp"
#include "matrix/matrix_files.hpp"
#include "shell/calendar.hpp"

namespace velta::testing {
namespace {

namespace fs = std::filesystem;

// A list dialog: the command, the typed line, and the two list boxes left alone.
std::string list_dialog(const std::string& command, const std::string& line = "") {
    // Answers for one list dialog. The two empty answers after the typed line leave the list boxes
    // alone, so list_dialog("END") gives "END\n\n\n\n".
    return command + "\n" + line + "\n\n\n";
}

// The answers up to the options: case, VAR list, exogenous list, dates, lag, option.
std::string set_up(int c, const std::string& vars, const std::string& exog, const std::string& dates,
                   const std::string& k, int option = 1) {
    // The VAR list is filled and closed first. The exogenous list gets an ADD only when names are
    // given, and its END is sent either way. dates carries two lines, such as DENMARK; option 2 is
    // what the recursive tests pass.
    std::string a = std::to_string(c) + "\n" + list_dialog("ADD", vars) + list_dialog("END");
    if (!exog.empty()) a += list_dialog("ADD", exog);
    return a + list_dialog("END") + dates + "\n" + k + "\n" + std::to_string(option) + "\n";
}

// Concatenates n copies of a; n of zero or less gives an empty string.
std::string repeat(const std::string& a, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += a;
    return out;
}

// The whole Danish span, 1974Q1 to 1987Q3, which is observations 1 to 55.
const std::string DENMARK = "197401\n198703";
const std::string FOUR = "LRM LRY IBO IDE";

// "JOHANSEN.MAT" read as the matrix calculator reads it.
MatrixStore matrix_file(JohansenFixture& f) {
    // A missing JOHANSEN.MAT or an incomplete read records a failure. The store is still returned,
    // and it is empty when the file could not be read.
    MatrixStore store;
    auto records = read_all_records(work_file(f.s, "JOHANSEN.MAT"));
    EXPECT_TRUE(records.has_value());
    if (records) {
        const auto reading = read_matrix_records(*records, store);
        EXPECT_EQ(reading.end, MatrixFileReading::End::complete);
    }
    return store;
}

std::vector<std::string> names_of(const MatrixStore& store) {
    std::vector<std::string> names;
    // Each matrix becomes "NAME rowsxcols" in store order, so one vector comparison checks names,
    // shapes and order together.
    for (int k = 1; k <= store.MAT_COUNT; ++k)
        names.push_back(store.MAT_NAMES(k).trimmed() + " " + std::to_string(store.rows(k)) + "x" +
                        std::to_string(store.cols(k)));
    return names;
}

// What every run leaves, however it ends.
void expect_cleaned_up(JohansenFixture& f) {
    // Both hold after every run, including refused and abandoned ones: the scratch file is removed
    // and the results channel is closed.
    EXPECT_FALSE(fs::exists(work_file(f.s, "JOHANSEN.TMP")));
    EXPECT_FALSE(f.s.results.is_open());
}

bool has_line(const std::string& text, const std::string& line) {
    for (const auto& l : lines_of(text))
        if (l == line) return true;
    return false;
}

// Only k = 2 systems are searched. When nothing matches, a failure is recorded and a default
// reference with empty rows is returned.
JohansenReference reference(const std::string& variant, int c, int season = 0) {
    for (const auto& r : read_johansen_references("johansen_urca.txt"))
        if (r.variant == variant && r.c == c && r.season == season && r.k == 2) return r;
    ADD_FAILURE() << "no reference " << variant;
    return {};
}

// Case 3 counts the restricted constant as a dimension: its values start one row down.
TEST(JohansenMain, CriticalValuesByCase) {
    // The expected value is a float widened to double, so exact equality requires the table to
    // hold float-precision values.
    struct Row {
        int c, i;
        float want;
    };
    // Index 11 is past the table for cases 1 and 2, and index 12 is past it for case 3; both give
    // 0. Case 3's index 1 is 1.0, the row of the restricted constant.
    for (const Row& r : {Row{1, 1, 3.84f}, Row{1, 10, 212.67f}, Row{1, 11, 0.0f}, Row{2, 1, 3.762f},
                         Row{2, 10, 233.135f}, Row{2, 11, 0.0f}, Row{3, 1, 1.0f}, Row{3, 2, 9.24f},
                         Row{3, 11, 244.15f}, Row{3, 12, 0.0f}})
        EXPECT_EQ(johansen_critical_value(r.c, r.i), static_cast<double>(r.want)) << r.c << " " << r.i;
}

TEST(JohansenMain, StandardRunCaseTwo) {
    JohansenFixture f;
    // The first eigenvalue's combination is offered a blank name: nothing is stored.
    f.load_denmark(set_up(2, FOUR, "", DENMARK, "2") + "1\n" + "2\n\n" + repeat("1\n", 3) + "1\n");
    JOHANSEN_MAIN(f.s, 197401, 198703);

    expect_cleaned_up(f);
    // The run leaves the sample at the whole data, 1..55.
    EXPECT_EQ(f.s.NS, 1);
    EXPECT_EQ(f.s.NF, 55);
    EXPECT_EQ(f.s.NVAR, 5);
    EXPECT_EQ(f.windows_shown("COINTEGRATING VECTORS"), 4);
    EXPECT_EQ(f.windows_shown("TESTS"), 1);
    EXPECT_EQ(f.windows_shown("CAUSALITY"), 1);

    const MatrixStore store = matrix_file(f);
    // The moments SOO, SOK, SKK and SKO come first, then the eigenvectors, then SIGE and ALPHA
    // with one column for the single vector chosen.
    EXPECT_EQ(names_of(store), (std::vector<std::string>{"SOO 4x4", "SOK 4x4", "SKK 4x4", "SKO 4x4", "EIGENVTR 4x4",
                                                         "SIGE 4x1", "ALPHA 4x1"}));
    // beta' SKK beta = I, and ALPHA is urca's up to its sign.
    const auto& SKK = store.MAT_STORE(3);
    const auto& B = store.MAT_STORE(5);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            double sum = 0.0;
            for (int a = 1; a <= 4; ++a)
                for (int b = 1; b <= 4; ++b) sum += B(a, i) * SKK(a, b) * B(b, j);
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-9) << i << " " << j;
        }
    const auto want = reference("shifted", 2).alpha.at(1);
    const auto& alpha = store.MAT_STORE(7);
    // Eigenvectors are fixed only up to sign, so the sign of the first element aligns this ALPHA
    // with urca's before comparing.
    const double sign = alpha(1, 1) * want[0] < 0 ? -1.0 : 1.0;
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(close_to(sign * alpha(i, 1), want[static_cast<std::size_t>(i - 1)], 1e-8));

    const std::string out = f.output_file();
    // 53 observations are the 55 of the span less the 2 initial values that the lag uses.
    for (const char* line : {"1                    JOHANSEN ESTIMATION PROCEDURE",
                             "                     CARRIED OUT OVER THE PERIOD 197401 TO 198703",
                             "                     FOR A VAR SYSTEM OF MAXIMUM LAG      2",
                             "                     THERE IS AN UNRESTRICTED CONSTANT IN THE VAR",
                             " LRM     LRY     IBO     IDE     ", "                     NUMBER OF OBSERVATIONS =   53",
                             " LIKELIHOOD RATIO TEST OF MAX r VECTORS",
                             "     TEST OF r=     ASYMPTOTIC     SMALL SAMPLE      CRITICAL",
                             "           0            48.80           41.44          47.21    ",
                             "           3           0.5560          0.4721          3.762    ",
                             " TEST FOR EQUATION    1=      15.76     CHISQ WITH  1 DEGREES OF FREEDOM"})
        EXPECT_TRUE(has_line(out, line)) << line;
    // The suggestion goes to the results file alone; the answer to the output file alone.
    EXPECT_NE(f.out.str().find("  I THINK THERE ARE            1 COINTEGRATING VECTORS"), std::string::npos);
    // The suggested count must not reach the output file; only the chosen answer, 1, is printed
    // there.
    EXPECT_EQ(out.find("I THINK THERE ARE"), std::string::npos);
    EXPECT_TRUE(has_line(out, "            1"));
}

TEST(JohansenMain, RestrictedConstantEndsWithoutVectors) {
    JohansenFixture f;
    // Case 3 puts CNST into the cointegrating space; the final empty answer leaves without
    // choosing vectors.
    f.load_denmark(set_up(3, FOUR, "", DENMARK, "2") + "1\n" + repeat("1\n", 5) + "\n");
    JOHANSEN_MAIN(f.s, 197401, 198703);

    expect_cleaned_up(f);
    EXPECT_EQ(f.windows_shown("CAUSALITY"), 0);
    // With the restricted constant the level block has 5 dimensions, 4 variables plus CNST, so SOK
    // is 4x5 and SKK is 5x5. With no vectors chosen there is no SIGE and no ALPHA.
    EXPECT_EQ(names_of(matrix_file(f)),
              (std::vector<std::string>{"SOO 4x4", "SOK 4x5", "SKK 5x5", "SKO 5x4", "EIGENVTR 5x5"}));
    const std::string out = f.output_file();
    for (const char* line : {"                     THERE IS A RESTRICTED CONSTANT IN THE COINTEGRATING VECTORS ONLY",
                             " LRM     LRY     IBO     IDE     CNST    ",
                             "                     THE CONSTANT IS THE FINAL VARIABLE IN THE LIST",
                             "           0            52.71           44.75          53.11    "})
        EXPECT_TRUE(has_line(out, line)) << line;
    // The row r = n sums the zero eigenvalue alone and stays below its critical value 1.
    std::string last_row;
    // The row for r = 4 = n is the last line starting with twelve characters of "           4 ".
    for (const auto& l : lines_of(out))
        if (l.rfind("           4 ", 0) == 0) last_row = l;
    ASSERT_FALSE(last_row.empty());
    // Its last 15 characters hold the critical value 1.000, case 3's first entry as checked in
    // CriticalValuesByCase.
    EXPECT_EQ(last_row.substr(last_row.size() - 15), "      1.000    ");
    double cum = 1.0;
    // Characters 18 to 32 hold the statistic. cum starts at 1.0, so a failed parse cannot pass the
    // zero check.
    ASSERT_EQ(read_double_from(last_row.substr(18, 15), cum), ReadStatus::ok);
    EXPECT_LT(std::fabs(cum), 1e-10);
    // The default number of vectors was 0: no further window, no SIG or ALPHA.
    EXPECT_TRUE(has_line(out, "            0"));
}

TEST(JohansenMain, TypedRestrictionAfterAShortRowAndANumberThatIsNotFinite) {
    JohansenFixture f;
    // "2\n1\n" asks to type a restriction before each H. The first H has a short second row and
    // the second contains NaN; both are refused and the dialog returns. The third, 4x3 with a zero
    // last row, is accepted.
    const std::string restrict = "2\n1\n";
    f.load_denmark(set_up(2, FOUR, "", DENMARK, "2") + restrict + "1 0 0\n0 1\n0 0 1\n0 0 0\n" + restrict +
                   "1 0 0\n0 NaN 0\n0 0 1\n0 0 0\n" + restrict + "1 0 0\n0 1 0\n0 0 1\n0 0 0\n" +
                   repeat("1\n", 3) + "0\n");
    JOHANSEN_MAIN(f.s, 197401, 198703);

    expect_cleaned_up(f);
    // Both refused matrices give the same row-count message, and the matrix dialog appears once
    // per attempt, three times in all.
    EXPECT_EQ(testing::count_of(f.out.str(), "EACH OF THE  4 ROWS OF H NEEDS  3 NUMBERS"), 2);
    EXPECT_EQ(f.shown("MATRIX OF RESTRICTIONS"), 3);
    const std::string out = f.output_file();
    EXPECT_TRUE(has_line(out, " *** THE COINTEGRATING VECTOR IS RESTRICTED BY THE FOLLOWING H MATRIX *** "));
    EXPECT_EQ(f.windows_shown("COINTEGRATING VECTORS"), 3);

    // Every vector is one of the restricted problem's, with no IDE.
    const MatrixStore store = matrix_file(f);
    ASSERT_EQ(store.MAT_NAMES(5), "EIGENVTR");
    ASSERT_EQ(store.cols(5), 3);
    const auto ref = reference("restricted", 2);
    const auto& B = store.MAT_STORE(5);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(B(4, i), 0.0);
        int matches = 0;
        for (const auto& [v, want] : ref.normalised) {
            bool same = true;
            for (int j = 1; j <= 4; ++j)
                same = same && close_to(-B(j, i) / B(1, i), want[static_cast<std::size_t>(j - 1)], 0.0, 1e-8 * 5).operator bool();
            matches += same ? 1 : 0;
        }
        EXPECT_EQ(matches, 1) << "vector " << i;
    }
}

TEST(JohansenMain, StoredCombinationsStopBelowTheConstant) {
    JohansenFixture f;
    // The sample starts at 1974Q2, so observation 1 is outside it. Combinations are stored under
    // C1 and C2, and a third storing is tried after those.
    f.load_denmark(set_up(3, "LRM LRY", "", "197402\n198703", "2") + "1\n" + "2\nC1\n" + "2\nC2\n" + "2\n" + "0\n");
    // Columns 6..77 are filled so that the combinations land in 78 and 79, with the constant at
    // 80.
    for (int i = 6; i <= 77; ++i) f.add_series("F" + std::to_string(i), {1.0});
    // NOBS is set back to the 55 Danish observations after the one-value series.
    f.s.NOBS = 55;
    const int lrm = find_variable(f.s, "LRM", f.s.NVAR), lry = find_variable(f.s, "LRY", f.s.NVAR);
    // A missing LRM at observation 1 must carry into each stored combination there.
    f.s.DATA_X(lrm, 1) = MISSING_VALUE;
    JOHANSEN_MAIN(f.s, 197401, 198703);

    expect_cleaned_up(f);
    // Only two combinations fit: NVAR stops at 79, and the storing message appears.
    EXPECT_EQ(f.s.NVAR, 79);
    EXPECT_NE(f.out.str().find("THE DATA SET HOLDS NO MORE VARIABLES"), std::string::npos);
    EXPECT_EQ(f.s.VAR_NAMES(80), "CNST");
    // Column 80 keeps the constant, 1 at every observation, so the combinations never overwrite
    // it.
    for (int t = 1; t <= MAXOBS; ++t) ASSERT_EQ(f.s.DATA_X(80, t), 1.0) << t;

    const MatrixStore store = matrix_file(f);
    const auto& B = store.MAT_STORE(5);
    for (int i = 1; i <= 2; ++i) {
        const int col = 77 + i;
        EXPECT_EQ(f.s.VAR_NAMES(col), "C" + std::to_string(i));
        EXPECT_EQ(f.s.DATA_X(col, 1), MISSING_VALUE);   // LRM is missing there
        EXPECT_EQ(f.s.DATA_X(col, 56), MISSING_VALUE);  // after the data
        for (int t : {2, 30, 55}) {
            // The combination is B(1,i)·LRM + B(2,i)·LRY + B(3,i)·1, with the restricted constant
            // as the third element. The tolerance scales with the sum of the magnitudes so that
            // cancellation between the terms does not fail the check.
            const double a = B(1, i) * f.s.DATA_X(lrm, t), b = B(2, i) * f.s.DATA_X(lry, t), c = B(3, i);
            const double size = std::fabs(a) + std::fabs(b) + std::fabs(c);
            EXPECT_TRUE(close_to(f.s.DATA_X(col, t), a + b + c, 0.0, 1e-13 * size)) << t;
        }
    }
}

TEST(JohansenMain, RecursiveRunGraphsEveryEstimation) {
    JohansenFixture f;
    // Option 2 makes the run recursive from 1986Q1. The trailing empty answers step through the
    // graph prompts.
    f.load_denmark(set_up(2, "LRM LRY", "", DENMARK, "2", 2) + "198601\n" + "1\n" + repeat("1\n", 2) + "0\n" +
                   repeat("\n", 4));
    JOHANSEN_MAIN(f.s, 197401, 198703);

    expect_cleaned_up(f);
    EXPECT_EQ(f.s.NS, 1);
    EXPECT_EQ(f.s.NF, 55);
    EXPECT_EQ(f.shown("JOHANSEN ESTIMIATION"), 1);  // the restriction is asked once
    // One graph prompt is shown per recursive statistic series, four in all.
    EXPECT_EQ(f.shown("continue or print graph"), 4);
    const std::string out = f.output_file();
    EXPECT_TRUE(has_line(out, " RECURSIVE ESTIMATION FOR PERIOD 197401    198601"));
    EXPECT_TRUE(has_line(out, " RECURSIVE ESTIMATION FOR PERIOD 197401    198702"));
    // Headings run through 198702 only; the estimation ending at 198703, the full span, is not
    // headed as recursive.
    EXPECT_FALSE(has_line(out, " RECURSIVE ESTIMATION FOR PERIOD 197401    198703"));
    EXPECT_TRUE(has_line(out, " COINTEGRATING VECTOR RANKED            1"));
    EXPECT_TRUE(has_line(out, "  NORMALISED COEFFICIENT ON LRY     "));

    // Each estimation again, directly: the small-sample statistic of r = 1 and the
    // normalised LRY coefficient of the largest eigenvalue at each end observation.
    std::vector<double> lr_test, coefficient;
    // 1986Q1 is observation 1 + 12·4 = 49 and 1987Q3 is 55, so these seven end observations repeat
    // the recursive estimations.
    for (int e = 49; e <= 55; ++e) {
        JohansenRun run;
        f.set_system(run, GENERAL_CONSTANT, {"LRM", "LRY"}, 2);
        // The calls run in order: concentrate, then the moments, then solve. The T returned by the
        // concentration is passed to both later calls.
        const int T = johansen_concentrate(f.s, run, 1, e);
        JohansenMoments m;
        johansen_moments(f.s, run, T, m);
        JohansenSolution x;
        johansen_solve(f.s, run, m, T, x);
        lr_test.push_back(johansen_small_sample(run, T, x.cum(1)));
        coefficient.push_back(x.N(2, x.order(2)));
    }
    // The last graph file: the trace statistics of r = 1.
    const auto dump = read_all_records(work_file(f.s, "DUMP1"));
    ASSERT_TRUE(dump.has_value());
    // The file has 30 records. After the header records, the last 21 are three series of 7: the
    // statistic, the critical value and a zero line.
    ASSERT_EQ(dump->size(), 1u + 1 + 1 + 1 + 3 + 2 + 21);
    EXPECT_EQ((*dump)[1], " RECURSIVE LR TEST r =            1");
    EXPECT_EQ((*dump)[4], "LR TEST");
    EXPECT_EQ((*dump)[6], "ZERO");
    int n = 0, first = 0, last = 0;
    read_int_from((*dump)[2], n);
    read_int_from((*dump)[7], first);
    read_int_from((*dump)[8], last);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(first, 198601);
    EXPECT_EQ(last, 198703);
    for (int i = 0; i < 7; ++i) {
        double v = 0;
        read_double_from((*dump)[static_cast<std::size_t>(9 + i)], v);
        // The graph file prints six decimals, hence the tolerance of 5e-7 here against the
        // full-precision 1e-13 used below.
        EXPECT_NEAR(v, lr_test[static_cast<std::size_t>(i)], 5e-7) << i;
        // 3.762 is case 2's first critical value, the same at every end observation.
        EXPECT_EQ((*dump)[static_cast<std::size_t>(16 + i)], "       3.762000");
        EXPECT_EQ((*dump)[static_cast<std::size_t>(23 + i)], "       0.000000");
    }
    // The coefficient records of the output file, at full precision.
    const auto lines = lines_of(out);
    // One free-format record of date and value follows this heading for each of the seven end
    // observations.
    auto at = std::find(lines.begin(), lines.end(), "  NORMALISED COEFFICIENT ON LRY     ");
    ASSERT_NE(at, lines.end());
    for (int i = 0; i < 7; ++i) {
        int date = 0;
        double v = 0;
        ASSERT_EQ(read_free(*(at + 1 + i), {date, v}), ReadStatus::ok);
        EXPECT_EQ(date, OBS_TO_DATE(f.s, 49 + i)) << i;
        EXPECT_TRUE(close_to(v, coefficient[static_cast<std::size_t>(i)], 1e-13)) << i;
    }
}

// Set-ups that are refused: each shows its message and no estimation is made.
TEST(JohansenMain, RefusedSetUps) {
    // Refused set-ups ask the dates again; answering 0 twice leaves JOHANSEN_MAIN without
    // estimating.
    const std::string leave = "0\n0\n";  // a first date of 0 leaves the run
    struct Case {
        const char* name;
        std::function<void(JohansenFixture&)> prepare;
        std::string answers;
        std::vector<const char*> messages;
    };
    auto nothing = [](JohansenFixture&) {};
    // These are twelve short series beyond the five Danish ones. NOBS is set back to 55
    // afterwards.
    auto twelve = [](JohansenFixture& f) {
        for (int i = 1; i <= 12; ++i) f.add_series("X" + std::to_string(i), {1.0, 2.0});
        f.s.NOBS = 55;
    };
    // Filling columns 6..77 leaves no columns for the first differences.
    auto crowded = [](JohansenFixture& f) {
        for (int i = 6; i <= 77; ++i) f.add_series("F" + std::to_string(i), {1.0});
        f.s.NOBS = 55;
    };
    // This name sits in column 70, above NVAR, so the exogenous lookup must not find it.
    auto ghost = [](JohansenFixture& f) { f.s.VAR_NAMES(70) = "GHOST"; };
    const std::string var_end = list_dialog("END");
    // Lag 16 with four variables gives 4·15 lagged differences plus the constant, 61 regressors.
    // The sample 197401..197404 has 4 observations less 2 for the lag, 2 in all. Eight ADDs of
    // eight names each take the exogenous list past 60.
    const std::vector<Case> cases = {
        {"unknown name, then an empty list", nothing, "2\n" + list_dialog("ADD", "XYZ") + var_end,
         {"VARIABLE NAME TO BE ADDED NOT FOUND", "THE VAR HAS NO VARIABLES"}},
        {"the constant in the VAR list", nothing, "3\n" + list_dialog("ADD", "CNST") + var_end,
         {"CNST CANNOT BE A VARIABLE OF THE VAR", "THE VAR HAS NO VARIABLES"}},
        {"deleting a name not in the list", nothing,
         "2\n" + list_dialog("ADD", "LRM") + list_dialog("DEL", "LRY") + var_end + var_end + leave,
         {"VARIABLE NAME TO BE DELETED NOT FOUND"}},
        {"the VAR command, which the list does not offer", nothing, "2\nVAR LRM\n" + var_end,
         {"(*) ADD  ( ) DEL  ( ) END\n", "no such choice", "THE VAR HAS NO VARIABLES"}},
        {"a twelfth dimension with the restricted constant", twelve,
         "3\n" + list_dialog("ADD", "X1 X2 X3 X4 X5 X6 X7 X8") + list_dialog("ADD", "X9 X10 X11 X12") + var_end +
             var_end + leave,
         {"THE VAR HOLDS AT MOST 11 VARIABLES"}},
        {"a 61st exogenous variable", nothing,
         "2\n" + list_dialog("ADD", "LRM") + var_end + repeat(list_dialog("ADD", "LPY LPY LPY LPY LPY LPY LPY LPY"), 8) +
             var_end + leave,
         {"THE LIST HOLDS AT MOST 60 EXOGENOUS VARIABLES"}},
        {"an exogenous name above NVAR", ghost,
         "2\n" + list_dialog("ADD", "LRM") + var_end + list_dialog("ADD", "GHOST") + var_end + leave,
         {"VARIABLE NAME TO BE ADDED NOT FOUND"}},
        {"a lag of 0", nothing, "2\n" + list_dialog("ADD", "LRM LRY") + var_end + var_end + DENMARK + "\n0\n" + leave,
         {"THE MAXIMUM LAG MUST BE AT LEAST 1"}},
        {"a sample before the data", nothing, set_up(2, "LRM LRY", "", "197001\n198703", "2") + leave,
         {"THE SAMPLE MUST LIE WITHIN THE DATA,"}},
        {"a sample after the data", nothing, set_up(2, "LRM LRY", "", "197401\n199001", "2") + leave,
         {"THE SAMPLE MUST LIE WITHIN THE DATA,"}},
        {"fewer observations than regressors", nothing, set_up(2, "LRM LRY", "", "197401\n197404", "2") + leave,
         {"THE ESTIMATION ENDING 197404 HAS    2 OBSERVATIONS"}},
        {"a recursion start that leaves too few", nothing,
         set_up(2, "LRM LRY", "", DENMARK, "2", 2) + "197404\n" + leave,
         {"THE ESTIMATION ENDING 197404 HAS    2 OBSERVATIONS"}},
        {"more than 59 regressors", nothing, set_up(2, FOUR, "", DENMARK, "16") + leave,
         {"THE CONCENTRATION REGRESSIONS HAVE  61 REGRESSORS"}},
        {"no room for the differences", crowded, set_up(2, FOUR, "", DENMARK, "2") + leave,
         {"NO ROOM FOR THE FIRST DIFFERENCES OF THE"}},
    };
    // Each case gets a fresh fixture, so no case sees another's series or answers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JohansenFixture f;
        f.load_denmark();
        c.prepare(f);
        const int nvar = f.s.NVAR;
        f.answer(c.answers);
        JOHANSEN_MAIN(f.s, 197401, 198703);
        for (const char* m : c.messages) EXPECT_NE(f.out.str().find(m), std::string::npos) << m;
        EXPECT_EQ(f.output_file().find("JOHANSEN ESTIMATION PROCEDURE"), std::string::npos);
        // A refused run must add no columns, neither differences nor combinations.
        EXPECT_EQ(f.s.NVAR, nvar);
        expect_cleaned_up(f);
    }
}

TEST(JohansenMain, RecursionStartOutsideTheSampleAsksTheDatesAgain) {
    JohansenFixture f;
    // The recursion start 199001 lies after the sample end, so the dates are asked again, and
    // "0\n0\n" leaves.
    f.load_denmark(set_up(2, "LRM LRY", "", DENMARK, "2", 2) + "199001\n0\n0\n");
    JOHANSEN_MAIN(f.s, 197401, 198703);
    EXPECT_EQ(f.shown("set dates"), 2);
    EXPECT_EQ(f.shown("OOOOOPS"), 0);
    expect_cleaned_up(f);
}

// A parser error in the exogenous dialog brings the VAR dialog back with both lists;
// its END returns to the exogenous dialog.
TEST(JohansenMain, ParserErrorInTheExogenousDialog) {
    JohansenFixture f;
    f.load_denmark();
    f.add_seasonals();
    // The unclosed "SD1(-1" is the parser error. After it IBO joins the VAR list, and SD2 is later
    // deleted from the exogenous list.
    f.answer("2\n" + list_dialog("ADD", "LRM LRY") + list_dialog("END") + list_dialog("ADD", "SD1 SD2 SD3") +
             list_dialog("ADD", "SD1(-1") + list_dialog("ADD", "IBO") + list_dialog("END") +
             list_dialog("DEL", "SD2") + list_dialog("END") + DENMARK + "\n2\n1\n" + "1\n" + repeat("1\n", 3) + "0\n");
    JOHANSEN_MAIN(f.s, 197401, 198703);
    // The VAR dialog is shown four times in all, counting its return after the parser error.
    EXPECT_EQ(f.shown("SPECIFY THE VAR"), 4);
    const std::string out = f.output_file();
    EXPECT_TRUE(has_line(out, " LRM     LRY     IBO     "));
    EXPECT_TRUE(has_line(out, " SD1     SD3     "));
    expect_cleaned_up(f);
}

// A constant series: after the constant of case 2 its lagged level leaves nothing, and
// SKK cannot be factored. The command is abandoned with the sample and NVAR intact.
TEST(JohansenMain, FailedCholeskyAbandons) {
    JohansenFixture f;
    f.load_denmark();
    f.add_series("FLAT", std::vector<double>(55, 5.0));
    // The sample is preset to 3..40, so the checks below show that the abandoned run puts it back.
    f.s.NS = 3;
    f.s.NF = 40;
    // Case 2 with lag 1 on the constant series alone, then option 1.
    f.answer(set_up(2, "FLAT", "", DENMARK, "1") + "1\n");
    try {
        JOHANSEN_MAIN(f.s, 197401, 198703);
        ADD_FAILURE() << "not abandoned";
    } catch (const CommandAbandoned& a) {
        // The abandonment carries the title and message lines that are shown to the user.
        EXPECT_EQ(a.title, "JOHANSEN ESTIMATION");
        ASSERT_FALSE(a.lines.empty());
        EXPECT_EQ(a.lines.front(), "THE MOMENT MATRIX OF THE LAGGED LEVELS IS NOT");
    }
    EXPECT_EQ(f.s.NS, 3);
    EXPECT_EQ(f.s.NF, 40);
    // NVAR is still the five Danish series plus FLAT; no difference columns remain.
    EXPECT_EQ(f.s.NVAR, 6);
    EXPECT_FALSE(fs::exists(work_file(f.s, "JOHANSEN.TMP")));
    // The message is also written to the output file.
    EXPECT_TRUE(has_line(f.output_file(), " THE MOMENT MATRIX OF THE LAGGED LEVELS IS NOT"));
}

}  // namespace
}  // namespace velta::testing
