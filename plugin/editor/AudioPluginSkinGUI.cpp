/*
 * Runs a plug-in's skinned editor in a host window: Open creates an isolation window in the
 * parent, loads the skin and keeps both windows at one size. SetConnections stores the table that
 * the undo, preset and MIDI parts work on, and tears the windows down whenever the table changes.
 * Work for the GUI thread is queued through Post under a generation number, which DestroyWindows
 * raises so that work queued for earlier windows is dropped. The guard's lock is taken again by
 * nested calls, so it must be re-entrant.
 */
#include "plugin/editor/AudioPluginSkinGUI.h"

#include "core/system/DataFolders.h"
#include "core/threads/AutoLock.h"
#include "gui/services/ModalLoops.h"
#include "gui/services/WindowProperties.h"
#include "skin/actions/CustomActionFactories.h"
#include "plugin/presets/PresetsManager.h"
#include "plugin/model/AudioPluginModel.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

using DataModel::Objects::TActionWrapper;
using DataModel::Objects::TConstAsyncActionWrapper;

// One piece of work for the GUI thread, tied to the windows' generation it
// was posted for. The check runs under the GUI lock; the work itself runs
// after it, on the GUI thread, where the editor is destroyed, so the editor
// cannot go while it runs.
class CAudioPluginSkinGUI::CPostedWork : public Core::ICommand {
 public:
  CPostedWork(std::shared_ptr<CGuard> guard, unsigned generation, std::function<void(CAudioPluginSkinGUI&)> work)
      : m_guard(std::move(guard)), m_generation(generation), m_work(std::move(work)) {}
  void Execute() override {
    CAudioPluginSkinGUI* owner = nullptr;
    {
      Core::CAutoLock lock(m_guard->lock);
      // Work posted under generation 4 does nothing once DestroyWindows has raised the number to
      // 5, and nothing once the destructor has cleared the owner.
      if (m_guard->owner == nullptr || m_guard->generation != m_generation) return;
      owner = m_guard->owner;
    }
    m_work(*owner);
  }

 private:
  // Shared with the editor, so the lock and the owner field can still be read when the queue runs
  // this after the editor has gone.
  std::shared_ptr<CGuard> m_guard;
  unsigned m_generation;
  std::function<void(CAudioPluginSkinGUI&)> m_work;
};

namespace {

// The returned buffer is this function's to free, with delete[]. Null leaves the folder empty.
Core::CCharString PluginDataFolder() {
  Core::CCharString folder;
  char* text = CoreUtilities::GetPluginDataFolder();
  if (text != nullptr) folder.SetText(text);
  delete[] text;
  return folder;
}

}  // namespace

// ------------------------------------------------------------ construction

