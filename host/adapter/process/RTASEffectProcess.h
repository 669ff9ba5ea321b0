// One insert of the plug-in on a host track: the library's real-time MIDI
// effect process around the host-independent plug-in internals. It turns
// every plug-in parameter into a host control (bypass first, then the input
// parameters, then the outputs as "OUT:" controls), renders the host's blocks
// through the DSP object behind the bypass manager, passes audio through when
// the DSP object has no outputs of its own, keeps the whole plug-in state in
// a chunk of its own beside the library's chunks, hands the parameter
// adapters' edits to the host in order through its edit queue (at once from
// the main thread, at idle from the others), and opens its editor in the
// host's view through the editor bridge.
//
// Threads: everything but RenderAudio and what it calls runs on the host's
// main thread. The render allocates nothing, takes no lock but the try-lock
// of the output publication and never waits.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DAEMIDI.h"
#include "PlugInObjectService.h"
#include "core/threads/DispatchScope.h"
#include "dsp/streams/AudioStream.h"
#include "dsp/streams/AudioStreams.h"
#include "host/adapter/params/RTASParamsAdapter.h"
#include "host/adapter/process/InstanceMessageLog.h"
#include "host/library/effect/EffectProcessMIDI.h"
#include "host/library/effect/EffectProcessRTAS.h"
#include "host/library/midi/MIDINodes.h"
#include "plugin/instance/AudioPluginInternals.h"
#include "plugin/midi/MIDIEvent.h"

namespace PolluxExt {
namespace RTASPlugin {

class CRTASPluginControl;
class CRTASPluginViewHelper;

class CRTASEffectProcess : public CEffectProcessMIDI, public CEffectProcessRTAS {
 public:
  static constexpr const char* kStateChunkName = "Tessaly Audio Plugin State";
  // The state chunk's text is refused beyond this many bytes.
  static constexpr int32_t kMaximumStateChunkSize = 64 * 1024 * 1024;
  // A state chunk that cannot be read.
  static constexpr int32_t kDamagedChunk = -7401;
  static constexpr int32_t kMIDIInputNodeWord = 0x2000;
  static constexpr int32_t kMIDIOutputCapacity = 8192;

  // Builds the internals from the plug-in description, with its editor
  // (and the bridge that shows it in the host's view) when it has one. The
  // calling thread is the host's main thread.
  CRTASEffectProcess();
  ~CRTASEffectProcess() override;

  // The factory the product's effect types hold.
  static CDSPProcess* Create();
  // What waits to go once no code of it can run, deleted now (the library
  // closes): the editors and skin windows their owners let go of, then the
  // instances the host deleted inside a call of theirs or of their editor.
  static void ReleaseRetired();
  // The instances waiting.
  static size_t CountRetired();

  // The index of the DSP object's alternative I/O configuration whose
  // normalised channel counts are the instance's; -1 for none.
  int FindIOConfigurationIndex();

  // The render path, on the audio thread.
  void RenderAudio(float** inputs, float** outputs, int32_t sampleCount) override;
  // The block's MIDI input: the host's read and the control changes it
  // brings. Inline: most blocks leave before the read, when the host has said
  // that it would bring nothing.
  void ProcessMIDIInput(int32_t sampleCount) {
    CEffectMIDIOtherBufferedNode* node = midiInputNode_.get();
    const auto* context = static_cast<const SPlugInBlockContext*>(GetRenderContext());
    if (node == nullptr || context == nullptr) return;
    if (node->GetNodeWord() != context->midiNodeWord) node->SetNodeWord(context->midiNodeWord);
    if (context->midiNothingQueued == 0) ReadMIDIInput(*node, context->midiBlockPosition, sampleCount);
  }
  void PassThroughAudio(float** inputs, float** outputs, int32_t sampleCount);
  void SendOutputsToHost();

  // What waits of the adapters' requests (values, touches), to the host;
  // main thread.
  void ServiceHost();
  CRTASEditQueue& GetEditQueue() { return editQueue_; }

