// A small filter for tests of composite filters: each of its output
// channels c is input channel min(c, inputs - 1) times "Gain" plus
// "Offset" (channels of the block beyond its own are left alone), the gain moving
// along a block's first change vector. It publishes one output parameter
// ("Level") and one output curve ("Shape"), both set by the test, and
// records what reaches it. Recording never allocates, so the filter can run
// under the allocation counter.
#pragma once

#include <array>

#include "core/containers/DynamicCollection.h"
#include "core/containers/PointersValueVector.h"
#include "dsp/descriptions/ProcessInfo.h"
#include "dsp/filters/BaseCoreDSPFilter.h"
#include "math/functions/ConstantFunction.h"

namespace TestSupport {

class CMemberFilter : public Pollux::Audio::DSP::CBaseCoreDSPFilter {
 public:
  static constexpr int kMaxRecorded = 4;

  // Parameters "Gain" (0 to 4, default gain) and "Offset" (-1 to 1,
  // default 0); with inputCurves, that many input curves ("Curve").
  CMemberFilter(int inputs, int outputs, double gain = 1.0, int inputCurves = 0);
  CMemberFilter(const CMemberFilter& other);

  IFilter* Clone() const override { return new CMemberFilter(*this); }
  const Pollux::Audio::DSP::IConstFilterProductInfo& GetProductInfo() const override;
  const Pollux::Audio::DSP::IProcessInfo* GetProcessInfo() const override { return &m_info; }
  void UpdateInputs(const Pollux::Audio::DSP::IConstFilterProperties& properties) override;

  const IParamsValues& GetOutputParamsValues() const override { return m_level; }
  const ICurvesValues& GetOutputCurvesValues() const override { return m_shapes; }
  IDirtyFlags& GetOutputCurvesDirty() override { return m_shapeDirty; }

  void SetLatency(int samples) { m_latency = samples; }
  void SetTailLength(int samples) { m_tailLength = samples; }
  void SetLevel(double level) { m_level.SetValue(0, level); }
  Pollux::Math::CConstantFunction& GetShape() { return m_shape; }

  // The values in force ("Gain", "Offset").
  double gain;
  double offset = 0.0;

  // The last UpdateInputs: parameter values and flags, and how many item
  // values (of every other group) it carried flagged.
  int updateCount = 0;
  int updateParamCount = 0;
  std::array<double, kMaxRecorded> updateValues{};
  std::array<bool, kMaxRecorded> updateFlags{};
  int updateFlaggedItems = 0;

  // The last block: first input sample and buffer, number of parameter
  // change vectors with their values, and whether it came as audio.
  int processCount = 0;
  const float* lastInput = nullptr;
  float lastInputSample = 0.0f;
  int lastChangeVectors = 0;
  std::array<std::array<double, kMaxRecorded>, kMaxRecorded> lastChanges{};

 protected:
  void OnProcess(const Pollux::Containers::IConstVector<Pollux::Audio::DSP::IAudioStream>& inputs,
                 Pollux::Containers::IVector<Pollux::Audio::DSP::IAudioStream>& outputs, int sampleCount,
                 const Pollux::Audio::DSP::IConstFilterPropertiesVariations* variations) override;

 private:
  Pollux::Audio::DSP::CProcessInfo m_info;
  Pollux::Audio::DSP::CDynamicParamsValues m_level;
  Pollux::Math::CConstantFunction m_shape;
  Pollux::Containers::TPointersValueVector<Pollux::Math::IFunction> m_shapes;
  Pollux::CoreUtilities::TDynamicCollection<Pollux::Core::CDirty, Pollux::Core::IDirty> m_shapeDirty;
};

}  // namespace TestSupport
