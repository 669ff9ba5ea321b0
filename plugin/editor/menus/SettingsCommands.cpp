// The main menu's two settings commands: the plug-in settings dialog on
// working copies of the current preset's settings or of the global ones.
// What the user confirms with Ok is applied; whatever the answer, the
// dialog's state (the tab shown) is kept for its next opening.
#include <memory>
#include <string>

#include "core/containers/DynamicCollection.h"
#include "core/containers/VectorAdapter.h"
#include "core/objects/Value.h"
#include "datamodel/capture/CaptureText.h"
#include "gui/windows/Window.h"
#include "plugin/editor/AudioPluginSkinGUI.h"
#include "plugin/editor/dialogs/PluginSettingsDialog.h"
#include "plugin/midi/MIDICCSetting.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

// Both commands let the dialog edit such collections instead of the live settings. Each is made
// with the count of its source and then filled, so closing the dialog without Ok leaves the source
// as it was.
typedef CoreUtilities::TDynamicCollection<CInputMIDICCSetting, IMIDICCSetting> CInputCopies;
typedef CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting> COutputCopies;
// The connections' parameters as the dialog reads them.
typedef Containers::TConstVectorAdapter<DataModel::IConstCaptureParam, IPluginGUIConnections::IParam>
    CInputParamsView;
typedef Containers::TConstVectorAdapter<DataModel::IConstCaptureParam, IPluginGUIConnections::IConstParam>
    COutputParamsView;

// "<product> <what>", or only what without product facts.
Core::CCharString DialogTitle(const DataModel::Objects::IConstProductInfo* product, const char* what) {
  std::string title;
  // The name is tested as well as the product, since building a std::string from a null pointer is
  // undefined. A product named "Echo" with "Global Settings" gives "Echo Global Settings".
  if (product != nullptr && product->GetName() != nullptr) title = std::string(product->GetName()) + " ";
  title += what;
  return Core::CCharString(title.c_str());
}

}  // namespace

// Copies the controller's settings, the two default flags and the skin path into locals, runs the
// dialog on those, and writes them back after Ok.
void CAudioPluginSkinGUI::OpenPresetSettings() {
  IMIDIController* controller = m_connections.GetMIDIController();
  Core::TIValue<bool>* inputDefault = m_connections.GetMIDIInputDefaultFlag();
  Core::TIValue<bool>* outputDefault = m_connections.GetMIDIOutputDefaultFlag();
  IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
  // Tested before anything is copied: without one of these four, no dialog opens and nothing
  // changes.
  if (controller == nullptr || inputDefault == nullptr || outputDefault == nullptr || settings == nullptr) return;

  CInputCopies inputs(controller->GetInputSettings().GetCount());
  CopyMIDICCSettings(controller->GetInputSettings(), inputs);
  COutputCopies outputs(controller->GetOutputSettings().GetCount());
  CopyMIDICCSettings(controller->GetOutputSettings(), outputs);
  // The dialog gets the addresses of these three flags, so they are declared outside its block and
  // outlive it.
  Core::TValue<bool> inputUsesGlobal(inputDefault->GetValue());
  Core::TValue<bool> outputUsesGlobal(outputDefault->GetValue());
  Core::TValue<bool> useGlobalSkin(m_useGlobalSkin);
  DataModel::CCaptureText skinPath(m_skinFile.GetCString());
  CConstMIDICCMessageTimerProxy lastMessage(controller->GetLastMessage(), m_skinWindow.GetTimerProvider());
  CInputParamsView inputParams(m_connections.GetInputParams());
  COutputParamsView outputParams(m_connections.GetOutputParams());

  // Declared outside the block because the dialog is destroyed at the block's end, before the
  // answer is acted on.
  bool accepted = false;
  {
    // The null pointer is the refresh rate's place, which belongs to the global settings;
    // OpenGlobalSettings passes the rate and leaves the three flags null.
    CPluginSettingsDialog dialog(lastMessage, skinPath, inputParams, inputs, outputParams, outputs, nullptr,
                                 &useGlobalSkin, &inputUsesGlobal, &outputUsesGlobal);
    // Kept hidden until title, position and stored state are set, so that the user does not see it
    // change.
    dialog.SetVisible(false);
    dialog.Create(m_skinWindow.GetOwnerWindowHandle());
    dialog.SetTitle(DialogTitle(m_connections.GetProductInfo(), "Current Preset Settings"));
    GUI::CenterWindow(dialog);
    dialog.DeSerialize(m_presetSettingsDialogState);
    dialog.SetVisible(true);
    accepted = dialog.ShowModal();
    // Cleared first so that nothing of the previous state is left beside the new one. Runs before
    // the test of the answer, and while the dialog still exists.
    m_presetSettingsDialogState.Clear();
    dialog.Serialize(m_presetSettingsDialogState);
  }
  if (!accepted) return;

  // With the global flag set, edits made in the copies are dropped and the default settings fill
  // the controller's collection. Inputs and outputs decide this separately.
  if (inputUsesGlobal.GetValue()) {
    settings->GetInputCCSettings(controller->GetInputSettings());
  } else {
    CopyMIDICCSettings(inputs, controller->GetInputSettings());
  }
  if (outputUsesGlobal.GetValue()) {
    settings->GetOutputCCSettings(controller->GetOutputSettings());
  } else {
    CopyMIDICCSettings(outputs, controller->GetOutputSettings());
  }
  inputDefault->SetValue(inputUsesGlobal.GetValue());
  outputDefault->SetValue(outputUsesGlobal.GetValue());
  m_useGlobalSkin = useGlobalSkin.GetValue();
  Core::CCharString skinFile(skinPath.GetValue());
  // The global file replaces whatever path the dialog held, so the comparison below is with the
  // skin that will really be shown.
  if (m_useGlobalSkin) GetGlobalSkinFile(skinFile);
  if (!skinFile.Equals(m_skinFile) && m_skinWindow.IsCreated()) {
    m_skinFile = skinFile;
    LoadSkinWithFallback();
  }
  // Reached after any Ok, even with nothing edited, because the old and new values are not
  // compared. It comes last, when settings, flags and skin are in place.
  MarkPresetModified();
  AddHistoryStep();
  m_stateChangedEvent.Notify();
}