  Pollux::Audio::Plugin::CAudioPluginInternals& GetInternals() { return internals_; }
  CRTASParamsAdapter& GetInputParams() { return inputParams_; }
  CConstRTASParamsAdapter& GetOutputParams() { return outputParams_; }
  uint32_t GetStateChunkID() const { return chunkID_; }
  const CInstanceMessageLog& GetMessageLog() const { return log_; }
  CEffectMIDIOtherBufferedNode* GetMIDIInputNode() const { return midiInputNode_.get(); }
  CEffectMIDIRTASBufferedOutputNode* GetMIDIOutputNode() const { return midiOutputNode_.get(); }

  int32_t Initialize() override;
  // Ends the gestures the host was told of, then the instance leaves the
  // host (LeaveHost): the library deletes it next.
  int32_t Uninitialize() override;
  int32_t SetSampleRate(int32_t rate) override;
  int32_t SetControlValue(int32_t index, int32_t value) override;
  int32_t GetInstanceLong(int32_t* value) override;
  int32_t Idle(EventRecord* event) override;
  CPlugInView* CreateView() override;

  // The view calls reach the editor's code as input does: a skin loads,
  // and what it writes may reach a listener that deletes the instance. Like
  // every call of the host, each is a dispatch (CProcessType::CallProcess),
  // so what they remove, the instance included, goes once they have
  // returned.
  // The editor's size while there is an editor, else the library view's frame.
  int32_t GetViewRect(Rect* rect) override;
  // The library view takes the port, then the editor moves into its window.
  int32_t SetViewPort(OpaqueGrafPtr* port) override;
  // Tells the host that the view's size changed ('SETV'/'WNRS').
  void NotifyHostViewResized();
  // The editor's bridge; null for an instance without an editor.
  CRTASPluginViewHelper* GetViewHelper() const { return guiBridge_.get(); }
  bool IsOnMainThread() const;
  void CreateControls() override;

  // The plug-in state chunk; other chunks go to the library.
  int32_t GetChunkSize(uint32_t chunkID, int32_t* size) override;
  int32_t GetChunk(uint32_t chunkID, SFicPlugInChunk* chunk) override;
  int32_t SetChunk(uint32_t chunkID, SFicPlugInChunk* chunk) override;
  int32_t CompareChunk(SFicPlugInChunk* chunk, uint8_t* equal) override;

 private:
  // The adapters reach the host through the process's control operations.
  class ControlHost : public IRTASControlHost {
   public:
    explicit ControlHost(CRTASEffectProcess& process) : process_(process) {}
    void SetControlHostValue(int32_t index, int32_t value) override;
    void SetControlValue(int32_t index, int32_t value) override;
    void BeginControlTouch(int32_t index) override;
    void EndControlTouch(int32_t index) override;

   private:
    CRTASEffectProcess& process_;
  };

  // A block's channel counts: the DSP object's inputs and outputs in its
  // current I/O configuration (held to the stream records) and the host's
  // (held to the channel tables). They change only when the DSP object is
  // set up, so they are worked out then, on the main thread, and the audio
  // thread reads them as one word.
  struct SRenderLayout {
    int16_t filterInputs = 0;
    int16_t filterOutputs = 0;
    int16_t inputs = 0;
    int16_t outputs = 0;
  };
  void UpdateRenderLayout();
  SRenderLayout GetRenderLayout() const { return DecodeRenderLayout(renderLayout_.load(std::memory_order_acquire)); }
  static SRenderLayout DecodeRenderLayout(uint64_t word) {
    SRenderLayout layout;
    layout.filterInputs = int16_t(uint16_t(word));
    layout.filterOutputs = int16_t(uint16_t(word >> 16));
    layout.inputs = int16_t(uint16_t(word >> 32));
    layout.outputs = int16_t(uint16_t(word >> 48));
    return layout;
  }

