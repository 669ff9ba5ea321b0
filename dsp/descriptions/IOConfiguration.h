#pragma once

#include "core/containers/DynamicCollection.h"
#include "core/containers/Vector.h"
#include "dsp/descriptions/BusInfo.h"
#include "dsp/descriptions/ChannelInfo.h"

namespace Pollux {
namespace Audio {
namespace DSP {

// How many audio channels a filter takes and gives: input and output channel
// descriptions and input and output bus descriptions.
class IIOConfiguration {
 public:
  virtual Containers::IVector<IInputInfo>& GetInputs() = 0;
  virtual const Containers::IVector<IInputInfo>& GetInputs() const = 0;
  virtual Containers::IVector<IOutputInfo>& GetOutputs() = 0;
  virtual const Containers::IVector<IOutputInfo>& GetOutputs() const = 0;
  virtual Containers::IVector<IBusInfo>& GetInputBuses() = 0;
  virtual const Containers::IVector<IBusInfo>& GetInputBuses() const = 0;
  virtual Containers::IVector<IBusInfo>& GetOutputBuses() = 0;
  virtual const Containers::IVector<IBusInfo>& GetOutputBuses() const = 0;
  virtual ~IIOConfiguration() {}
};

// Owns copies of its descriptions.
class CIOConfiguration : public virtual IIOConfiguration {
 public:
  typedef CoreUtilities::TDynamicCollection<CInputInfo, IInputInfo> CInputs;
  typedef CoreUtilities::TDynamicCollection<COutputInfo, IOutputInfo> COutputs;
  typedef CoreUtilities::TDynamicCollection<CBusInfo, IBusInfo> CBuses;

  // inputs and outputs, each copied from its template when an array of
  // templates is given, otherwise with the default names; no buses.
  CIOConfiguration(int inputCount = 0, int outputCount = 0, const CInputInfo* inputTemplates = nullptr,
                   const COutputInfo* outputTemplates = nullptr);
  // The same with buses, each copied from its template when given.
  CIOConfiguration(int inputCount, int outputCount, const CInputInfo* inputTemplates,
                   const COutputInfo* outputTemplates, int inputBusCount, int outputBusCount,
                   const CBusInfo* inputBusTemplates, const CBusInfo* outputBusTemplates);
  // A copy of any configuration: every description copied.
  explicit CIOConfiguration(const IIOConfiguration& source);
  CIOConfiguration(const CIOConfiguration& source);
  // Resizes every list to the source's and copies each description.
  CIOConfiguration& operator=(const CIOConfiguration& source);

  Containers::IVector<IInputInfo>& GetInputs() override { return m_inputs; }
  const Containers::IVector<IInputInfo>& GetInputs() const override { return m_inputs; }
  Containers::IVector<IOutputInfo>& GetOutputs() override { return m_outputs; }
  const Containers::IVector<IOutputInfo>& GetOutputs() const override { return m_outputs; }
  Containers::IVector<IBusInfo>& GetInputBuses() override { return m_inputBuses; }
  const Containers::IVector<IBusInfo>& GetInputBuses() const override { return m_inputBuses; }
  Containers::IVector<IBusInfo>& GetOutputBuses() override { return m_outputBuses; }
  const Containers::IVector<IBusInfo>& GetOutputBuses() const override { return m_outputBuses; }

  CInputs& GetInputList() { return m_inputs; }
  COutputs& GetOutputList() { return m_outputs; }
  CBuses& GetInputBusList() { return m_inputBuses; }
  CBuses& GetOutputBusList() { return m_outputBuses; }

 private:
  CInputs m_inputs;
  COutputs m_outputs;
  CBuses m_inputBuses;
  CBuses m_outputBuses;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
