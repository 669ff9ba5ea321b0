#include "platform/win32/wic/SeparableScaling.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace Win32Imaging {
namespace {

// The source pixels behind each destination pixel along one axis, for the
// destination indices of one part: destination index i reads count[i]
// consecutive source pixels from first[i], with weights from offset[i]. The
// weights of every index add up to sum.
struct AxisWeights {
  std::vector<unsigned> first;
  std::vector<unsigned> count;
  std::vector<unsigned> offset;
  std::vector<uint32_t> weights;
  uint64_t sum = 1;
  unsigned widest = 1;  // the largest count

  void Add(unsigned sourceIndex, uint32_t weight) {
    if (count.back() == 0) first.back() = sourceIndex;
    ++count.back();
    weights.push_back(weight);
  }
  void Begin() {
    first.push_back(0);
    count.push_back(0);
    offset.push_back(static_cast<unsigned>(weights.size()));
  }
  // Smallest whole weights with the same ratios.
  void Reduce() {
    uint64_t divisor = sum;
    for (uint32_t weight : weights) divisor = std::gcd(divisor, uint64_t{weight});
    if (divisor > 1) {
      for (uint32_t& weight : weights) weight = static_cast<uint32_t>(weight / divisor);
      sum /= divisor;
    }
    for (unsigned n : count) widest = std::max(widest, n);
  }
};

// Fant: destination pixel d covers [d * s / n, (d + 1) * s / n) of the source
// (s source and n destination pixels); counted in units of 1/n source pixel
// it is [d * s, (d + 1) * s), and source pixel k is [k * n, (k + 1) * n).
AxisWeights AreaWeights(uint64_t sourceSide, uint64_t destinationSide, unsigned from, unsigned length) {
  AxisWeights axis;
  for (uint64_t d = from; d < uint64_t{from} + length; ++d) {
    axis.Begin();
    const uint64_t low = d * sourceSide, high = (d + 1) * sourceSide;
    for (uint64_t k = low / destinationSide; k <= (high - 1) / destinationSide; ++k) {
      const uint64_t covered = std::min(high, (k + 1) * destinationSide) - std::max(low, k * destinationSide);
      axis.Add(static_cast<unsigned>(k), static_cast<uint32_t>(covered));
    }
  }
  axis.sum = sourceSide;
  axis.Reduce();
  return axis;
}

// Linear: the centre of destination pixel d lies at (2d + 1) s / 2n in the
// source, which is (2d + 1) s - n in units of 1/2n counted from the centre
// of source pixel 0.
AxisWeights LinearWeights(uint64_t sourceSide, uint64_t destinationSide, unsigned from, unsigned length) {
  AxisWeights axis;
  const int64_t unit = static_cast<int64_t>(2 * destinationSide);
  for (uint64_t d = from; d < uint64_t{from} + length; ++d) {
    axis.Begin();
    const int64_t position =
        std::max<int64_t>(0, static_cast<int64_t>((2 * d + 1) * sourceSide) - static_cast<int64_t>(destinationSide));
    uint64_t k = static_cast<uint64_t>(position / unit);
    uint64_t fraction = static_cast<uint64_t>(position % unit);
    if (k >= sourceSide - 1) {
      k = sourceSide - 1;
      fraction = 0;
    }
    if (fraction == 0) {
      axis.Add(static_cast<unsigned>(k), static_cast<uint32_t>(unit));
    } else {
      axis.Add(static_cast<unsigned>(k), static_cast<uint32_t>(unit - fraction));
      axis.Add(static_cast<unsigned>(k + 1), static_cast<uint32_t>(fraction));
    }
  }
  axis.sum = static_cast<uint64_t>(unit);
  axis.Reduce();
  return axis;
}

// Nearest neighbour: the source pixel holding destination pixel d's centre.
AxisWeights NearestWeights(uint64_t sourceSide, uint64_t destinationSide, unsigned from, unsigned length) {
  AxisWeights axis;
  for (uint64_t d = from; d < uint64_t{from} + length; ++d) {
    axis.Begin();
    axis.Add(static_cast<unsigned>((2 * d + 1) * sourceSide / (2 * destinationSide)), 1);
  }
  axis.sum = 1;
  axis.Reduce();
  return axis;
}

AxisWeights Weights(ScalingMode mode, unsigned sourceSide, unsigned destinationSide, unsigned from,
                    unsigned length) {
  switch (mode) {
    case ScalingMode::NearestNeighbor:
      return NearestWeights(sourceSide, destinationSide, from, length);
    case ScalingMode::Linear:
      return LinearWeights(sourceSide, destinationSide, from, length);
    case ScalingMode::Fant:
    default:
      return AreaWeights(sourceSide, destinationSide, from, length);
  }
}

// Rounds sum / divisor to the nearest whole number, halves up, exactly.
class Divider {
 public:
  explicit Divider(uint64_t divisor) : m_divisor(divisor), m_half(divisor / 2), m_inverse(1.0 / divisor) {
    if ((divisor & (divisor - 1)) == 0) {
      m_shift = 0;
      while ((uint64_t{1} << m_shift) < divisor) ++m_shift;
    }
  }
  uint8_t operator()(uint64_t sum) const {
    sum += m_half;
    if (m_shift >= 0) return static_cast<uint8_t>(sum >> m_shift);
    // The floating quotient is off by at most one; the integer test mends it.
    uint64_t quotient = static_cast<uint64_t>(static_cast<double>(sum) * m_inverse);
    if (quotient * m_divisor > sum) {
      --quotient;
    } else if ((quotient + 1) * m_divisor <= sum) {
      ++quotient;
    }
    return static_cast<uint8_t>(quotient);
  }