  // The host's read of the block's events and what they bring.
  void ReadMIDIInput(CEffectMIDIOtherBufferedNode& node, int32_t blockPosition, int32_t sampleCount);
  // The current state as "Preset" text; false when it cannot be written.
  bool SerializeState(std::string& text) const;
  int32_t InputParamCount() const { return inputParams_.GetCount(); }
  int32_t OutputParamCount() const { return outputParams_.GetCount(); }
  // What a block of one layout and length needs beyond its channels, made
  // on the audio thread the first time it meets them: the stream records,
  // each a view of sampleCount samples (the real channels' data is moved in
  // every block; the others read the one sample silentSample_ or write
  // discardSample_ with stride 0), and the collections wrapping them. Kept
  // until the layout word or the block length changes; the main thread only
  // ever changes the word.
  struct SBlockPlan {
    uint64_t layoutWord = 0;
    // 0 until the first block (a block is never empty).
    int32_t sampleCount = 0;
    SRenderLayout layout;
    // The channels both the host and the DSP object have.
    int32_t realInputs = 0;
    int32_t realOutputs = 0;
  };
  // Inline: the audio thread asks for it every block, and it is almost
  // always the last block's.
  const SBlockPlan& PlanBlock(int32_t sampleCount) {
    const uint64_t word = renderLayout_.load(std::memory_order_acquire);
    if (word != plan_.layoutWord || sampleCount != plan_.sampleCount) MakeBlockPlan(word, sampleCount);
    return plan_;
  }
  void MakeBlockPlan(uint64_t layoutWord, int32_t sampleCount);
  static void PointStreamViews(Pollux::Audio::DSP::CAudioStream* records, int32_t count, int32_t real,
                               float* missing, int32_t sampleCount);

  // From now on nothing of the instance reaches the host or its window: its
  // MIDI client is unregistered, its edit queue reaches the host no more
  // and forgets what waits, the editor is disconnected (its windows go, its
  // skin is put aside), the bridge hears no more resizes and a gesture still
  // open ends on its parameter. Once only; the destructor makes sure.
  void LeaveHost();

  // The log, the internals with the editor, the edit queue, the parameter
  // adapters and the editor's bridge, deleted under a teardown with the
  // instance (see the destructor).
  struct CParts;
  std::unique_ptr<CParts> parts_;
  CInstanceMessageLog& log_;
  Pollux::Audio::Plugin::CAudioPluginInternals& internals_;
  CRTASEditQueue& editQueue_;
  CRTASParamsAdapter& inputParams_;
  CConstRTASParamsAdapter& outputParams_;
  std::unique_ptr<CRTASPluginViewHelper>& guiBridge_;
  uint32_t chunkID_;
  // How many stream records there are.
  int32_t filterInputs_ = 0;
  int32_t filterOutputs_ = 0;
  std::unique_ptr<Pollux::Audio::DSP::CAudioStream[]> inputStreamRecords_;
  std::unique_ptr<Pollux::Audio::DSP::CAudioStream[]> outputStreamRecords_;
  std::atomic<uint64_t> renderLayout_{0};
  // The audio thread's own.
  SBlockPlan plan_;
  Pollux::Audio::DSP::CAudioStreams inputStreams_{0, nullptr, false};
  Pollux::Audio::DSP::CAudioStreams outputStreams_{0, nullptr, false};
  float silentSample_ = 0.0f;
  float discardSample_ = 0.0f;
  std::unique_ptr<CEffectMIDIOtherBufferedNode> midiInputNode_;
  std::unique_ptr<CEffectMIDIRTASBufferedOutputNode> midiOutputNode_;
  bool midiNodesCreated_ = false;
  bool leftHost_ = false;
  SFicMIDIEvent midiInputBuffer_[kFicMIDIBufferEvents] = {};
  Pollux::Audio::MIDI::CMIDIEvent midiOutputEvent_;
  std::vector<CRTASPluginControl*> pendingControls_;
  DWORD mainThread_;
  ControlHost controlHost_{*this};
  // The state text produced by the last size request, which the following
  // get writes.
  std::string chunkText_;
  bool chunkTextValid_ = false;
};

}  // namespace RTASPlugin
}  // namespace PolluxExt
