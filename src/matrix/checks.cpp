/*
 * Builds the messages that abandon a matrix command, and writes the singular-matrix report.
 */
#include "matrix/checks.hpp"

#include "core/freefmt.hpp"

namespace velta::matrix_detail {

void abandon(std::string_view title, std::string_view line) {
    throw CommandAbandoned{std::string(title), {std::string(line), "OPERATION ABANDONED"}};
}

void bad_size(std::string_view routine) {
    abandon("MATRIX", "MATRIX SIZE OUT OF RANGE IN " + std::string(routine));
}

void write_singular_report(Session& s, Mat1<const double> a) {
    RecordFile& f = s.results.is_open() ? s.results : s.output;
    // With neither file open, the report is dropped.
    if (!f.is_open()) return;
    f.write_record(" SINGULAR MATRIX");
    FreeWriter row;
    for (long i = 1; i <= a.rows(); ++i) {
        for (long j = 1; j <= a.cols(); ++j) row.add(a(i, j));
        // finish is called after every row, so each row starts its own records.
        for (const auto& rec : row.finish()) f.write_record(rec);
    }
}

}  // namespace velta::matrix_detail
