#include "matrix/calculator.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "core/text.hpp"
#include "matrix/matrix_files.hpp"
#include "matrix/variants.hpp"
#include "shell/dialogs.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

namespace cm = calculator_matrix;

constexpr std::string_view TITLE = "MATRIX";
constexpr int LD = MAT_MAX;  // the leading dimension of every work matrix
constexpr int CHOLESKY_ORDER_MAX = 12;

enum class Op {
    leave, first_menu, algebra_menu, eigen_menu,
    read_write, enter, print, remove,
    transpose, product, inverse, determinant, decompose, scalar, sum,
    symmetric_eigen, general_eigen,
};

bool needs_second(Op op) { return op == Op::product || op == Op::sum; }

bool makes_matrix(Op op) {
    return op == Op::transpose || op == Op::product || op == Op::inverse || op == Op::decompose ||
           op == Op::scalar || op == Op::sum;
}

// With 15 matrices stored everything but these is refused, printing and the determinant
// included although they make no matrix.
bool works_on_full_store(Op op) {
    return op == Op::remove || op == Op::symmetric_eigen || op == Op::general_eigen;
}

// ---- menus --------------------------------------------------------------------------

struct MenuLine {
    std::string_view text;
    Op op;
};

constexpr MenuLine MAIN_MENU[] = {
    {"CREATE/PRINT/DELETE MATRIX", Op::first_menu},
    {"MATRIX ALGEBRA", Op::algebra_menu},
    {"EIGENVALUES/VECTORS", Op::eigen_menu},
    {"CLOSE WINDOW", Op::leave},
};
constexpr MenuLine FIRST_MENU[] = {
    {"READ OR WRITE MATRICIES", Op::read_write},
    {"ENTER MATRICIES BY HAND", Op::enter},
    {"PRINT MATRIX", Op::print},
    {"DELETE MATRIX1", Op::remove},
};
// The operation's word begins in column 30.
constexpr MenuLine ALGEBRA_MENU[] = {
    {"NEWMATRIX=MATRIX1`           TRANSPOSE", Op::transpose},
    {"NEWMATRIX=MATRIX1.MATRIX2    MULTIPLICATION", Op::product},
    {"NEWMATRIX=MATRIX1**(-1)      INVERSE", Op::inverse},
    {"VALUE    =|MATRIX1|          DETERMINANT", Op::determinant},
    {"NEWMATRIX*NEWMATRIX`=MATRIX1 DECOMPOSE", Op::decompose},
    {"SCALER MULTIPLICATION OF MATRIX1", Op::scalar},
    {"NEWMATRIX=MATRIX1+MATRIX2    ADDITION", Op::sum},
};
constexpr MenuLine EIGEN_MENU[] = {
    {"EIGENVALUES AND VECTORS OF SYMETRIC MATRIX1", Op::symmetric_eigen},
    {"EIGENVALUES ONLY FOR NON-SYMETRIC MATRIX", Op::general_eigen},
};

// The chosen line's operation; Cancel, or OK with nothing chosen, gives `otherwise`.
Op choose(Session& s, std::span<const MenuLine> lines, Op otherwise) {
    int n = 0;
    for (const MenuLine& l : lines) s.PROMPT_LINES(++n) = l.text;
    int choice = 0;
    CHOOSE_LINE(s, n, choice, TITLE);
    return choice >= 1 && choice <= n ? lines[static_cast<std::size_t>(choice - 1)].op : otherwise;
}

Op choose_operation(Session& s) {
    switch (choose(s, MAIN_MENU, Op::leave)) {
    case Op::first_menu: return choose(s, FIRST_MENU, Op::leave);
    case Op::algebra_menu: return choose(s, ALGEBRA_MENU, Op::leave);
    case Op::eigen_menu: return choose(s, EIGEN_MENU, Op::symmetric_eigen);
    default: return Op::leave;
    }
}

// ---- questions and messages -------------------------------------------------------