CAudioPluginSkinGUI::CAudioPluginSkinGUI()
    : m_guard(std::make_shared<CGuard>()),
      m_dataFolder(PluginDataFolder()),
      m_skinSizeListener(this, &CAudioPluginSkinGUI::OnSkinSizeChanged),
      m_skinStateListener(this, &CAudioPluginSkinGUI::NotifyStateChanged),
      m_gestureListener(this, &CAudioPluginSkinGUI::MarkPresetModified),
      m_openMenuAction(&m_isolationWidget.GetThreadInvoker(), this, &CAudioPluginSkinGUI::OpenMenu),
      m_openPresetsMenuAction(&m_isolationWidget.GetThreadInvoker(), this, &CAudioPluginSkinGUI::OpenPresetsMenu),
      m_loadPresetAction(&m_isolationWidget.GetThreadInvoker(), this, &CAudioPluginSkinGUI::LoadPresetDialog),
      m_nextPresetAction(&m_isolationWidget.GetThreadInvoker(), this, &CAudioPluginSkinGUI::NextPreset),
      m_previousPresetAction(&m_isolationWidget.GetThreadInvoker(), this, &CAudioPluginSkinGUI::PreviousPreset),
      m_aboutAction(&m_isolationWidget.GetThreadInvoker(), this, &CAudioPluginSkinGUI::DisplayAbout),
      m_savePresetAction(this, &CAudioPluginSkinGUI::SavePresetDialog),
      m_saveAsDefaultPresetAction(this, &CAudioPluginSkinGUI::SaveAsDefaultPreset),
      m_resetDefaultPresetAction(this, &CAudioPluginSkinGUI::ResetDefaultPreset),
      m_manualAction(this, &CAudioPluginSkinGUI::OpenManual),
      m_productWebPageAction(this, &CAudioPluginSkinGUI::OpenProductWebPage),
      m_resetPresetMIDIAction(this, &CAudioPluginSkinGUI::ResetPresetMIDISettings),
      m_legalInformationAction(this, &CAudioPluginSkinGUI::OpenLegalInformation),
      m_midiInputDefaultBreaker(this, &CAudioPluginSkinGUI::ClearMIDIInputDefault),
      m_midiOutputDefaultBreaker(this, &CAudioPluginSkinGUI::ClearMIDIOutputDefault),
      m_presetNameRefresher(&m_isolationWidget.GetTimerProvider(),
                            new Core::TCommand<CAudioPluginSkinGUI>(this, &CAudioPluginSkinGUI::PollPresetName), true) {
  // Until this is set, posted work would find no owner and return.
  m_guard->owner = this;
  // These two listeners stay attached for the editor's whole life and come off in the destructor.
  // The size listener instead goes on in Open and off in Close.
  m_skinWindow.GetStateChangedEvent().AddListener(m_skinStateListener);
  m_skinWindow.GetEditCompletedEvent().AddListener(m_gestureListener);
  m_skinWindow.SetDefaultRightClickCommand(&m_openMenuAction);
  m_openPresetsMenuAction.GetActionInfo().SetName("Presets");
  m_loadPresetAction.GetActionInfo().SetName("Load...");
  m_savePresetAction.GetActionInfo().SetName("Save As...");
  m_saveAsDefaultPresetAction.GetActionInfo().SetName("Save As Default");
  m_resetDefaultPresetAction.GetActionInfo().SetName("Reset Default");
  m_nextPresetAction.GetActionInfo().SetName("Next Preset");
  m_previousPresetAction.GetActionInfo().SetName("Previous Preset");
  m_manualAction.GetActionInfo().SetName("User Manual");
  m_productWebPageAction.GetActionInfo().SetName("Check for Updates");
  m_legalInformationAction.GetActionInfo().SetName("Legal Information");
  m_aboutAction.GetActionInfo().SetName("About");
}

// The order matters: listeners come off first so the teardown reports nothing through them, then
// the windows go, then the table, and the guard loses its owner last.
CAudioPluginSkinGUI::~CAudioPluginSkinGUI() {
  m_skinWindow.GetStateChangedEvent().RemoveListener(m_skinStateListener);
  m_skinWindow.GetEditCompletedEvent().RemoveListener(m_gestureListener);
  m_skinWindow.GetSizeChangedEvent().RemoveListener(m_skinSizeListener);
  m_skinWindow.SetDefaultRightClickCommand(nullptr);
  {
    // Values no Open will show again.
    Core::CAutoLock lock(m_guard->lock);
    // With this empty, the KeepDeferredValues call inside DestroyWindows has nothing to write
    // back.
    m_deferredState.reset();
  }
  // The skin's widgets still handle what their windows going tells them
  // (an edit box's text written as it loses the focus): what that removes
  // is put aside as anywhere else, and goes with the skin window.
  DestroyWindows();
  // Everything else goes now, with the editor: nothing is put aside.
  const Core::CTeardownScope teardown;
  // Takes the editor's listeners off the instance's preset manager and model, which may live on
  // after the editor.
  SetConnections(nullptr);
  Core::CAutoLock lock(m_guard->lock);
  // Work still in the queue holds the guard, finds no owner and returns.
  m_guard->owner = nullptr;
  ++m_guard->generation;
}

// ------------------------------------------------------------- posted work

bool CAudioPluginSkinGUI::Post(std::function<void(CAudioPluginSkinGUI&)> work) {
  // The lock keeps the generation from changing between reading it and queueing the work. The
  // result tells whether the work was queued, which OnSkinSizeChanged relies on.
  Core::CAutoLock lock(m_guard->lock);
  return m_isolationWidget.GetThreadInvoker().InvokeAsync(
      new CPostedWork(m_guard, m_guard->generation, std::move(work)), true);
}

