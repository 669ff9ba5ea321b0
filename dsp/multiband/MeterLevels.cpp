/*
 * Turns linear magnitudes into dB by table lookup; each table is a function-local static, so its
 * first caller pays for building it.
 */
#include "dsp/multiband/MeterLevels.h"

#include "core/containers/LookupTable.h"
#include "math/functions/FunctionsLibrary.h"

namespace PluginsFilters {

namespace {

typedef Pollux::Core::TLookupTable<double, Pollux::Core::TLinearInterpolator<double, double>> CdBTable;

const int kPoints = 2048;

const CdBTable& LevelTable() {
  using namespace Pollux::Math::FunctionsLibrary;
  static const CdBTable s_table(kPoints, &TodB, FromdB(-60.0), FromdB(0.0));
  return s_table;
}

const CdBTable& OverLevelTable() {
  using namespace Pollux::Math::FunctionsLibrary;
  static const CdBTable s_table(kPoints, &TodB, FromdB(0.0), FromdB(10.0));
  return s_table;
}

}  // namespace

double MeterLevelTodB(double x) { return LevelTable().Lookup(x); }

double MeterOverLevelTodB(double x) { return OverLevelTable().Lookup(x); }

}  // namespace PluginsFilters
