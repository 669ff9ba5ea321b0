// The audio thread's road through an instance: MIDI input, the DSP object
// behind the bypass manager, the pass-through of inputs when the DSP object
// has no outputs, and the output parameters back to the host.
#include <algorithm>
#include <cstring>

#include "PlugInObjectService.h"
#include "host/adapter/process/RTASEffectProcess.h"
#include "host/adapter/render/AudioBlock.h"
#include "plugin/midi/MIDIMapping.h"

namespace PolluxExt {
namespace RTASPlugin {

namespace {

using Pollux::Audio::DSP::CAudioStream;

constexpr int32_t kMIDIMessageBytes = 3;

// One received message of at most three bytes, without an allocation.
class CReceivedMIDIEvent : public Pollux::Audio::MIDI::IConstMIDIEvent {
 public:
  explicit CReceivedMIDIEvent(const SFicMIDIEvent& event) {
    // The record is packed: its length is read by value, not by reference.
    const int32_t length = event.fLength;
    size_ = std::min(std::max(length, 0), kMIDIMessageBytes);
    std::memcpy(bytes_, event.fData, static_cast<size_t>(size_));
  }
  const void* GetConstData() const override { return bytes_; }
  int GetSize() const override { return size_; }
  int32_t GetTime() const override { return 0; }

