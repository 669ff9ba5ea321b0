// The plug-in's editor: a skin window inside an isolation widget, which the
// host adapter opens in its own window. The plug-in instance connects it
// through the connections table; the editor offers the instance's commands
// to its skins as actions, publishes the plug-in's objects, the current
// preset's name and whether the preset was changed, and keeps the skin's
// values in every saved plug-in state.
//
// Threads: everything that touches windows runs on the GUI thread (the
// host's window thread). The GUI lock serialises connecting, opening,
// closing, the state and the skin-model switches; Serialize, DeSerialize,
// DisableSkinModel and EnableSkinModel may come from other threads and hand
// window work to the GUI thread. Work posted to the GUI thread carries the
// generation of the windows it was posted for, checked under the GUI lock
// when it runs: after a reconnection, a Close or the destruction it does
// nothing. The values of a state read while a skin shows are the editor's
// until the GUI thread applies them: a save writes them, and a Close or a
// reconnection first hands them to the skin window for the next Open. A
// state that arrives while a command of the skin runs its own modal loop (a
// menu, a box, a dialog) waits until that loop has returned, since a new
// skin would delete the command.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/NamedAttributes.h"
#include "core/serialization/MemDataObject.h"
#include "core/system/MessageLog.h"
#include "core/text/CharString.h"
#include "core/threads/CriticalSection.h"
#include "core/threads/DispatchScope.h"
#include "core/timers/TimerCommandAdapter.h"
#include "core/containers/Folder.h"
#include "datamodel/actions/Action.h"
#include "datamodel/actions/ActionWrapper.h"
#include "gui/menus/Menu.h"
#include "gui/widgets/IsolationWidget.h"
#include "plugin/binding/MIDICCMessageTimerProxy.h"
#include "plugin/connections/PluginGUIConnections.h"
#include "plugin/editor/menus/MIDIAutomSetupCommand.h"
#include "plugin/presets/Preset.h"
#include "skin/window/GUISkinWindow.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

