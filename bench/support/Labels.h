// The labels the text benchmarks draw: 1,000 texts of exactly 20 characters
// (a parameter name, a value, a unit), in a skin's label font.
#pragma once

#include "graphics/text/FontDescription.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Bench {

constexpr int kLabelCount = 1000;

inline const std::vector<std::string>& Labels() {
  static const std::vector<std::string> labels = [] {
    const char* const names[] = {"Delay", "Feedback", "Mix", "Gain", "Cutoff", "Q", "Attack", "Release", "Ratio",
                                 "Width"};
    const char* const units[] = {"ms", "%", "dB", "Hz", "", ":1"};
    std::vector<std::string> made;
    for (int i = 0; i < kLabelCount; ++i) {
      char text[32];
      std::snprintf(text, sizeof text, "%-9s%7.2f %-3s", names[i % 10], (i * 37 % 2000) / 8.0, units[i % 6]);
      made.emplace_back(text, 20);
    }
    return made;
  }();
  return labels;
}

// "Segoe UI" at -12 px, antialiased.
inline Pollux::Graphics::CFontDescription LabelFont() {
  Pollux::Graphics::CFontDescription description;
  description.SetFaceName("Segoe UI");
  description.SetHeight(-12);
  description.SetQuality(Pollux::Graphics::kFontQualityAntialiased);
  return description;
}

}  // namespace Bench
