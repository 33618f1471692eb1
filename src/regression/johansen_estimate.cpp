// JOHANSEN_ESTIMATE and the computations it reports. All matrices live in 15 x 15
// arrays and go through the Johansen module's matrix routines, so an all-zero row of
// an inverted matrix abandons the command as those routines do.
#include "regression/johansen_estimate.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/abandon.hpp"
#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "core/paths.hpp"
#include "matrix/matrix_files.hpp"
#include "matrix/variants.hpp"
#include "shell/dialogs.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

namespace jm = johansen_matrix;
constexpr int LD = JOHANSEN_LD;
using Matrix = Array2<double>;

Matrix square() { return Matrix(LD, LD, 0.0); }

// 95% critical values by the number of eigenvalues summed; case 3 counts the
// restricted constant as one more dimension, so its values start one row further down.
constexpr float CRIT_NO_CONSTANT[] = {3.84f, 12.56f, 24.31f, 39.89f, 59.46f, 82.49f,
                                      109.1f, 141.2f, 175.77f, 212.67f};
constexpr float CRIT_GENERAL_CONSTANT[] = {3.762f, 15.41f, 29.68f, 47.21f, 68.524f, 94.155f,
                                           124.24f, 155.99f, 192.88f, 233.135f};
constexpr float CRIT_RESTRICTED_CONSTANT[] = {1.0f, 9.24f, 19.96f, 34.91f, 53.11f, 76.07f,
                                              102.14f, 131.7f, 165.58f, 202.92f, 244.15f};

// A line to the output file; at the last estimation of a run also to the results file.
void put(Session& s, bool last, std::string_view line) {
    if (last) {
        report(s, line);
    } else {
        trace(s, line);
    }
}

void put_all(RecordFile& f, const std::vector<std::string>& records) {
    for (const auto& r : records) f.write_record(r);
}

// One free-format write of get(1..count).
template <class Get>
std::vector<std::string> free_values(int count, Get get) {
    FreeWriter w;
    for (int j = 1; j <= count; ++j) w.add(get(j));
    return w.finish();
}

// The title line, then ten blanks and four G15.4 values to a line; every group of four
// after the first repeats the title.
void vector_lines(Session& s, bool last, std::string_view title, Mat1<const double> X, int col, int nk) {
    for (int j0 = 1; j0 <= nk; j0 += 4) {
        put(s, last, title);
        Rec values;
        values.X(10);
        for (int j = j0; j <= std::min(nk, j0 + 3); ++j) values.G(15, 4, X(j, col));
        put(s, last, values.str());
    }
}

// Row i of H from field i of the fields scratch file, s values; false when a field
// holds fewer (it would take them from the next row) or a value that is not a finite
// number. A slash or a null value gives 0.
bool read_restriction_rows(Session& s, JohansenRun& run) {
    for (int i = 1; i <= run.nk(); ++i) {
        auto record = s.fields.read_record();
        if (!record) return false;
        std::vector<FreeTarget> row;
        for (int j = 1; j <= run.s; ++j) {
            run.H(i, j) = 0.0;
            row.emplace_back(run.H(i, j));
        }
        if (free_reader(std::vector<std::string>{*record}).read(row) != ReadStatus::ok) return false;
        for (int j = 1; j <= run.s; ++j)
            if (!std::isfinite(run.H(i, j))) return false;
    }
    return true;
}

