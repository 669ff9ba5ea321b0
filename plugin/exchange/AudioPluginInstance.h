// The instance the host adapter drives: the plug-in internals with the
// audio-thread exchange, the MIDI control-change mapping and the presets.
#pragma once

#include <memory>

#include "plugin/exchange/AudioThreadExchange.h"
#include "plugin/instance/AudioPluginInternals.h"
#include "plugin/midi/MIDIMapping.h"
#include "plugin/presets/PresetsManagerBase.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

class CAudioPluginInstance : public CAudioPluginInternalsBase {
 public:
  CAudioPluginInstance(const CAudioPluginDescription& description, IStaticSettings& staticSettings);
  ~CAudioPluginInstance() override;

  // The internals' connection, with this instance's presets manager in the
  // table; the host's parameters also feed the audio thread and the MIDI
  // mapping.
  void ConnectGUI(IParams* inputParams, IConstParams* outputParams, Core::ICommand* listener);
  void DisconnectGUI();
  // The internals' set-up, then the default preset (when the setup asks for
  // defaults) and every input handed to the filter.
  void SetSampleRate(double rate, const DSP::CFilterSetup& setup);

  IPresetsManager& GetPresets();

  // Audio thread, around each block (see CAudioThreadExchange).
  const DSP::IConstFilterProperties* UpdateInputs() { return m_exchange->UpdateInputs(); }
  const DSP::IConstFilterPropertiesVariations* PrepareBlockInputs(int sampleCount) {
    return m_exchange->PrepareBlockInputs(sampleCount);
  }
  void FlipBlockInputs() { m_exchange->FlipBlockInputs(); }
  // Records a skipped publication as pending; IsPublishPending tells the
  // adapter to retry after the next block.
  bool PublishOutputs(bool force);
  bool IsPublishPending() const { return m_publishPending; }
  // Raises the output elements' events held back by the audio thread; run
  // from a timer of the model's or the editor's thread.
  void NotifyOutputChanges() { m_exchange->NotifyOutputChanges(); }
  DSP::IOutputDataSync& GetOutputDataSync() { return m_exchange->GetOutputDataSync(); }
  void AdvanceOutputDataSync(int sampleCount) { m_exchange->AdvanceOutputDataSync(sampleCount); }

  // One incoming MIDI event: true when it was a control change and the host's
  // parameters are connected (record then holds it).
  bool ApplyMIDIInput(const MIDI::IConstMIDIEvent& event, CMIDICCRecord& record);
  // The control change for output parameter index, when one is to be sent.
  bool MakeMIDIOutputMessage(int index, MIDI::CMIDIEvent& event);
  double MIDIValueToParamValue(int inputIndex, int value) const;
  int ParamValueToMIDIValue(int outputIndex, double value) const;

 private:
  class Presets;
  class PrivateParamsView;

  std::unique_ptr<PrivateParamsView> m_privateParamsView;
  std::unique_ptr<CAudioThreadExchange> m_exchange;
  std::unique_ptr<Presets> m_presets;
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
