#include "host/adapter/process/RTASEffectProcess.h"

#include <algorithm>
#include <new>

#include "DAESharedData.h"

#include "dsp/scope/ScopePluginDescription.h"
#include "host/adapter/channels/ChannelCounts.h"
#include "host/adapter/controls/RTASPluginControl.h"
#include "host/adapter/view/RTASPluginView.h"
#include "host/adapter/view/RTASPluginViewHelper.h"
#include "host/library/controls/PluginControl.h"
#include "host/library/types/ProcessType.h"
#include "core/threads/DispatchScope.h"
#include "plugin/connections/PluginGUIDeletion.h"
#include "skin/window/GUISkinWindow.h"

namespace PolluxExt {
namespace RTASPlugin {

namespace {

using Pollux::Audio::DSP::CAudioStream;
using Pollux::Audio::DSP::CFilterSetup;

constexpr uint32_t kBypassControlID = MakeOSType('b', 'y', 'p', 'a');
constexpr int32_t kProvisionalSampleRate = 44100;
// The library's marker for a chunk whose size its owner answers.
constexpr int32_t kOwnSizedChunk = -152;
// The view-size token is the head alone.
constexpr uint16_t kViewResizedTokenSize = 38;

// What the plug-in description gives a new instance. The instance reports
// what it cannot read to log.
Pollux::Audio::Plugin::CAudioPluginDescription MakeDescription(Pollux::Core::IMessageLog* log) {
  Pollux::Audio::Plugin::CAudioPluginDescription description;
  description.messageLog = log;
  description.filter = CreatePluginDSP();
  if (description.filter == nullptr) throw std::bad_alloc();
  description.gui = CreatePluginGUI();
  description.defaultOutputRefreshRate = GetPluginDefaultRefreshRate();
  description.productInfo = &GetPluginProductInfo();
  description.packageInfo = &GetPluginPackageInfo();
  GetPluginOptions(description.optionFlags);
  return description;
}

CFilterSetup MakeSetup(bool applyDefaults, int maxBlockSize, int mode, int ioConfigurationIndex) {
  CFilterSetup setup;
  setup.applyDefaults = applyDefaults;
  setup.maxBlockSize = maxBlockSize;
  setup.mode = mode;
  setup.ioConfigurationIndex = ioConfigurationIndex;
  return setup;
}

// The most input (or output) channels of any configuration the DSP object offers.
int32_t MostChannels(const Pollux::Audio::DSP::IProcessInfo* info, bool inputs) {
  if (info == nullptr) return 0;
  const auto count = [inputs](const Pollux::Audio::DSP::IIOConfiguration& configuration) {
    return inputs ? configuration.GetInputs().GetCount() : configuration.GetOutputs().GetCount();
  };
  int32_t most = count(*info);
  const auto& alternatives = info->GetAlternativeConfigurations();
  for (int i = 0; i < alternatives.GetCount(); ++i) {
    if (const auto* alternative = alternatives.GetAt(i)) most = std::max<int32_t>(most, count(*alternative));
  }
  return most;
}

}  // namespace

struct CRTASEffectProcess::CParts {
  CParts() : internals(MakeDescription(&log)) {}
  // The bridge and the editor with its skin go first, while the adapters
  // its proxies watch are there. The instance deletes its parts under a
  // teardown.
  ~CParts() {
    guiBridge.reset();
    internals.DisconnectGUI();
    internals.DeleteGUI();
  }
  CParts(const CParts&) = delete;
  CParts& operator=(const CParts&) = delete;

