/*
 * Computes the sines, cosines and index reversals that the transforms look up while they run. The
 * largest twiddle table is evaluated directly and the smaller ones are copied from it, so
 * trigonometry is called for one size only. Twiddles come before cosines, because building them
 * overwrites the cosine size in ip[1].
 */
#include <cmath>

#include "dsp/fft/FFT.h"

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {

void BuildTwiddleTable(int nw, int* ip, double* w) {
  ip[0] = nw;
  ip[1] = 1;
  if (nw <= 2) return;

  int h = nw / 2;
  const double delta = std::atan(1.0) / h;
  const double cos45 = std::cos(delta * h);
  w[0] = 1.0;
  w[1] = cos45;
  if (h == 4) {
    w[2] = std::cos(delta * 2);
    w[3] = std::sin(delta * 2);
  } else if (h > 4) {
    // Only transforms of 64 doubles or more (nw >= 16) read this table; shorter ones swap points
    // by fixed lists.
    BuildBitReversalTable(nw, ip);
    w[2] = 0.5 / std::cos(delta * 2);
    w[3] = 0.5 / std::cos(delta * 6);
    for (int j = 4; j < h; j += 4) {
      w[j] = std::cos(delta * j);
      w[j + 1] = std::sin(delta * j);
      w[j + 2] = std::cos(3 * delta * j);
      // Stored negated; SplitStage flips the sign on reading, so both must change together.
      w[j + 3] = -std::sin(3 * delta * j);
    }
  }

  // The tables of the smaller sizes, each from the one before it.
  int parent = 0;
  // For nw = 16 the tables start at 0, 8 and 12, with h = 8, 4 and 2.
  while (h > 2) {
    const int child = parent + h;
    h /= 2;
    w[child] = 1.0;
    w[child + 1] = cos45;
    if (h == 4) {
      w[child + 2] = w[parent + 4];
      w[child + 3] = w[parent + 5];
    } else if (h > 4) {
      w[child + 2] = 0.5 / w[parent + 4];
      w[child + 3] = 0.5 / w[parent + 6];
      for (int j = 4; j < h; j += 4) {
        w[child + j] = w[parent + 2 * j];
        w[child + j + 1] = w[parent + 2 * j + 1];
        w[child + j + 2] = w[parent + 2 * j + 2];
        w[child + j + 3] = w[parent + 2 * j + 3];
      }
    }
    parent = child;
  }
}

void BuildBitReversalTable(int nw, int* ip) {
  ip[2] = 0;
  ip[3] = 16;
  int m = 2;
  // For nw = 64 one pass turns 0, 16 into 0, 64, 32, 96 at ip[4..7].
  for (int l = nw; l > 32; l /= 4) {
    for (int j = m; j < 2 * m; ++j) {
      ip[m + j] = 4 * ip[j];
      ip[2 * m + j] = 4 * ip[j] + 16 * m;
    }
    m *= 2;
  }
}

void BuildCosineTable(int nc, int* ip, double* c) {
  ip[1] = nc;
  if (nc <= 1) return;
  const int h = nc / 2;
  const double delta = std::atan(1.0) / h;
  c[0] = std::cos(delta * h);
  c[h] = 0.5 * c[0];
  for (int j = 1; j < h; ++j) {
    c[j] = 0.5 * std::cos(delta * j);
    c[nc - j] = 0.5 * std::sin(delta * j);
  }
}

}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