// The restriction B = H phi of the run, asked at its first estimation. A matrix typed
// with a short row is refused and the question comes again; choosing no restriction
// leaves H the identity.
void ask_restriction(Session& s, JohansenRun& run) {
    const int nk = run.nk();
    for (;;) {
        run.reset_restriction();
        run.s = nk;
        s.PROMPT_LINES(1) = "NO RESTRICTIONS ON THE COINTEGRATING VECTOR";
        s.PROMPT_LINES(2) = "RESTRICT THE COINTEGRATING VECTOR ( B=He ) ";
        int choice = 1;
        CHOOSE_LINE(s, 2, choice, "JOHANSEN ESTIMIATION");
        if (choice != 2) return;

        int q = -1;
        while (q < 0 || q >= nk) {
            s.PROMPT_LINES(1) = "HOW MANY RESTRICTIONS DO YOU WANT TO IMPOSE? ";
            q = nk;
            ASK_INTEGER(s, "RESTRICTIONS", 1, q);
        }
        run.s = nk - q;
        s.PROMPT_LINES(1) = Rec().text("THE H MATRIX MUST BE ").I(3, nk).text(" BY ").I(3, run.s).str();
        s.PROMPT_LINES(2) = "ENTER THE H MATRIX NOW ";
        ASK_FIELDS_TO_SCRATCH(s, "MATRIX OF RESTRICTIONS", 2, nk);
        if (read_restriction_rows(s, run)) break;
        show_message(s, "OOOOOPS",
                     {Rec().text("EACH OF THE").I(3, nk).text(" ROWS OF H NEEDS").I(3, run.s).text(" NUMBERS").str(),
                      "THE RESTRICTION IS ASKED AGAIN"});
    }
    trace(s, " *** THE COINTEGRATING VECTOR IS RESTRICTED BY THE FOLLOWING H MATRIX *** ");
    for (int i = 1; i <= nk; ++i)
        for (const auto& r : free_values(run.s, [&](int j) { return run.H(i, j); })) trace(s, r);
}

// Appends sum_j B(j, i) x_j(t), t = 1..2000, as a new variable; missing wherever one
// of the VAR entries is. Refused when the data set is full or the name is left blank.
void store_combination(Session& s, const JohansenRun& run, const JohansenSolution& x, int i) {
    if (s.NVAR + 1 >= CNST_COL) {
        show_message(s, "STORE RESIDUAL", {"THE DATA SET HOLDS NO MORE VARIABLES", "NOTHING IS STORED"});
        return;
    }
    s.PROMPT_LINES(1) = "ENTER THE NAME OF THIS NEW VARIABLE  ";
    VarName name;
    ASK_TEXT(s, "STORE RESIDUAL", 1, name);
    if (name.blank()) return;
    const int col = ++s.NVAR;
    s.VAR_NAMES(col) = name;
    for (int t = 1; t <= MAXOBS; ++t) {
        double sum = 0.0;
        bool missing = false;
        for (int j = 1; j <= run.nk(); ++j) {
            const double v = s.DATA_X(run.var_list(j), t);
            missing = missing || is_missing(v);
            sum += x.B(j, i) * v;
        }
        s.DATA_X(col, t) = missing ? MISSING_VALUE : sum;
    }
}

// The lines of eigenvalue i, its work-file record and, at the last estimation, its
// window and the offer to store the combination.
void report_eigenvalue(Session& s, JohansenRun& run, const JohansenSolution& x, int i, bool last) {
    const int nk = run.nk();
    put(s, last, " ");
    put(s, last, Rec().text(" EIGENVALUE ").I(4, i).text(" REAL PART= ").G(15, 5, x.lambda(i)).str());
    vector_lines(s, last, " CORESPONDING EIGENVECTOR IS ", x.B.view(), i, nk);
    vector_lines(s, last, " CORESPONDING NORMALIZED EIGENVECTOR IS ", x.N.view(), i, nk);
    put_all(run.work, free_values(nk, [&](int j) { return x.N(j, i); }));
    if (!last) return;

    SHOW_RESULTS(s, "COINTEGRATING VECTORS");
    OPEN_RESULTS_FILE(s);
    s.PROMPT_LINES(1) = "CONTINUE                 ";
    s.PROMPT_LINES(2) = "STORE NORMALISED RESIDUALS";
    int choice = 1;
    CHOOSE_LINE(s, 2, choice, "JOHANSEN ESTIMATION");
    if (choice == 2) store_combination(s, run, x, i);
}

