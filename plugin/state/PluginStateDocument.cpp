// The whole state of an instance as the "Preset" document.
#include <memory>

#include "core/serialization/MemDataObject.h"
#include "core/threads/AutoLock.h"
#include "plugin/instance/AudioPluginInternals.h"
#include "plugin/state/StateSerializers.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

// Written as "version". The reader takes the input strings, curves, surfaces and custom properties
// from a complete document only when its version is above 2.
const int kStateVersion = 3;

// Reads part under name; a complete reader without it resets part from an
// empty stream.
void ReadPart(Serialization::IReadDataStream& stream, const char* name, Serialization::IDeSerialize& part) {
  // Finding nothing in a stream of changes means the part did not change, so it must not be reset.
  if (stream.ReadObject(name, part) || stream.IsIncremental()) return;
  Serialization::CMemDataObject empty;
  part.DeSerialize(empty);
}

}  // namespace

// Writes the parts one after the other. Each write stands to the left of "&& result", so a part
// that fails does not keep the later ones from being written, yet the answer stays false.
bool CAudioPluginInternalsBase::Serialize(Serialization::IWriteDataStream& stream) const {
  // The serializers hold non-const references because they can also read. The cast lets this const
  // method build them, and only their writing side is used here.
  auto& self = const_cast<CAudioPluginInternalsBase&>(*this);
  bool result = stream.WriteInt("version", kStateVersion);
  {
    Core::CAutoLock lock(m_presetsLock);
    result = stream.WriteString("progName", m_currentPresetName.GetCString()) && result;
  }

  const bool inputDefault = m_midiInputDefault.GetValue();
  result = stream.WriteBool("MIDIInputDefault", inputDefault) && result;
  // An instance that follows the shared defaults stores the flag alone. Its settings are then
  // taken from the defaults of the user who loads the state.
  if (!inputDefault) {
    TMIDISettingsSerializer<CMIDIController::InputSettings> settings(self.m_midiController.GetInputSettingItems());
    result = stream.WriteObject("MIDIInputSettings", settings) && result;
  }
  const bool outputDefault = m_midiOutputDefault.GetValue();
  result = stream.WriteBool("MIDIOutputDefault", outputDefault) && result;
  if (!outputDefault) {
    TMIDISettingsSerializer<CMIDIController::OutputSettings> settings(self.m_midiController.GetOutputSettingItems());
    result = stream.WriteObject("MIDIOutputSettings", settings) && result;
  }

  if (IParams* params = m_connections.GetInputParams())
    result = stream.WriteObject("inputParams", CInputParamsSerializer(*params)) && result;
  result = stream.WriteObject("inputStrings", CInputStringsSerializer(self.m_inputStrings)) && result;
  // The serializers' constructor asks for the rate, but writing makes no use of it.
  const double rate = m_sampleRate.GetValue();
  result =
      stream.WriteObject("inputCurves", TInputObjectsSerializer<DataModel::ICurveFactory>(self.m_inputCurves, rate)) &&
      result;
  result = stream.WriteObject("inputSurfaces",
                              TInputObjectsSerializer<DataModel::ISurfaceFactory>(self.m_inputSurfaces, rate)) &&
           result;
  result = stream.WriteObject("inputCustomProperties", TInputObjectsSerializer<DataModel::IPropertyFactory>(
                                                           self.m_inputCustomProperties, rate)) &&
           result;

  result = stream.WriteObject("model", m_model) && result;
  // Without an editor the element is written empty.
  if (m_gui != nullptr)
    result = stream.WriteObject("GUI", *m_gui) && result;
  else
    result = stream.WriteObject("GUI", CEmptyStatePart()) && result;
  return result;
}

