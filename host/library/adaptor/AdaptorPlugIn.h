// The host-side object of a real-time instance: a plug-in of the object
// model with one worker (the render entry the host calls per block), one
// input port per host input channel (the side-chain last), one output port
// per output channel, and a custom data block that publishes what the render
// entry needs of the instance.
#pragma once

#include <cstdint>
#include <cstring>

#include "host/library/connections/ConnectionSlotTable.h"
#include "host/library/objects/PlugIn.h"
#include "host/library/objects/PlugInData.h"

class CProcess;

// The seven published values: the process and its two connection tables
// (pointer-sized), then the input count without the side-chain, the output
// count, the side-chain channel (0: none) and the quanta flag.
struct S_RTASP_CustomDataAdmin : CPlugInData {
  S_RTASP_CustomDataAdmin();
  int32_t process = 0;
  int32_t inputTable = 0;
  int32_t outputTable = 0;
  int32_t inputCount = 0;
  int32_t outputCount = 0;
  int32_t sideChain = 0;
  int32_t quanta = 0;
};

// The published values as a render entry reads them back from the block the
// host hands it.
struct SRTASPublishedValues {
  CProcess* process;
  SFicConnectionRecord** inputs;
  SFicConnectionRecord** outputs;
  int32_t inputCount, outputCount, sideChain, quanta;
};
// Inline: every render entry reads them once per block.
inline SRTASPublishedValues ReadRTASPublishedValues(const void* block) {
  const auto* bytes = static_cast<const uint8_t*>(block);
  SRTASPublishedValues values;
  uintptr_t word;
  std::memcpy(&word, bytes, sizeof word);
  values.process = reinterpret_cast<CProcess*>(word);
  std::memcpy(&word, bytes + sizeof word, sizeof word);
  values.inputs = reinterpret_cast<SFicConnectionRecord**>(word);
  std::memcpy(&word, bytes + 2 * sizeof word, sizeof word);
  values.outputs = reinterpret_cast<SFicConnectionRecord**>(word);
  std::memcpy(&values.inputCount, bytes + 3 * sizeof word, 4);
  std::memcpy(&values.outputCount, bytes + 3 * sizeof word + 4, 4);
  std::memcpy(&values.sideChain, bytes + 3 * sizeof word + 8, 4);
  std::memcpy(&values.quanta, bytes + 3 * sizeof word + 12, 4);
  return values;
}

class CAdaptorPlugIn : public CPlugIn {
 public:
  // Asks the process's type for its name and properties (38 alternate
  // entry, 41 stems, 5 side-chain, 48 quanta). With stems, the channels of
  // each present stem join both the inputs and the outputs, and the inputs
  // then grow to at least the outputs. A port that cannot be made throws the
  // plain value -9006; a stem format without a channel count throws -7401 the
  // same way.
  CAdaptorPlugIn(const SPlugInIdentification& identification, CProcess* process, SFicConnectionRecord** inputTable,
                 SFicConnectionRecord** outputTable, PlugInRenderEntry renderEntry);
  // Deletes the worker's ports first.
  ~CAdaptorPlugIn() override;

  const char* GetInstanceName() const { return m_instanceName; }
  CPlugInWorker& GetWorker() { return m_worker; }
  S_RTASP_CustomDataAdmin& GetCustomData() { return m_customData; }

  // The render entries the adaptor installs when it is given none: the
  // standard one ends the pass at a missing connection; the alternate one
  // skips missing connections and runs the block only with a first output.
  static void StandardRenderEntry(void* instanceRecord, void* hostContext);
  static void AlternateRenderEntry(void* instanceRecord, void* hostContext);

 private:
  int16_t m_inputCount = 0;
  int16_t m_outputCount = 0;
  char m_instanceName[64];
  CPlugInWorker m_worker;
  S_RTASP_CustomDataAdmin m_customData;
};