// The trace table; returns the suggested number of vectors: one more than the largest
// r whose asymptotic statistic exceeds its critical value.
int trace_table(Session& s, JohansenRun& run, const JohansenSolution& x, int T, bool last) {
    put(s, last, " ");
    put(s, last, "");
    put(s, last, " LIKELIHOOD RATIO TEST OF MAX r VECTORS");
    put(s, last, " " + std::string(79, '*'));
    put(s, last, "     TEST OF r=     ASYMPTOTIC     SMALL SAMPLE      CRITICAL");
    put(s, last, "                     LR TEST        LR TEST           VALUE");
    int g = 0;
    for (int r = 0; r < run.s; ++r) {
        const int p = run.s - r;
        const double cum = x.cum(p), ss = johansen_small_sample(run, T, cum);
        const double crit = johansen_critical_value(run.c, p);
        put(s, last, Rec().X(10).I(2, r).X(6).G(15, 4, cum).X(1).G(15, 4, ss).G(15, 4, crit).str());
        FreeWriter w;
        put_all(run.work, w.add(r).add(ss).add(crit).finish());
        if (cum > crit) g = r + 1;
    }
    return g;
}

// The number of vectors to assume, 0..s; an answer outside is asked again.
int ask_vectors(Session& s, int g, int S) {
    for (;;) {
        s.PROMPT_LINES(1) = " ENTER THE NUMBER OF VECTORS YOU WISH TO ASSUME ";
        int r = g;
        ASK_INTEGER(s, "NUMBER OF VECTORS", 1, r);
        if (r >= 0 && r <= S) return r;
        show_message(s, "NUMBER OF VECTORS", {Rec().text("THE NUMBER OF VECTORS IS 0 TO").I(3, S).str()});
    }
}

void write_matrix(RecordFile& mat, std::string_view name, const Matrix& a, int rows, int cols) {
    put_all(mat, matrix_file_records(name, a.view(), rows, cols));
}

// The rows of a matrix as the matrix file holds them: each one free-format write.
std::vector<std::string> matrix_rows(const Matrix& a, int rows, int cols) {
    std::vector<std::string> records = matrix_file_records("", a.view(), rows, cols);
    records.erase(records.begin());  // the header
    return records;
}

// SIG, ALPHA and the Wald tests of the last estimation, r >= 1.
void report_adjustment(Session& s, const JohansenRun& run, const JohansenMoments& m, const JohansenSolution& x,
                       int T, int r, RecordFile& mat) {
    const int n = run.n, nk = run.nk();
    JohansenAdjustment a;
    johansen_adjustment(s, run, m, x, T, r, a);

    write_matrix(mat, "SIGE", a.SIG, nk, r);
    report(s, " MATRIX OF SIGNIFICANT EIGENVECTORS");
    for (const auto& line : matrix_rows(a.SIG, nk, r)) report(s, line);

    write_matrix(mat, "ALPHA", a.ALPHA, n, r);
    report(s, " MATRIX ALPHA (PHI=ALPHA*BETA)");
    for (const auto& line : matrix_rows(a.ALPHA, n, r)) report(s, line);

    report(s, " WALD TESTS FOR THE ALPHA MATRIX ,");
    report(s, " TEST THAT THERE ARE NO COINTEGRATING VECTORS IN EACH EQUATION");
    for (int i = 1; i <= n; ++i)
        report(s, Rec().text(" TEST FOR EQUATION ").I(4, i).text("=").G(15, 4, a.W(i)).text(" CHISQ WITH ").I(2, r)
                      .text(" DEGREES OF FREEDOM").str());
}

void close_matrix_file(Session& s, RecordFile& mat) {
    if (!mat.close())
        show_message(s, "JOHANSEN ESTIMATION", {"THE MATRIX FILE COULD NOT BE WRITTEN", mat.path().string()});
}

}  // namespace

void JohansenRun::reset_restriction() {
    H.fill(0.0);
    for (int i = 1; i <= JOHANSEN_LD; ++i) H(i, i) = 1.0;
}

double johansen_critical_value(int c, int i) {
    auto pick = [i](const auto& table) {
        const int size = static_cast<int>(std::size(table));
        return i >= 1 && i <= size ? static_cast<double>(table[i - 1]) : 0.0;
    };
    switch (c) {
        case NO_CONSTANT: return pick(CRIT_NO_CONSTANT);
        case GENERAL_CONSTANT: return pick(CRIT_GENERAL_CONSTANT);
        case RESTRICTED_CONSTANT: return pick(CRIT_RESTRICTED_CONSTANT);
        default: return 0.0;
    }
}