// The work takes two hops: a first command waits for the modal loops to end, then posts the work
// itself to the GUI thread. Both hops check the generation, so windows destroyed during either
// wait cancel the work.
void CAudioPluginSkinGUI::PostAfterModalLoops(std::function<void(CAudioPluginSkinGUI&)> work) {
  Core::CAutoLock lock(m_guard->lock);
  GUI::RunAfterModalLoops(new CPostedWork(m_guard, m_guard->generation,
                                          [work](CAudioPluginSkinGUI& editor) { editor.Post(work); }));
}

void CAudioPluginSkinGUI::DestroyWindows() {
  Core::CAutoLock lock(m_guard->lock);
  // Raised before anything is destroyed, so that work already queued for these windows no longer
  // passes the check in CPostedWork.
  ++m_guard->generation;
  // The queued resize notice has just been invalidated and will never clear this flag itself. Left
  // true, it would make OnSkinSizeChanged hold back every later notice.
  m_resizePending = false;
  m_isolationWidget.Destroy();
  m_skinWindow.Destroy();
  // After the skin, which let go of them as it went.
  DeleteControlSetupActions();
  // Comes after the skin window is destroyed, so the values are left in the window object for the
  // next load.
  KeepDeferredValues();
}

// Folds skin values that were still waiting into the skin window by writing them to a memory
// object and reading them back from it. Without a waiting state, or when that state has no skin
// part, nothing changes.
void CAudioPluginSkinGUI::KeepDeferredValues() {
  Core::CAutoLock lock(m_guard->lock);
  // Moved out of the member first, so the values are applied once and a second DestroyWindows
  // finds none.
  std::unique_ptr<CTempState> deferred(std::move(m_deferredState));
  if (!deferred || !deferred->hasSkinState) return;
  Serialization::CMemDataObject values;
  m_skinWindow.WriteState(values, deferred->skinState);
  m_skinWindow.DeSerialize(values);
}

void CAudioPluginSkinGUI::ReportFailure(const char* text) const {
  if (m_log != nullptr) m_log->AddMessage(Core::IMessageLog::kError, text, 0);
}

// ------------------------------------------------------------- connections

