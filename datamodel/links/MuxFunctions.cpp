/*
 * Reduces a list of numbers to one, either as a statistic or as a 1 or 0 verdict on its order. The
 * public functions hand a comparison to one of two shared loops, except for the mean and the
 * negations, and a word lookup returns pointers to them. They keep no state between calls and do
 * not modify the values.
 */
#include "datamodel/links/MuxFunctions.h"

#include <cstring>

namespace Pollux {
namespace DataModel {
namespace Objects {

namespace {

// Starting from the first value rather than 0 keeps lists of only negative numbers right; the
// strict comparisons passed in leave the earlier value on a tie.
template <class Keep>
double Extreme(const double* values, int count, Keep keep) {
  if (count <= 0) return 0.0;
  double result = values[0];
  for (int i = 1; i < count; ++i)
    if (keep(values[i], result)) result = values[i];
  return result;
}

// 1 when every pair of neighbours passes the test.
template <class Test>
double Ordered(const double* values, int count, Test test) {
  // Neighbours suffice because the comparisons used are transitive: 1, 2, 2 fails MuxIncreasing at
  // the last pair but passes MuxNonDecreasing.
  for (int i = 1; i < count; ++i)
    if (!test(values[i - 1], values[i])) return 0.0;
  return 1.0;
}

}  // namespace

double MuxMax(const double* values, int count) {
  return Extreme(values, count, [](double v, double best) { return v > best; });
}

double MuxMin(const double* values, int count) {
  return Extreme(values, count, [](double v, double best) { return v < best; });
}

double MuxMean(const double* values, int count) {
  if (count <= 0) return 0.0;
  double sum = 0.0;
  for (int i = 0; i < count; ++i) sum += values[i];
  return sum / count;
}

double MuxNegMax(const double* values, int count) { return -MuxMax(values, count); }
double MuxNegMin(const double* values, int count) { return -MuxMin(values, count); }
double MuxNegMean(const double* values, int count) { return -MuxMean(values, count); }

double MuxIncreasing(const double* values, int count) {
  return Ordered(values, count, [](double a, double b) { return b > a; });
}

double MuxNonDecreasing(const double* values, int count) {
  return Ordered(values, count, [](double a, double b) { return b >= a; });
}

double MuxDecreasing(const double* values, int count) {
  return Ordered(values, count, [](double a, double b) { return b < a; });
}

double MuxNonIncreasing(const double* values, int count) {
  return Ordered(values, count, [](double a, double b) { return b <= a; });
}

double MuxEqual(const double* values, int count) {
  // Exact comparison, so values differing only by rounding count as unequal.
  return Ordered(values, count, [](double a, double b) { return b == a; });
}

MuxFunction FindMuxFunction(const char* word) {
  static const struct {
    const char* word;
    MuxFunction function;
  } kTable[] = {{"max", &MuxMax},      {"min", &MuxMin},          {"mean", &MuxMean},    {"-max", &MuxNegMax},
                {"-min", &MuxNegMin},  {"-mean", &MuxNegMean},    {"<", &MuxIncreasing}, {"<=", &MuxNonDecreasing},
                {">", &MuxDecreasing}, {">=", &MuxNonIncreasing}, {"=", &MuxEqual}};
  // strcmp needs a valid string, so null is turned away first.
  if (word == nullptr) return nullptr;
  for (const auto& entry : kTable)
    if (std::strcmp(entry.word, word) == 0) return entry.function;
  return nullptr;
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