void johansen_moments(Session& s, const JohansenRun& run, int T, JohansenMoments& m) {
    const int n = run.n, nk = run.nk();
    jm::MOMENT_ABT(s, run.R0.view(), run.R0.view(), n, n, T, m.S00.view(), LD);
    jm::MOMENT_ABT(s, run.R0.view(), run.R1.view(), n, nk, T, m.S0K.view(), LD);
    jm::MOMENT_ABT(s, run.R1.view(), run.R1.view(), nk, nk, T, m.SKK.view(), LD);
    jm::MOMENT_ABT(s, run.R1.view(), run.R0.view(), nk, n, T, m.SK0.view(), LD);
}

void johansen_solve(Session& s, const JohansenRun& run, const JohansenMoments& m, int T, JohansenSolution& x) {
    const int n = run.n, nk = run.nk(), S = run.s;
    Matrix H = run.H, Ht = square(), tmp = square();

    // The restricted moments H'SKK H (S x S), H'SK0 (S x n) and S0K H (n x S).
    Matrix SKKr = square(), SK0r = square(), S0Kr = square();
    jm::MTRANS(s, H.view(), Ht.view(), LD, nk);
    jm::MPROD(s, Ht.view(), S, nk, m.SKK.view(), nk, nk, tmp.view(), LD);
    jm::MPROD(s, tmp.view(), S, nk, H.view(), nk, S, SKKr.view(), LD);
    jm::MPROD(s, Ht.view(), S, nk, m.SK0.view(), nk, n, SK0r.view(), LD);
    jm::MPROD(s, m.S0K.view(), n, nk, H.view(), nk, S, S0Kr.view(), LD);

    Matrix L = square();
    if (!jm::CHOLESKY(s, SKKr.view(), S, LD, L.view())) {
        const std::vector<std::string> lines = {"THE MOMENT MATRIX OF THE LAGGED LEVELS IS NOT",
                                                "POSITIVE DEFINITE: ITS CHOLESKY FACTOR FAILED",
                                                "THE JOHANSEN ESTIMATION IS ABANDONED"};
        for (const auto& l : lines) report(s, " " + l);
        throw CommandAbandoned{"JOHANSEN ESTIMATION", lines};
    }

    // M = L^-1 SK0 S00^-1 S0K (L')^-1, symmetric S x S.
    Matrix S00 = m.S00, S00inv = square(), Linv = square(), LT = square(), LTinv = square();
    jm::MATINV(s, S00.view(), S00inv.view(), LD, n);
    jm::MATINV(s, L.view(), Linv.view(), LD, S);
    jm::MTRANS(s, L.view(), LT.view(), LD, S);
    jm::MATINV(s, LT.view(), LTinv.view(), LD, S);
    Matrix A1 = square(), A2 = square(), A3 = square(), M = square();
    jm::MPROD(s, Linv.view(), S, S, SK0r.view(), S, n, A1.view(), LD);
    jm::MPROD(s, A1.view(), S, n, S00inv.view(), n, n, A2.view(), LD);
    jm::MPROD(s, A2.view(), S, n, S0Kr.view(), n, S, A3.view(), LD);
    jm::MPROD(s, A3.view(), S, S, LTinv.view(), S, S, M.view(), LD);

    Matrix V = square(), phi = square();
    int rotations = 0;
    jm::JACOBI_EIGEN(s, M.view(), S, LD, x.lambda.view(), V.view(), rotations);

    // beta = H (L')^-1 v, so that beta'SKK beta = I.
    jm::MPROD(s, LTinv.view(), S, S, V.view(), S, S, phi.view(), LD);
    jm::MPROD(s, H.view(), nk, S, phi.view(), S, S, x.B.view(), LD);
    for (int i = 1; i <= S; ++i)
        for (int j = 1; j <= nk; ++j) x.N(j, i) = -x.B(j, i) / x.B(1, i);

    // The p-th smallest eigenvalue for p = 1..S; among equal values the later wins. The
    // eigenvalues themselves stay as they are.
    std::vector<bool> used(static_cast<std::size_t>(S) + 1, false);
    for (int p = 1; p <= S; ++p) {
        int best = 0;
        for (int i = 1; i <= S; ++i)
            if (!used[static_cast<std::size_t>(i)] && (best == 0 || x.lambda(i) <= x.lambda(best))) best = i;
        used[static_cast<std::size_t>(best)] = true;
        x.order(p) = best;
    }
    double sum = 0.0;
    for (int p = 1; p <= S; ++p) {
        sum += std::log(1.0 - x.lambda(x.order(p)));
        x.cum(p) = -static_cast<double>(T) * sum;
    }
}

