// Fast discrete transforms of power-of-two sizes on arrays of double: a
// complex DFT, a real DFT, the cosine and sine transforms of types II and III
// and those of symmetric and antisymmetric data (type I). Every transform
// works in place and scales nothing.
//
// The transforms share two caller-owned work tables that they build and
// enlarge on demand:
//   ip  ints: ip[0] = size nw of the twiddle table, ip[1] = size nc of the
//       cosine table, ip[2..] the bit-reversal table. Set ip[0] to 0 before
//       the first call: no table exists yet. At least 2 + sqrt(n) entries.
//   w   doubles: w[0 .. nw-1] twiddle factors, w[nw .. nw+nc-1] the cosine
//       table. Room for the two tables the largest transform in use builds:
//
//   transform                        twiddles built      cosines built
//                                    when     size       when     size
//   ComplexDFT                       n > 4nw  n/4        -        -
//   RealDFT                          n > 4nw  n/4        n > 4nc  n/4
//   DiscreteCosine/SineTransform     n > 4nw  n/4        n > nc   n
//   SymmetricCosine/Antisymmetric-   n > 8nw  n/8        n > 2nc  n/2
//   SineTransform
//
// Tables only grow: one built for a larger size serves every smaller
// transform. Building the twiddle table sets ip[1] to 1, so that the next
// transform that needs cosines builds them again behind the new twiddles.
//
// Sizes must be powers of two of at least 2 (checked in debug builds). No
// function allocates or keeps state of its own; two threads may share ip and
// w only while no call has to enlarge them.
#pragma once

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {

// a holds n/2 complex values, real and imaginary parts interleaved, in
// natural order. isgn >= 0: X[k] = sum_j x[j] e^(+2 pi i jk/(n/2));
// isgn < 0: the same with e^(-2 pi i jk/(n/2)). Transforming with isgn 1,
// then -1, and multiplying by 2/n gives the input back.
void ComplexDFT(int n, int isgn, double* a, int* ip, double* w);

// isgn >= 0: R[k] = sum_j a[j] cos(2 pi jk/n) (0 <= k <= n/2) and
// I[k] = sum_j a[j] sin(2 pi jk/n) (0 < k < n/2), stored as a[0] = R[0],
// a[1] = R[n/2], a[2k] = R[k], a[2k+1] = I[k]. isgn < 0 reads that packing
// and gives a[j] = (R[0] + R[n/2] cos(pi j))/2
//   + sum_{0<k<n/2} (R[k] cos(2 pi jk/n) + I[k] sin(2 pi jk/n)),
// so that forward, inverse and a factor 2/n give the input back.
void RealDFT(int n, int isgn, double* a, int* ip, double* w);

// isgn >= 0 (type III): a[k] = sum_{j<n} a[j] cos(pi j (k + 1/2)/n);
// isgn < 0 (type II): a[k] = sum_{j<n} a[j] cos(pi (j + 1/2) k/n).
void DiscreteCosineTransform(int n, int isgn, double* a, int* ip, double* w);

// isgn >= 0 (type III): a[k] = sum_{0<j<=n} A[j] sin(pi j (k + 1/2)/n) for
// 0 <= k < n, where A[j] = a[j] for j < n and A[n] = a[0].
// isgn < 0 (type II): S[k] = sum_{j<n} a[j] sin(pi (j + 1/2) k/n) for
// 0 < k <= n, stored as a[k] = S[k] for k < n and a[0] = S[n].
void DiscreteSineTransform(int n, int isgn, double* a, int* ip, double* w);

// Type I on the n + 1 values of a: a[k] = sum_{j<=n} a[j] cos(pi jk/n),
// 0 <= k <= n. t is scratch of n/2 + 1 values.
void SymmetricCosineTransform(int n, double* a, double* t, int* ip, double* w);

// Type I on a[1 .. n-1]: a[k] = sum_{0<j<n} a[j] sin(pi jk/n), 0 < k < n;
// a[0] becomes 0. t is scratch of n/2 + 1 values.
void AntisymmetricSineTransform(int n, double* a, double* t, int* ip, double* w);

// The table builders the transforms call; exposed for callers that size or
// inspect the tables themselves.
//
// Twiddles for transforms of up to 4nw doubles: ip[0] = nw, ip[1] = 1. With
// h = nw/2 and d = (pi/4)/h (when nw > 2): w[0] = 1, w[1] = cos(pi/4); for
// h = 4, w[2] = cos 2d and w[3] = sin 2d; for h > 4 the bit-reversal table is
// built, w[2] = 0.5/cos 2d, w[3] = 0.5/cos 6d and, for j = 4, 8, .. < h,
// w[j..j+3] = cos jd, sin jd, cos 3jd, -sin 3jd. The tables of half, quarter,
// .. the size follow while their h is above 2, each taken from its parent:
// 1, cos(pi/4), then the parent's w[4], w[5] when its own h is 4, else
// 0.5/parent w[4], 0.5/parent w[6] and every other group of four of the
// parent's entries. The table for transforms of m doubles starts at
// w + nw - m/4.
void BuildTwiddleTable(int nw, int* ip, double* w);
// ip[2] = 0, ip[3] = 16; then with m = 2 and l = nw, while l > 32: for
// j = m .. 2m-1, ip[m+j] = 4 ip[j] and ip[2m+j] = 4 ip[j] + 16m; m doubles,
// l quarters. ip[m .. 2m-1] then hold 8m times the p-bit reversal of 0 ..
// m-1 (m = 2^p) for every m reached.
void BuildBitReversalTable(int nw, int* ip);
// Cosines at c (the caller passes w + nw): ip[1] = nc; when nc > 1, with
// h = nc/2 and d = (pi/4)/h: c[0] = cos(pi/4), c[h] = c[0]/2 and, for
// 0 < j < h, c[j] = cos(jd)/2, c[nc-j] = sin(jd)/2.
void BuildCosineTable(int nc, int* ip, double* c);

}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