void CAudioPluginSkinGUI::SetConnections(const IPluginGUIConnections* connections) {
  // The old table is unhooked completely before Assign overwrites it, because its pointers are the
  // way to the objects the editor listens to.
  Core::CAutoLock lock(m_guard->lock);
  // What the old table gave goes first.
  if (IPresetsManager* presets = m_connections.GetPresetsManager())
    presets->GetPresetChangedEvent().RemoveListener(m_presetNameRefresher);
  // Removes the same two listeners that are added for the new model below; the pairs must stay
  // matched.
  if (IAudioPluginModel* model = m_connections.GetPluginModel()) {
    model->GetPersistentChangedEvent().RemoveListener(m_skinWindow.GetPersistentChangeListener());
    model->GetPersistentNotifyEvent().RemoveListener(m_skinWindow.GetPersistentNotifyListener());
  }
  DestroyWindows();
  // A menu of the editor may be open on them (the host removing the
  // instance from a timer while it waits): they then go once it has
  // returned, as the control-setup actions do, and the instance's parts.
  m_retiredActions.Delete(std::move(m_redoAction));
  // Undo and redo call the old table's history manager, so neither may stay in use with the new
  // table.
  m_retiredActions.Delete(std::move(m_undoAction));
  // The actions refer to what goes with the table.
  if (!Core::CDispatchScope::PutsAside()) m_retiredActions.DeleteAll();
  // This proxy was built on the old controller's last message, so it goes before the table is
  // replaced.
  m_lastMIDIMessage.reset();

  // A null argument empties every entry, so the lookups below and in the other methods then find
  // null.
  m_connections.Assign(connections);
  // Done for a disconnect too, where it passes null so that the skin window drops the old history
  // manager.
  m_skinWindow.SetHistoryManager(m_connections.GetHistoryManager());
  if (connections != nullptr) {
    if (IAudioPluginModel* model = m_connections.GetPluginModel()) {
      model->GetPersistentChangedEvent().AddListener(m_skinWindow.GetPersistentChangeListener());
      model->GetPersistentNotifyEvent().AddListener(m_skinWindow.GetPersistentNotifyListener());
    }
    if (Serialization::IHistoryManager* history = m_connections.GetHistoryManager()) {
      // Undo and redo run through the invoker of the isolation window, and their availability
      // follows the manager's CanUndo and CanRedo with the matching events.
      System::IThreadInvoker* invoker = &m_isolationWidget.GetThreadInvoker();
      auto* undo = new TConstAsyncActionWrapper<Serialization::IHistoryManager>(
          invoker, history, &Serialization::IHistoryManager::Undo, &Serialization::IHistoryManager::CanUndo,
          &Serialization::IHistoryManager::GetCanUndoChangedEvent);
      undo->GetActionInfo().SetName("Undo");
      m_undoAction.reset(undo);
      auto* redo = new TConstAsyncActionWrapper<Serialization::IHistoryManager>(
          invoker, history, &Serialization::IHistoryManager::Redo, &Serialization::IHistoryManager::CanRedo,
          &Serialization::IHistoryManager::GetCanRedoChangedEvent);
      redo->GetActionInfo().SetName("Redo");
      m_redoAction.reset(redo);
    }
    if (IMIDIController* controller = m_connections.GetMIDIController())
      m_lastMIDIMessage.reset(
          new CConstMIDICCMessageTimerProxy(controller->GetLastMessage(), m_skinWindow.GetTimerProvider()));
    if (IPresetsManager* presets = m_connections.GetPresetsManager()) {
      // The listener reports later changes; the poll right after it picks up the name the manager
      // already has.
      presets->GetPresetChangedEvent().AddListener(m_presetNameRefresher);
      PollPresetName();
    }
    // An instance that does not save its state offers no preset saving either. A disconnect leaves
    // both actions as they were.
    const bool saving = m_connections.GetOptionFlags().stateSavingEnabled;
    m_savePresetAction.SetEnabled(saving);
    m_saveAsDefaultPresetAction.SetEnabled(saving);
  }
  // Without default settings, as after a disconnect, the path is not touched and m_skinFile keeps
  // its last value.
  GetGlobalSkinFile(m_skinFile);
}

void CAudioPluginSkinGUI::GetGlobalSkinFile(Core::CCharString& path) const {
  if (IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings()) settings->GetSkinFile(path);
}

// ------------------------------------------------------- opening and sizing

bool CAudioPluginSkinGUI::Open(HWND parent) {
  // Has three outcomes: a null parent fails, an editor with both windows created is moved to the
  // new parent, and anything else is built from the start.
  Core::CAutoLock lock(m_guard->lock);
  if (parent == nullptr) return false;
  if (m_isolationWidget.IsCreated() && m_skinWindow.IsCreated()) {
    // Moved into another window of the host: nothing is built again.
    if (GUI::IWidget* parentWidget = GUI::GetFrameworkWidget(parent)) {
      // A parent that belongs to the GUI framework is set through the widget, so the framework
      // knows the relation; a foreign host window is set through the Windows call.
      m_isolationWidget.SetParent(parentWidget);
    } else {
      ::SetParent(m_isolationWidget.GetHandle(), parent);
    }
    m_isolationWidget.SetSize(m_skinWindow.GetSize());
    m_skinWindow.ReapplyOpacity();
    return true;
  }
  // A window left from a failed load goes first.
  DestroyWindows();
  m_isolationWidget.SetPosition(Core::C2DPoint(0, 0));
  // Created hidden, so the host does not see it before the skin is loaded and Show is called.
  m_isolationWidget.SetVisible(false);
  if (!m_isolationWidget.CreateInWindow(parent)) {
    ReportFailure("Editor: the editor's window could not be created.");
    return false;
  }
  // Removed before it is appended, so an Open that follows a failed load without a Close does not
  // register the listener twice.
  m_skinWindow.GetSizeChangedEvent().RemoveListener(m_skinSizeListener);
  m_skinWindow.GetSizeChangedEvent().AppendListener(m_skinSizeListener);
  // The outcome does not affect Open's result. If no skin window exists afterwards, the next Open
  // takes the full path again.
  LoadSkinWithFallback();
  // Size changes during the load are ignored while the skin window is not yet created, so the
  // final size is taken over here.
  m_isolationWidget.SetSize(m_skinWindow.GetSize());
  m_isolationWidget.BringToFront();
  if (Serialization::IHistoryManager* history = m_connections.GetHistoryManager()) history->UpdateState();
  return true;
}

