// A session for the matrix calculator and its files: the shell fixture with the output,
// results and fields scratch files open in its own work directory, and the answers that
// drive the calculator's menus written as small phrases.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "core/paths.hpp"
#include "core/records.hpp"
#include "matrix/calculator.hpp"
#include "../shell/shell_fixture.hpp"

namespace velta::testing {

struct CalculatorFixture : ShellFixture {
    explicit CalculatorFixture(const std::string& input = "") : ShellFixture(input) {
        s.output.open(dir / "velta.out", RecordFile::Mode::write);
        s.results.open(work_file(s, "OUT.TMP"), RecordFile::Mode::write);
        s.fields.open(work_file(s, "OUT1.TMP"), RecordFile::Mode::update);
    }
    MatrixStore& store() { return s.state<MatrixCalculator>().store; }

    // One entry into the calculator with these answers; "CLOSE WINDOW" is added.
    void run(const std::string& answers) {
        answer(answers + "4\n");
        MATRIX_MAIN(s);
    }
    std::vector<std::string> output() {
        s.output.flush();
        return *read_all_records(dir / "velta.out");
    }
    // The value of element (i, j) of the stored matrix named `name`.
    double at(const std::string& name, int i, int j) {
        const int k = store().find(name);
        EXPECT_NE(k, 0) << name;
        return k ? store().MAT_STORE(k)(i, j) : 0.0;
    }
    std::vector<int> size_of(const std::string& name) {
        const int k = store().find(name);
        return k ? std::vector<int>{store().rows(k), store().cols(k)} : std::vector<int>{};
    }
};

// Answers of "ENTER MATRICIES BY HAND" for one matrix: name, rows, columns, then the rows.
inline std::string typed(const std::string& name, int rows, int cols, std::initializer_list<std::string> row_texts) {
    std::string a = name + "\n" + std::to_string(rows) + "\n" + std::to_string(cols) + "\n";
    for (const auto& r : row_texts) a += r + "\n";
    return a;
}

// From the main menu: enter these matrices by hand, then a blank name back to the menu.
inline std::string enter(std::initializer_list<std::string> matrices) {
    std::string a = "1\n2\n";
    for (const auto& m : matrices) a += m;
    return a + "\n";
}

// From the main menu: a line of the first, algebra or eigenvalue sub-menu, then its names.
inline std::string menu_op(int main_line, int sub_line, std::initializer_list<std::string> names) {
    std::string a = std::to_string(main_line) + "\n" + std::to_string(sub_line) + "\n";
    for (const auto& n : names) a += n + "\n";
    return a;
}
inline std::string first_op(int line, std::initializer_list<std::string> names) { return menu_op(1, line, names); }
inline std::string algebra(int line, std::initializer_list<std::string> names) { return menu_op(2, line, names); }
inline std::string eigen(int line, std::initializer_list<std::string> names) { return menu_op(3, line, names); }

}  // namespace velta::testing
