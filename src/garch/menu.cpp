// GARCH_MAIN: the visit of menu command 38, one model after another until the user
// returns to the main window.
#include "garch/estimate.hpp"
#include "garch/setup.hpp"
#include "garch/state.hpp"
#include "shell/data_main.hpp"

namespace velta {

void GARCH_MAIN(Session& s) {
    GarchState& g = garch_state(s);
    s.HELP_FILE = "GARCH.HLP";
    g.GARCH_PAR.fill(0.0);
    g.GARCH_HCOV.fill(0.0);
    for (;;) {
        const int NP = garch_setup_model(s);
        if (NP == 0) return;
        int NK = 0;
        GARCH_ESTIMATE(s, NP, s.NLEAD_PAR(), NK);
        if (choose_line(s, GARCH_TITLE, {"ESTIMATE ANOTHER GARCH-M MODEL", "RETURN TO MAIN WINDOW"}, 2) != 1) return;
    }
}

}  // namespace velta