// The size listener comes off first, so the windows going away are not announced to the host as a
// resize. The table stays, so Open can build the editor again.
void CAudioPluginSkinGUI::Close() {
  Core::CAutoLock lock(m_guard->lock);
  m_skinWindow.GetSizeChangedEvent().RemoveListener(m_skinSizeListener);
  DestroyWindows();
}

void CAudioPluginSkinGUI::Show(bool visible) {
  // Visibility is judged by the skin window but switched on the isolation window, and nothing is
  // called when the two already agree.
  if (visible != m_skinWindow.IsVisibleOnScreen()) m_isolationWidget.SetVisible(visible);
}

void CAudioPluginSkinGUI::SetRect(const RECT& rect) {
  // A rectangle from (10, 20) to (410, 320) places the editor at (10, 20) with a size of 400 by
  // 300.
  const Core::C2DSize size(rect.right - rect.left, rect.bottom - rect.top);
  m_isolationWidget.SetPosition(Core::C2DPoint(rect.left, rect.top));
  m_isolationWidget.SetSize(size);
  // If the skin window reports a size change here, OnSkinSizeChanged fits the isolation window to
  // the size it actually has.
  m_skinWindow.SetSize(size);
}

void CAudioPluginSkinGUI::Invalidate() {
  m_isolationWidget.InvalidateRectRecursive(m_isolationWidget.GetClientRectangle(), true);
}

Core::C2DSize& CAudioPluginSkinGUI::GetSize(Core::C2DSize& size) const {
  size = m_skinWindow.GetSize();
  return size;
}

// Fits the isolation window at once but tells the host later through the queue, so the host's
// resize handling does not run inside the skin's own size change.
void CAudioPluginSkinGUI::OnSkinSizeChanged() {
  if (!m_skinWindow.IsCreated()) return;
  m_isolationWidget.SetSize(m_skinWindow.GetSize());
  // One notification for every change the queue has not reported yet.
  if (m_resizePending) return;
  // Three changes before the queue runs give one notice, and the host then reads the latest size
  // with GetSize. If posting fails the flag stays false, so the next change tries again.
  m_resizePending = Post([](CAudioPluginSkinGUI& editor) { editor.NotifyResize(); });
}

void CAudioPluginSkinGUI::NotifyResize() {
  // Cleared before the listeners run, so a size change that one of them causes gets a notice of
  // its own.
  m_resizePending = false;
  m_resizeEvent.Notify();
}

// ------------------------------------------------------- the skin's changes

void CAudioPluginSkinGUI::NotifyStateChanged() {
  // A state change counts as an edit of the preset only while the skin has the capture. Other
  // changes are still passed on as state changes, but leave the modified mark alone.
  if (m_skinWindow.GetSkinUI().IsCaptured()) SetPresetModified(true);
  m_stateChangedEvent.Notify();
}

void CAudioPluginSkinGUI::SetPresetModified(bool modified) {
  // Setting the same value again notifies nobody, so a long drag raises the event once.
  if (modified == m_presetModified) return;
  m_presetModified = modified;
  m_presetModifiedChangedEvent.Notify();
}

// Serves both as the refresher's command and as a direct call from SetConnections. With no preset
// manager the last known name stays.
void CAudioPluginSkinGUI::PollPresetName() {
  IPresetsManager* presets = m_connections.GetPresetsManager();
  if (presets == nullptr) return;
  Core::CCharString name = presets->GetCurrentPresetName();
  const bool changed = !name.Equals(m_currentPresetName);
  // Stored before the event, so a listener that asks for the name gets the new one.
  m_currentPresetName = name;
  if (changed) m_presetNameChangedEvent.Notify();
}

// An empty name is replaced by the fixed text. The result may point into m_currentPresetName, so
// it should not be kept past the next poll.
const char* CAudioPluginSkinGUI::GetPresetNameForSkin() const {
  return m_currentPresetName.GetLength() > 0 ? m_currentPresetName.GetCString() : kNoPresetName;
}