 private:
  unsigned char bytes_[kMIDIMessageBytes] = {};
  int size_ = 0;
};

}  // namespace

void CRTASEffectProcess::RenderAudio(float** inputs, float** outputs, int32_t sampleCount) {
  if (sampleCount <= 0) return;
  ProcessMIDIInput(sampleCount);
  Pollux::Audio::DSP::CFilterBypassManager& manager = internals_.GetBypassManager();
  // Called only on a change: it does nothing otherwise.
  const bool bypassed = IsBypassed();
  if (manager.IsActive() == bypassed) manager.SetBypass(bypassed);

  const SBlockPlan& plan = PlanBlock(sampleCount);
  const int32_t fIn = plan.layout.filterInputs, fOut = plan.layout.filterOutputs;
  const int32_t pIn = plan.layout.inputs, pOut = plan.layout.outputs;
  const int32_t realInputs = plan.realInputs, realOutputs = plan.realOutputs;
  CAudioStream* inputRecords = inputStreamRecords_.get();
  CAudioStream* outputRecords = outputStreamRecords_.get();
  for (int32_t i = 0; i < realInputs; ++i) inputRecords[i].MoveView(inputs[i]);
  for (int32_t j = 0; j < realOutputs; ++j) outputRecords[j].MoveView(outputs[j]);
  // Without outputs of the DSP object's own, the inputs are passed through
  // in the silence test's pass over them, before the block, unless the
  // host's buffers overlap in a way that needs the test, the block and the
  // copy one after the other.
  bool silent = false;
  const bool passedThrough =
      fOut == 0 && RTASPlugin::PassThroughTestingSilence(inputs, pIn, realInputs, outputs, pOut, sampleCount, silent);
  if (!passedThrough) silent = IsSilentBlock(inputs, realInputs, sampleCount);
  silent = silent && fIn > 0;

  Pollux::Audio::DSP::CProcessBlock block;
  block.inputs = &inputStreams_;
  block.outputs = &outputStreams_;
  block.sampleCount = sampleCount;
  block.variations = internals_.PrepareBlockInputs(sampleCount);
  if (silent)
    manager.ProcessSilentInput(block);
  else
    manager.Process(block);
  Pollux::Audio::DSP::IOutputDataSync& sync = internals_.AdvanceOutputDataSync(sampleCount);
  if (block.variations != nullptr) internals_.FlipBlockInputs();

  if (fOut == 0 && !passedThrough) PassThroughAudio(inputs, outputs, sampleCount);
  if (sync.IsReady()) {
    sync.Reset();
    SendOutputsToHost();
  }
  if (internals_.IsPublishPending()) internals_.PublishOutputs(false);
}

// Records 0..count-1 as views of sampleCount samples: the first `real` get
// their channel's data every block, the rest stay on the one sample `missing`
// with stride 0.
void CRTASEffectProcess::PointStreamViews(CAudioStream* records, int32_t count, int32_t real, float* missing,
                                          int32_t sampleCount) {
  for (int32_t i = 0; i < count; ++i) {
    if (i < real)
      records[i].PointView(nullptr, sampleCount, 1);
    else
      records[i].PointView(missing, sampleCount, 0);
  }
}

void CRTASEffectProcess::MakeBlockPlan(uint64_t layoutWord, int32_t sampleCount) {
  const SRenderLayout layout = DecodeRenderLayout(layoutWord);
  const int32_t fIn = layout.filterInputs, fOut = layout.filterOutputs;
  plan_.layoutWord = layoutWord;
  plan_.sampleCount = sampleCount;
  plan_.layout = layout;
  plan_.realInputs = std::max(0, std::min<int32_t>(layout.inputs, fIn));
  plan_.realOutputs = std::max(0, std::min<int32_t>(layout.outputs, fOut));
  PointStreamViews(inputStreamRecords_.get(), fIn, plan_.realInputs, &silentSample_, sampleCount);
  PointStreamViews(outputStreamRecords_.get(), fOut, plan_.realOutputs, &discardSample_, sampleCount);
  inputStreams_.Rewrap(fIn, inputStreamRecords_.get());
  outputStreams_.Rewrap(fOut, outputStreamRecords_.get());
}

void CRTASEffectProcess::PassThroughAudio(float** inputs, float** outputs, int32_t sampleCount) {
  const SRenderLayout layout = GetRenderLayout();
  RTASPlugin::PassThroughAudio(inputs, layout.inputs, outputs, layout.outputs, sampleCount);
}

void CRTASEffectProcess::ReadMIDIInput(CEffectMIDIOtherBufferedNode& node, int32_t blockPosition,
                                       int32_t sampleCount) {
  if (node.ReadBlockEvents(blockPosition, sampleCount) != 0) return;
  const int32_t count = std::min(node.GetEventCount(), kFicMIDIBufferEvents);
  if (count <= 0) return;

  Pollux::Audio::Plugin::CMIDICCRecord message;
  bool applied = false;
  for (int32_t k = 0; k < count; ++k) {
    const CReceivedMIDIEvent event(midiInputBuffer_[k]);
    if (event.GetSize() > 0 && internals_.ApplyMIDIInput(event, message)) applied = true;
  }
  if (applied) internals_.GetMIDIController().GetLastMessage().Set(message, true);
}

void CRTASEffectProcess::SendOutputsToHost() {
  Pollux::Audio::DSP::IFilter& filter = internals_.GetFilter();
  filter.UpdateOutputs();
  const auto& values = filter.GetOutputParamsValues();
  const int32_t m = std::min(values.GetCount(), OutputParamCount());
  for (int32_t i = 0; i < m; ++i) {
    const double value = values.GetValue(i);
    CRTASParamAdapter& adapter = outputParams_.GetAdapter(i);
    const Pollux::Audio::Plugin::IMIDICCSetting* setting = adapter.GetMIDICCSetting();
    if (setting != nullptr && setting->IsAutomationEnabled())
      adapter.SetValue(value);
    else
      adapter.SendValueToHost(value);
    if (midiOutputNode_ != nullptr && internals_.MakeMIDIOutputMessage(i, midiOutputEvent_)) {
      const int size = std::min(midiOutputEvent_.GetSize(), kMIDIMessageBytes);
      if (size > 0) {
        SFicMIDIEvent event{};
        event.fTime = 0;
        event.fLength = kMIDIMessageBytes;
        std::memcpy(event.fData, midiOutputEvent_.GetConstData(), static_cast<size_t>(size));
        midiOutputNode_->AddEvent(event);
      }
    }
  }
  internals_.PublishOutputs(false);
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
