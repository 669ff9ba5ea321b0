#include "platform/host/program/Automation.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The number a text starts with (after blanks); false when it starts with none.
bool LeadingNumber(const std::string& text, double& number) {
  const char* start = text.c_str();
  char* end = nullptr;
  number = std::strtod(start, &end);
  return end != start && std::isfinite(number);
}

}  // namespace

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool ParseControlSetting(const std::string& text, ControlSetting& setting) {
  const size_t equals = text.rfind('=');
  if (equals == std::string::npos) return false;
  setting.control = Trimmed(text.substr(0, equals));
  setting.value = Trimmed(text.substr(equals + 1));
  return !setting.control.empty() && !setting.value.empty();
}

bool ParseAutomation(std::istream& in, std::vector<AutomationPoint>& points, std::string& error) {
  std::vector<AutomationPoint> read;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string text = Trimmed(line);
    if (text.empty() || text[0] == '#') continue;
    const size_t firstSpace = text.find_first_of(" \t");
    const size_t lastSpace = text.find_last_of(" \t");
    AutomationPoint point;
    char* end = nullptr;
    const std::string position = text.substr(0, firstSpace);
    errno = 0;
    const long long sample = std::strtoll(position.c_str(), &end, 10);
    if (firstSpace == std::string::npos || lastSpace == firstSpace || *end != '\0' || position.empty() || sample < 0) {
      error =
          "line " + std::to_string(number) + ": expected \"sample control value\" with a sample position of 0 or more";
      return false;
    }
    // A position past the largest one strtoll reads would be taken as that one.
    if (errno == ERANGE) {
      error = "line " + std::to_string(number) + ": the sample position " + position + " is out of range";
      return false;
    }
    point.sample = sample;
    point.setting.control = Trimmed(text.substr(firstSpace, lastSpace - firstSpace));
    point.setting.value = text.substr(lastSpace + 1);
    read.push_back(point);
  }
  std::stable_sort(read.begin(), read.end(),
                   [](const AutomationPoint& a, const AutomationPoint& b) { return a.sample < b.sample; });
  points = std::move(read);
  return true;
}

size_t CountPointsPastTheEnd(const std::vector<AutomationPoint>& points, int64_t frames) {
  return static_cast<size_t>(std::count_if(points.begin(), points.end(),
                                           [frames](const AutomationPoint& point) { return point.sample >= frames; }));
}

int32_t StepControlValue(int32_t step, int32_t steps) {
  // Step k of n sits at k / (n - 1) of the range.
  const double position = steps > 1 ? static_cast<double>(step) / (steps - 1) : 0.0;
  return static_cast<int32_t>(std::llround(position * 4294967295.0 - 2147483648.0));
}

namespace {

// Whether the control shows `wanted` at `candidate`.
bool Shows(const std::function<bool(int32_t value, std::string& text)>& textOf, int64_t candidate,
           const std::string& wanted) {
  std::string text;
  return textOf(static_cast<int32_t>(candidate), text) && SameIgnoringCase(Trimmed(text), wanted);
}

// The edge of a run of values that show `wanted`, from a value inside it
// towards one outside it (which may lie one past the host range).
int64_t RunEdge(const std::function<bool(int32_t value, std::string& text)>& textOf, const std::string& wanted,
                int64_t inside, int64_t outside) {
  while (std::llabs(outside - inside) > 1) {
    const int64_t middle = inside + (outside - inside) / 2;
    (Shows(textOf, middle, wanted) ? inside : outside) = middle;
  }
  return inside;
}

// Whether every one of the control's steps shows a number.
bool StepsReadAsNumbers(const std::function<bool(int32_t value, std::string& text)>& textOf, int32_t steps) {
  for (int32_t step = 0; step < steps; ++step) {
    std::string text;
    double reading = 0.0;
    if (!textOf(StepControlValue(step, steps), text) || !LeadingNumber(text, reading)) return false;
  }
  return true;
}

}  // namespace