void CAudioPluginSkinGUI::AddHistoryStep() {
  if (Serialization::IHistoryManager* history = m_connections.GetHistoryManager()) history->SaveState();
}

// The step is saved from the GUI queue rather than inside the caller. If the windows are destroyed
// before its turn, the step is dropped with the other posted work.
void CAudioPluginSkinGUI::ScheduleHistoryStep() {
  Core::CAutoLock lock(m_guard->lock);
  if (m_skinWindow.IsCreated()) Post([](CAudioPluginSkinGUI& editor) { editor.AddHistoryStep(); });
}

// Ends the input parameters' following of the global MIDI settings; a table without the flag is
// left alone.
void CAudioPluginSkinGUI::ClearMIDIInputDefault() {
  if (Core::TIValue<bool>* flag = m_connections.GetMIDIInputDefaultFlag()) flag->SetValue(false);
}

void CAudioPluginSkinGUI::ClearMIDIOutputDefault() {
  if (Core::TIValue<bool>* flag = m_connections.GetMIDIOutputDefaultFlag()) flag->SetValue(false);
}

void CAudioPluginSkinGUI::DeleteControlSetupActions() {
  std::vector<std::unique_ptr<DataModel::Objects::IConstAction>> actions;
  // The member is emptied before any action is deleted, so code that runs during a deletion does
  // not meet half-removed entries.
  actions.swap(m_controlSetupActions);
  // Code of them runs only in what was called after they were made.
  for (auto& action : actions) m_retiredActions.Delete(std::move(action), m_controlSetupActionsMade);
  // The ids go together with the actions, so no id is left standing for an action that has been
  // retired.
  m_controlSetupIds.clear();
}

// -------------------------------------------------------- skin-model switch

void CAudioPluginSkinGUI::DisableSkinModel() {
  // Callable from any thread: with a skin window the switch is posted to the GUI thread, and
  // without one it is made directly on the calling thread.
  Core::CAutoLock lock(m_guard->lock);
  if (m_skinWindow.IsCreated()) {
    Post([](CAudioPluginSkinGUI& editor) { editor.DoDisableSkinModel(); });
  } else {
    DoDisableSkinModel();
  }
}

void CAudioPluginSkinGUI::EnableSkinModel() {
  Core::CAutoLock lock(m_guard->lock);
  // Chooses the route the same way as DisableSkinModel, by whether the skin window exists at the
  // time of the call.
  if (m_skinWindow.IsCreated()) {
    Post([](CAudioPluginSkinGUI& editor) { editor.DoEnableSkinModel(); });
  } else {
    DoEnableSkinModel();
  }
}

void CAudioPluginSkinGUI::DoDisableSkinModel() {
  // Taken here as well because this also runs outside the caller's lock, when it comes from the
  // queue.
  Core::CAutoLock lock(m_guard->lock);
  m_skinWindow.GetSkinUI().GetSkinModel().SetEnabled(false);
}

void CAudioPluginSkinGUI::DoEnableSkinModel() {
  Core::CAutoLock lock(m_guard->lock);
  m_skinWindow.GetSkinUI().GetSkinModel().SetEnabled(true);
}

// ---------------------------------------------------------- custom types

bool CAudioPluginSkinGUI::AddCustomActionFactory(const char* type, AppEngine::ICustomActionFactory* factory,
                                                 bool owned) {
  // Action types are registered with the model factory, one level below the elements handler that
  // takes the widget types.
  return AppEngine::AddCustomActionFactory(m_skinWindow.GetUIFactory().GetElementsHandler().GetModelFactory(), type,
                                           factory, owned);
}

bool CAudioPluginSkinGUI::AddCustomWidgetFactory(const char* type, AppEngine::ICustomWidgetFactory* factory,
                                                 bool owned) {
  return m_skinWindow.GetUIFactory().GetElementsHandler().AddCustomWidgetFactory(type, factory, owned);
}

// Stored in the editor rather than in a loaded skin, so the texts outlast the windows.
void CAudioPluginSkinGUI::SetAttribute(const char* name, const char* text) { m_attributes.SetAttribute(name, text); }

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