double johansen_small_sample(const JohansenRun& run, int T, double cum) {
    return cum - static_cast<double>(run.n * run.k) * cum / static_cast<double>(T);
}

void johansen_adjustment(Session& s, const JohansenRun& run, const JohansenMoments& m, const JohansenSolution& x,
                         int T, int r, JohansenAdjustment& a) {
    const int n = run.n, nk = run.nk();
    for (int q = 1; q <= r; ++q)
        for (int j = 1; j <= nk; ++j) a.SIG(j, q) = x.B(j, x.order(run.s - q + 1));
    Matrix tmp = square();
    jm::MPROD(s, m.S0K.view(), n, nk, a.SIG.view(), nk, r, tmp.view(), LD);
    for (int i = 1; i <= n; ++i)
        for (int q = 1; q <= r; ++q) a.ALPHA(i, q) = -tmp(i, q);

    Matrix At = square(), P = square();
    jm::MTRANS(s, a.ALPHA.view(), At.view(), LD, std::max(n, r));
    jm::MPROD(s, a.ALPHA.view(), n, r, At.view(), r, n, P.view(), LD);
    for (int i = 1; i <= n; ++i) a.W(i) = static_cast<double>(T) * P(i, i) / (m.S00(i, i) - P(i, i));
}

void JOHANSEN_ESTIMATE(Session& s, JohansenRun& run, int T, int e) {
    OPEN_RESULTS_FILE(s);
    const bool first = e <= run.e1, last = e == run.eL;
    const int n = run.n, nk = run.nk();

    RecordFile mat;
    if (last && !mat.open_work(work_file(s, "JOHANSEN.MAT"), RecordFile::Mode::write, s.held_files()))
        throw CommandAbandoned{"JOHANSEN ESTIMATION",
                               file_not_written_lines("THE MATRIX FILE CANNOT BE OPENED",
                                                      work_file(s, "JOHANSEN.MAT").string(), mat.open_error())};

    JohansenMoments m;
    johansen_moments(s, run, T, m);
    if (last) {
        write_matrix(mat, "SOO", m.S00, n, n);
        write_matrix(mat, "SOK", m.S0K, n, nk);
        write_matrix(mat, "SKK", m.SKK, nk, nk);
        write_matrix(mat, "SKO", m.SK0, nk, n);
    }
    if (first) ask_restriction(s, run);

    JohansenSolution x;
    johansen_solve(s, run, m, T, x);
    for (int i = 1; i <= run.s; ++i) report_eigenvalue(s, run, x, i, last);
    if (last) write_matrix(mat, "EIGENVTR", x.B, nk, run.s);
    put_all(run.work, free_values(run.s, [&](int p) { return x.order(p); }));
    const int g = trace_table(s, run, x, T, last);
    if (!last) return;

    FreeWriter think;
    put_all(s.results, think.add(" I THINK THERE ARE ").add(g).add(" COINTEGRATING VECTORS").finish());
    SHOW_RESULTS(s, "TESTS");
    OPEN_RESULTS_FILE(s);
    const int r = ask_vectors(s, g, run.s);
    FreeWriter answer;
    for (const auto& line : answer.add(r).finish()) trace(s, line);
    if (r == 0) {
        s.results.close();
        close_matrix_file(s, mat);
        return;
    }
    report_adjustment(s, run, m, x, T, r, mat);
    SHOW_RESULTS(s, "CAUSALITY");
    close_matrix_file(s, mat);
}

}  // namespace velta
