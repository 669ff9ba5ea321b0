/*
 * Checks the control that presents one plug-in parameter to the host. A fixture builds a parameter
 * adapter from a description and puts the control on top of it. The tests then read steps, names,
 * values and texts through the control, which converts between the parameter's own range and the
 * full signed 32-bit range. The text-copying helper is tested on its own first.
 */
#include "host/adapter/controls/RTASPluginControl.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/library/errors/DAEError.h"

namespace {

using namespace PolluxExt::RTASPlugin;
using Pollux::DataModel::Objects::CParamInfo;

TEST(CopyTextTruncatedTest, FitsTheBufferWithItsTerminator) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  CopyTextTruncated("abc", buffer, 8);
  EXPECT_STREQ("abc", buffer);
  // Eight characters do not fit with the terminator, so the last one is lost.
  CopyTextTruncated("abcdefgh", buffer, 8);
  EXPECT_STREQ("abcdefg", buffer);
  CopyTextTruncated(nullptr, buffer, 8);
  EXPECT_STREQ("", buffer);
  // With size 0 not even a terminator may be written, which the marker character shows.
  buffer[0] = 'q';
  CopyTextTruncated("abc", buffer, 0);
  EXPECT_EQ('q', buffer[0]);
  CopyTextTruncated("abc", nullptr, 8);  // nothing to write into
}

struct ControlFixture {
  explicit ControlFixture(const CParamInfo& info, bool isOutput = false) {
    adapter.SetParamInfo(info);
    adapter.SetControlIndex(4);
    control = std::make_unique<CRTASPluginControl>(adapter, isOutput);
  }
  // Declared before the control, so it is destroyed after the control built on it.
  CRTASParamAdapter adapter;
  std::unique_ptr<CRTASPluginControl> control;
};

// Discrete types count both ends of the range: 0 to 2 gives 3 steps, and the reversed 5 to -5
// gives 11. The continuous type 2 reports -1.
TEST(RTASPluginControlTest, StepsAndContinuityFollowTheParameterType) {
  struct Case {
    int type;
    double min, max;
    int32_t steps;
    int continuous;
  } cases[] = {
      {1, 0.0, 2.0, 3, 0}, {1, 5.0, -5.0, 11, 0}, {3, 0.0, 1.0, 2, 0}, {0, 0.0, 1.0, 2, 0}, {2, 0.0, 1.0, -1, 1}};
  for (const Case& c : cases) {
    ControlFixture f(CParamInfo(c.type, c.min, c.max, c.min, "P", "", "", nullptr, nullptr));
    EXPECT_EQ(c.steps, f.control->GetNumSteps()) << c.type;
    EXPECT_EQ(c.continuous, f.control->IsContinuous()) << c.type;
  }
}

TEST(RTASPluginControlTest, NamesOfInputsAndOutputs) {
  ControlFixture input(CParamInfo(2, 0.0, 1.0, 0.0, "Trigger Level", "", "", nullptr, nullptr));
  ControlFixture output(CParamInfo(2, 0.0, 1.0, 0.0, "Trigger Level", "", "", nullptr, nullptr), true);
  char name[32];
  input.control->GetNameOfLength(name, sizeof name, 0);
  EXPECT_STREQ("Trigger Level", name);
  output.control->GetNameOfLength(name, sizeof name, 0);
  EXPECT_STREQ("OUT:Trigger Level", name);
  // The prefix uses up part of the buffer: four characters of it, three of the name and the
  // terminator make 8.
  output.control->GetNameOfLength(name, 8, 0);
  EXPECT_STREQ("OUT:Tri", name);
  EXPECT_EQ(4u, output.control->GetID());
}

TEST(RTASPluginControlTest, DefaultsAndTextsGoThroughTheAdapter) {
  ControlFixture f(CParamInfo(2, 0.0, 1.0, 0.25, "Level", "", "", nullptr, nullptr));
  // 0.25 of the range lies a quarter of the way up from INT32_MIN: -2147483648 + 1073741824 =
  // -1073741824.
  EXPECT_EQ(-1073741824, f.control->GetValue());
  EXPECT_EQ(-1073741824, f.control->GetDefaultValue());

  // The default follows the value set here, until SetDefaultValue gives it one of its own.
  f.control->SetPlugInValue(1.0);
  EXPECT_EQ(INT32_MAX, f.control->GetValue());
  EXPECT_EQ(INT32_MAX, f.control->GetDefaultValue());
  f.control->SetDefaultValue(INT32_MIN);
  EXPECT_DOUBLE_EQ(0.0, f.control->GetDefaultPlugInValue());

  char text[16];
  f.control->ConvertValueToText(text, sizeof text, -1073741824);
  EXPECT_STREQ("0.25", text);  // the description's "%.2f" formatter
  f.control->ConvertValueToText(text, 3, -1073741824);
  EXPECT_STREQ("0.", text);
  // Has no expectation: a null buffer must simply be tolerated.
  f.control->ConvertValueToText(nullptr, 16, 0);

  EXPECT_EQ(-1073741824, f.control->ConvertTextToValue("0.25"));
  // Text the formatter cannot read is refused, not taken as a value.
  try {
    f.control->ConvertTextToValue("loud");
    FAIL() << "no error";
  } catch (const CDAEError& error) {
    EXPECT_EQ(DAEErrorCode::kUnexpected, error.GetCode());
  }
  EXPECT_TRUE(f.control->IsAutomatable());
  EXPECT_TRUE(f.control->IsKeyAllowed('x'));
}

}  // namespace
