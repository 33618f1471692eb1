// The parameter vector and the per-period system matrices, checked against the numpy
// construction of tests/reference/statespace_system.py from the same set-up files and
// data; and the loaders' first-read rules.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "core/edit.hpp"
#include "statespace/kalman_main.hpp"
#include "statespace/loaders.hpp"
#include "statespace_fixture.hpp"

namespace velta {
namespace {

using testing::KalFixture;
using testing::statespace_fixtures;

// Holds the parsed reference file: the parameter count, each parameter's name and start value, the
// parameter values of each vector k, and every matrix keyed by vector, period and letter.
struct Reference {
    int npar = 0;
    std::vector<std::pair<std::string, double>> pars;
    std::map<int, std::vector<double>> p;  // vector k
    // (k, t, letter) -> rows, cols, values row by row
    struct Mat {
        int rows = 0, cols = 0;
        std::vector<double> v;
    };
    std::map<std::tuple<int, int, char>, Mat> mats;
};

// Reads the reference file line by line, and the first word of each line picks the kind of record.
// Lines of any other kind are skipped. A missing file reads nothing and leaves npar at 0, so the
// first assertion of the test fails rather than comparing against empty data.
Reference read_reference() {
    Reference r;
    std::ifstream in(std::string(VELTA_TEST_DIR) + "/reference/statespace_system.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream ls(line);
        std::string kind;
        ls >> kind;
        if (kind == "npar") ls >> r.npar;
        if (kind == "par") {
            int i;
            std::string name, value;
            ls >> i >> name >> value;
            // Underscores become blanks, so a name such as "D. 2x 1" can sit in the file as one
            // token and still compare equal to the trimmed KAL_PNAME.
            for (char& c : name) if (c == '_') c = ' ';
            // The index i is read but not used: a parameter's position is the order of its line in
            // the file.
            r.pars.emplace_back(name, std::strtod(value.c_str(), nullptr));
        }
        if (kind == "p") {
            int k, i;
            std::string value;
            ls >> k >> i >> value;
            // As with "par", values are appended in line order, so the index i does not place
            // them.
            r.p[k].push_back(std::strtod(value.c_str(), nullptr));
        }
        if (kind == "mat") {
            int k, t;
            char letter;
            Reference::Mat m;
            ls >> k >> t >> letter >> m.rows >> m.cols;
            // The rest of the line holds the values row by row, which expect_matrix indexes as (i
            // - 1) * cols + (j - 1).
            for (std::string v; ls >> v;) m.v.push_back(std::strtod(v.c_str(), nullptr));
            r.mats[{k, t, letter}] = m;
        }
    }
    return r;
}

// The data set of the reference: Y1 Y2 ZV XV at observations 1..12.
void load_system_data(KalFixture& f) {
    // The generated values are overwritten below for every observation the data file lists.
    f.data({"Y1", "Y2", "ZV", "XV"}, 12);
    std::ifstream in(statespace_fixtures() / "system" / "data.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        int t;
        ls >> t;
        // A line holds the observation number, then one value for each of the four variables in
        // the order Y1 Y2 ZV XV.
        for (int v = 1; v <= 4; ++v) ls >> f.s.DATA_X(v, t);
    }
}

// The system matrices with the sizes the estimation holds them at.
struct System {
    Array2<double> D{30, 30}, T{40, 40}, R{40, 30}, Q{40, 40}, W{30, 30}, Z{30, 40}, X{30, 1}, Y{30, 1};
};

// Only the reference's rows by cols corner is compared, and the test ignores anything beyond it in
// the larger array. For a 2 by 3 matrix, element (2,1) is value index 3. The comparison is exact,
// with no tolerance.
void expect_matrix(const Reference& ref, int k, int t, char letter, const Array2<double>& m) {
    auto it = ref.mats.find({k, t, letter});
    ASSERT_NE(it, ref.mats.end()) << letter;
    const Reference::Mat& r = it->second;
    for (int i = 1; i <= r.rows; ++i)
        for (int j = 1; j <= r.cols; ++j)
            EXPECT_EQ(m(i, j), r.v[static_cast<std::size_t>((i - 1) * r.cols + (j - 1))])
                << letter << "(" << i << "," << j << ") vector " << k << " period " << t;
}

TEST(SystemMatrices, MatchTheNumpyConstructionAtSeveralPeriods) {
    const Reference ref = read_reference();
    ASSERT_EQ(ref.npar, 9);
    KalFixture f("1\n");  // the files are set up
    load_system_data(f);
    f.copy_set("system");
    ASSERT_TRUE(f.read_visit()) << f.out.str();
    ASSERT_TRUE(f.st().setup.has_value()) << f.out.str();

    // The parameter vector as the entry gathered it.
    ASSERT_EQ(f.st().NPAR, ref.npar);
    for (int i = 1; i <= ref.npar; ++i) {
        EXPECT_EQ(f.st().KAL_PNAME(i).trimmed(), ref.pars[static_cast<std::size_t>(i - 1)].first);
        EXPECT_EQ(f.st().KAL_PAR(i), ref.pars[static_cast<std::size_t>(i - 1)].second);
    }

    // Two evaluations as the filter makes them, with two parameter vectors.
    System sys;
    for (int k = 1; k <= 2; ++k) {
        // Only P(1..npar) come from the reference, and the rest of the 40 slots stay 0.
        Array1<double> P(40, 0.0);
        for (int i = 1; i <= ref.npar; ++i) P(i) = ref.p.at(k)[static_cast<std::size_t>(i - 1)];
        // next is the index of the next unread parameter, and each loader advances it past the
        // parameters of its own file. x_switch starts at 1 and the X loader clears it, as
        // TheXTraceIsWrittenOncePerRun checks.
        int x_switch = 1, next = 1;
        LOAD_KAL_MATRIX(f.s, KalFile::D, sys.D.view(), P.view(), next);
        LOAD_KAL_MATRIX(f.s, KalFile::T, sys.T.view(), P.view(), next);
        LOAD_KAL_MATRIX(f.s, KalFile::R, sys.R.view(), P.view(), next);
        LOAD_KAL_MATRIX(f.s, KalFile::Q, sys.Q.view(), P.view(), next);
        LOAD_KAL_MATRIX(f.s, KalFile::W, sys.W.view(), P.view(), next);
        const int after_w = next;
        // D, T, R, Q and W together take parameters 1..7 of the nine.
        EXPECT_EQ(after_w, 8);
        for (int t = f.s.NS; t <= f.s.NF; ++t) {
            // Z and X are loaded again each period, so next is put back so that they read P(8) and
            // P(9) every time.
            next = after_w;
            LOAD_Y_VECTOR(f.s, sys.Y.view(), 2, t, 1);
            LOAD_KAL_VAR_MATRIX(f.s, sys.Z.view(), P.view(), t, next);
            LOAD_KAL_VAR_MATRIX(f.s, sys.X.view(), P.view(), t, next, x_switch);
            // After X, all nine parameters are used and next points one past them.
            EXPECT_EQ(next, 10);
            // The reference file holds these four periods, and expect_matrix asserts that each (k,
            // t, letter) is present.
            if (t == 1 || t == 3 || t == 7 || t == 12) {
                const std::pair<char, const Array2<double>*> mats[] = {{'D', &sys.D}, {'T', &sys.T}, {'R', &sys.R},
                                                                       {'Q', &sys.Q}, {'W', &sys.W}, {'Z', &sys.Z},
                                                                       {'X', &sys.X}, {'Y', &sys.Y}};
                for (const auto& [letter, m] : mats) expect_matrix(ref, k, t, letter, *m);
            }
        }
    }
    // The last header the X loader read stays in the shared title.
    EXPECT_EQ(f.s.WINDOW_TITLE.trimmed(), "    ELEMENTS TO BE SET AS VARIABLES");
}

TEST(SystemMatrices, LaterCallsApplyOnlyTheKeptElements) {
    KalFixture f("1\n");
    load_system_data(f);
    f.copy_set("system");
    ASSERT_TRUE(f.read_visit()) << f.out.str();
    ASSERT_TRUE(f.st().setup.has_value());

    Array1<double> P(40, 0.0);
    Array2<double> T(40, 40, 0.0);
    // k is the first parameter T takes, and the call advances it by the number of T's maximized
    // elements.
    int k = 2;  // T's parameters are P(2) and P(3)
    P(2) = 0.7;
    P(3) = 0.6;
    LOAD_KAL_MATRIX(f.s, KalFile::T, T.view(), P.view(), k);
    EXPECT_EQ(k, 4);
    // read_visit set every first-read flag to 1, and the first T call clears this one.
    EXPECT_EQ(f.st().KAL_FIRST_READ(3), 0);
    // A value written by someone else into a constant element stays: later calls
    // copy only the listed elements, and never read a file.
    T(1, 2) = 42.0;
    // With the file gone, any attempt by the later call to read it would show up in the output and
    // in the checks below.
    std::filesystem::remove(f.dir / "T.KAL");
    P(2) = -0.1;
    k = 2;
    LOAD_KAL_MATRIX(f.s, KalFile::T, T.view(), P.view(), k);
    // P(2) goes to T(1,1), and T(2,2) keeps the 0.6 from P(3) of the first call.
    EXPECT_EQ(T(1, 1), -0.1);
    EXPECT_EQ(T(2, 2), 0.6);
    EXPECT_EQ(T(1, 2), 42.0);
    EXPECT_EQ(f.shown("OOOOOPS"), 0);
}

TEST(SystemMatrices, TheXTraceIsWrittenOncePerRun) {
    KalFixture f("1\n");
    load_system_data(f);
    f.copy_set("system");
    ASSERT_TRUE(f.read_visit()) << f.out.str();
    Array1<double> P(40, 0.0);
    Array2<double> X(30, 1, 0.0);
    for (int evaluation = 0; evaluation < 3; ++evaluation) {
        // sw is set to 1 on every evaluation, yet the trace counted below appears only once over
        // all three.
        int sw = 1, k = 10;
        LOAD_KAL_VAR_MATRIX(f.s, X.view(), P.view(), 1, k, sw);
        EXPECT_EQ(sw, 0);
    }
    const std::string out = f.output_file();
    // The exact block the X loader writes, with the constant and XV listed as added variables,
    // must occur once in the output file.
    EXPECT_EQ(testing::count_of(out, " VARIABLES ADDED TO THE X MATRIX ARE\n   CO-ORD VARIABLE\n   1   1CNST    \n"
                                     "   2   1XV      \n"),
              1)
        << out;
}

TEST(ParameterVector, NamesAndStartValuesForATableOfSetUps) {
    // Each case: the maximized list of each matrix file, in the file order
    // D, T, R, Q, W, Z, X of the table below; N = 2, M = 2, NX = 2.
    struct Case {
        const char* what;
        std::map<char, std::vector<std::pair<int, int>>> lists;
        std::vector<std::string> names;
    } cases[] = {
        {"none", {}, {}},
        {"every file",
         {{'Z', {{2, 1}}}, {'X', {{2, 1}}}, {'W', {{2, 2}}}, {'Q', {{1, 2}}}, {'R', {{2, 2}}}, {'T', {{1, 1}}},
          {'D', {{2, 1}, {1, 1}}}},
         {"D. 2x 1", "D. 1x 1", "T. 1x 1", "R. 2x 2", "Q. 1x 2", "W. 2x 2", "Z. 2x 1", "X. 2x 1"}},
        {"one element twice", {{'Q', {{1, 1}, {1, 1}}}}, {"Q. 1x 1", "Q. 1x 1"}},
    };
    // Each case gets its own fixture, so no files or state carry over between cases.
    for (const Case& c : cases) {
        KalFixture f;
        f.data({"Y1", "Y2"}, 20);
        f.put("SET.KAL", " 190101 192001\n 2 2 2\nY1\nY2\n 0\n");
        // Every element (i, j) of a file starts at 10 i + j, the letter's number added.
        for (char L : std::string("ZDTRQWX")) {
            // X is 2 by 1 and every other file is 2 by 2.
            const int rows = L == 'X' ? 2 : 2, cols = L == 'X' ? 1 : 2;
            std::string text;
            for (int i = 1; i <= rows; ++i) {
                // For example, Q(1,2) starts at 100 * 16 + 10 + 2 = 1612.
                for (int j = 1; j <= cols; ++j) text += " " + std::to_string(100 * (L - 'A') + 10 * i + j);
                text += "\n";
            }
            auto it = c.lists.find(L);
            const auto list = it == c.lists.end() ? std::vector<std::pair<int, int>>{} : it->second;
            // The count goes in a four-wide integer field ahead of the title.
            text += Rec().I(4, static_cast<long long>(list.size())).str() + "   PARAMETERS TO BE MAXIMIZED\n";
            for (auto [r, col] : list) text += " " + std::to_string(r) + " " + std::to_string(col) + "\n";
            // Only Z and X carry the second count, of elements set as variables.
            if (L == 'Z' || L == 'X') text += "   0    ELEMENTS TO BE SET AS VARIABLES\n";
            f.put(std::string(1, L) + ".KAL", text);
        }
        f.answer("1\n");
        ASSERT_TRUE(f.read_visit()) << f.out.str();
        ASSERT_TRUE(f.st().setup.has_value()) << c.what << f.out.str();
        ASSERT_EQ(f.st().NPAR, static_cast<int>(c.names.size())) << c.what;
        for (int i = 1; i <= f.st().NPAR; ++i) {
            const std::string& name = c.names[static_cast<std::size_t>(i - 1)];
            // The stored name carries one trailing blank.
            EXPECT_EQ(f.st().KAL_PNAME(i).str(), name + " ") << c.what;
            // The row digit sits at name[3] and the column digit at name[6]. "Q. 1x 2" gives r = 1
            // and col = 2, and so the start value 1612.
            const int r = name[2] == ' ' ? name[3] - '0' : 0, col = name[6] - '0';
            EXPECT_EQ(f.st().KAL_PAR(i), 100 * (name[0] - 'A') + 10 * r + col) << c.what << " " << name;
        }
    }
}

TEST(ParameterVector, FortyElementsFillTheVector) {
    KalFixture f("1\n");
    // The data set runs to 60 observations, which covers the 41 likelihood periods.
    f.data({"Y1"}, 60);  // 40 parameters and the scale need 41 likelihood periods
    f.put("SET.KAL", " 190101 196001\n 1 5 0\nY1\n 0\n");
    std::string t, q;
    // Each row of T is 0.5 then four zeros, so T(i,1) = 0.5.
    for (int i = 1; i <= 5; ++i) t += " 0.5 0 0 0 0\n";
    t += "  25   PARAMETERS TO BE MAXIMIZED\n";
    // T's 25 elements are listed row by row, so parameter 2 is T(1,2), which starts at 0.
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j) t += " " + std::to_string(i) + " " + std::to_string(j) + "\n";
    for (int i = 1; i <= 5; ++i) q += " 1 0 0 0 0\n";
    q += "  15   PARAMETERS TO BE MAXIMIZED\n";
    // Only the first three rows of Q are listed, giving 15 parameters numbered 26..40.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 5; ++j) q += " " + std::to_string(i) + " " + std::to_string(j) + "\n";
    f.put("T.KAL", t);
    f.put("Q.KAL", q);
    f.put("Z.KAL", " 1 0 0 0 0\n   0  PARAMETERS TO BE MAXIMIZED\n   0    ELEMENTS TO BE SET AS VARIABLES\n");
    f.put("D.KAL", " \n   0   PARAMETERS TO BE MAXIMIZED\n");
    f.put("R.KAL", " \n \n \n \n \n   0   PARAMETERS TO BE MAXIMIZED\n");
    f.put("W.KAL", " 1\n   0   PARAMETERS TO BE MAXIMIZED\n");
    f.put("X.KAL", "   0   PARAMETERS TO BE MAXIMIZED\n   0    ELEMENTS TO BE SET AS VARIABLES\n");
    ASSERT_TRUE(f.read_visit()) << f.out.str();
    // The 25 from T and 15 from Q fill the 40 slots the vector holds.
    ASSERT_EQ(f.st().NPAR, 40) << f.out.str();
    EXPECT_EQ(f.st().KAL_PNAME(1).str(), "T. 1x 1 ");
    EXPECT_EQ(f.st().KAL_PNAME(25).str(), "T. 5x 5 ");
    EXPECT_EQ(f.st().KAL_PNAME(26).str(), "Q. 1x 1 ");
    EXPECT_EQ(f.st().KAL_PNAME(40).str(), "Q. 3x 5 ");
    EXPECT_EQ(f.st().KAL_PAR(1), 0.5);
    EXPECT_EQ(f.st().KAL_PAR(2), 0.0);
    EXPECT_EQ(f.st().KAL_PAR(26), 1.0);
}

}  // namespace
}  // namespace velta
