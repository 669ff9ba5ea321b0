/*
 * Checks how a mapping turns a parameter value into a display position and back, how many
 * positions it offers, and which events its settings fire. Going forward, a value is normalized
 * over the range, optionally curved, snapped or mirrored, and finally zoomed as zoom * x - offset
 * * (zoom - 1); going back undoes this. The mapping listens to a parameter description and
 * refreshes from it, so several tests change the description and watch what the mapping then
 * answers. Tables cover the arithmetic and its limits, and the later tests cover refresh order,
 * event order and reconnection.
 */
#include "datamodel/controls/ParamViewerConfig.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "datamodel/params/ParamValueCurve.h"
#include "dsp/valuetext/LinearPositionMapper.h"
#include "dsp/valuetext/LogPositionMapper.h"
#include "math/functions/FunctionsLibrary.h"
#include "tests/datamodel/support/ViewerFakes.h"
#include "tests/support/CaptureEventLog.h"

namespace {

using namespace Pollux;
using DataModel::Controls::CParamViewerConfig;
using DataModel::Objects::CParamInfo;
using Testing::CEventLog;
using Testing::CLogListener;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

CParamInfo MakeInfo(int type, double min, double max, double defaultValue = 0.0) {
  return CParamInfo(type, min, max, defaultValue, "p", "", "", nullptr, nullptr);
}

// --- Conversions ------------------------------------------------------------

struct Settings {
  int type;
  double min, max;
  bool reverse;
  // -1 asks for no steps on a real parameter and for the natural number of values on an integer or
  // boolean one.
  int count;
  // The window shows 1/zoom of the range. Offset 0 puts it at the start and offset 1 at the end,
  // so zoom 2 with offset 0.5 shows 0.25..0.75.
  double zoom, offset;
  bool log;
  int curve;
};

// The range start, range end and default operations take no input; their rows carry a 0 that is
// not read.
enum Operation { kToPosition, kToClampedPosition, kToValue, kRangeStart, kRangeEnd, kDefault };

struct ConversionCase {
  const char* label;
  Settings settings;
  Operation operation;
  double input;
  double expected;
};

const int kLinear = DataModel::Objects::kParamValueCurveLinear;
const int kExp = DataModel::Objects::kParamValueCurveExp;
const Settings kReal{2, -10, 10, false, -1, 1, 0, false, kLinear};
const Settings kReversed{2, -10, 10, true, -1, 1, 0, false, kLinear};
const Settings kFivePositions{2, 0, 1, false, 5, 1, 0, false, kLinear};
const Settings kElevenPositions{2, 0, 1, false, 11, 1, 0, false, kLinear};
const Settings kInteger{1, 0, 10, false, -1, 1, 0, false, kLinear};
const Settings kBoolean{0, 0, 1, false, -1, 1, 0, false, kLinear};
// The two states are the ends of the range and not 0 and 1, so position 0 has to give -1 here.
const Settings kSymmetricBoolean{0, -1, 1, false, -1, 1, 0, false, kLinear};
const Settings kSymmetricTwoState{3, -1, 1, false, -1, 1, 0, false, kLinear};
const Settings kLog{2, 20, 20000, false, -1, 1, 0, true, kLinear};
// Zero has no logarithm, so a log scale cannot start there. Both directions are expected to give 0
// instead of an infinity or NaN.
const Settings kLogFromZero{2, 0, 10, false, -1, 1, 0, true, kLinear};
// The window covers 0.5..1: value 0.5 lands at 2 * 0.5 - 1 = 0, and position 0.5 comes back as
// (0.5 + 1) / 2 = 0.75.
const Settings kZoomedToEnd{2, 0, 1, false, -1, 2, 1, false, kLinear};
const Settings kZoomedToMiddle{2, 0, 1, false, -1, 2, 0.5, false, kLinear};
// One position leaves zero steps to divide by, so 0.8 has to give 0 in both directions. A count of
// 0 is raised to 1 and behaves the same.
const Settings kOnePosition{2, 0, 1, false, 1, 1, 0, false, kLinear};
const Settings kZeroPositions{2, 0, 1, false, 0, 1, 0, false, kLinear};
const Settings kExpCurve{2, 0, 1, false, -1, 1, 0, false, kExp};

// Huge inputs pin the step number to the int range: 1e300 * 10 saturates at INT_MAX steps, and
// dividing by 10 gives the position. Infinity skips the snapping and stays infinite. NaN stays NaN
// unless clamping is asked for, which turns it into 1. In the reversed rows the range start stays
// at 0 although the minimum value sits at 1, so start and end mean the edges of the range on
// screen and not its minimum and maximum.
const ConversionCase kConversions[] = {
    {"real middle", kReal, kToClampedPosition, 0, 0.5},
    {"real above range, clamped", kReal, kToClampedPosition, 20, 1},
    {"real above range", kReal, kToPosition, 20, 1.5},
    {"real below range, clamped", kReal, kToClampedPosition, -30, 0},
    {"real position to value", kReal, kToValue, 0.25, -5},
    {"real beyond the end is not clamped", kReal, kToValue, 1.5, 20},
    {"reversed minimum", kReversed, kToClampedPosition, -10, 1},
    {"reversed position 0", kReversed, kToValue, 0, 10},
    {"reversed range start", kReversed, kRangeStart, 0, 0},
    {"reversed range end", kReversed, kRangeEnd, 0, 1},
    {"five positions snap values", kFivePositions, kToPosition, 0.3, 0.25},
    {"five positions snap positions", kFivePositions, kToValue, 0.6, 0.5},
    {"integer rounds", kInteger, kToValue, 0.33, 3},
    {"integer value position", kInteger, kToPosition, 7, 0.7},
    {"boolean below half", kBoolean, kToValue, 0.49, 0},
    {"boolean at half", kBoolean, kToValue, 0.5, 1},
    {"boolean -1..1 top", kSymmetricBoolean, kToValue, 1, 1},
    {"boolean -1..1 bottom", kSymmetricBoolean, kToValue, 0, -1},
    {"two-state -1..1 top", kSymmetricTwoState, kToValue, 0.8, 1},
    {"log scale middle", kLog, kToPosition, 632.46, 0.5},
    {"log scale back", kLog, kToValue, 0.5, 20 * std::sqrt(1000.0)},
    {"log scale from 0", kLogFromZero, kToPosition, 5, 0},
    {"log scale from 0 back", kLogFromZero, kToValue, 0.7, 0},
    {"zoomed to the end, middle", kZoomedToEnd, kToPosition, 0.5, 0},
    {"zoomed to the end, maximum", kZoomedToEnd, kToPosition, 1, 1},
    {"zoomed to the end, back", kZoomedToEnd, kToValue, 0.5, 0.75},
    {"zoomed to the middle, start", kZoomedToMiddle, kToValue, 0, 0.25},
    {"zoomed range start", kZoomedToMiddle, kRangeStart, 0, -0.5},
    {"zoomed range end", kZoomedToMiddle, kRangeEnd, 0, 1.5},
    {"zoomed default", kZoomedToMiddle, kDefault, 0, 0},
    {"one position", kOnePosition, kToPosition, 0.8, 0},
    {"one position back", kOnePosition, kToValue, 0.8, 0},
    {"zero positions is one", kZeroPositions, kToPosition, 0.8, 0},
    {"exp curve applies NormLog", kExpCurve, kToPosition, 0.25, Math::FunctionsLibrary::NormLog(0.25)},
    {"exp curve back applies NormExp", kExpCurve, kToValue, 0.25, Math::FunctionsLibrary::NormExp(0.25)},
    {"NaN clamps to 1", kReal, kToClampedPosition, kNaN, 1},
    {"NaN stays NaN", kFivePositions, kToPosition, kNaN, kNaN},
    {"NaN position", kFivePositions, kToValue, kNaN, kNaN},
    {"NaN integer position", kInteger, kToValue, kNaN, kNaN},
    {"huge value saturates the steps", kElevenPositions, kToPosition, 1e300, INT_MAX / 10.0},
    {"huge position saturates the steps", kElevenPositions, kToValue, -1e300, INT_MIN / 10.0},
    {"huge value clamps", kElevenPositions, kToClampedPosition, 1e300, 1},
    {"huge integer position", kInteger, kToValue, 1e300, 2147483647.0},
    {"infinite position is not snapped", kElevenPositions, kToValue, kInf, kInf},
};

class DisplayMappingConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(DisplayMappingConversion, GivesTheExpectedResult) {
  const ConversionCase& c = GetParam();
  const Settings& s = c.settings;
  // The default of 0.25 is what the zoomed default row reads: 2 * 0.25 - 0.5 * (2 - 1) = 0.
  CParamInfo info = MakeInfo(s.type, s.min, s.max, 0.25);
  CParamViewerConfig mapping(info);
  mapping.SetReverse(s.reverse);
  mapping.SetPositionsCount(s.count);
  mapping.SetZoom(s.zoom);
  mapping.SetOffset(s.offset);
  mapping.SetLogScale(s.log);
  mapping.SetResponseCurve(s.curve);

