// The set-up file reader on its own: the forms a row may take in a hand-written file.
#include <gtest/gtest.h>

#include "core/records.hpp"
#include "statespace/setup_files.hpp"
#include "statespace_fixture.hpp"

namespace velta {
namespace {

using testing::statespace_fixtures;

TEST(SetupFiles, OneLineAndCommaFormsReadAsTheDialogsTwoLineForm) {
    // The dialogs' T.KAL of five states: each row on two lines (three values, two).
    auto written = read_all_records(statespace_fixtures() / "five_states" / "T.KAL");
    ASSERT_TRUE(written);
    std::vector<std::string> one_line = {"1 0 0 0 0.5", "0 1 0 0 0", "0 0 1 0 0", "0 0 0 1 0", "0 0 0 0 1",
                                         "   2   PARAMETERS TO BE MAXIMIZED", "1 1", "5 5"};
    // Commas, a D exponent (5D-1 reads as 0.5), text after a complete row, rows split across
    // lines, any title after the count, a split position pair and a trailing empty record all read
    // as the same matrix.
    std::vector<std::string> commas = {"1.0, 0, 0, 0, 5D-1 ignored after the row", "0,1,0,0,0", "0 , 0,1", "0 0",
                                       "0,0,0,1.,0", "0.0 0.0 0.0 0.0 1.0E0", "   2  any title at all",
                                       "1,1", "5", "5", ""};
    const KalMatrixReading a = parse_kal_matrix(KalFile::T, *written, 1, 5, 0);
    ASSERT_FALSE(a.fault) << a.fault->reason;
    for (const auto* form : {&one_line, &commas}) {
        const KalMatrixReading b = parse_kal_matrix(KalFile::T, *form, 1, 5, 0);
        ASSERT_FALSE(b.fault) << b.fault->record << " " << b.fault->reason;
        // Both the values and the maximized list must match the baseline exactly.
        EXPECT_EQ(b.matrix.values, a.matrix.values);
        EXPECT_EQ(b.matrix.maximized, a.matrix.maximized);
    }
    EXPECT_EQ(a.matrix.value(1, 5), 0.5);
    EXPECT_EQ(a.matrix.maximized, (std::vector<KalPosition>{{1, 1}, {5, 5}}));
}

TEST(SetupFiles, FaultLinesNameTheFileAndTheRecord) {
    // W is 1 by 1, so the listed element (2,1) on the third record is out of range.
    KalMatrixReading r = parse_kal_matrix(KalFile::W, {" 1", "   1   PARAMETERS TO BE MAXIMIZED", " 2 1"}, 1, 1, 0);
    ASSERT_TRUE(r.fault);
    EXPECT_EQ(kal_fault_lines(*r.fault),
              (std::vector<std::string>{"ERROR IN DATA FILE W.KAL", "RECORD 3: (2,1) IS OUTSIDE THE  1 BY  1 MATRIX"}));
}

}  // namespace
}  // namespace velta