  // Before the internals, which report into it from their construction on.
  CInstanceMessageLog log;
  Pollux::Audio::Plugin::CAudioPluginInternals internals;
  // Before the adapters, which hand it their requests.
  CRTASEditQueue editQueue;
  CRTASParamsAdapter inputParams;
  CConstRTASParamsAdapter outputParams;
  std::unique_ptr<CRTASPluginViewHelper> guiBridge;
};

void CRTASEffectProcess::ReleaseRetired() {
  // What may watch an instance's adapters goes before the instances:
  // editors and skin windows their owners let go of.
  Pollux::Core::TRetired<Pollux::AppEngine::CGUISkinWindow>::ReleaseAll();
  Pollux::Audio::Plugin::ReleaseRetiredPluginGUIs();
  CProcessType::ReleaseRetiredProcesses();
}

size_t CRTASEffectProcess::CountRetired() { return CProcessType::CountRetiredProcesses(); }

void CRTASEffectProcess::ControlHost::SetControlHostValue(int32_t index, int32_t value) {
  process_.SetControlHostValue(index, value);
}
void CRTASEffectProcess::ControlHost::SetControlValue(int32_t index, int32_t value) {
  process_.SetControlValue(index, value);
}
void CRTASEffectProcess::ControlHost::BeginControlTouch(int32_t index) { process_.BeginControlTouch(index); }
void CRTASEffectProcess::ControlHost::EndControlTouch(int32_t index) { process_.EndControlTouch(index); }

CRTASEffectProcess::CRTASEffectProcess()
    : parts_(new CParts),
      log_(parts_->log),
      internals_(parts_->internals),
      editQueue_(parts_->editQueue),
      inputParams_(parts_->inputParams),
      outputParams_(parts_->outputParams),
      guiBridge_(parts_->guiBridge),
      chunkID_(GetPluginMakerCode()),
      mainThread_(GetCurrentThreadId()) {
  Pollux::Audio::DSP::IFilter& filter = internals_.GetFilter();
  filter.Initialize(kProvisionalSampleRate, MakeSetup(true, -1, 2, -1));
  AddChunk(chunkID_, kStateChunkName, kOwnSizedChunk);
  SetMessageLog(&log_);

  // Records for every channel any configuration has, so that a change of
  // configuration never outgrows them.
  const Pollux::Audio::DSP::IProcessInfo* info = filter.GetProcessInfo();
  filterInputs_ = MostChannels(info, true);
  filterOutputs_ = MostChannels(info, false);
  if (filterInputs_ > 0) inputStreamRecords_.reset(new CAudioStream[filterInputs_]);
  if (filterOutputs_ > 0) outputStreamRecords_.reset(new CAudioStream[filterOutputs_]);

  // The thread making the instance is the host's main thread: the editor's
  // edits, made there, reach the host at once.
  editQueue_.SetMainThread(mainThread_);
  editQueue_.SetHost(&controlHost_);
  inputParams_.SetEditQueue(&editQueue_);
  outputParams_.SetEditQueue(&editQueue_);
  auto& midi = internals_.GetMIDIController();
  inputParams_.Setup(internals_.GetInputParamsInfo(), &midi.GetInputSettings(), 1);
  outputParams_.Setup(internals_.GetOutputParamsInfo(), &midi.GetOutputSettings(), InputParamCount() + 1);
  internals_.ConnectGUI(&inputParams_, &outputParams_, nullptr);
  if (internals_.GetGUI() != nullptr) guiBridge_.reset(new CRTASPluginViewHelper(internals_.GetGUI(), this));

  const unsigned char silence[3] = {0, 0, 0};
  midiOutputEvent_.Assign(silence, 3);
}

CRTASEffectProcess::~CRTASEffectProcess() {
  LeaveHost();
  // No code of the instance runs any more (the library deletes it once the
  // calls it was deleted in have returned): its parts go now, with whatever
  // they remove, their members' destructors included.
  const Pollux::Core::CTeardownScope teardown;
  parts_.reset();
}

void CRTASEffectProcess::LeaveHost() {
  if (leftHost_) return;
  leftHost_ = true;
  if (midiNodesCreated_) {
    midiNodesCreated_ = false;
    if (UnregisterMIDIClient() == 0) {
      midiInputNode_.reset();
      midiOutputNode_.reset();
    } else {
      // The host may still hold them.
      midiInputNode_.release();
      midiOutputNode_.release();
    }
  }
  // From now on nothing of the instance reaches the host (no edit, touch,
  // resize or chunk), and the editor is disconnected: its windows go, and
  // so does the skin it showed (put aside while code of it may run).
  editQueue_.SetHost(nullptr);
  editQueue_.Drop();
  internals_.DisconnectGUI();
  // Only now: until the editor was disconnected, its resizes could reach the bridge.
  if (guiBridge_ != nullptr) guiBridge_->Detach();
  // A gesture still open ends on its parameter, reaching nobody.
  inputParams_.ReleaseCaptures();
  pendingControls_.clear();
}

CDSPProcess* CRTASEffectProcess::Create() {
  try {
    return new CRTASEffectProcess;
  } catch (...) {
    return nullptr;
  }
}

void CRTASEffectProcess::CreateControls() {
  const int32_t n = InputParamCount();
  const int32_t m = OutputParamCount();
  pendingControls_.assign(static_cast<size_t>(n + m), nullptr);

  AddControl(new CPluginControl_OnOff(kBypassControlID, "Bypass\nByp", 0, true, nullptr, nullptr));
  SetBypassControlIndex(1);
  for (int32_t i = 1; i < n; ++i) {
    auto* control = new CRTASPluginControl(inputParams_.GetAdapter(i), false);
    AddControl(control);
    pendingControls_[static_cast<size_t>(i)] = control;
  }
  for (int32_t j = 0; j < m; ++j) {
    auto* control = new CRTASPluginControl(outputParams_.GetAdapter(j), true);
    AddControl(control);
    ExcludeControlFromChunk(static_cast<uint32_t>(n + 1 + j));
    pendingControls_[static_cast<size_t>(n + j)] = control;
  }

  if (RegisterMIDIClient() != 0) return;
  midiNodesCreated_ = true;
  const char* product = internals_.GetProductInfo()->GetName();
  const std::string name = product != nullptr ? product : "";
  midiInputNode_.reset(
      new CEffectMIDIOtherBufferedNode(&GetMIDIClient(), kMIDIInputNodeWord, 0, name, midiInputBuffer_));
  if (midiInputNode_->Connect(0xFFFF, true) != 0) midiInputNode_.reset();
  if (m > 0) {
    midiOutputNode_.reset(new CEffectMIDIRTASBufferedOutputNode(&GetMIDIClient(), name + " Out", kMIDIOutputCapacity));
    if (midiOutputNode_->Connect(0xFFFF) != 0) midiOutputNode_.reset();
  }
}

int32_t CRTASEffectProcess::Initialize() {
  // The library answers its count of saved controls; the type creating the
  // instance takes anything but 0 for a failure.
  const int32_t result = CEffectProcessRTAS::Initialize();
  if (result < 0) return result;
  internals_.SetSampleRate(GetSampleRate(), MakeSetup(true, GetMaximumRTASQuantum(), 1, FindIOConfigurationIndex()));
  UpdateRenderLayout();
  const int32_t n = InputParamCount();
  for (size_t k = 0; k < pendingControls_.size(); ++k) {
    CRTASPluginControl* control = pendingControls_[k];
    if (control == nullptr) continue;
    const int32_t index = static_cast<int32_t>(k);
    control->SetPlugInValue(index < n ? inputParams_.GetAdapter(index).GetValue()
                                      : outputParams_.GetAdapter(index - n).GetValue());
  }
  pendingControls_.clear();
  return 0;
}

int32_t CRTASEffectProcess::Uninitialize() {
  // A gesture the host was told of ends with the instance.
  inputParams_.EndHostTouches(controlHost_);
  outputParams_.EndHostTouches(controlHost_);
  const int32_t result = CEffectProcessRTAS::Uninitialize();
  // The library deletes the instance next, once the calls still running in
  // it have returned: it leaves the host now.
  LeaveHost();
  return result;
}

int32_t CRTASEffectProcess::SetSampleRate(int32_t rate) {
  const int32_t previous = GetSampleRate();
  const int32_t result = CEffectProcessRTAS::SetSampleRate(rate);
  if (GetSampleRate() != previous) {
    internals_.SetSampleRate(GetSampleRate(), MakeSetup(false, -1, 1, FindIOConfigurationIndex()));
    UpdateRenderLayout();
  }
  return result;
}

void CRTASEffectProcess::UpdateRenderLayout() {
  const Pollux::Audio::DSP::IIOConfiguration* configuration = internals_.GetFilter().GetCurrentIOConfiguration();
  SRenderLayout layout;
  if (configuration != nullptr) {
    layout.filterInputs = static_cast<int16_t>(std::min(configuration->GetInputs().GetCount(), filterInputs_));
    layout.filterOutputs = static_cast<int16_t>(std::min(configuration->GetOutputs().GetCount(), filterOutputs_));
  }
  layout.inputs = static_cast<int16_t>(std::min<int32_t>(GetInputCount(), GetTableLength()));
  layout.outputs = static_cast<int16_t>(std::min<int32_t>(GetOutputCount(), GetTableLength()));
  const auto field = [](int16_t count, int shift) { return uint64_t(uint16_t(count)) << shift; };
  renderLayout_.store(field(layout.filterInputs, 0) | field(layout.filterOutputs, 16) | field(layout.inputs, 32) |
                          field(layout.outputs, 48),
                      std::memory_order_release);
}

int CRTASEffectProcess::FindIOConfigurationIndex() {
  const Pollux::Audio::DSP::IProcessInfo* info = internals_.GetFilter().GetProcessInfo();
  if (info == nullptr) return -1;
  const auto& alternatives = info->GetAlternativeConfigurations();
  for (int i = 0; i < alternatives.GetCount(); ++i) {
    const auto* configuration = alternatives.GetAt(i);
    if (configuration == nullptr) continue;
    int inputs = 0, outputs = 0;
    GetIOConfigurationChannelCounts(*configuration, inputs, outputs);
    if (inputs == GetInputCount() && outputs == GetOutputCount()) return i;
  }
  return -1;
}

int32_t CRTASEffectProcess::SetControlValue(int32_t index, int32_t value) {
  if (index == 1) SetBypassed(value > 0);
  const int32_t n = InputParamCount();
  if (index >= 1 && index <= n) {
    inputParams_.GetAdapter(index - 1).SetHostValue(value);
  } else if (index > n && index - n <= OutputParamCount()) {
    outputParams_.GetAdapter(index - n - 1).SetHostValue(value);
  }
  return CEffectProcess::SetControlValue(index, value);
}

int32_t CRTASEffectProcess::GetInstanceLong(int32_t* value) {
  if (value != nullptr) *value = internals_.GetFilter().GetLatency();
  return 0;
}

void CRTASEffectProcess::ServiceHost() { editQueue_.Deliver(controlHost_); }

int32_t CRTASEffectProcess::Idle(EventRecord* event) {
  ServiceHost();
  return CEffectProcess::Idle(event);
}

CPlugInView* CRTASEffectProcess::CreateView() { return new (std::nothrow) CRTASPluginView(internals_.GetGUI()); }

int32_t CRTASEffectProcess::GetViewRect(Rect* rect) {
  if (guiBridge_ != nullptr && rect != nullptr) {
    guiBridge_->GetViewRect(rect);
    return 0;
  }
  return CProcess::GetViewRect(rect);
}

int32_t CRTASEffectProcess::SetViewPort(OpaqueGrafPtr* port) {
  const int32_t result = CProcess::SetViewPort(port);
  if (guiBridge_ != nullptr) guiBridge_->AttachToPort(port);
  return result;
}

void CRTASEffectProcess::NotifyHostViewResized() {
  SFicSDSToken token{};
  token.addressee = GetInstanceNameId();
  token.type = MakeOSType('S', 'E', 'T', 'V');
  token.subType = MakeOSType('W', 'N', 'R', 'S');
  token.manufacturer = MakeOSType('D', 'G', 'D', 'N');
  token.protocol = MakeOSType('P', 'r', 'o', 'c');
  token.sender = GetInstanceNameId();
  token.size = kViewResizedTokenSize;  // no payload
  FicSDSDispatchToken(&token);
}

bool CRTASEffectProcess::IsOnMainThread() const { return GetCurrentThreadId() == mainThread_; }

}  // namespace RTASPlugin
}  // namespace PolluxExt
