// REGRESSION_MAIN and MENUREG: the regression sub-menu, its entry resets and the swap
// of the output file.
#include <algorithm>
#include <filesystem>

#include "core/edit.hpp"

#include "regression/estimate.hpp"
#include "regression/regression.hpp"
#include "regression/equation_setup.hpp"
#include "regression/johansen_setup.hpp"
#include "regression/state.hpp"
#include "regression/step_response.hpp"
#include "shell/dialogs.hpp"
#include "shell/user_files.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

enum MenuItem { NEW = 1, ADAPT, STEP_RESPONSES, JOHANSEN, NEW_OUTPUT, CLOSE };

// Replaces the output file by one the user names. The old file stays open, and keeps
// the reports, until the new one has opened; Cancel, or a file that cannot be opened,
// keeps it. Another existing file is replaced only when the user says so.
void open_new_output_file(Session& s) {
    std::optional<std::string> name;
    for (;;) {
        name = ask_file_name(s, "NEWOUT.OUT", "new output file", FileChooser::save);
        if (!name) return;
        std::error_code ec;
        if (s.output.is_open() && std::filesystem::equivalent(*name, s.output.path(), ec)) return;  // already in use
        if (may_replace_file(s, *name, "new output file")) break;
    }
    RecordFile fresh;
    if (!open_user_file(s, fresh, *name)) {
        show_message(s, "OOOOPS", {"CANNOT OPEN THE OUTPUT FILE", *name, "THE REPORTS STILL GO TO", s.output.path().string()});
        return;
    }
    if (!s.output.close()) s.kit.MESSAGE_BOX("the output file could not be written completely", "VELTA");
    s.output = std::move(fresh);
}

// The Johansen analysis changes the regression block: "adapt" is refused after it.
void johansen(Session& s, RegressionState& r) {
    if (no_data_says_so(s, "JOHANSEN ESTIMATION")) return;
    JOHANSEN_MAIN(s, r.DATA_FIRST_DATE, r.DATA_LAST_DATE);
    r.NO_REG_YET = 1;
}

}  // namespace

int MENUREG(Session& s, int& choice) {
    trace(s, "IN MENUREG");
    for (;;) {
        s.PROMPT_LINES(1) = "start a new regression";
        s.PROMPT_LINES(2) = "adapt the last regression";
        s.PROMPT_LINES(3) = "equation step responses";
        s.PROMPT_LINES(4) = "johansen estimation";
        s.PROMPT_LINES(5) = "open new output file";
        s.PROMPT_LINES(6) = "close window";
        CHOOSE_LINE(s, 6, choice, "regression");
        // Cancel, and OK with no line selected while the cell holds 0 (after a
        // regression without constant), close the menu.
        if (choice < NEW || choice > CLOSE) choice = CLOSE;
        if (choice != NEW_OUTPUT) return choice;
        open_new_output_file(s);
    }
}

void REGRESSION_MAIN(Session& s, int& choice) {
    RegressionState& r = regression_state(s);
    s.HELP_FILE = "REG.HLP";
    r.NO_REG_YET = 1;
    reset_regression_module(s, r);
    if (s.NVAR + 1 + (r.RESERVED_COLS + 1) > MAXVAR) {
        const int needed = r.RESERVED_COLS + 2;  // the results' columns, the constant's included
        show_message(s, "REGRESSION ANALYSIS",
                     {"THE REGRESSION NEEDS" + edit_I(needed, 3) + " FREE COLUMNS FOR ITS RESULTS AND",
                      "SCRATCH SERIES; WITH" + edit_I(s.NVAR, 3) + " VARIABLES HELD ONLY" +
                          edit_I(std::max(MAXVAR - s.NVAR, 0), 3) + " ARE FREE.",
                      "DELETE VARIABLES (Data/Transform) TO MAKE ROOM"});
        return;
    }
    if (s.NOBS > MAXOBS) return;

    for (;;) {
        switch (MENUREG(s, choice)) {
        case NEW:
            if (no_data_says_so(s, "REGRESSION ANALYSIS")) break;
            if (new_regression(s, r, choice)) estimate_equation(s, r);
            break;
        case ADAPT:
            if (adapt_regression(s, r)) estimate_equation(s, r);
            break;
        case STEP_RESPONSES:
            STEP_RESPONSE(s, r.ACF_LAGS);
            break;
        case JOHANSEN:
            johansen(s, r);
            break;
        default:
            return;
        }
    }
}

}  // namespace velta