void message(Session& s, std::string_view line) { show_message(s, TITLE, {std::string(line)}); }

void ask_name(Session& s, std::string_view prompt, VarName& name) {
    s.PROMPT_LINES(1) = prompt;
    ASK_TEXT(s, TITLE, 1, name);
}

// Asked again while the answer names a stored matrix. A blank answer (also Cancel)
// abandons the operation: a blank name could never be looked up again.
bool ask_new_name(Session& s, const MatrixStore& store, VarName& name) {
    for (;;) {
        ask_name(s, "INPUT THE NAME OF THE NEW MATRIX", name);
        if (name.blank()) return false;
        if (store.find(name) == 0) return true;
        message(s, "DUPLICATE VARIABLE NAME");
    }
}

// Writes a report and shows it. A line that cannot be written ends the report, and a
// message replaces the results window.
void show_report(Session& s, const std::vector<std::string>& lines) {
    OPEN_RESULTS_FILE(s);
    for (const std::string& line : lines) {
        report(s, line);
        if (s.output.write_failed() || s.results.write_failed()) break;
    }
    const bool output_ok = s.output.flush();
    if (!s.results.flush() || !output_ok) {
        s.results.close();
        show_message(s, TITLE, {"ERROR IN CALCULATION", "OPERATION ABANDONED"});
        return;
    }
    SHOW_RESULTS(s, TITLE);
}

// ---- report layouts ------------------------------------------------------------------

std::string name8(std::string_view name) { return pad(name, 8); }

// A repeated G field over a list, `per_record` to a record, each record after a blank.
std::vector<std::string> g_records(std::span<const double> values, int per_record, int w, int d) {
    auto out = edit_list(values, per_record, [w, d](double v) { return edit_G(v, w, d); });
    for (auto& r : out) r = " " + r;
    return out;
}

void append_records(std::vector<std::string>& out, std::vector<std::string> more) {
    for (auto& r : more) out.push_back(std::move(r));
}

// ---- the operations ----------------------------------------------------------------

struct Sizes {
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
};

// What one operation leaves: a new matrix of rows x cols in the result work matrix,
// a report, or nothing (a refusal, or a deletion).
struct Outcome {
    int rows = 0, cols = 0;  // > 0: a new matrix
    std::vector<std::string> report;
};

Outcome refuse(Session& s, std::string_view line) {
    message(s, line);
    return {};
}

Outcome made(int rows, int cols) { return {rows, cols, {}}; }

constexpr std::string_view NOT_SQUARE = " MATRIX IS NOT SQUARE";
constexpr std::string_view NOT_CONFORMABLE = "MATRICIES ARE NOT CONFORMABLE";

// The symmetric eigenproblem reads one triangle only, so a matrix that is not symmetric
// would get the eigenvalues of another matrix. Symmetric means every pair of mirrored
// elements differs by at most SYMMETRY_TOLERANCE times the largest magnitude in the
// matrix: far above the rounding of a product or an inverse of a symmetric matrix
// (a few units of 1e-16 times its condition), far below any typed asymmetry.
constexpr double SYMMETRY_TOLERANCE = 1.0e-8;

bool symmetric_within_tolerance(Mat1<const double> A, int n) {
    double largest = 0.0;
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) largest = std::max(largest, std::fabs(A(i, j)));
    for (int j = 2; j <= n; ++j)
        for (int i = 1; i < j; ++i)
            if (!(std::fabs(A(i, j) - A(j, i)) <= SYMMETRY_TOLERANCE * largest)) return false;
    return true;
}

