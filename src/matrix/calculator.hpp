// The matrix calculator (menu identifier 35): a store of named matrices, filled from
// matrix files or by hand, and operations on them — transpose, product, inverse,
// determinant, Cholesky decomposition, scalar multiple, sum, symmetric and general
// eigenvalues, print and delete. It has no connection with the data set: it never reads
// or changes DATA_X, the variable names, the sample or the regression block.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/array.hpp"
#include "core/session.hpp"
#include "matrix/calculator_store.hpp"

namespace velta {

// The calculator's long-lived state: the store (emptied at every entry) and the work
// storage kept between operations and entries.
struct MatrixCalculator {
    MatrixStore store;
    // The operands and the result, each a copy of a whole 15 x 15 slice.
    Array2<double> first{MAT_MAX, MAT_MAX, 0.0};
    Array2<double> second{MAT_MAX, MAT_MAX, 0.0};
    Array2<double> result{MAT_MAX, MAT_MAX, 0.0};
    Array1<double> eigenvalues{MAT_MAX, 0.0};  // real parts for a general matrix
    Array1<double> imaginary{MAT_MAX, 0.0};
    double determinant = 0.0;
    double scalar = 0.0;
    // The names typed last for MATRIX1 and MATRIX2, offered again.
    VarName name1, name2;
};

// The calculator, until the user leaves it.
void MATRIX_MAIN(Session& s);

// The store summary shown before each menu: the limits, then the names, five to a line.
std::vector<std::string> store_summary(const MatrixStore& store);

// Report records, each beginning with its printer control character.
std::vector<std::string> print_report(std::string_view name, Mat1<const double> a, int rows, int cols);
std::vector<std::string> determinant_report(std::string_view name, double det);
std::vector<std::string> symmetric_eigen_report(std::string_view name, Vec1<const double> values,
                                                Mat1<const double> vectors, int n);
std::vector<std::string> general_eigen_report(std::string_view name, Vec1<const double> real,
                                              Vec1<const double> imaginary, int n);

}  // namespace velta
