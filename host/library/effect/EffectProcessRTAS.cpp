/*
 * Carries each audio block from the host's static render entry to RenderAudio of the process it
 * belongs to. Initialize makes the channel and connection tables, CreateHostInstance hands the
 * connection tables to a host-side instance and publishes it, and RenderCallback then finds the
 * process through the record's custom data. Uninitialize destroys that instance before the tables
 * it points into. The port methods work on the same connection tables. A block whose process
 * cannot be used, or whose rendering throws, ends on the fallback buffer.
 */
#include "host/library/effect/EffectProcessRTAS.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>
#include <typeinfo>

#include "DAE.h"
#include "DAERender.h"
#include "DigiExt.h"
#include "PlugInObjectService.h"
#include "host/library/connections/ConnectionSlotTable.h"
#include "host/library/effect/EffectPortTables.h"
#include "host/library/errors/DAEError.h"

namespace {

constexpr int32_t kOutOfMemory = -9006;

// Every output the host gave the block is left on its silent fallback.
void FallBack(SPlugInInstanceRecord* record, const SPlugInBlockContext* context, int32_t firstOutput, int32_t outputs) {
  for (int32_t j = 0; j < outputs; ++j) record->channels[firstOutput + j] = context->fallbackBuffer;
}

// Where the real-time part of a process lies, by the process's complete type:
// its offset from the CProcess part is the same for every object of that
// type, so the render entry reaches it without a run-time cast through the
// whole class graph. Entries are added when an instance publishes itself and
// never removed; a type not listed takes the run-time cast.
struct SRealTimeLayout {
  std::atomic<const std::type_info*> type{nullptr};
  std::ptrdiff_t offset = 0;
};
constexpr int kRealTimeLayouts = 16;
SRealTimeLayout realTimeLayouts[kRealTimeLayouts];
std::atomic<int> realTimeLayoutCount{0};

void RememberRealTimeLayout(CEffectProcessRTAS* process) {
  CProcess* base = process;
  // Through the polymorphic base, typeid gives the complete type, but only once construction has
  // finished; that is why this runs from CreateHostInstance and not from a constructor.
  const std::type_info* type = &typeid(*base);
  for (const SRealTimeLayout& layout : realTimeLayouts) {
    if (layout.type.load(std::memory_order_acquire) == type) return;
  }
  // The counter gives each caller a slot of its own, so two threads never write the same entry. It
  // may run past 16; a type that gets no slot keeps using the cast.
  const int slot = realTimeLayoutCount.fetch_add(1);
  if (slot >= kRealTimeLayouts) return;
  realTimeLayouts[slot].offset = reinterpret_cast<char*>(process) - reinterpret_cast<char*>(base);
  // The offset is written before this release store, so a reader that sees the type through its
  // acquire load also sees the matching offset.
  realTimeLayouts[slot].type.store(type, std::memory_order_release);
}

CEffectProcessRTAS* AsRealTimeProcess(CProcess* process) {
  if (process == nullptr) return nullptr;
  const std::type_info* type = &typeid(*process);
  for (const SRealTimeLayout& layout : realTimeLayouts) {
    const std::type_info* listed = layout.type.load(std::memory_order_acquire);
    // Slots are handed out in order, so an empty one ends the search. If a later slot happens to
    // be filled first, the cast below still finds the process.
    if (listed == nullptr) break;
    if (listed == type) return reinterpret_cast<CEffectProcessRTAS*>(reinterpret_cast<char*>(process) + layout.offset);
  }
  return dynamic_cast<CEffectProcessRTAS*>(process);
}

}  // namespace

CEffectProcessRTAS::~CEffectProcessRTAS() = default;

void CEffectProcessRTAS::SetBufferLength(int32_t length) {
  // The bounds checks take tableLength_ as the size of the arrays, so it must not change while
  // they exist.
  if (!tablesAllocated_ && length >= 0) tableLength_ = length;
}

