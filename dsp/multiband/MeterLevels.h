// Meter readings in dB from linear magnitudes, through two tables made on
// first use and shared by the process: 2048 points spaced evenly in
// amplitude over -60 ... 0 dB for levels and over 0 ... +10 dB for levels
// above full scale, read by linear interpolation. Inputs are held to the
// table's range (NaN counts as its low end), so a level meter reads -60 ... 0
// dB and an over-level meter 0 ... +10 dB.
#pragma once

namespace PluginsFilters {

// 20 log10 x for x in [0.001, 1].
double MeterLevelTodB(double x);
// 20 log10 x for x in [1, 3.1623].
double MeterOverLevelTodB(double x);

}  // namespace PluginsFilters
