// Peer comparison with R on well-conditioned matrices of order 3 to 12: solutions,
// determinants, sorted eigenvalues and Cholesky factors against solve, det, eigen and
// chol. The values were computed once by tests/reference/matrix_peer.R.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "matrix/variants.hpp"
#include "matrix_fixture.hpp"

namespace velta {
namespace {

using matrix_test::MatrixSession;

// One reference case: its name, its order n, and named lists of numbers keyed by the word that
// came before them. The tests use "A", "b", "x", "det", "eigen_re" and "eigen_im", and "chol" only
// for the symmetric cases.
struct PeerCase {
    std::string name;
    int n = 0;
    std::map<std::string, std::vector<double>> v;  // "A" and "chol" by rows
};

// Reads the file line by line. A blank line or one starting with '#' is skipped. "case NAME N"
// opens a new case, a word starting with a letter sets the current key, and "end" clears it. Any
// other line appends all its numbers to the current case's list under that key. If the file cannot
// be opened, the list comes back empty and ReferenceFileHasTheCases fails on its count.
std::vector<PeerCase> read_cases() {
    std::ifstream in(std::string(VELTA_TEST_DIR) + "/reference/matrix_peer.txt");
    std::vector<PeerCase> cases;
    std::string line, key;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string word;
        if (!(ls >> word) || word[0] == '#') continue;
        if (word == "case") {
            cases.emplace_back();
            ls >> cases.back().name >> cases.back().n;
        } else if (word == "end") {
            key.clear();
        } else if (std::isalpha(static_cast<unsigned char>(word[0]))) {
            key = word;
        } else {
            // The first number was already read as a word, so it goes through stod and the rest of
            // the line is streamed in. A key spread over several lines accumulates: a 3 x 3 "A"
            // written one row per line yields 9 values.
            auto& dst = cases.back().v[key];
            dst.push_back(std::stod(word));
            for (double x; ls >> x;) dst.push_back(x);
        }
    }
    return cases;
}

// The case's matrix in an ld x ld array.
Array2<double> matrix_of(const PeerCase& c, int ld) {
    // Values are stored by rows, so element (i, j) is v[(i-1)*n + j-1]; for n 3, element (2, 1) is
    // v[3]. Rows and columns beyond n stay 0, so a larger ld only adds zero padding.
    Array2<double> a(ld, ld, 0.0);
    const auto& v = c.v.at("A");
    for (int i = 1; i <= c.n; ++i)
        for (int j = 1; j <= c.n; ++j) a(i, j) = v[static_cast<std::size_t>((i - 1) * c.n + j - 1)];
    return a;
}

// Largest magnitude in v, or 0 for an empty vector.
double max_abs(const std::vector<double>& v) {
    double m = 0.0;
    for (double x : v) m = std::max(m, std::fabs(x));
    return m;
}

void expect_close(const std::vector<double>& got, const std::vector<double>& want, double rel,
                  const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    // The tolerance is relative to the largest reference magnitude but never smaller than rel
    // itself. With rel 1e-12, a largest |want| of 0.3 gives 1e-12, and a largest of 250 gives
    // 2.5e-10.
    const double tol = rel * std::max(1.0, max_abs(want));
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " " << i;
}

// Pairs each real part with its imaginary part and sorts the pairs by real, then imaginary, so the
// routine's order need not match R's. A conjugate pair comes out with the negative imaginary part
// first.
std::vector<std::pair<double, double>> sorted_pairs(std::vector<double> re, std::vector<double> im) {
    std::vector<std::pair<double, double>> p;
    for (std::size_t i = 0; i < re.size(); ++i) p.emplace_back(re[i], im[i]);
    std::sort(p.begin(), p.end());
    return p;
}

class MatrixPeer : public ::testing::Test {
protected:
    // The file is read once for the whole suite and shared by every test through cases_. It is
    // deleted after the last test.
    static void SetUpTestSuite() { cases_ = new std::vector<PeerCase>(read_cases()); }
    static void TearDownTestSuite() { delete cases_; }
    static const std::vector<PeerCase>& cases() { return *cases_; }
    static std::vector<PeerCase>* cases_;
};
std::vector<PeerCase>* MatrixPeer::cases_ = nullptr;

TEST_F(MatrixPeer, ReferenceFileHasTheCases) {
    ASSERT_EQ(cases().size(), 9u);
    for (const auto& c : cases()) {
        EXPECT_GE(c.n, 3);
        EXPECT_LE(c.n, 12);
        EXPECT_EQ(c.v.at("A").size(), static_cast<std::size_t>(c.n * c.n)) << c.name;
    }
}

TEST_F(MatrixPeer, SolveAndInverseAgreeWithR) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        MatrixSession f;
        const int n = c.n;
        const auto& b = c.v.at("b");
        // LU_DECOMP + LU_BACKSUB, as the inverse uses them.
        Array2<double> a = matrix_of(c, n);
        Array1<int> perm(n, 0);
        double parity = 0.0;
        Array1<double> x(n, 0.0);
        for (int i = 1; i <= n; ++i) x(i) = b[static_cast<std::size_t>(i - 1)];
        ASSERT_TRUE(calculator_matrix::LU_DECOMP(f.s, a.view(), n, n, perm.view(), parity));
        calculator_matrix::LU_BACKSUB(f.s, a.view(), n, n, perm.view(), x.view());
        expect_close({x.begin(), x.end()}, c.v.at("x"), 1e-12, "LU solution");

