/*
 * Copies a connections table entry by entry through the source's virtual accessors, so any
 * implementation can serve as the source.
 */
#include "plugin/connections/PluginGUIConnections.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

// The pointers are copied, not what they point to, so both tables then refer to the same plug-in
// objects. An entry added to the class needs a line here too, or copies keep their previous value
// for it.
void CGUIConnections::Assign(const IPluginGUIConnections* source) {
  if (source == nullptr) {
    // A default-built table stands in for null, so a reset runs through the same assignments and
    // leaves no entry of the old source behind.
    static const CGUIConnections defaults;
    source = &defaults;
  }
  if (source == this) return;
  m_productInfo = source->GetProductInfo();
  m_ioConfiguration = source->GetIOConfiguration();
  m_inputParams = source->GetInputParams();
  m_inputStrings = source->GetInputStrings();
  m_inputCurves = source->GetInputCurves();
  m_inputSurfaces = source->GetInputSurfaces();
  m_inputCustomProperties = source->GetInputCustomProperties();
  m_outputParams = source->GetOutputParams();
  m_privateOutputParams = source->GetPrivateOutputParams();
  m_outputStrings = source->GetOutputStrings();
  m_outputCurves = source->GetOutputCurves();
  m_outputSurfaces = source->GetOutputSurfaces();
  m_outputCustomProperties = source->GetOutputCustomProperties();
  m_pluginModel = source->GetPluginModel();
  m_stateSerializable = source->GetStateSerializable();
  m_historyManager = source->GetHistoryManager();
  m_midiController = source->GetMIDIController();
  m_defaultSettings = source->GetDefaultSettings();
  m_midiInputDefaultFlag = source->GetMIDIInputDefaultFlag();
  m_midiOutputDefaultFlag = source->GetMIDIOutputDefaultFlag();
  m_dataPaths = source->GetDataPaths();
  m_presetsManager = source->GetPresetsManager();
  m_sampleRate = source->GetSampleRate();
  m_optionFlags = source->GetOptionFlags();
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
