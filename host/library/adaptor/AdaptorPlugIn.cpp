#include "host/library/adaptor/AdaptorPlugIn.h"

#include <cstring>
#include <new>

#include "DAE.h"
#include "DigiExt.h"
#include "PlugInObjectService.h"
#include "host/library/errors/DAEError.h"
#include "host/library/process/Process.h"
#include "host/library/types/ProcessType.h"
#include "host/tdm/DSIUtilities.h"

namespace {

constexpr int32_t kPortAllocationFailed = -9006;

int32_t TypeProperty(CProcessType* type, int32_t which) {
  int32_t value = 0;
  if (type == nullptr || type->QueryTypeProperty(which, &value) != 0) return 0;
  return value;
}

// The type's name fitted to 64 characters as a C text, or "<unknown>".
void FillInstanceName(CProcessType* type, char (&name)[64]) {
  unsigned char counted[65] = {};
  if (type != nullptr && type->GetTypeName(64, reinterpret_cast<char*>(counted)) == 0) {
    if (auto convert = DigiExt::CountedToCString()) {
      // A name longer than asked for is cut to the buffer.
      if (counted[0] > 64) counted[0] = 64;
      convert(counted);
      std::memcpy(name, counted, 63);
      name[63] = '\0';
      return;
    }
  }
  std::strcpy(name, "<unknown>");
}

// The channels of the instance's present stems, for a type that takes
// stems (property 41); false when the type does not or cannot count them.
// A stem whose format has no channel count ends the construction with that
// code, thrown as a plain value like a failed port.
bool CountStemChannels(CProcessType* type, CProcess* process, int32_t& channels) {
  channels = 0;
  int32_t count = 0;
  const int32_t instance = process->GetInstanceIndex();
  if (TypeProperty(type, 41) == 0 || type->GetNumStems(instance, &count) != 0) return false;
  for (int32_t index = 0; index < count; ++index) {
    SFicPlugInStemInfo info{};
    if (type->GetStemInfo(instance, index, &info) != 0 || info.fEnabled == 0) continue;
    try {
      channels += GetFormatChannelCount(static_cast<int16_t>(info.fStemFormat));
    } catch (const CDAEError& error) {
      throw error.GetCode();
    }
  }
  return true;
}

// One block: connections get the host's buffers, then the process runs it;
// a pass that cannot run or fails leaves every output on the fallback buffer.
void Render(void* instanceRecord, void* hostContext, bool alternate) {
  auto* record = static_cast<SPlugInInstanceRecord*>(instanceRecord);
  auto* context = static_cast<SPlugInBlockContext*>(hostContext);
  const SRTASPublishedValues v = ReadRTASPublishedValues(record->customData);
  const int32_t length = v.quanta != 0 ? context->blockLength : 32;
  const int32_t firstOutput = v.inputCount + (v.sideChain != 0 ? 1 : 0);
  bool ok = true;
  for (int32_t i = 0; ok && i < v.inputCount; ++i) {
    SFicConnectionRecord* connection = v.inputs[i];
    if (connection == nullptr) {
      ok = alternate;
      continue;
    }
    connection->buffer = record->channels[i];
    connection->length = length;
  }
  for (int32_t j = 0; ok && j < v.outputCount; ++j) {
    SFicConnectionRecord* connection = v.outputs[j];
    if (connection == nullptr) {
      ok = alternate;
      continue;
    }
    connection->buffer = record->channels[firstOutput + j];
    connection->length = alternate ? length : 0;
  }
  if (ok && v.sideChain != 0) {
    SFicConnectionRecord* connection = v.inputs[v.sideChain - 1];
    if (connection != nullptr) {
      connection->buffer = record->channels[v.inputCount];
      connection->length = length;
    } else {
      ok = alternate;
    }
  }
  if (ok && (!alternate || (v.outputCount > 0 && v.outputs[0] != nullptr))) {
    // The process's block answers through the out value: it failed when
    // either that or the call is not 0.
    int32_t value = 0;
    const int32_t result = v.process->GetInstanceValueF(&value);
    v.process->SetMetersUpdated(1);
    if (result == 0 && value == 0) return;
  } else if (ok && alternate) {
    return;  // nothing to run without a first output
  }
  for (int32_t j = 0; j < v.outputCount; ++j) record->channels[firstOutput + j] = context->fallbackBuffer;
}

}  // namespace

