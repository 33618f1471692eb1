/*
 * Numbers the per-type state slots, lists the open files that writers must avoid, and resets the
 * data set to its start-up contents. The counter is process-wide and atomic, so slot numbers stay
 * distinct.
 */
#include "core/session.hpp"

#include <atomic>

namespace velta {

std::size_t Session::next_state_index() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

std::vector<HeldFile> Session::held_files() const {
    std::vector<HeldFile> held;
    const auto add = [&](std::optional<FileIdentity> id, OpenError as) {
        if (id) held.push_back({*id, as});
    };
    for (const RecordFile* f : {&output, &results, &fields, &graph_reserved})
        add(f->identity(), f == &output ? OpenError::held_output : OpenError::held_work);
    for (const auto& identity : command_files) add(identity(), OpenError::held_work);
    return held;
}

void Session::initialise_data_set() {
    SWEPT_MOM.fill(0.0);
    DATA_X.fill(MISSING_VALUE);
    for (int v = 1; v <= MAXVAR; ++v) VAR_NAMES(v) = "";
    VAR_NAMES(CNST_COL) = "CNST";
    for (int t = 1; t <= MAXOBS; ++t) DATA_X(CNST_COL, t) = 1.0;
    NS = 1;
    NF = 2;
    FREQ = 0;
    NVAR = 0;
    HELP_FILE = "VELTA.HLP";
}

}  // namespace velta