class CAudioPluginSkinGUI : public virtual Serialization::ISerialize,
                            public virtual Serialization::IDeSerialize,
                            public virtual IPluginGUI,
                            public virtual ICustomPluginGUI {
 public:
  // The text "current_preset.name" shows while no preset name is known.
  static constexpr const char* kNoPresetName = "No Name";
  // The ids under which the editor publishes its objects to a skin.
  static constexpr const char* kPresetNameId = "current_preset.name";
  static constexpr const char* kPresetModifiedId = "current_preset.modified";
  // The maker's pages: the product page ("Check for Updates") and the skins
  // page ("Get More Skins"). Fixed here, never read from skins or settings.
  static constexpr const char* kMakerWebSite = "https://www.tessaly-audio.com";
  static constexpr const char* kProductWebPage = "https://www.tessaly-audio.com/?plugin";
  static constexpr const char* kSkinsWebPage = "https://www.tessaly-audio.com/Skins/?plugin";

  // An (id, action) pair offered to a skin.
  struct CSkinAction {
    const char* id;
    DataModel::Objects::IConstAction* action;
  };
  typedef std::vector<CSkinAction> CSkinActions;
  typedef std::vector<AppEngine::ISkinModel*> CSkinModels;
  // The command of a parameter's control-setup action.
  typedef Plugin::CMIDIAutomSetupCommand CMIDIAutomSetupCommand;

  // The states read while the skin shows, on their way to the GUI thread:
  // whether the skin must be loaded again, whether the last reader that gave
  // values was incremental, and the skin's values (none when no state had
  // any to give).
  struct CTempState {
    bool skinChanged = false;
    bool incremental = false;
    bool hasSkinState = false;
    AppEngine::CSkinModel::CState skinState;
  };

  CAudioPluginSkinGUI();
  CAudioPluginSkinGUI(const CAudioPluginSkinGUI&) = delete;
  CAudioPluginSkinGUI& operator=(const CAudioPluginSkinGUI&) = delete;
  ~CAudioPluginSkinGUI() override;

  // Where the editor reports what failed (a skin that did not load, a state
  // that could not be written); not owned, null reports nothing.
  void SetMessageLog(Core::IMessageLog* log) { m_log = log; }

  // IPluginGUI
  void SetConnections(const IPluginGUIConnections* connections) override;
  bool Open(HWND parent) override;
  void Close() override;
  void Show(bool visible) override;
  void SetRect(const RECT& rect) override;
  void Invalidate() override;
  Core::C2DSize& GetSize(Core::C2DSize& size) const override;
  const char* GetText() const override { return ""; }
  HWND GetNativeWindow() const override { return m_isolationWidget.GetHandle(); }
  Core::IEventProvider& GetResizeEvent() override { return m_resizeEvent; }
  Core::IEventProvider& GetStateChangedEvent() override { return m_stateChangedEvent; }
  double GetOpacity() override { return m_skinWindow.GetWindowOpacity(); }
  Core::IEventProvider& GetOpacityChangedEvent() override { return m_skinWindow.GetWindowOpacityChangedEvent(); }
  void DisableSkinModel() override;
  void EnableSkinModel() override;

  // ICustomPluginGUI
  bool AddCustomActionFactory(const char* type, AppEngine::ICustomActionFactory* factory, bool owned) override;
  bool AddCustomWidgetFactory(const char* type, AppEngine::ICustomWidgetFactory* factory, bool owned) override;
  void SetAttribute(const char* name, const char* text) override;

  // The editor's part of a plug-in state (see WriteState); true whatever
  // was written (a failure is logged). Reading takes the skin choice and the
  // preset-modified flag at once; while a skin shows, the skin's values and
  // a changed skin follow on the GUI thread, else at the next Open.
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(Serialization::IReadDataStream& stream) override;
  // "version" 1, "useDefault", "skinFile" for a preset skin (relative to the
  // data folder when inside it, with backslashes), "changedSincePresetLoaded" and
  // "skin"; the result of writing "skin".
  bool WriteState(Serialization::IWriteDataStream& stream) const;
  // The skin choice and the preset-modified flag of a state; true when a
  // skin shows and the choice changed, so the skin must be loaded again.
  bool ReadSettings(Serialization::IReadDataStream& stream);
  // ReadSettings, the skin again when needed, then the skin's values.
  void ReadSkinState(Serialization::IReadDataStream& stream);
  // Applies what DeSerialize read while the skin showed; inside one of the
  // library's modal loops it waits until the outermost has returned. GUI
  // thread.
  void ApplyDeferredState();

  // The current preset gets a skin of its own, chosen in a dialog; returns
  // to the global skin; shows the given file as the preset's skin (the
  // result of the fallback chain). GUI thread.
  void SetPresetSkin();
  void UseGlobalSkin();
  bool SetSkinFile(const char* path);
  // Asks for a skin file until one loads; false when the user cancels. The
  // files chosen are added to tried (when given) as the fallback chain's.
  bool ChooseSkinDialog(std::vector<Core::CCharString>* tried = nullptr);

  // Loads skinFile into the skin window with the editor's objects; true when
  // the skin was built. GUI thread.
  bool LoadSkin();
  // The constants of the next skin: the "PLUGIN_" constants, the derived
  // editor's, then the attributes.
  void PublishConstants();
  // The plug-in's objects, the actions and the plug-in model's skin models
  // (through cross-thread proxies) into a skin model, as far as the exposure
  // asks for them.
  static void BindSkinObjects(AppEngine::ISkinModel& model, const IPluginGUIConnections& connections,
                              AppEngine::ISkinModelExposure* exposure, const CSkinModels& skinModels,
                              const CSkinActions& actions, Core::ICommand* persistentChangeListener,
                              Core::ICommand* persistentNotifyListener, Core::ICommand* midiInputDefaultBreaker,
                              Core::ICommand* midiOutputDefaultBreaker);

  // The current preset's name as the presets manager reported it last.
  const char* GetCurrentPresetName() const { return m_currentPresetName.GetCString(); }
  Core::IEventProvider& GetPresetNameChangedEvent() { return m_presetNameChangedEvent; }
  bool IsPresetModified() const { return m_presetModified; }
  Core::IEventProvider& GetPresetModifiedChangedEvent() { return m_presetModifiedChangedEvent; }
  // Notifies only a change.
  void SetPresetModified(bool modified);
  void MarkPresetModified() { SetPresetModified(true); }
  void ClearPresetModified() { SetPresetModified(false); }
  // One undo step of the plug-in state now, or from the GUI thread's queue.
  void AddHistoryStep();
  void ScheduleHistoryStep();
  // From now on the preset keeps MIDI settings of its own.
  void ClearMIDIInputDefault();
  void ClearMIDIOutputDefault();
  // The control-setup actions go: at once, or, while a dispatch runs (one
  // of them may be running its menu), once no code of them can run.
  void DeleteControlSetupActions();
  // The skin file of the default settings; path is left alone without them.
  void GetGlobalSkinFile(Core::CCharString& path) const;
  // Makes the path the global skin and saves the global preferences.
  void SetGlobalSkinFile(const char* path);
  // The factory default skin of the default settings; left alone without them.
  void GetFactoryDefaultSkinFile(Core::CCharString& path) const;
  // The folder preset skin paths are stored relative to.
  void SetDataFolder(const char* folder) { m_dataFolder.SetText(folder); }

  const char* GetSkinFile() const { return m_skinFile.GetCString(); }
  bool IsUsingGlobalSkin() const { return m_useGlobalSkin; }
  const char* GetDataFolder() const { return m_dataFolder.GetCString(); }
  // The undo and redo actions; null without a history manager.
  DataModel::Objects::IConstAction* GetUndoAction() const { return m_undoAction.get(); }
  DataModel::Objects::IConstAction* GetRedoAction() const { return m_redoAction.get(); }
  // The editor's commands, for its menus.
  DataModel::Objects::IAction& GetSavePresetAction() { return m_savePresetAction; }
  DataModel::Objects::IAction& GetSaveAsDefaultPresetAction() { return m_saveAsDefaultPresetAction; }
  size_t GetControlSetupActionCount() const { return m_controlSetupActions.size(); }
  AppEngine::CGUISkinWindow& GetSkinWindow() { return m_skinWindow; }
  const AppEngine::CGUISkinWindow& GetSkinWindow() const { return m_skinWindow; }
  GUI::CIsolationWidget& GetIsolationWidget() { return m_isolationWidget; }

  // The presets menu's entries into a menu: "(None)" greyed while there is
  // no preset at all, the factory presets' submenu, the user presets, then
  // the preset file commands. Nothing without a presets manager.
  void FillPresetsMenu(GUI::IMenu& menu);
  // A submenu named after the folder, owned by the menu: "(None)" greyed for
  // an empty folder, else the folder's entries.
  void AddPresetFolderMenu(GUI::IMenu& menu, const Containers::IFolder<int>& folder,
                           const Containers::IConstVector<IPreset>& presets);
  // The subfolders' submenus, then one entry per preset index the vector
  // holds.
  void FillPresetFolderMenu(GUI::IMenu& menu, const Containers::IFolder<int>& folder,
                            const Containers::IConstVector<IPreset>& presets);
  // The manual file and the legal information folder of the data paths;
  // path is left alone without them.
  void GetManualPath(Core::CCharString& path) const;
  void GetLegalFolder(Core::CCharString& path) const;

 protected:
  // Extension points of a derived editor, each empty here: the constants of
  // the next skin before the attributes; the skin's references after the
  // pre-parse; the skin model once the editor's objects are in it; the skin
  // once built.
  virtual void OnPublishConstants(Containers::INamedAttributes& constants);
  virtual void OnSkinPreParsed(AppEngine::ISkinModelExposure& exposure);
  virtual void OnSkinObjectsRegistered(AppEngine::ISkinModelExposure& exposure, AppEngine::ISkinModel& model);
  virtual void OnSkinBuilt();

  // The editor's commands.
  virtual void DisplayAbout();
  virtual void OpenSkinsWebPage();
  virtual void OpenProductWebPage();
  virtual void OpenManual();
  virtual void OpenMenu();
  virtual void OpenPresetsMenu();
  virtual void OpenLegalInformation();
  // The plug-in settings dialog on copies of the current preset's settings,
  // or of the global ones; what Ok confirms is applied.
  virtual void OpenPresetSettings();
  virtual void OpenGlobalSettings();

 public:
  // The preset commands. GUI thread.
  void LoadPresetDialog();
  void NextPreset();
  void PreviousPreset();
  void SavePresetDialog();
  void SaveAsDefaultPreset();
  void ResetDefaultPreset();
  // Null: nothing.
  void LoadPresetEntry(const IPreset* preset);
  // The preset follows the global MIDI control settings again.
  void ResetPresetMIDISettings();
  // Writes every factory preset into "Factory" of the user's presets
  // folder, one preset per step of the GUI thread's queue.
  void ExportFactoryPresets();
  void ExportNextFactoryPreset();

 protected:

  // Run on the GUI thread, under the GUI lock.
  virtual void DoDisableSkinModel();
  virtual void DoEnableSkinModel();

  // Shows skinFile, else after asking the user another skin, the global
  // skin, then the factory default; true when a skin loaded. GUI thread.
  bool LoadSkinWithFallback();

 private:
  // The gesture of whatever skin the window shows now: the control-setup
  // commands and their dialogs hold it rather than the skin they were made
  // for, which may be put aside and freed before them.
  class CShownSkinCapture : public virtual Core::ICapture {
   public:
    explicit CShownSkinCapture(AppEngine::CGUISkinWindow& window) : m_window(window) {}
    Core::IEventProvider& GetCapturedEvent() const override { return m_window.GetSkinUI().GetCapturedEvent(); }
    Core::IEventProvider& GetReleasedEvent() const override { return m_window.GetSkinUI().GetReleasedEvent(); }
    bool IsCaptured() const override { return m_window.GetSkinUI().IsCaptured(); }
    void Capture() override { m_window.GetSkinUI().Capture(); }
    void Release() override { m_window.GetSkinUI().Release(); }

   private:
    AppEngine::CGUISkinWindow& m_window;
  };

  // What posted work shares with the editor: the GUI lock, the editor while
  // it lives, and the generation of its windows.
  struct CGuard {
    System::CCriticalSection lock;
    CAudioPluginSkinGUI* owner = nullptr;
    unsigned generation = 0;
  };
  class CPostedWork;

  // Posts work for the windows of this generation to the GUI thread; false
  // when there is no window to post to.
  bool Post(std::function<void(CAudioPluginSkinGUI&)> work);
  // The same once the library's modal loops on the calling thread have
  // returned.
  void PostAfterModalLoops(std::function<void(CAudioPluginSkinGUI&)> work);
  // Destroys both native windows and keeps the values not yet applied; work
  // posted for them goes stale.
  void DestroyWindows();
  // The values of states read while a skin showed and not yet applied become
  // the skin window's saved state, for the next skin it loads. Under the GUI
  // lock.
  void KeepDeferredValues();
  void OnSkinSizeChanged();
  void NotifyResize();
  void NotifyStateChanged();
  void PollPresetName();
  // Answers the name, or the description's default while none is known.
  const char* GetPresetNameForSkin() const;
  void ReportFailure(const char* text) const;
  // The control-setup action of input or output parameter index, or null
  // when it cannot be made.
  DataModel::Objects::IConstAction* MakeControlSetupAction(bool output, int index);
  // The pairs whose conditions hold and which the skin refers to.
  void CollectSkinActions(AppEngine::ISkinModelExposure& exposure, CSkinActions& actions);
  void RegisterPresetObjects(AppEngine::ISkinModelExposure& exposure, AppEngine::ISkinModel& model);
  // The folder's entries from lists already read, so that every folder is
  // listed once per menu.
  void FillPresetFolderEntries(GUI::IMenu& menu, const Containers::IConstVector<Containers::IFolder<int>>& subFolders,
                               const Containers::IConstValueVector<int>& items,
                               const Containers::IConstVector<IPreset>& presets);

  std::shared_ptr<CGuard> m_guard;
  Core::IMessageLog* m_log = nullptr;
  bool m_useGlobalSkin = true;
  Core::CCharString m_skinFile;
  Core::CCharString m_dataFolder;
  Core::TCommand<CAudioPluginSkinGUI> m_skinSizeListener;
  Core::CEventProvider m_resizeEvent;
  Core::CEventProvider m_stateChangedEvent;
  // Listeners of the skin objects outlive the skin window.
  Core::CEventProvider m_presetNameChangedEvent;
  Core::CEventProvider m_presetModifiedChangedEvent;
  Core::TCommand<CAudioPluginSkinGUI> m_skinStateListener;
  Core::TCommand<CAudioPluginSkinGUI> m_gestureListener;
  AppEngine::CGUISkinWindow m_skinWindow;
  CShownSkinCapture m_shownSkinCapture{m_skinWindow};
  GUI::CIsolationWidget m_isolationWidget;
  CGUIConnections m_connections;
  DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginSkinGUI> m_openMenuAction;
  DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginSkinGUI> m_openPresetsMenuAction;
  DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginSkinGUI> m_loadPresetAction;
  DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginSkinGUI> m_nextPresetAction;
  DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginSkinGUI> m_previousPresetAction;
  DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginSkinGUI> m_aboutAction;
  DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> m_savePresetAction;
  DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> m_saveAsDefaultPresetAction;
  DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> m_resetDefaultPresetAction;
  DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> m_manualAction;
  DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> m_productWebPageAction;
  DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> m_resetPresetMIDIAction;
  DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> m_legalInformationAction;
  Core::TCommand<CAudioPluginSkinGUI> m_midiInputDefaultBreaker;
  Core::TCommand<CAudioPluginSkinGUI> m_midiOutputDefaultBreaker;
  std::unique_ptr<DataModel::Objects::IConstAction> m_undoAction;
  std::unique_ptr<DataModel::Objects::IConstAction> m_redoAction;
  Serialization::CMemDataObject m_presetSettingsDialogState;
  Serialization::CMemDataObject m_globalSettingsDialogState;
  std::vector<std::unique_ptr<DataModel::Objects::IConstAction>> m_controlSetupActions;
  // The skin ids of the control-setup actions, in step, and the moment
  // they were made.
  std::vector<std::string> m_controlSetupIds;
  uint64_t m_controlSetupActionsMade = 0;
  // Shared with the control-setup actions made on it, which keep it while
  // they are put aside.
  std::shared_ptr<CConstMIDICCMessageTimerProxy> m_lastMIDIMessage;
  // Control-setup, undo and redo actions deleted while code of them may
  // still run (a menu waits on them while the host closes the editor or
  // removes its instance); they refer to the skin window, and go before it.
  Core::TDeferredDeletion<DataModel::Objects::IConstAction> m_retiredActions;
  System::CTimerCommandAdapter m_presetNameRefresher;
  Core::CCharString m_currentPresetName;
  bool m_presetModified = false;
  int m_factoryExportIndex = 0;
  Containers::CNamedAttributes m_attributes;
  // A resize notification waits in the GUI thread's queue.
  bool m_resizePending = false;
  // What states read while the skin showed left for the GUI thread; under
  // the GUI lock.
  std::unique_ptr<CTempState> m_deferredState;
  // The user presets the last presets menu's entries point into.
  std::shared_ptr<const Containers::IConstVector<IPreset>> m_menuUserPresets;
};

// A preset name made safe as a file name inside one folder: characters other
// than letters, digits, space, '-', '_', '(', ')' and '.' become '_', leading
// dots go, and a device name ("CON", "COM1" ...) gets '_' after its first part.
std::string MakePresetFileName(const char* presetName);

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