S_RTASP_CustomDataAdmin::S_RTASP_CustomDataAdmin() {
  DeclarePointer(process).DeclarePointer(inputTable).DeclarePointer(outputTable);
  DeclareLong(inputCount).DeclareLong(outputCount).DeclareLong(sideChain).DeclareLong(quanta);
}

CAdaptorPlugIn::CAdaptorPlugIn(const SPlugInIdentification& identification, CProcess* process,
                               SFicConnectionRecord** inputTable, SFicConnectionRecord** outputTable,
                               PlugInRenderEntry renderEntry)
    : CPlugIn(identification),
      m_worker(this, renderEntry != nullptr ? renderEntry : &StandardRenderEntry, m_instanceName) {
  CProcessType* type = process->GetOwnerType();
  FillInstanceName(type, m_instanceName);
  if (TypeProperty(type, 38) != 0 && renderEntry == nullptr) m_worker.SetRenderEntry(&AlternateRenderEntry);

  int16_t inputs = 0, outputs = 0;
  process->GetNumInputs(&inputs);
  process->GetNumOutputs(&outputs);
  int32_t stemChannels = 0;
  const bool stemsCounted = CountStemChannels(type, process, stemChannels);
  inputs = static_cast<int16_t>(inputs + stemChannels);
  outputs = static_cast<int16_t>(outputs + stemChannels);
  const int32_t side = TypeProperty(type, 5);
  m_inputCount = static_cast<int16_t>(inputs + (side != 0 ? 1 : 0));
  m_outputCount = outputs;
  int32_t quanta = TypeProperty(type, 48);
  LONG_PTR variable = 0;
  if (quanta != 0 && (FicGestalt(MakeOSType('v', 'q', 't', 'a'), &variable) != 0 || variable == 0)) quanta = 0;
  // With stems the host wants at least as many inputs as outputs.
  if (stemsCounted && inputs < outputs) {
    const int16_t growth = static_cast<int16_t>(outputs - inputs);
    m_inputCount = static_cast<int16_t>(m_inputCount + growth);
    inputs = static_cast<int16_t>(inputs + growth);
  }

  // On a failure the ports made so far go with the plug-in's base.
  for (int32_t k = 1; k <= m_inputCount; ++k) {
    const int32_t number = side != 0 && k == m_inputCount ? side : k;
    CPlugInInput* port = new (std::nothrow) CPlugInInput(this, number);
    if (port == nullptr) throw kPortAllocationFailed;
    m_worker.GetInputs().Add(port);
  }
  for (int32_t k = 1; k <= m_outputCount; ++k) {
    CPlugInOutput* port = new (std::nothrow) CPlugInOutput(this, 0);
    if (port == nullptr) throw kPortAllocationFailed;
    m_worker.GetOutputs().Add(port);
  }

  m_worker.GetData().Add(&m_customData);
  m_customData.SetPointer(m_customData.process, reinterpret_cast<uintptr_t>(process));
  m_customData.SetPointer(m_customData.inputTable, reinterpret_cast<uintptr_t>(inputTable));
  m_customData.SetPointer(m_customData.outputTable, reinterpret_cast<uintptr_t>(outputTable));
  m_customData.SetLong(m_customData.inputCount, inputs);
  m_customData.SetLong(m_customData.outputCount, outputs);
  m_customData.SetLong(m_customData.sideChain, side);
  m_customData.SetLong(m_customData.quanta, quanta);
}

CAdaptorPlugIn::~CAdaptorPlugIn() {
  for (auto* ports : {&m_worker.GetInputs(), &m_worker.GetOutputs()}) {
    while (ports->Size() > 0) {
      CPlugInPort* port = ports->ElementAt(0);
      ports->Remove(port);
      delete port;
    }
  }
}

void CAdaptorPlugIn::StandardRenderEntry(void* instanceRecord, void* hostContext) {
  Render(instanceRecord, hostContext, false);
}

void CAdaptorPlugIn::AlternateRenderEntry(void* instanceRecord, void* hostContext) {
  Render(instanceRecord, hostContext, true);
}