  double result = 0.0;
  switch (c.operation) {
    case kToPosition:
      result = mapping.ValueToPosition(c.input, false);
      break;
    case kToClampedPosition:
      result = mapping.ValueToPosition(c.input, true);
      break;
    case kToValue:
      result = mapping.PositionToValue(c.input);
      break;
    case kRangeStart:
      result = mapping.GetRangeStartPosition(false);
      // The clamped start must equal the unclamped one limited to 0..1; the zoomed row gives -0.5,
      // which becomes 0.
      EXPECT_EQ(mapping.GetRangeStartPosition(true), std::fmin(std::fmax(result, 0.0), 1.0));
      break;
    case kRangeEnd:
      result = mapping.GetRangeEndPosition(false);
      break;
    case kDefault:
      result = mapping.GetDefaultPosition(false);
      break;
  }
  // NaN compares unequal even to itself, so it needs its own check. Infinite and very large
  // results are compared by relative closeness, because a fixed tolerance of 1e-5 is finer than
  // the rounding of such doubles or has no meaning for infinity.
  if (std::isnan(c.expected)) {
    EXPECT_TRUE(std::isnan(result)) << result;
  } else if (std::isinf(c.expected) || std::fabs(c.expected) > 1e9) {
    EXPECT_DOUBLE_EQ(result, c.expected);
  } else {
    // The tolerance has to absorb the rounded input 632.46: the exact middle of the log range is
    // 20 * sqrt(1000), about 632.4555.
    EXPECT_NEAR(result, c.expected, 1e-5);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayMappingConversion, testing::ValuesIn(kConversions),
                         [](const testing::TestParamInfo<ConversionCase>& info) {
                           // GoogleTest accepts letters, digits and underscores in a parameterized
                           // name and requires the names to be unique, so two labels must not
                           // differ in punctuation alone. The cast to unsigned char is needed
                           // because isalnum is undefined for negative char values.
                           std::string name;
                           for (const char* p = info.param.label; *p != 0; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// The value 25 lies beyond the maximum: unclamped it maps to (25 + 10) / 20 = 1.75 and must come
// back as 25. Clamping or snapping anywhere on the way would lose it.
TEST(DisplayMapping, PositionToValueUndoesValueToPositionOnARealRange) {
  CParamInfo info = MakeInfo(2, -10, 10);
  CParamViewerConfig mapping(info);
  for (double v : {-10.0, -3.3, 0.0, 0.001, 7.1, 10.0, 25.0})
    EXPECT_NEAR(mapping.PositionToValue(mapping.ValueToPosition(v, false)), v, 1e-12) << v;
}

// A linear mapper that is not the plain class: the mapping calls it through
// its interface and converts step by step.
class CDerivedLinearMapper : public DataModel::Objects::CLinearPositionMapper {
 public:
  using CLinearPositionMapper::CLinearPositionMapper;
};

// Settings under which a linear real mapping converts in its straight form,
// checked against the same mapping made to go step by step.
struct StraightFormCase {
  const char* label;
  double min, max;
  bool reverse;
  double zoom, offset;
  int curve;
  // False turns the parameter curve off in the straight mapping, which then has to work from the
  // range alone.
  bool useMapper;
};

// Runs two mappings with equal settings side by side. One may use the shortcut for a plain linear
// mapper, the other is given a mapper of a different class and so has to call it. A change to
// either path that shifts a result shows up as a difference between them.
TEST(DisplayMapping, TheStraightFormOfALinearRealMappingAgreesWithTheStepByStepOne) {
  const int kLog = DataModel::Objects::kParamValueCurveLog;
  const StraightFormCase cases[] = {
      {"plain", -10, 10, false, 1, 0, kLinear, true},
      {"reversed", -10, 10, true, 1, 0, kLinear, true},
      {"zoomed", -1, 0, false, 2, 0.5, kLinear, true},
      {"zoomed and reversed", 0.1, 0.3, true, 3.5, 0.25, kLinear, true},
      {"zoomed beyond the range", 20, 20000, false, 4, 1.5, kLinear, true},
      {"log curve", -1, 1, false, 1, 0, kLog, true},
      {"exp curve, zoomed and reversed", 0, 5, true, 2, 0.5, kExp, true},
      {"range without the mapper", -3, 7, true, 2, 0.75, kLinear, false},
      {"range without the mapper, log curve", -3, 7, false, 2, 0.75, kLog, false},
      {"empty range", 3, 3, false, 2, 0.5, kLinear, true},
  };
  for (const StraightFormCase& c : cases) {
    SCOPED_TRACE(c.label);
    CParamInfo straightInfo = MakeInfo(2, c.min, c.max);
    CParamInfo stepInfo = MakeInfo(2, c.min, c.max);
    // The description owns this mapper because of the true flag, so the replacement on the next
    // line deletes it and nothing leaks.
    stepInfo.SetPositionMapper(new CDerivedLinearMapper(2, c.min, c.max), true);
    if (!c.useMapper) stepInfo.SetPositionMapper(new Testing::CCountingPositionMapper(c.min, c.max), true);
    CParamViewerConfig straightForm(straightInfo);
    CParamViewerConfig stepByStep(stepInfo);
    for (CParamViewerConfig* mapping : {&straightForm, &stepByStep}) {
      mapping->SetZoom(c.zoom);
      mapping->SetOffset(c.offset);
      mapping->SetReverse(c.reverse);
      mapping->SetResponseCurve(c.curve);
    }
    straightForm.SetUseParameterCurve(c.useMapper);
    // The points below 0 and above 1 give values outside the range, so that both the clamped and
    // the unclamped results are exercised.
    for (double t : {-0.5, 0.0, 0.1, 0.37, 0.5, 0.81, 1.0, 1.25}) {
      const double value = c.min + (c.max - c.min) * t;
      for (bool clamp : {false, true}) {
        const double expected = stepByStep.ValueToPosition(value, clamp);
        // The two forms multiply and add in a different order and may differ in the last bits. The
        // tolerance grows with the result: near 20000 it is about 2e-10, near 0 it is 1e-14.
        EXPECT_NEAR(straightForm.ValueToPosition(value, clamp), expected, 1e-14 * (1 + std::fabs(expected))) << value;
      }
      const double expected = stepByStep.PositionToValue(t);
      EXPECT_NEAR(straightForm.PositionToValue(t), expected, 1e-14 * (1 + std::fabs(expected))) << t;
    }
    EXPECT_TRUE(std::isnan(straightForm.ValueToPosition(kNaN, false)));
    EXPECT_EQ(straightForm.ValueToPosition(kNaN, true), 1.0);
    // For infinity the two forms need only agree on whether the result is NaN; its value is not
    // compared.
    EXPECT_EQ(std::isnan(straightForm.ValueToPosition(kInf, false)), std::isnan(stepByStep.ValueToPosition(kInf, false)));
  }
}

// Reads a mapping's position of a value and its value at a position.
class CConversionProbe : public Core::ICommand {
 public:
  // Keeps a reference, so the mapping has to outlive the last call of Execute.
  explicit CConversionProbe(const CParamViewerConfig& mapping) : m_mapping(mapping) {}
  void Execute() override {
    position = m_mapping.ValueToPosition(0.5, false);
    value = m_mapping.PositionToValue(0.5);
  }
  double position = 0.0;
  double value = 0.0;

 private:
  const CParamViewerConfig& m_mapping;
};

// Converts from inside the event, which catches a setter that fires before its new value takes
// part in conversions. The results are exact binary fractions, hence the exact comparisons.
TEST(DisplayMapping, ListenersOfASettingConvertWithTheNewSetting) {
  CParamInfo info = MakeInfo(2, 0, 1);
  CParamViewerConfig mapping(info);
  CConversionProbe probe(mapping);
  mapping.GetZoomChangedEvent().AppendListener(probe);
  mapping.GetOffsetChangedEvent().AppendListener(probe);
  mapping.GetReverseChangedEvent().AppendListener(probe);

  // Value 0.5 gives 4 * 0.5 = 2, and position 0.5 gives 0.5 / 4 = 0.125.
  mapping.SetZoom(4);
  EXPECT_EQ(probe.position, 2.0);
  EXPECT_EQ(probe.value, 0.125);
  // The offset shifts by 1 * (4 - 1) = 3: the position becomes 2 - 3 = -1 and the value (0.5 + 3)
  // / 4 = 0.875.
  mapping.SetOffset(1);
  EXPECT_EQ(probe.position, -1.0);
  EXPECT_EQ(probe.value, 0.875);
  // Mirroring happens before the zoom. Value 0.5 is its own mirror image, so the position stays at
  // -1, while the value becomes 1 - 0.875 = 0.125.
  mapping.SetReverse(true);
  EXPECT_EQ(probe.position, -1.0);
  EXPECT_EQ(probe.value, 0.125);
  // The probe is destroyed before the mapping, being declared after it, so it has to leave the
  // events first.
  mapping.GetZoomChangedEvent().RemoveListener(probe);
  mapping.GetOffsetChangedEvent().RemoveListener(probe);
  mapping.GetReverseChangedEvent().RemoveListener(probe);
}

// Shows the order of precedence: the mapping's own log scale wins over the description's mapper,
// and with both off the plain linear range is used.
TEST(DisplayMapping, TheParameterCurveGivesWayToTheLogScaleAndCanBeTurnedOff) {
  CParamInfo info = MakeInfo(2, 20, 20000);
  info.SetPositionMapper(new DataModel::Objects::CLogPositionMapper(2, 20, 20000), true);
  CParamViewerConfig mapping(info);
  EXPECT_NEAR(mapping.ValueToPosition(632.46, false), 0.5, 1e-5);  // the description's own mapper
  mapping.SetUseParameterCurve(false);
  // Without the mapper the same value drops from the middle to about 0.031, and the middle
  // position becomes 20 + 19980 / 2 = 10010.
  EXPECT_NEAR(mapping.ValueToPosition(632.46, false), (632.46 - 20) / 19980, 1e-12);
  EXPECT_NEAR(mapping.PositionToValue(0.5), 10010, 1e-9);

  Testing::CCountingPositionMapper counting(20, 20000);
  // The counter lives on the stack, so it is handed over with false: the description must not
  // delete it.
  info.SetPositionMapper(&counting, false);
  mapping.SetUseParameterCurve(true);
  mapping.SetLogScale(true);
  EXPECT_NEAR(mapping.ValueToPosition(632.46, false), 0.5, 1e-5);
  EXPECT_NEAR(mapping.PositionToValue(0.5), 632.456, 1e-3);
  // The right result alone would not show who computed it; zero calls prove that the log scale
  // bypassed the mapper.
  EXPECT_EQ(counting.calls, 0);
  mapping.SetLogScale(false);
  mapping.ValueToPosition(100, false);
  EXPECT_EQ(counting.calls, 1);
}

// Reads a mapping's position of a value whenever a description changes.
class CPositionProbe : public Core::ICommand {
 public:
  // Refers to the pointer and not to the mapping, because the probe has to be registered before
  // the mapping exists. The pointer must be set before the description first announces a change,
  // since Execute dereferences it unchecked.
  CPositionProbe(const CParamViewerConfig*& mapping, double value) : m_mapping(mapping), m_value(value) {}
  void Execute() override { position = m_mapping->ValueToPosition(m_value, false); }
  double position = 0.0;

 private:
  const CParamViewerConfig*& m_mapping;
  double m_value;
};

TEST(DisplayMapping, UsesTheDescriptionsMapperAsOfTheLastRefresh) {
  CParamInfo info = MakeInfo(2, 0, 10);
  info.SetPositionMapper(new DataModel::Objects::CLinearPositionMapper(2, 0, 100), true);
  const CParamViewerConfig* current = nullptr;
  CPositionProbe probe(current, 500);
  info.GetChangedEventProvider().AppendListener(probe);  // runs before the mapping's refresh
  CParamViewerConfig mapping(info);
  current = &mapping;
  // The description says 0..10 but its mapper says 0..100, and the mapper wins: 50 / 100 = 0.5.
  EXPECT_EQ(mapping.ValueToPosition(50, false), 0.5);  // the mapper's own range
  EXPECT_EQ(mapping.PositionToValue(0.25), 25);

  // Replacing the mapper deletes the old one: a conversion run before the
  // mapping's refresh still works from what the last refresh took, never
  // from the deleted mapper.
  info.SetPositionMapper(new DataModel::Objects::CLinearPositionMapper(2, 0, 1000), true);
  // The probe ran while the mapping still held the 0..100 range, so it saw 500 / 100 = 5. Once the
  // refresh has run, the same value gives 500 / 1000 = 0.5.
  EXPECT_EQ(probe.position, 5);
  EXPECT_EQ(mapping.ValueToPosition(500, false), 0.5);

  Testing::CCountingPositionMapper counting(0, 10);
  info.SetPositionMapper(&counting, false);
  EXPECT_EQ(mapping.PositionToValue(0.25), 2.5);
  EXPECT_EQ(mapping.ValueToPosition(5, false), 0.5);
  // A mapper that is not the plain linear class is called once for each of the two conversions.
  EXPECT_EQ(counting.calls, 2);
  info.GetChangedEventProvider().RemoveListener(probe);
}

// The width of the range is 0, and dividing by it would give NaN for 3 and infinity for 50. Going
// back, any share of a zero width adds nothing to the minimum, so 0.7 gives 3.
TEST(DisplayMapping, AnEmptyRangeNormalizesEveryValueToZero) {
  CParamInfo info = MakeInfo(2, 3, 3);
  CParamViewerConfig mapping(info);
  mapping.SetUseParameterCurve(false);
  EXPECT_EQ(mapping.ValueToPosition(3, false), 0.0);
  EXPECT_EQ(mapping.ValueToPosition(50, false), 0.0);
  EXPECT_EQ(mapping.PositionToValue(0.7), 3.0);
}

// A curve is selected first, so that unchanged results prove the null functions replaced it.
TEST(DisplayMapping, ANullResponseFunctionIsTheIdentity) {
  CParamInfo info = MakeInfo(2, 0, 1);
  CParamViewerConfig mapping(info);
  mapping.SetResponseCurve(kExp);
  mapping.SetResponseCurveFunctions(nullptr, nullptr);
  EXPECT_EQ(mapping.ValueToPosition(0.3, false), 0.3);
  EXPECT_EQ(mapping.PositionToValue(0.3), 0.3);
}

// --- Positions counts -------------------------------------------------------

struct PositionsZoomCase {
  int count;
  bool enabled;
  int base;
  double zoom;
  // Upper limit for the zoom factor of the detents; -1 means no limit.
  int cap;
  // (count - 1) * factor + 1, where the factor is the largest power of the base not above the
  // zoom, or the whole part of the zoom when the base is 1. Zoom 5 with base 2 gives factor 4 and
  // 10 * 4 + 1 = 41.
  int effective;
  // (count - 1) * factor / zoom + 1, the detents that fit into the window. It is fractional when
  // the factor falls short of the zoom.
  double visible;
};

// In the two rows whose count overflows, the effective count stops at INT_MAX while the visible
// count still uses the full factor. The rows with count -1 and 1 show that zooming cannot create
// detents where there are no steps.
const PositionsZoomCase kPositionsZoom[] = {
    {11, true, 2, 5, -1, 41, 9.0},             // factor 4, the largest power of 2 up to 5
    {11, true, 2, 5, 2, 21, 2 * 10 / 5.0 + 1},  // capped at 2
    {11, true, 1, 3.7, -1, 31, 3 * 10 / 3.7 + 1},
    {11, true, 10, 1000, -1, 10001, 11.0},  // an exact power of the base
    {11, true, 2, 1, -1, 11, 11.0},
    {11, true, 2, 5, 0, 11, 10 / 5.0 + 1},  // a cap below 1 counts as 1
    {11, false, 2, 5, -1, 11, 10 / 5.0 + 1},
    {-1, true, 1, 4, -1, -1, -1.0},
    {1, true, 1, 1e300, -1, 1, 1.0},
    {11, true, 2, 1e300, -1, INT_MAX, std::ldexp(1.0, 996) * 10 / 1e300 + 1},  // 2^996 <= 1e300 < 2^997
    {1000000, true, 1, 1e12, -1, INT_MAX, (1e12 * 999999) / 1e12 + 1},
};

class DisplayMappingPositionsZoom : public testing::TestWithParam<PositionsZoomCase> {};

TEST_P(DisplayMappingPositionsZoom, MultipliesTheDetents) {
  const PositionsZoomCase& c = GetParam();
  CParamInfo info = MakeInfo(2, 0, 1);
  CParamViewerConfig mapping(info);
  mapping.SetPositionsCount(c.count);
  mapping.EnablePositionsZoom(c.enabled);
  mapping.SetPositionsZoomBaseFactor(c.base);
  mapping.SetMaxPositionsZoom(c.cap);
  mapping.SetZoom(c.zoom);
  // The configured count must stay as it was set; the zoom changes just the effective one.
  EXPECT_EQ(mapping.GetPositionsCount(), c.count);
  EXPECT_EQ(mapping.GetEffectivePositionsCount(), c.effective);
  EXPECT_NEAR(mapping.GetVisiblePositionsCount(), c.visible, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayMappingPositionsZoom, testing::ValuesIn(kPositionsZoom));

TEST(DisplayMapping, ZoomedDetentsFollowTheEffectiveCount) {
  CParamInfo info = MakeInfo(2, 0, 1);
  CParamViewerConfig mapping(info);
  mapping.SetPositionsCount(11);
  mapping.EnablePositionsZoom(true);
  mapping.SetPositionsZoomBaseFactor(2);
  mapping.SetZoom(5);
  // 41 positions: steps of 1/40 of the range, shown 5 times as wide.
  EXPECT_NEAR(mapping.ValueToPosition(0.12, false), 5 * 0.125, 1e-12);
  // Position 0.5 is 0.5 / 5 = 0.1 of the range, which is exactly step 4 of 40.
  EXPECT_NEAR(mapping.PositionToValue(0.5), 0.1, 1e-12);
  // Capped at factor 1 the grid is back to 10 steps: 0.12 * 10 = 1.2 rounds to 1, so the value
  // snaps to 0.1 instead of 0.125.
  mapping.SetMaxPositionsZoom(1);
  EXPECT_NEAR(mapping.ValueToPosition(0.12, false), 5 * 0.1, 1e-12);
}

TEST(DisplayMapping, AnIntegerParameterTakesItsNumberOfValuesAndAtMostThat) {
  CParamInfo info = MakeInfo(1, 0, 10);
  CParamViewerConfig mapping(info);
  EXPECT_EQ(mapping.GetPositionsCount(), 11);
  CEventLog log;
  CLogListener changed(log, mapping.GetChangedEvent(), "changed");

  // A range of 0..10 has 11 values, and 20 is cut down to that. The count ends up as it was, so no
  // event fires.
  mapping.SetPositionsCount(20);
  EXPECT_EQ(mapping.GetPositionsCount(), 11);
  EXPECT_EQ(log.Count("changed"), 0);

  mapping.SetPositionsCount(5);
  EXPECT_EQ(mapping.GetPositionsCount(), 5);
  EXPECT_EQ(log.Count("changed"), 1);

  info.SetMax(100);  // a skin's count survives a refresh...
  EXPECT_EQ(mapping.GetPositionsCount(), 5);
  info.SetMax(3);  // ...unless it exceeds the parameter's own
  EXPECT_EQ(mapping.GetPositionsCount(), 4);
  // A negative count asks for the natural one, here the 4 values of 0..3.
  mapping.SetPositionsCount(-3);
  EXPECT_EQ(mapping.GetPositionsCount(), 4);
  info.SetMax(9);
  mapping.ResetPositionsCount();
  EXPECT_EQ(mapping.GetPositionsCount(), 10);
}

TEST(DisplayMapping, CountsFollowTheParameterType) {
  CParamInfo info = MakeInfo(0, 0, 1);
  CParamViewerConfig mapping(info);
  EXPECT_EQ(mapping.GetPositionsCount(), 2);
  // A count below 1 is raised to 1, and a single position puts even the maximum at 0.
  mapping.SetPositionsCount(0);
  EXPECT_EQ(mapping.GetPositionsCount(), 1);
  EXPECT_EQ(mapping.ValueToPosition(1, false), 0.0);

  info.SetType(2);  // a real parameter keeps what it is given
  EXPECT_EQ(mapping.GetPositionsCount(), 1);
  mapping.SetPositionsCount(500);
  EXPECT_EQ(mapping.GetPositionsCount(), 500);
  // On a real parameter a negative count is stored as -1, meaning continuous, which is also what a
  // reset restores.
  mapping.SetPositionsCount(-7);
  EXPECT_EQ(mapping.GetPositionsCount(), -1);
  mapping.SetPositionsCount(4);
  mapping.ResetPositionsCount();
  EXPECT_EQ(mapping.GetPositionsCount(), -1);

  info.SetType(1);  // integer ranges beyond the int range saturate
  // The range 0..2147483647 has one value more than an int can count, so adding 1 without
  // saturation would overflow.
  info.SetMax(2147483647.0);
  mapping.ResetPositionsCount();
  EXPECT_EQ(mapping.GetNaturalPositionsCount(), INT_MAX);
  EXPECT_EQ(mapping.GetPositionsCount(), INT_MAX);
  info.SetMax(1e12);
  EXPECT_EQ(mapping.GetNaturalPositionsCount(), INT_MAX);
  // A NaN limit gives no usable width, and the count falls back to -1.
  info.SetMax(kNaN);
  EXPECT_EQ(mapping.GetNaturalPositionsCount(), -1);
}

// --- Settings and events ----------------------------------------------------

TEST(DisplayMapping, ZoomBelowOneIsOneAndNonFiniteZoomsAndOffsetsAreRefused) {
  CParamInfo info = MakeInfo(2, 0, 1);
  CParamViewerConfig mapping(info);
  CEventLog log;
  CLogListener zoom(log, mapping.GetZoomChangedEvent(), "zoom");
  CLogListener offset(log, mapping.GetOffsetChangedEvent(), "offset");
  CLogListener changed(log, mapping.GetChangedEvent(), "changed");

  // 0.5 is raised to 1, which is already the zoom, so nothing is announced.
  mapping.SetZoom(0.5);
  EXPECT_EQ(mapping.GetZoom(), 1.0);
  EXPECT_TRUE(log.entries.empty());

  // Setting an equal value again is silent, and each real change fires its specific event before
  // the general one.
  mapping.SetZoom(3);
  mapping.SetZoom(3);
  mapping.SetOffset(1.5);  // not limited: the window moves beyond the range
  mapping.SetOffset(1.5);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"zoom", "changed", "offset", "changed"}));
  EXPECT_EQ(mapping.GetOffset(), 1.5);
  EXPECT_NEAR(mapping.ValueToPosition(1, false), 3 - 2 * 1.5, 1e-12);

  // A NaN zoom or offset would turn later positions into NaN, and an infinite one could as well,
  // so the old values must stay and no event may fire.
  log.Clear();
  for (double bad : {kNaN, kInf, -kInf}) {
    mapping.SetZoom(bad);
    mapping.SetOffset(bad);
  }
  EXPECT_EQ(mapping.GetZoom(), 3.0);
  EXPECT_EQ(mapping.GetOffset(), 1.5);
  EXPECT_TRUE(log.entries.empty());
  EXPECT_FALSE(std::isnan(mapping.ValueToPosition(0.5, false)));

  // The limit is again 1, but this time the zoom was 3, so this is a real change and is announced.
  mapping.SetZoom(0.2);
  EXPECT_EQ(mapping.GetZoom(), 1.0);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"zoom", "changed"}));
}

