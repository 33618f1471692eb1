// Instrumental-variable estimation is not part of this build: the technique can be
// chosen and the regressor list edited, and the estimation says it is not available.
#include "regression/iv.hpp"

namespace velta {

void iv_lists(Session&, RegressionState&) {}

void iv_estimate(Session& s, RegressionState&) { s.kit.MESSAGE_BOX("Command not implemented", "default"); }

}  // namespace velta
