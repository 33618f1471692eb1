// The complex discrete Fourier transform of the spectrum estimate, in place and
// unscaled, for any number of points.
#pragma once

#include "core/array.hpp"

namespace velta {

// DATA(1..2 NN) holds NN complex points as (real, imaginary) pairs; they are replaced by
// Z(k) = sum over j = 1..NN of z(j) exp(ISIGN 2 pi i (j - 1)(k - 1) / NN), k = 1..NN.
// A power of two goes through the radix-2 passes; any other length is summed directly
// with exactly reduced angles, so every length gets the exact transform. Nothing
// beyond DATA(2 NN) is touched; NN below 1 does nothing.
void FFT_COMPLEX(Vec1<double> DATA, int NN, int ISIGN);

}  // namespace velta