void CEffectProcessRTAS::AllocateChannelTables() {
  FreeChannelTables();
  const size_t length = static_cast<size_t>(tableLength_);
  // The trailing parentheses zero the entries, so a port that was never set reads as 0.
  inputConnections_.reset(new uintptr_t[length]());
  outputConnections_.reset(new uintptr_t[length]());
  inputChannels_.reset(new float*[length]());
  outputChannels_.reset(new float*[length]());
}

void CEffectProcessRTAS::FreeChannelTables() {
  inputConnections_.reset();
  outputConnections_.reset();
  inputChannels_.reset();
  outputChannels_.reset();
}

uintptr_t CEffectProcessRTAS::GetInputConnection(int32_t port) const {
  return inputConnections_ && port >= 0 && port < tableLength_ ? inputConnections_[port] : 0;
}

uintptr_t CEffectProcessRTAS::GetOutputConnection(int32_t port) const {
  return outputConnections_ && port >= 0 && port < tableLength_ ? outputConnections_[port] : 0;
}

int32_t CEffectProcessRTAS::Initialize() {
  const int32_t result = CEffectProcess::Initialize();
  AllocateChannelTables();
  tablesAllocated_ = true;
  return result;
}

int32_t CEffectProcessRTAS::Uninitialize() {
  // The host-side instance holds the tables' addresses: it goes first.
  hostInstance_.reset();
  FreeChannelTables();
  // From here SetBufferLength can choose another length for the next Initialize.
  tablesAllocated_ = false;
  return CEffectProcess::Uninitialize();
}

int32_t CEffectProcessRTAS::CreateHostInstance(SPlugInIdentification record) {
  try {
    // The instance receives the raw table addresses, so Initialize must have run before, and the
    // tables must stay in place as long as the instance lives.
    hostInstance_.reset(new CAdaptorPlugIn(
        record, this, reinterpret_cast<SFicConnectionRecord**>(inputConnections_.get()),
        reinterpret_cast<SFicConnectionRecord**>(outputConnections_.get()), &CEffectProcessRTAS::RenderCallback));
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  } catch (int32_t code) {
    return code;
  }
  // Listed before publishing, so that even the first block can find the type without the cast.
  RememberRealTimeLayout(this);
  hostInstance_->Publish();
  return 0;
}

int32_t CEffectProcessRTAS::GetInstanceShortC(int16_t* value) {
  *value = 0;
  return 0;
}

int32_t CEffectProcessRTAS::SetControlValue(int32_t index, int32_t value) {
  int32_t bypassIndex = 0;
  // A value above 0 means bypassed, 0 or less means active. The flag is an extra copy for the
  // audio thread; the base class still handles the control itself.
  if (GetBypassControlIndex(&bypassIndex) == 0 && index == bypassIndex) SetBypassed(value > 0);
  return CEffectProcess::SetControlValue(index, value);
}

int32_t CEffectProcessRTAS::GetKeyedText(int32_t key, uint8_t* text) {
  if (key != kKeyedTextKey) return CEffectProcess::GetKeyedText(key, text);
  // The text is converted in place from counted to C form, filled, and converted back, because
  // FillKeyedText works on a C text. With the default FillKeyedText the host's own text makes the
  // round trip.
  if (auto toText = DigiExt::CountedToCString()) toText(text);
  FillKeyedText(reinterpret_cast<char*>(text));
  if (auto toCounted = DigiExt::CToCountedString()) toCounted(reinterpret_cast<char*>(text));
  return 0;
}

int32_t CEffectProcessRTAS::GetMaximumRTASQuantum() {
  LONG_PTR variable = 0;
  // A failed query and an answer of 0 both mean fixed blocks of 32.
  if (FicGestalt(kFicVariableQuantaGestalt, &variable) != 0 || variable == 0) return kFixedBlockLength;
  // This takes a reference on the engine that FreeLibrary returns below; a missing export or a
  // quantum below 1 still gives 32.
  HMODULE engine = LoadLibraryA("DAE.DLL");
  if (engine == nullptr) return kFixedBlockLength;
  int32_t quantum = kFixedBlockLength;
  if (FARPROC address = GetProcAddress(engine, kFicMaximumRTASQuantumName)) {
    quantum = reinterpret_cast<FicGetMaximumRTASQuantumProc>(reinterpret_cast<void (*)()>(address))();
    if (quantum < 1) quantum = kFixedBlockLength;
  }
  FreeLibrary(engine);
  return quantum;
}

