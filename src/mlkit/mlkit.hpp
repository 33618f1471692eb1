// The maximum-likelihood kit: everything the three likelihood models use of it.
// Including this header gives the whole interface; the parts live beside it:
//   profile.hpp      the per-model constants and trace rules
//   objective.hpp    the objective contract and ML_OBJECTIVE
//   line_search.hpp  LINE_MINIMISE, LINE_OBJECTIVE, BRACKET_MINIMUM, BRENT
//   minimiser.hpp    DFPMIN and NUM_GRADIENT
//   hessian.hpp      NUM_HESSIAN, INVERT_HESSIAN, standard errors
//   driver.hpp       DFP_DRIVER and MAXLIK
//   end_check.hpp    the gradient at the solution, its check, estimate()
//   summaries.hpp    RESID_MOMENTS, ACF_BOX_LJUNG and the residual summary block
#pragma once

#include "mlkit/driver.hpp"
#include "mlkit/end_check.hpp"
#include "mlkit/hessian.hpp"
#include "mlkit/line_search.hpp"
#include "mlkit/minimiser.hpp"
#include "mlkit/objective.hpp"
#include "mlkit/profile.hpp"
#include "mlkit/summaries.hpp"
