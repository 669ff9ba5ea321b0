#pragma once

// Mux functions: combine a list of values (in list order) into one.
//   MuxMax, MuxMin, MuxMean            largest, smallest, mean; 0 for none
//   MuxNegMax, MuxNegMin, MuxNegMean   their negations
//   MuxIncreasing, MuxNonDecreasing,   1 when every value is >, >=, <, <=
//   MuxDecreasing, MuxNonIncreasing,   or == the one before it, else 0;
//   MuxEqual                           1 for one value or none

namespace Pollux {
namespace DataModel {
namespace Objects {

typedef double (*MuxFunction)(const double* values, int count);

double MuxMax(const double* values, int count);
double MuxMin(const double* values, int count);
double MuxMean(const double* values, int count);
double MuxNegMax(const double* values, int count);
double MuxNegMin(const double* values, int count);
double MuxNegMean(const double* values, int count);
double MuxIncreasing(const double* values, int count);
double MuxNonDecreasing(const double* values, int count);
double MuxDecreasing(const double* values, int count);
double MuxNonIncreasing(const double* values, int count);
double MuxEqual(const double* values, int count);

// The function a skin names: "max", "min", "mean", "-max", "-min", "-mean",
// "<", "<=", ">", ">=", "="; null for any other word or none.
MuxFunction FindMuxFunction(const char* word);

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
