/*
 * Checks the constant tables that describe the oscilloscope's five parameters and two curves
 * against literal expected values. Entries are fetched with the index constants, so the tests also
 * pin which index belongs to which name. The last test gives both tables to a probe filter,
 * initializes it and looks at the parameter values the filter was then told about.
 */
#include "dsp/scope/ScopeTables.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/dsp/support/ParamText.h"
#include "tests/dsp/support/ProbeFilter.h"

using Pollux::Audio::DSP::CFilterSetup;
using Pollux::DataModel::Objects::IConstCurveInfo;
using Pollux::DataModel::Objects::IConstParamInfo;
using TestSupport::CProbeFilter;
using namespace PluginsFilters;

namespace {

std::string Text(const IConstParamInfo& info, double value) { return TestSupport::ParamText(info, value); }

TEST(ScopeTables, FiveParametersInOrder) {
  struct Row {
    int index;
    const char* name;
    int type;
    double min, max;
    const char* unit;
  };
  const Row rows[] = {
      {kViewModeParam, "View Mode", 1, 0, 2, ""},
      {kSyncParam, "Sync", 3, 0, 1, ""},
      {kDelayParam, "Delay", 2, 0, 300, "ms"},
      {kTriggerValueParam, "Trigger Value", 2, -1, 1, ""},
      {kTriggerDirectionParam, "Trigger Direction", 2, 0, 1, ""},
  };
  const COscilloscopeParamsInfo& params = GetOscilloscopeParamsInfo();
  // Stops the test on a wrong count, since the loop below fetches entries by index.
  ASSERT_EQ(params.GetCount(), kOscilloscopeParamCount);
  for (const Row& row : rows) {
    const IConstParamInfo& info = *params.GetAt(row.index);
    EXPECT_STREQ(info.GetName(), row.name);
    EXPECT_EQ(info.GetType(), row.type) << row.name;
    EXPECT_EQ(info.GetMin(), row.min) << row.name;
    EXPECT_EQ(info.GetMax(), row.max) << row.name;
    // Zero lies within every range; for Trigger Value it is the middle of -1 to 1.
    EXPECT_EQ(info.GetDefault(), 0.0) << row.name;
    EXPECT_STREQ(info.GetUnit(), row.unit);
    EXPECT_STREQ(info.GetDescription(), "");
  }
  EXPECT_EQ(&GetOscilloscopeParamsInfo(), &params) << "one table for the process";
}

TEST(ScopeTables, ParameterValuesShowAsTheScopeNamesThem) {
  const COscilloscopeParamsInfo& params = GetOscilloscopeParamsInfo();
  const IConstParamInfo& mode = *params.GetAt(kViewModeParam);
  EXPECT_EQ(Text(mode, 0), "Flow");
  EXPECT_EQ(Text(mode, 1), "Loop");
  EXPECT_EQ(Text(mode, 2), "Trigger");
  // Trigger Direction has the same type number as Delay, yet its values show as words, so the text
  // cannot be derived from the type number alone.
  EXPECT_EQ(Text(*params.GetAt(kTriggerDirectionParam), 0), "Up");
  EXPECT_EQ(Text(*params.GetAt(kTriggerDirectionParam), 1), "Down");
  EXPECT_EQ(Text(*params.GetAt(kDelayParam), 12.5), "12.50");
  EXPECT_EQ(Text(*params.GetAt(kSyncParam), 1), "1");
  EXPECT_EQ(Text(*params.GetAt(kTriggerValueParam), -0.25), "-0.25");
}

TEST(ScopeTables, TwoCurvesWithTheirAxes) {
  struct Axis {
    const char* name;
    const char* unit;
    double min, max;
  };
  struct Row {
    int index;
    const char* name;
    Axis x, y;
  };
  const Row rows[] = {
      {kWaveformCurve, "Waveform", {"Time", "s", -1, 0}, {"Value", "", -1, 1}},
      {kHistogramCurve, "Histogram", {"Values", "", -1, 1}, {"Normalized", "", 0, 1}},
  };
  const COscilloscopeCurvesInfo& curves = GetOscilloscopeCurvesInfo();
  ASSERT_EQ(curves.GetCount(), kOscilloscopeCurveCount);
  for (const Row& row : rows) {
    const IConstCurveInfo& curve = *curves.GetAt(row.index);
    EXPECT_STREQ(curve.GetName(), row.name);
    // Pairs each actual axis with its expected row, so that x and y go through the same checks.
    for (const auto& pair : {std::make_pair(&curve.GetXInfo(), row.x), std::make_pair(&curve.GetYInfo(), row.y)}) {
      EXPECT_STREQ(pair.first->GetName(), pair.second.name);
      EXPECT_STREQ(pair.first->GetUnit(), pair.second.unit);
      EXPECT_EQ(pair.first->GetType(), 2);
      EXPECT_EQ(pair.first->GetMin(), pair.second.min) << pair.second.name;
      EXPECT_EQ(pair.first->GetMax(), pair.second.max) << pair.second.name;
      EXPECT_EQ(pair.first->GetDefault(), 0.0);
    }
    // The abscissa -0.5 lies inside the x range of both curves, -1 to 0 and -1 to 1.
    EXPECT_EQ(curve.GetDefaultValue().Evaluate(-0.5), 0.0);
  }
}

TEST(ScopeTables, FreshFilterStartsAtEveryDefault) {
  CProbeFilter filter;
  filter.AddInputParamsInfo(GetOscilloscopeParamsInfo());
  filter.AddOutputCurvesInfo(GetOscilloscopeCurvesInfo());
  // The tables have to be added first: initialization is what reports the parameter values checked
  // below.
  filter.Initialize(44100, CFilterSetup());
  // Find gives the position of a recorded call; the assertion keeps a negative result from being
  // used as an index.
  const int call = filter.Find(CProbeFilter::kParamsChanged);
  ASSERT_GE(call, 0);
  EXPECT_EQ(filter.GetCall(call).paramCount, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(filter.GetCall(call).params[i], 0.0) << i;
  EXPECT_STREQ(filter.GetOutputCurvesInfo().GetAt(kHistogramCurve)->GetYInfo().GetName(), "Normalized");
  EXPECT_NE(filter.GetInputParamsInfo().GetAt(0), GetOscilloscopeParamsInfo().GetAt(0)) << "a copy";
}

}  // namespace