 private:
  uint64_t m_divisor;
  uint64_t m_half;
  double m_inverse;
  int m_shift = -1;
};

template <int Channels>
void ScaleRows(ConstPixelRows source, const AxisWeights& across, const AxisWeights& down, unsigned width,
               unsigned height, PixelRows destination) {
  const size_t rowValues = size_t{width} * Channels;
  // Horizontally weighted source rows, kept while later destination rows
  // still read them: source row k lives in slot k % slots.
  const unsigned slots = down.widest;
  std::vector<uint32_t> passed(rowValues * slots);
  std::vector<int64_t> rowInSlot(slots, -1);
  std::vector<uint64_t> sums(rowValues);
  const Divider divide(across.sum * down.sum);

  auto passRow = [&](unsigned k) -> const uint32_t* {
    uint32_t* out = passed.data() + rowValues * (k % slots);
    if (rowInSlot[k % slots] == static_cast<int64_t>(k)) return out;
    rowInSlot[k % slots] = k;
    const uint8_t* in = source.first + static_cast<ptrdiff_t>(k) * source.stride;
    for (unsigned i = 0; i < width; ++i) {
      const uint8_t* pixel = in + size_t{across.first[i]} * Channels;
      const uint32_t* weight = across.weights.data() + across.offset[i];
      uint32_t value[Channels] = {};
      for (unsigned n = 0; n < across.count[i]; ++n, pixel += Channels) {
        for (int c = 0; c < Channels; ++c) value[c] += weight[n] * pixel[c];
      }
      for (int c = 0; c < Channels; ++c) out[size_t{i} * Channels + c] = value[c];
    }
    return out;
  };

  for (unsigned j = 0; j < height; ++j) {
    uint8_t* out = destination.first + static_cast<ptrdiff_t>(j) * destination.stride;
    const uint32_t* weight = down.weights.data() + down.offset[j];
    if (down.count[j] == 1) {
      const uint32_t* row = passRow(down.first[j]);
      const uint64_t w = weight[0];
      for (size_t v = 0; v < rowValues; ++v) out[v] = divide(w * row[v]);
      continue;
    }
    std::fill(sums.begin(), sums.end(), 0);
    for (unsigned n = 0; n < down.count[j]; ++n) {
      const uint32_t* row = passRow(down.first[j] + n);
      const uint64_t w = weight[n];
      for (size_t v = 0; v < rowValues; ++v) sums[v] += w * row[v];
    }
    for (size_t v = 0; v < rowValues; ++v) out[v] = divide(sums[v]);
  }
}

}  // namespace

void ScalePixels(ScalingMode mode, int channels, ConstPixelRows source, unsigned sourceWidth, unsigned sourceHeight,
                 unsigned destinationWidth, unsigned destinationHeight, unsigned x, unsigned y, unsigned width,
                 unsigned height, PixelRows destination) {
  if (width == 0 || height == 0) return;
  const AxisWeights across = Weights(mode, sourceWidth, destinationWidth, x, width);
  const AxisWeights down = Weights(mode, sourceHeight, destinationHeight, y, height);
  switch (channels) {
    case 1:
      ScaleRows<1>(source, across, down, width, height, destination);
      break;
    case 2:
      ScaleRows<2>(source, across, down, width, height, destination);
      break;
    case 3:
      ScaleRows<3>(source, across, down, width, height, destination);
      break;
    case 4:
      ScaleRows<4>(source, across, down, width, height, destination);
      break;
    default:
      break;
  }
}

}  // namespace Win32Imaging