bool FindTextValue(const std::function<bool(int32_t value, std::string& text)>& textOf, int32_t steps,
                   const std::string& wanted, int32_t& value) {
  for (int32_t step = 0; steps >= 2 && step < steps; ++step) {
    const int32_t candidate = StepControlValue(step, steps);
    if (Shows(textOf, candidate, wanted)) {
      value = candidate;
      return true;
    }
  }
  // Anywhere in the range: the first run of values showing it that the
  // probes meet.
  const int64_t lowest = std::numeric_limits<int32_t>::min();
  const int64_t highest = std::numeric_limits<int32_t>::max();
  const int64_t stride = (highest - lowest) / (kTextProbes - 1);
  for (int64_t probe = 0; probe < kTextProbes; ++probe) {
    const int64_t candidate = probe == kTextProbes - 1 ? highest : lowest + probe * stride;
    if (!Shows(textOf, candidate, wanted)) continue;
    const int64_t below = probe == 0 ? lowest - 1 : candidate - stride;
    int64_t last = candidate;
    while (last < highest && Shows(textOf, std::min(last + stride, highest), wanted))
      last = std::min(last + stride, highest);
    const int64_t above = last == highest ? highest + 1 : std::min(last + stride, highest);
    const int64_t low = RunEdge(textOf, wanted, candidate, below);
    const int64_t high = RunEdge(textOf, wanted, last, above);
    // An enumeration's own values lie at the ends of its first and last runs.
    value = static_cast<int32_t>(low == lowest ? lowest : high == highest ? highest : low + (high - low) / 2);
    return true;
  }
  return false;
}

bool FindControlValue(const std::function<bool(int32_t value, std::string& text)>& textOf, int32_t steps,
                      const std::string& wanted, int32_t& value) {
  double target = 0.0;
  char* end = nullptr;
  const std::string trimmed = Trimmed(wanted);
  target = std::strtod(trimmed.c_str(), &end);
  const bool numeric = !trimmed.empty() && *end == '\0' && std::isfinite(target);
  if (!numeric) return FindTextValue(textOf, steps, trimmed, value);
  if (steps >= 2 && !StepsReadAsNumbers(textOf, steps)) {
    // Named steps (a switch, a list of words): the step's own number.
    if (target != std::floor(target) || target < 0.0 || target >= steps) return false;
    value = StepControlValue(static_cast<int32_t>(target), steps);
    return true;
  }
  int64_t low = std::numeric_limits<int32_t>::min();
  int64_t high = std::numeric_limits<int32_t>::max();
  std::string text;
  double lowReading = 0.0, highReading = 0.0;
  if (!textOf(static_cast<int32_t>(low), text) || !LeadingNumber(text, lowReading)) return false;
  if (!textOf(static_cast<int32_t>(high), text) || !LeadingNumber(text, highReading)) return false;
  const bool rising = highReading >= lowReading;
  const double least = rising ? lowReading : highReading;
  const double most = rising ? highReading : lowReading;
  if (target < least || target > most) return false;
  while (high - low > 1) {
    const int64_t middle = low + (high - low) / 2;
    double reading = 0.0;
    if (!textOf(static_cast<int32_t>(middle), text) || !LeadingNumber(text, reading)) return false;
    if ((reading < target) == rising) {
      low = middle;
    } else {
      high = middle;
    }
  }
  // Texts are rounded: when some values show the number asked for, the middle
  // of those is the value nearest it (the first of them may be far off).
  const int64_t edge = rising ? high : low;
  double edgeReading = 0.0;
  if (textOf(static_cast<int32_t>(edge), text) && LeadingNumber(text, edgeReading) && edgeReading == target) {
    int64_t inside = edge;
    int64_t outside =
        rising ? int64_t{std::numeric_limits<int32_t>::max()} + 1 : int64_t{std::numeric_limits<int32_t>::min()} - 1;
    while (std::llabs(outside - inside) > 1) {
      const int64_t middle = inside + (outside - inside) / 2;
      double reading = 0.0;
      if (!textOf(static_cast<int32_t>(middle), text) || !LeadingNumber(text, reading)) return false;
      (reading == target ? inside : outside) = middle;
    }
    value = static_cast<int32_t>(edge + (inside - edge) / 2);
    return true;
  }
  // Otherwise the end whose reading is nearer the target.
  double lowAt = 0.0, highAt = 0.0;
  textOf(static_cast<int32_t>(low), text);
  LeadingNumber(text, lowAt);
  textOf(static_cast<int32_t>(high), text);
  LeadingNumber(text, highAt);
  value = static_cast<int32_t>(std::fabs(lowAt - target) <= std::fabs(highAt - target) ? low : high);
  return true;
}