Outcome compute(Session& s, MatrixCalculator& c, Op op, std::string_view name, const Sizes& z) {
    auto A = c.first.view(), B = c.second.view(), R = c.result.view();
    const int n = z.r1;
    const bool square = z.r1 == z.c1;
    switch (op) {
    case Op::transpose:
        cm::MTRANS(s, A, R, LD, LD);
        return made(z.c1, z.r1);
    case Op::product:
        if (z.c1 != z.r2) return refuse(s, NOT_CONFORMABLE);
        cm::MPROD(s, A, z.r1, z.c1, B, z.r2, z.c2, R, LD);
        return made(z.r1, z.c2);
    case Op::inverse:
        if (!square) return refuse(s, NOT_SQUARE);
        if (!cm::MATINV(s, A, R, LD, n)) return refuse(s, "MATRIX HAS A ROW OF ZEROS; NO INVERSE STORED");
        return made(n, n);
    case Op::determinant:
        if (!square) return refuse(s, NOT_SQUARE);
        cm::MATDET(s, A, LD, n, c.determinant);
        return {0, 0, determinant_report(name, c.determinant)};
    case Op::decompose:
        if (!square) return refuse(s, NOT_SQUARE);
        if (n > CHOLESKY_ORDER_MAX) return refuse(s, "DECOMPOSITION TAKES AT MOST 12x12; NOTHING STORED");
        if (!cm::CHOLESKY(s, A, n, LD, R)) return refuse(s, "MATRIX IS NOT POSITIVE DEFINITE; NOTHING STORED");
        return made(n, n);
    case Op::scalar:
        s.PROMPT_LINES(1) = "INPUT THE VALUE OF THE SCALAR";
        ASK_REAL(s, TITLE, 1, c.scalar);
        for (int j = 1; j <= z.c1; ++j)
            for (int i = 1; i <= z.r1; ++i) R(i, j) = c.scalar * A(i, j);
        return made(z.r1, z.c1);
    case Op::sum:
        if (z.r1 != z.r2 || z.c1 != z.c2) return refuse(s, NOT_CONFORMABLE);
        for (int j = 1; j <= z.c1; ++j)
            for (int i = 1; i <= z.r1; ++i) R(i, j) = A(i, j) + B(i, j);
        return made(z.r1, z.c1);
    case Op::print:
        return {0, 0, print_report(name, A, z.r1, z.c1)};
    case Op::symmetric_eigen: {
        if (!square) return refuse(s, NOT_SQUARE);
        if (!symmetric_within_tolerance(A, n)) {
            show_message(s, TITLE, {"MATRIX IS NOT SYMMETRIC; FOR ITS EIGENVALUES CHOOSE",
                                    "EIGENVALUES ONLY FOR NON-SYMETRIC MATRIX"});
            return {};
        }
        int rotations = 0;  // not reported; a stalled iteration gives the values reached
        cm::JACOBI_EIGEN(s, A, n, LD, c.eigenvalues.view(), R, rotations);
        return {0, 0, symmetric_eigen_report(name, c.eigenvalues.view(), R, n)};
    }
    case Op::general_eigen:
        if (!square) return refuse(s, NOT_SQUARE);
        cm::BALANCE_MATRIX(s, A, n, LD);
        cm::HESSENBERG_REDUCE(s, A, n, LD);
        cm::HESSENBERG_QR_EIGEN(s, A, n, LD, c.eigenvalues.view(), c.imaginary.view());
        return {0, 0, general_eigen_report(name, c.eigenvalues.view(), c.imaginary.view(), n)};
    default:
        return {};
    }
}

// One operation on stored matrices, from the names to the stored result or the report.
void run_operation(Session& s, MatrixCalculator& c, Op op) {
    MatrixStore& store = c.store;
    const bool two = needs_second(op);
    ask_name(s, "INPUT THE NAME OF MATRIX1", c.name1);
    if (two) ask_name(s, "INPUT THE NAME OF MATRIX2", c.name2);
    const int k1 = store.find(c.name1);
    const int k2 = two ? store.find(c.name2) : 0;
    if (k1 == 0 || (two && k2 == 0)) return message(s, "INVALID VARIABLE NAME; TRANSFORMATION ABANDONED");
    if (store.full() && !works_on_full_store(op)) return message(s, "MAXIMUM NUMBER OF MATRICIES ALLREADY EXISTS");
    VarName new_name;
    if (makes_matrix(op) && !ask_new_name(s, store, new_name)) return;

    if (op == Op::remove) return store.remove(k1);
    // The routines work on copies, so an operation never changes what it reads.
    c.first = store.MAT_STORE(k1);
    Sizes z{store.rows(k1), store.cols(k1)};
    if (two) {
        c.second = store.MAT_STORE(k2);
        z.r2 = store.rows(k2);
        z.c2 = store.cols(k2);
    }
    const Outcome out = compute(s, c, op, store.MAT_NAMES(k1), z);
    if (out.rows > 0) store.append(new_name, c.result.view(), out.rows, out.cols);
    if (!out.report.empty()) show_report(s, out.report);
}

}  // namespace

