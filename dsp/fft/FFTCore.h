// The building blocks the transforms of FFT.h share, on tables already built
// (ip[0] twiddles for the size, ip[1] cosines for the size).
#pragma once

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {
namespace FFTCore {

// The complex DFT of n doubles (n/2 points) in natural order: sign +1 with
// e^(+i..), -1 with e^(-i..).
void ComplexForward(int n, double* a, const int* ip, const double* w);
void ComplexBackward(int n, double* a, const int* ip, const double* w);

// The real DFT of n doubles without its last step: the complex transform of
// the pairs and the pass that separates the spectra of the even and odd
// samples. a[0] and a[1] are left as the transform of the pairs gave them.
void RealForwardPairs(int n, double* a, const int* ip, const double* w, int nc, const double* c);
// The inverse of RealForwardPairs: the pass that joins the two half spectra,
// then the backward complex transform.
void RealBackwardPairs(int n, double* a, const int* ip, const double* w, int nc, const double* c);

}  // namespace FFTCore
}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
