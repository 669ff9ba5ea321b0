// Loading a skin into the editor's skin window, and what the editor
// publishes to it: the constants, its actions, one control-setup action per
// parameter the skin refers to, the current preset's name and whether the
// preset was changed. Nothing is made for an id the skin does not name.
#include <memory>
#include <string>

#include "datamodel/wrappers/CaptureValueWrapper.h"
#include "plugin/binding/PluginConstants.h"
#include "plugin/binding/PluginModelBinding.h"
#include "plugin/editor/AudioPluginSkinGUI.h"
#include "plugin/model/AudioPluginModel.h"
#include "skin/mirroring/SkinModelMirroring.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

// The index counts from zero and separately for inputs and outputs: the first input gives
// "Show_dsp.input0_ControlSetup". A skin has to spell the id exactly like this to get the action.
std::string ControlSetupId(bool output, int index) {
  return std::string(output ? "Show_dsp.output" : "Show_dsp.input") + std::to_string(index) + "_ControlSetup";
}

}  // namespace

// Works in two passes over the skin file: the pre-parse tells which ids the skin names, the model
// is filled with those, and only then are the widgets built. The old skin is gone from the first
// line on, so after a false return the window has no skin and the caller must load another.
bool CAudioPluginSkinGUI::LoadSkin() {
  // The old skin was given the control-setup actions as plain pointers, so it has to go before
  // they are deleted.
  m_skinWindow.Destroy();
  DeleteControlSetupActions();
  // The constants have to be in place before the skin is parsed for the first time.
  PublishConstants();
  AppEngine::ISkinModelExposure* exposure = m_skinWindow.PreParseSkin(m_skinFile.GetCString());
  if (exposure == nullptr) return false;
  OnSkinPreParsed(*exposure);

  // The plug-in may have a model of its own, a shared one, both or neither; a missing one is
  // simply left out.
  CSkinModels skinModels;
  if (IAudioPluginModel* pluginModel = m_connections.GetPluginModel()) {
    if (AppEngine::ISkinModel* own = pluginModel->GetModel()) skinModels.push_back(own);
    if (AppEngine::ISkinModel* shared = pluginModel->GetSharedModel()) skinModels.push_back(shared);
  }
  CSkinActions actions;
  CollectSkinActions(*exposure, actions);
  AppEngine::ISkinModel& model = m_skinWindow.GetSkinUI().GetSkinModel();
  RegisterPresetObjects(*exposure, model);
  // A derived editor adds its objects after the preset objects and before the plug-in's own are
  // bound.
  OnSkinObjectsRegistered(*exposure, model);
  BindSkinObjects(model, m_connections, exposure, skinModels, actions, &m_skinWindow.GetPersistentChangeListener(),
                  &m_skinWindow.GetPersistentNotifyListener(), &m_midiInputDefaultBreaker,
                  &m_midiOutputDefaultBreaker);
  // Builds the widgets, so everything they are to find in the model must be registered by now.
  const bool built = m_skinWindow.LoadSkin(&m_isolationWidget, m_skinFile.GetCString(), true);
  if (built) OnSkinBuilt();
  return built;
}

