// Scripted sessions that leave a list dialog by Cancel or its close button: the command
// ends there, quietly, and the main menu takes the next line.
#include <gtest/gtest.h>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

using namespace velta::testing;

TEST(LeavingDialogs, AListDialogLeftEndsTheCommand) {
    struct Case {
        const char* what;
        std::string to_dialog;  // from the main menu to the list dialog
        const char* title;
    } cases[] = {
        {"table of selected variables", "Data/Print\n2\n", "DISPLAY DATA"},
        {"I.V. endogenous list",
         "30\n1\n196001\n200804\n2\n1\n0\nREALCONS\nADD\nREALDPI\n\n\nEND\n\n\n\n", "ENDOGENOUS VARIABLE LIST"},
        {"regressor list", "30\n1\n196001\n200804\n1\n1\n0\nREALCONS\n", "REGRESSION ANALYSIS"},
    };
    for (const auto& c : cases)
        for (const char* leave : {"!cancel", "!close"}) {
            SCOPED_TRACE(std::string(c.what) + " " + leave);
            auto r = run_velta(fresh_dir("e2e-leave"), start_with_macro() + c.to_dialog + leave + "\nquit\n");
            EXPECT_EQ(r.status, 0) << "the main menu took \"quit\"\n" << r.err;
            // Shown once, not again: every list dialog shows the label "chosen vars.".
            const auto at = r.out.find("--- dialog \"" + std::string(c.title) + "\" ---\n  (*) ADD");
            ASSERT_NE(at, std::string::npos) << r.out;
            EXPECT_EQ(count_of(r.out.substr(at), "  chosen vars.\n"), 1) << r.out.substr(at);
            EXPECT_EQ(count_of(r.out, "NOT FOUND"), 0);
            EXPECT_EQ(count_of(r.out, "=== window \"REGRESSION RESULTS\""), 0) << "nothing was estimated";
            EXPECT_EQ(count_of(r.out, "=== window \"TABLE OF DATA\""), 0);
        }
}

}  // namespace
}  // namespace velta
