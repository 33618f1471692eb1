#include "statespace/estimate.hpp"

namespace velta {

// The estimation comes with the filter; until then a visit ends here.
void KALMAN_ESTIMATE(Session&, Array1<double>&, int&, int&, int&, Array1<VarName>&, Array2<double>&) {}

}  // namespace velta