        // MATINV (state-space variant, leading dimension 40) times b.
        Array2<double> a40 = matrix_of(c, 40), y(40, 40, 0.0);
        // ierr starts at -1 so the check fails if MATINV never sets it.
        int ierr = -1;
        state_space_matrix::MATINV(f.s, a40.view(), y.view(), 40, n, ierr);
        ASSERT_EQ(ierr, 0);
        std::vector<double> yb(static_cast<std::size_t>(n), 0.0);
        for (int i = 1; i <= n; ++i)
            for (int k = 1; k <= n; ++k) yb[static_cast<std::size_t>(i - 1)] += y(i, k) * b[static_cast<std::size_t>(k - 1)];
        expect_close(yb, c.v.at("x"), 1e-12, "inverse times b");
    }
}

TEST_F(MatrixPeer, DeterminantAgreesWithR) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        MatrixSession f;
        // ld 15 is larger than every n, so the leading dimension differs from the order.
        Array2<double> a = matrix_of(c, 15);
        double det = 0.0;
        calculator_matrix::MATDET(f.s, a.view(), 15, c.n, det);
        const double want = c.v.at("det")[0];
        // The tolerance is purely relative, so a zero determinant would require exact equality.
        EXPECT_NEAR(det, want, 1e-12 * std::fabs(want));
    }
}

TEST_F(MatrixPeer, GeneralEigenvaluesAgreeWithR) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        MatrixSession f;
        const int n = c.n;
        Array2<double> a = matrix_of(c, 15);
        Array1<double> wr(15, 0.0), wi(15, 0.0);
        // Balancing, Hessenberg reduction and QR iteration each work in place on a, so they must
        // run in this order. The eigenvalues land in wr(1..n) and wi(1..n).
        calculator_matrix::BALANCE_MATRIX(f.s, a.view(), n, 15);
        calculator_matrix::HESSENBERG_REDUCE(f.s, a.view(), n, 15);
        ASSERT_TRUE(calculator_matrix::HESSENBERG_QR_EIGEN(f.s, a.view(), n, 15, wr.view(), wi.view()));
        const auto got = sorted_pairs({wr.begin(), wr.begin() + n}, {wi.begin(), wi.begin() + n});
        const auto want = sorted_pairs(c.v.at("eigen_re"), c.v.at("eigen_im"));
        double scale = 1.0;
        // Scale is the largest eigenvalue modulus, never below 1.
        for (const auto& [re, im] : want) scale = std::max(scale, std::hypot(re, im));
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].first, want[i].first, 1e-12 * scale) << i;
            EXPECT_NEAR(got[i].second, want[i].second, 1e-12 * scale) << i;
        }
    }
}

TEST_F(MatrixPeer, SymmetricEigenproblemAndCholeskyAgreeWithR) {
    int symmetric = 0;
    for (const auto& c : cases()) {
        // Only cases that carry a "chol" list take part; the final check expects 4 of them.
        if (!c.v.count("chol")) continue;
        ++symmetric;
        SCOPED_TRACE(c.name);
        MatrixSession f;
        const int n = c.n;
        const Array2<double> a0 = matrix_of(c, 15);
        // JACOBI_EIGEN works on a copy because it consumes its input (MatrixJacobi shows the upper
        // triangle zeroed), while a0 must stay intact for the residual and the Cholesky call.
        Array2<double> a = a0, v(15, 15, 0.0);
        Array1<double> d(15, 0.0);
        int nrot = 0;
        ASSERT_TRUE(johansen_matrix::JACOBI_EIGEN(f.s, a.view(), n, 15, d.view(), v.view(), nrot));
        std::vector<double> got(d.begin(), d.begin() + n);
        std::sort(got.begin(), got.end());
        expect_close(got, c.v.at("eigen_re"), 1e-12, "Jacobi eigenvalues");
        // Each column of V is a unit eigenvector of its eigenvalue.
        for (int j = 1; j <= n; ++j) {
            double norm = 0.0, resid = 0.0;
            for (int i = 1; i <= n; ++i) {
                double av = 0.0;
                for (int k = 1; k <= n; ++k) av += a0(i, k) * v(k, j);
                // The residual is the largest |(A0 v)_i - d_j v_ij| over the rows of column j,
                // measured against the untouched a0.
                resid = std::max(resid, std::fabs(av - d(j) * v(i, j)));
                norm += v(i, j) * v(i, j);
            }
            EXPECT_NEAR(norm, 1.0, 1e-13) << j;
            EXPECT_LT(resid, 1e-12) << j;
        }

        Array2<double> l(15, 15, 0.0);
        ASSERT_TRUE(johansen_matrix::CHOLESKY(f.s, a0.view(), n, 15, l.view()));
        std::vector<double> lv;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) lv.push_back(l(i, j));
        // L is read row by row over its full n x n block, zeros included, to line up with the
        // "chol" list, and is checked at the looser 1e-11.
        expect_close(lv, c.v.at("chol"), 1e-11, "Cholesky factor");
    }
    EXPECT_EQ(symmetric, 4);
}

}  // namespace
}  // namespace velta