// Switches the model and the editor's skin model off, replaces the values part by part, and
// switches both on again at the end. An early return added in between would leave them disabled.
bool CAudioPluginInternalsBase::DeSerialize(Serialization::IReadDataStream& stream) {
  const bool incremental = stream.IsIncremental();
  // -1 is no valid MIDI data value, so nothing remembered from before the load is kept.
  for (int& value : m_lastMIDIOutputValues) value = -1;
  m_model.SetEnabled(false);
  if (m_gui != nullptr) m_gui->DisableSkinModel();

  int version = 0;
  // A complete document without a version counts as 0 and so takes the path of the older documents
  // below.
  if (!stream.ReadInt("version", version)) version = 0;

  {
    Core::CAutoLock lock(m_presetsLock);
    char* name = nullptr;
    if (stream.ReadString("progName", name) && name != nullptr)
      m_currentPresetName.SetText(name);
    else if (!incremental)
      m_currentPresetName.SetText("Default");
    // Frees the name on every path, including a read that failed but left a buffer; deleting null
    // does nothing.
    delete[] name;
  }
  // Raised after the lock's scope has ended, so this method does not hold the presets lock while
  // handlers run. It is raised even when the name stays the same.
  m_presetChangedEvent.Notify();

  CAudioPluginDefaultSettings& defaults = m_staticSettings.GetDefaultSettings();
  // The shared defaults go in first and the instance's own settings are read over them. In the
  // other order the defaults would overwrite what was just read. The output settings below follow
  // the same order.
  defaults.GetInputCCSettings(m_midiController.GetInputSettings());
  bool inputDefault = m_midiInputDefault.GetValue();
  stream.ReadBool("MIDIInputDefault", inputDefault);
  m_midiInputDefault.SetValue(inputDefault);
  if (!inputDefault) {
    TMIDISettingsSerializer<CMIDIController::InputSettings> settings(m_midiController.GetInputSettingItems());
    stream.ReadObject("MIDIInputSettings", settings);
  }
  defaults.GetOutputCCSettings(m_midiController.GetOutputSettings());
  bool outputDefault = m_midiOutputDefault.GetValue();
  stream.ReadBool("MIDIOutputDefault", outputDefault);
  m_midiOutputDefault.SetValue(outputDefault);
  if (!outputDefault) {
    TMIDISettingsSerializer<CMIDIController::OutputSettings> settings(m_midiController.GetOutputSettingItems());
    stream.ReadObject("MIDIOutputSettings", settings);
  }

  if (IParams* params = m_connections.GetInputParams()) {
    CInputParamsSerializer reader(*params);
    // A complete document without the parameters sends the reader an empty stream, which sets each
    // parameter to its default.
    if (!stream.ReadObject("inputParams", reader) && !incremental) {
      Serialization::CMemDataObject empty;
      reader.DeSerialize(empty);
    }
  }

  // A complete version 2 document has its four lists reset without being searched for them. A
  // stream of changes may carry no version and would then count as 0, so it is let through by its
  // own test.
  if (version > 2 || incremental) {
    const double rate = m_sampleRate.GetValue();
    CInputStringsSerializer strings(m_inputStrings);
    TInputObjectsSerializer<DataModel::ICurveFactory> curves(m_inputCurves, rate);
    TInputObjectsSerializer<DataModel::ISurfaceFactory> surfaces(m_inputSurfaces, rate);
    TInputObjectsSerializer<DataModel::IPropertyFactory> properties(m_inputCustomProperties, rate);
    // A complete reader without a list resets it.
    ReadPart(stream, "inputStrings", strings);
    ReadPart(stream, "inputCurves", curves);
    ReadPart(stream, "inputSurfaces", surfaces);
    ReadPart(stream, "inputCustomProperties", properties);
  } else {
    ResetInputObjectsToDefaults();
  }

  ReadPart(stream, "model", m_model);
  // Without an editor a stored "GUI" element is passed over.
  if (m_gui != nullptr) ReadPart(stream, "GUI", *m_gui);

  if (m_gui != nullptr) m_gui->EnableSkinModel();
  m_model.SetEnabled(true);
  // The answers of the parts are not gathered: a part that could not be read shows as default
  // values, not as a failed load.
  return true;
}

bool CAudioPluginInternalsBase::SerializeChunk(Serialization::IWriteDataStream& stream) const {
  // Answers true so that the caller sees a successful save with no content, not an error.
  if (!m_optionFlags.stateSavingEnabled) return true;
  return Serialize(stream);
}

// The state-saving flag is not asked here: a state that is handed in is read even when saving is
// off.
bool CAudioPluginInternalsBase::DeSerializeChunk(Serialization::IReadDataStream& stream) { return DeSerialize(stream); }

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
