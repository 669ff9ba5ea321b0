// What the host program is told to do to an instance's controls: settings
// ("Name=Value") before the render and automation points during it, read
// from a file of lines "sample control value".
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

struct ControlSetting {
  std::string control;
  // A number in the control's own units, one of its value texts, or the
  // number of one of its named steps.
  std::string value;
};

struct AutomationPoint {
  int64_t sample = 0;
  ControlSetting setting;
};

// Whether two texts are the same, ignoring the case of ASCII letters.
bool SameIgnoringCase(const std::string& a, const std::string& b);

// "Name=Value", split at the last '='; false when either side is empty.
bool ParseControlSetting(const std::string& text, ControlSetting& setting);

// The largest automation file read (a file of that many points would be a
// render of its own).
constexpr size_t kMaximumAutomationFileSize = 16u * 1024u * 1024u;

// One point per line: the sample position (0 to 2^63 - 1), the control's
// name (it may hold spaces) and the value (no spaces). Blank lines and lines
// starting with '#' are skipped. The points come back ordered by position,
// points of one position in file order. False with the line's number and a
// reason for the first bad line.
bool ParseAutomation(std::istream& in, std::vector<AutomationPoint>& points, std::string& error);

// How many points lie at or past the end of audio of that many frames: a
// render never reaches them.
size_t CountPointsPastTheEnd(const std::vector<AutomationPoint>& points, int64_t frames);

// The control value of step `step` (0-based) of a control of `steps` steps.
int32_t StepControlValue(int32_t step, int32_t steps);

// How many values spread evenly over the host range FindTextValue looks at.
constexpr int64_t kTextProbes = 4097;

// The control value whose text shows `wanted`, ignoring case: the value of
// one of the control's `steps` steps (when it has 2 or more) that shows it;
// else, wherever in its range the control shows the text (a control without
// steps may show words too), from the first run of values showing it that
// kTextProbes evenly spread values meet: the range's end when the run reaches
// it, else the run's middle (where an enumeration's own value lies). False
// when none does.
bool FindTextValue(const std::function<bool(int32_t value, std::string& text)>& textOf, int32_t steps,
                   const std::string& wanted, int32_t& value);

// The control value (a 32-bit host value) whose text shows `wanted`.
// `textOf` gives a value's text (false when it has none). A number given to a
// control of 2 or more steps that do not all show numbers (a switch, a list
// of words) is the step's own number, 0 to steps - 1. Any other number is
// taken in the control's units: it is found by bisection over the whole
// range, taking the text's leading number as the control's reading (controls
// read monotonically); of the values whose text shows the number, the middle
// one is taken (texts are rounded, so the first of them may lie well off the
// number asked for). Any other text is looked for with FindTextValue. False
// when nothing matches.
bool FindControlValue(const std::function<bool(int32_t value, std::string& text)>& textOf, int32_t steps,
                      const std::string& wanted, int32_t& value);