// Edits the default settings rather than the current preset's. The controller supplies just the
// last message for the dialog; this method writes no settings to it.
void CAudioPluginSkinGUI::OpenGlobalSettings() {
  IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
  IMIDIController* controller = m_connections.GetMIDIController();
  IPluginGUIConnections::IParams* inputParamsSource = m_connections.GetInputParams();
  IPluginGUIConnections::IConstParams* outputParamsSource = m_connections.GetOutputParams();
  if (settings == nullptr || controller == nullptr || inputParamsSource == nullptr || outputParamsSource == nullptr)
    return;

  // Sized by the connected parameters, which is why their sources are tested for null above.
  CInputCopies inputs(inputParamsSource->GetCount());
  settings->GetInputCCSettings(inputs);
  COutputCopies outputs(outputParamsSource->GetCount());
  settings->GetOutputCCSettings(outputs);
  Core::TValue<double> refreshRate(settings->GetOutputRefreshRate());
  Core::CCharString globalSkin;
  // Starts from the global skin file, not from m_skinFile, which may be a preset's own skin.
  GetGlobalSkinFile(globalSkin);
  DataModel::CCaptureText skinPath(globalSkin.GetCString());
  CConstMIDICCMessageTimerProxy lastMessage(controller->GetLastMessage(), m_skinWindow.GetTimerProvider());
  CInputParamsView inputParams(inputParamsSource);
  COutputParamsView outputParams(outputParamsSource);

  bool accepted = false;
  {
    CPluginSettingsDialog dialog(lastMessage, skinPath, inputParams, inputs, outputParams, outputs, &refreshRate,
                                 nullptr, nullptr, nullptr);
    dialog.SetVisible(false);
    dialog.Create(m_skinWindow.GetOwnerWindowHandle());
    dialog.SetTitle(DialogTitle(m_connections.GetProductInfo(), "Global Settings"));
    GUI::CenterWindow(dialog);
    dialog.DeSerialize(m_globalSettingsDialogState);
    dialog.SetVisible(true);
    accepted = dialog.ShowModal();
    m_globalSettingsDialogState.Clear();
    dialog.Serialize(m_globalSettingsDialogState);
  }
  if (!accepted) return;

  settings->SetInputCCSettings(inputs);
  settings->SetOutputCCSettings(outputs);
  settings->SetSkinFile(skinPath.GetValue());
  settings->SetOutputRefreshRate(refreshRate.GetValue());
  // A failed save is reported but does not end the command: the settings object has already been
  // given the new values, and the skin below still follows.
  if (!settings->Save()) ReportFailure("Editor: the global preferences could not be saved.");
  // A preset on the global skin shows the new one; a preset skin stays.
  if (m_useGlobalSkin && !m_skinFile.Equals(skinPath.GetValue()) && m_skinWindow.IsCreated()) {
    // LoadSkinWithFallback takes no path, so the member is set before the call.
    m_skinFile.SetText(skinPath.GetValue());
    LoadSkinWithFallback();
    // The preset counts as modified here only when its shown skin changed; the other global
    // settings do not mark it.
    SetPresetModified(true);
    AddHistoryStep();
  }
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