TEST(DisplayMapping, EachEffectiveSettingChangeNotifiesOnce) {
  CParamInfo info = MakeInfo(2, 0, 1);
  CParamViewerConfig mapping(info);
  CEventLog log;
  CLogListener reverse(log, mapping.GetReverseChangedEvent(), "reverse");
  CLogListener changed(log, mapping.GetChangedEvent(), "changed");

  mapping.SetReverse(true);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"reverse", "changed"}));
  EXPECT_TRUE(mapping.IsReverse());

  // These calls repeat the current state, so the block also pins the defaults: no log scale,
  // parameter curve on, detent zoom off with base 1 and no cap, and no positions count.
  log.Clear();
  mapping.SetReverse(true);
  mapping.SetLogScale(false);
  mapping.SetUseParameterCurve(true);
  mapping.EnablePositionsZoom(false);
  mapping.SetPositionsZoomBaseFactor(1);
  mapping.SetMaxPositionsZoom(-1);
  mapping.SetPositionsCount(-1);
  EXPECT_TRUE(log.entries.empty());

  mapping.SetLogScale(true);
  mapping.SetUseParameterCurve(false);
  mapping.EnablePositionsZoom(true);
  mapping.SetPositionsZoomBaseFactor(2);
  mapping.SetMaxPositionsZoom(4);
  mapping.SetPositionsCount(3);
  mapping.SetResponseCurve(kExp);
  mapping.SetResponseCurve(kExp);  // a response curve always notifies
  // Six settings that change once each, plus two response curve calls that both notify.
  EXPECT_EQ(log.Count("changed"), 8);
  EXPECT_EQ(log.Count("reverse"), 0);
}