// Sets the constants in three layers: the plug-in's, those of a derived editor, and last the
// editor's attributes.
void CAudioPluginSkinGUI::PublishConstants() {
  Containers::CNamedAttributes& constants =
      m_skinWindow.GetUIFactory().GetElementsHandler().GetModelFactory().GetConstants();
  DefinePluginConstants(m_connections, constants);
  OnPublishConstants(constants);
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(m_attributes.CreateNamesIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> values(m_attributes.CreateValuesIterator());
  // Names and values come from two iterators that must advance together, as the n-th value belongs
  // to the n-th name. The loop stops as soon as either runs out.
  for (names->Reset(), values->Reset(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
    constants.SetAttribute(names->GetValue(), values->GetValue());
}

// Gathers the actions the skin refers to. An action that cannot work here is null in the table and
// is left out, as the preset commands are without a presets manager.
void CAudioPluginSkinGUI::CollectSkinActions(AppEngine::ISkinModelExposure& exposure, CSkinActions& actions) {
  const bool presets = m_connections.GetPresetsManager() != nullptr;
  const CSkinAction candidates[] = {
      {"OpenMenu", &m_openMenuAction},
      {"OpenPresetsMenu", &m_openPresetsMenuAction},
      {"DisplayAbout", &m_aboutAction},
      {"OpenManual", &m_manualAction},
      {"OpenWebsite", &m_productWebPageAction},
      {"Undo", m_undoAction.get()},
      {"Redo", m_redoAction.get()},
      {"LoadPreset", presets ? &m_loadPresetAction : nullptr},
      {"SavePreset", presets ? &m_savePresetAction : nullptr},
      {"SaveAsDefaultPreset", presets ? &m_saveAsDefaultPresetAction : nullptr},
      {"NextPreset", presets ? &m_nextPresetAction : nullptr},
      {"PreviousPreset", presets ? &m_previousPresetAction : nullptr},
      {"ResetPresetMIDISettings", &m_resetPresetMIDIAction},
  };
  for (const CSkinAction& candidate : candidates)
    if (candidate.action != nullptr && exposure.IsReferenced(candidate.id)) actions.push_back(candidate);

  IMIDIController* controller = m_connections.GetMIDIController();
  // Without a controller or a source of MIDI messages there are no control setups, but the actions
  // gathered above stay in the list.
  if (controller == nullptr || m_lastMIDIMessage == nullptr) return;
  // Noted before the first action is made, so that no call into one of these actions can be older
  // than this mark.
  m_controlSetupActionsMade = Core::CDispatchScope::Now();
  for (const bool output : {false, true}) {
    const int count = output ? controller->GetOutputSettings().GetCount() : controller->GetInputSettings().GetCount();
    for (int i = 0; i < count; ++i) {
      const std::string id = ControlSetupId(output, i);
      if (!exposure.IsReferenced(id.c_str())) continue;
      DataModel::Objects::IConstAction* action = MakeControlSetupAction(output, i);
      if (action == nullptr) continue;
      // The member list owns the action and keeps it for as long as the skin may call it. The id
      // goes into a second list at the same position.
      m_controlSetupActions.emplace_back(action);
      m_controlSetupIds.push_back(id);
    }
  }
  // The pointers are taken only once both lists are complete: a growing vector may move its
  // strings, and a c_str() taken earlier would then dangle.
  for (size_t i = 0; i < m_controlSetupActions.size(); ++i)
    actions.push_back({m_controlSetupIds[i].c_str(), m_controlSetupActions[i].get()});
}

// Both objects read the editor through a member function and follow an event for changes, so the
// skin shows the current value without a copy to keep up to date. They hold a plain pointer to the
// editor and must not outlive it.
void CAudioPluginSkinGUI::RegisterPresetObjects(AppEngine::ISkinModelExposure& exposure, AppEngine::ISkinModel& model) {
  if (exposure.IsReferenced(kPresetNameId)) {
    auto* name = new DataModel::TConstCaptureStringWrapper<CAudioPluginSkinGUI>(
        this, &CAudioPluginSkinGUI::GetPresetNameForSkin, &m_presetNameChangedEvent, nullptr, nullptr);
    name->GetWrapperInfo().SetName("Preset Name");
    name->GetWrapperInfo().SetDefaultValue(kNoPresetName);
    model.AddDisconnectableConstString(kPresetNameId, name, exposure.GetStringMask(kPresetNameId), 1);
  }
  if (exposure.IsReferenced(kPresetModifiedId)) {
    auto* modified = new DataModel::TConstCaptureValueWrapper<CAudioPluginSkinGUI, bool>(
        this, &CAudioPluginSkinGUI::IsPresetModified, &m_presetModifiedChangedEvent, nullptr, nullptr);
    DataModel::Objects::CParamInfo& info = modified->GetWrapperInfo();
    info.SetType(2);
    info.SetMin(0.0);
    info.SetMax(0.0);
    info.SetDefault(0.0);
    info.SetName("Preset Modified");
    info.SetType(0);
    info.SetDefault(0.0);
    // Under its id alone: the string mask has no companion bits.
    model.AddDisconnectableConstParam(kPresetModifiedId, modified, exposure.GetStringMask(kPresetModifiedId), 1);
  }
}

void CAudioPluginSkinGUI::BindSkinObjects(AppEngine::ISkinModel& model, const IPluginGUIConnections& connections,
                                          AppEngine::ISkinModelExposure* exposure, const CSkinModels& skinModels,
                                          const CSkinActions& actions, Core::ICommand* persistentChangeListener,
                                          Core::ICommand* persistentNotifyListener,
                                          Core::ICommand* midiInputDefaultBreaker,
                                          Core::ICommand* midiOutputDefaultBreaker) {
  BindPluginObjects(connections, model, exposure, persistentChangeListener, persistentNotifyListener,
                    midiInputDefaultBreaker, midiOutputDefaultBreaker);
  // CollectSkinActions passes no null action, but a list from another caller may hold one.
  for (const CSkinAction& pair : actions)
    if (pair.action != nullptr) model.AddAction(pair.id, pair.action, 0);
  for (AppEngine::ISkinModel* source : skinModels)
    if (source != nullptr) AppEngine::ProxySkinModelObjects(model, *source, exposure);
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