std::vector<std::string> store_summary(const MatrixStore& store) {
    std::vector<std::string> lines = {"MAX NO. OF MATRICIES=15 MAX SIZE=15x15", "EXISTING MATRICIES ARE"};
    for (int k = 1; k <= store.MAT_COUNT; ++k) {
        if ((k - 1) % 5 == 0) lines.emplace_back();
        else lines.back() += ' ';
        lines.back() += store.MAT_NAMES(k).str();
    }
    return lines;
}

std::vector<std::string> print_report(std::string_view name, Mat1<const double> a, int rows, int cols) {
    std::vector<std::string> out = {Rec().text(" MATRIX ").A(8, name8(name)).str()};
    std::vector<double> row(static_cast<std::size_t>(cols));
    for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= cols; ++j) row[static_cast<std::size_t>(j - 1)] = a(i, j);
        append_records(out, g_records(row, 6, 12, 5));
    }
    return out;
}

std::vector<std::string> determinant_report(std::string_view name, double det) {
    return {Rec().text(" THE DETERMINATE OF MATRIX ").A(8, name8(name)).text(" IS ").G(15, 5, det).str()};
}

std::vector<std::string> symmetric_eigen_report(std::string_view name, Vec1<const double> values,
                                                Mat1<const double> vectors, int n) {
    std::vector<std::string> out = {Rec().text(" THE EIGENVALUES FOR MATRIX ").A(8, name8(name)).text(" ARE ").str()};
    append_records(out, g_records(std::span<const double>(values.data(), static_cast<std::size_t>(n)), 4, 20, 5));
    out.push_back(Rec().text(" THE EIGENVECTORS FOR MATRIX ").A(8, name8(name)).text(" ARE (BY COLUMNS)").str());
    for (int i = 1; i <= n; ++i) {
        FreeWriter w;
        for (int j = 1; j <= n; ++j) w.add(vectors(i, j));
        append_records(out, w.finish());
    }
    return out;
}

std::vector<std::string> general_eigen_report(std::string_view name, Vec1<const double> real,
                                              Vec1<const double> imaginary, int n) {
    std::vector<std::string> out = {
        Rec().text(" THE EIGENVALUES FOR MATRIX ").A(8, name8(name)).text(" ARE ").str(),
        Rec().X(10).text("REAL PART ").X(5).text("IMAGINARY PART").str(),
    };
    for (int i = 1; i <= n; ++i) out.push_back(Rec().X(5).G(15, 5, real(i)).X(5).G(15, 5, imaginary(i)).str());
    return out;
}

void MATRIX_MAIN(Session& s) {
    s.HELP_FILE = "MAT.HLP";
    MatrixCalculator& c = s.state<MatrixCalculator>();
    c.store.MAT_COUNT = 0;
    for (;;) {
        show_message(s, TITLE, store_summary(c.store));
        SHOW_MATRIX_LIST(s, c.store.MAT_NAMES.view(), c.store.MAT_COUNT);
        const Op op = choose_operation(s);
        if (op == Op::leave) return;
        if (op == Op::read_write) MATRIX_FILE(s, c.store);
        else if (op == Op::enter) MATRIX_ENTER(s, c.store);
        else run_operation(s, c, op);
    }
}

}  // namespace velta