void CEffectProcessRTAS::RenderCallback(void* renderRecord, void* renderContext) {
  auto* record = static_cast<SPlugInInstanceRecord*>(renderRecord);
  auto* context = static_cast<SPlugInBlockContext*>(renderContext);
  const SRTASPublishedValues published = ReadRTASPublishedValues(record->customData);
  // The side chain counts as one more input: 2 inputs with a side chain make 3, so the outputs
  // start at channels[3]. Negative counts are taken as 0.
  const int32_t inputs = std::max(published.inputCount, 0) + (published.sideChain != 0 ? 1 : 0);
  const int32_t outputs = std::max(published.outputCount, 0);

  auto* process = AsRealTimeProcess(published.process);
  if (process == nullptr || !process->inputChannels_ || !process->outputChannels_) {
    FallBack(record, context, inputs, outputs);
    return;
  }
  // Stored before rendering so that RenderAudio can reach them through GetBlockDescription and
  // GetRenderContext.
  process->blockDescription_ = record->customData;
  process->renderContext_ = renderContext;
  // The host's counts are held to the tables.
  const int32_t tableInputs = std::min(inputs, process->tableLength_);
  const int32_t tableOutputs = std::min(outputs, process->tableLength_);
  float* const* channels = record->channels;
  float** inputChannels = process->inputChannels_.get();
  float** outputChannels = process->outputChannels_.get();
  for (int32_t i = 0; i < tableInputs; ++i) inputChannels[i] = channels[i];
  // The offset is the host's full input count, not the limited one: with 50 inputs and a table of
  // 48, the first output is still channels[50].
  for (int32_t j = 0; j < tableOutputs; ++j) outputChannels[j] = channels[inputs + j];
  const int32_t length = published.quanta != 0 ? context->blockLength : kFixedBlockLength;
  try {
    process->RenderAudio(inputChannels, outputChannels, length);
    process->SetMetersUpdated(1);
  } catch (...) {
    // No exception may unwind into the host, so it stops here and the output pointers are
    // replaced, which drops a partly rendered block.
    FallBack(record, context, inputs, outputs);
  }
}

CEffectPortTables CEffectProcessRTAS::Ports() {
  // Built anew for each call, so it works on the current tables; without tables the count is 0 and
  // every port lies outside.
  return CEffectPortTables(*this, reinterpret_cast<void**>(inputConnections_.get()),
                           reinterpret_cast<void**>(outputConnections_.get()), PortCount());
}

int32_t CEffectProcessRTAS::IsPortLinked(int32_t port, uint8_t* linked) { return Ports().IsPortLinked(port, linked); }
int32_t CEffectProcessRTAS::IsPortConnectable(int32_t port, uint8_t* connectable) {
  return Ports().IsPortConnectable(port, connectable);
}
int32_t CEffectProcessRTAS::IsPortConnected(int32_t port, uint8_t* connected) {
  return Ports().IsPortConnected(port, connected);
}
int32_t CEffectProcessRTAS::LinkPort(int32_t port, intptr_t word) { return Ports().LinkPort(port, word); }
int32_t CEffectProcessRTAS::ConnectPort(int32_t port, intptr_t word) { return Ports().ConnectPort(port, word); }
int32_t CEffectProcessRTAS::UnlinkPort(int32_t port) { return Ports().UnlinkPort(port); }
int32_t CEffectProcessRTAS::DisconnectPort(int32_t port) { return Ports().DisconnectPort(port); }

int32_t CEffectProcessRTAS::GetStreamFormat(int16_t, int16_t, char* format) { return DefaultStreamFormat::Get(format); }
int32_t CEffectProcessRTAS::SetStreamFormat(int16_t, int16_t, char* format) { return DefaultStreamFormat::Set(format); }