TEST(DisplayMapping, FollowsItsDescriptionAndMovesToAnother) {
  CParamInfo first = MakeInfo(2, 0, 10);
  CParamInfo second = MakeInfo(2, -1, 1);
  {
    CParamViewerConfig mapping(first);
    CEventLog log;
    CLogListener changed(log, mapping.GetChangedEvent(), "changed");
    CLogListener connected(log, mapping.GetConnectedEvent(), "connected");

    first.SetMax(20);
    EXPECT_EQ(mapping.ValueToPosition(10, false), 0.5);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"changed"}));

    log.Clear();
    // The refreshed mapping is announced first, so a listener of the connected event already finds
    // the new description's range in use.
    mapping.Connect(second);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"changed", "connected"}));
    EXPECT_EQ(&mapping.GetParamInfo(), &second);
    EXPECT_EQ(mapping.ValueToPosition(0, false), 0.5);
    EXPECT_EQ(Testing::DescriptionListenerCount(first), 0);

    log.Clear();
    first.SetMax(40);
    EXPECT_TRUE(log.entries.empty());
    // Connecting to the same description again must not add a second listener, or each change
    // would be handled twice.
    mapping.Connect(second);
    EXPECT_EQ(Testing::DescriptionListenerCount(second), 1);
  }
  EXPECT_EQ(Testing::DescriptionListenerCount(second), 0);
}

}  // namespace
