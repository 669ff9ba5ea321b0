// The skin window: the native child window that shows one skin document. It
// owns the parser, the skin UI factory, the message log and the skin UI data;
// creating its native window loads the skin, destroying it unloads the skin
// and keeps the skin's persistent values for the next load. Every timer of
// the skin runs from one timer serializer, driven by window timer messages
// or, for the refresh priorities "normal" and "high", by a threaded timer
// whose ticks run on the GUI thread; commands other threads hand to the skin
// model run in batches on the GUI thread. GUI thread only, except the
// persistent-changed listener.
//
// The native window may be destroyed whatever runs: by its owner (Destroy,
// the plug-in editor's Close), or with the host's window it sits in, even
// from inside a call of the skin's own (a menu, a message box, a dialog or a
// list waiting, a widget handling its input). The skin then leaves the
// screen and the host's window at once, with its native windows, and the
// window is ready for the next load; what the skin built (its model, widgets,
// adapters, actions) is disconnected and put aside, as a collection item
// that goes is, and freed once no code of it can run
// (core/threads/DispatchScope.h). The skin window object itself goes the
// same way when its owner lets go of it through CSkinWindowDeleter: inside a
// dispatch its skin leaves the screen at once and the window is deleted
// once no code of it can run; deleting it any other way from inside one of
// its calls frees everything at once, under the call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/serialization/Serializable.h"
#include "core/system/MemMessageLog.h"
#include "core/text/CharString.h"
#include "core/threads/DispatchScope.h"
#include "core/threads/ThreadInvokerSerializer.h"
#include "core/timers/ThreadedTimer.h"
#include "core/timers/TimerSerializer.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/widgets/CustomWidget.h"
#include "skin/builder/SkinUIFactory.h"
#include "skin/model/SkinModelState.h"
#include "skin/parser/SkinParser.h"
#include "skin/window/GUISkinData.h"
#include "skin/window/SkinWindow.h"

namespace Pollux {
namespace Serialization {
class IHistoryManager;
}  // namespace Serialization

namespace AppEngine {

class CGUISkinWindow : public GUI::CCustomWidget,
                       public virtual ISkinWindow,
                       public virtual Serialization::ISerializable,
                       public virtual GUI::IWidgetEventsTarget {
 public:
  // The period of the skin model's command batches unless the skin changes
  // it through "model_thread".
  static constexpr int kModelPeriodMs = 50;
  // The id of the object through which a skin reaches that period.
  static constexpr const char* kModelThreadId = "model_thread";
  // The written state's version.
  static constexpr int kStateVersion = 2;
  // The widest and highest skin a window shows: window messages carry
  // positions and sizes in 16 signed bits, and so does a host's view
  // rectangle. A larger skin is refused with an error, never cut.
  static constexpr int kMaximumSide = 32767;

  CGUISkinWindow();
  CGUISkinWindow(const CGUISkinWindow&) = delete;
  CGUISkinWindow& operator=(const CGUISkinWindow&) = delete;
  // A native window still open is destroyed first (the skin unloads and the
  // top-level window gets its layered state back).
  ~CGUISkinWindow() override;
  // The moment it was made (Core::CDispatchScope::Now), for its deletion.
  uint64_t GetMadeAt() const { return m_made; }

  // Creates the native window under the parent with the given visibility;
  // creating it loads the skin file. True when the skin loaded (the window
  // then exists); a skin with any error is never shown.
  bool LoadSkin(GUI::IWidget* parent, const char* path, bool visible);
  // Reads only which ids the skin refers to; the skin model's exposure, or
  // null on a failure or any error.
  ISkinModelExposure* PreParseSkin(const char* path);
  // Applies the stored opacity again (after the window moved under another
  // top-level window).
  void ReapplyOpacity() { SetWindowOpacity(m_opacity); }

  const char* GetSkinAuthor() const { return m_skinAuthor.GetCString(); }
  const char* GetSkinComment() const { return m_skinComment.GetCString(); }
  const char* GetSkinName() const { return m_skinName.GetCString(); }
  const char* GetLanguageVersion() const { return m_languageVersion.GetCString(); }
  const char* GetEngineVersion() const { return m_engineVersion.GetCString(); }
  void SetShowParseReport(bool show) { m_showParseReport = show; }
  // The skin's lines: while it shows, what its bounds said since it loaded
  // (items built later, pictures kept at a paint); emptied at each load and
  // unload.
  const CoreUtilities::CMemMessageLog& GetMessageLog() const { return m_messageLog; }
  // Notified when the window opacity asked for changes and a top-level window
  // took it.
  Core::IEventProvider& GetWindowOpacityChangedEvent() const { return m_opacityChangedEvent; }
  // Notified on the GUI thread after a persistent value changed.
  Core::IEventProvider& GetStateChangedEvent() const { return m_stateChangedEvent; }
  // Notified when a user gesture ends that changed notify-flagged values.
  Core::IEventProvider& GetEditCompletedEvent() const { return m_editCompletedEvent; }
  // Not owned; null clears. A completed edit becomes one step of it.
  void SetHistoryManager(Serialization::IHistoryManager* history) { m_historyManager = history; }
  // The owner's right-click command, used when the skin sets none; not owned.
  void SetDefaultRightClickCommand(Core::ICommand* command) { m_defaultRightClickCommand = command; }
  // The listeners of the skin model's persistent events, for the owner to
  // attach to other persistent objects whose changes count like the skin's.
  Core::ICommand& GetPersistentChangeListener() { return m_persistentChangeListener; }
  Core::ICommand& GetPersistentNotifyListener() { return m_persistentNotifyListener; }
  // The limits of the bounds each load counts against: every load makes
  // bounds of its own with these (SkinBounds.h); what the last load counted
  // is in GetUIFactory().GetBounds().
  void SetSkinLimits(const SSkinLimits& limits) { m_skinLimits = limits; }
  const SSkinLimits& GetSkinLimits() const { return m_skinLimits; }
  // Where the owner sets constants and registers its custom action and
  // widget factories before a load.
  CSkinUIFactory& GetUIFactory() { return m_uiFactory; }
  const CSkinUIFactory& GetUIFactory() const { return m_uiFactory; }

  // The two halves of DeSerialize. ReadState reads "state" into the state
  // (after filling it from the live model for an incremental reader while a
  // skin shows); a complete reader without a readable "state" empties it.
  // Always true: a failed read is logged. ApplyState hands the state to the
  // model without counting it as an edit.
  bool ReadState(Serialization::IReadDataStream& stream, CSkinModel::CState& state);
  void ApplyState(const CSkinModel::CState& state, bool incremental);
  // "version" (2) and "state"; always true, a failed write is logged.
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // The same with the given values in place of the window's own.
  bool WriteState(Serialization::IWriteDataStream& stream, const CSkinModel::CState& state) const;
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

  // ISkinWindow
  void SetSkinAuthor(const char* author) override { m_skinAuthor.SetText(author); }
  void SetSkinComment(const char* comment) override { m_skinComment.SetText(comment); }
  void SetSkinName(const char* name) override { m_skinName.SetText(name); }
  void SetLanguageVersion(const char* version) override { m_languageVersion.SetText(version); }
  void SetEngineVersion(const char* version) override { m_engineVersion.SetText(version); }
  void SetShowInfo(bool show) override { m_showInfo = show; }
  void SetShowWarnings(bool show) override { m_showWarnings = show; }
  // The data of the skin that shows, or of the next one: a skin unloaded
  // while a dispatch runs leaves its data aside and a new one takes its
  // place.
  const ISkinUI& GetSkinUI() const override { return *m_skinData; }
  ISkinUI& GetSkinUI() override { return *m_skinData; }
  // 1 and 2 move the skin's timers to the threaded timer, anything else back
  // to window timers; the same priority again changes nothing.
  void SetRefreshPriority(int priority) override;
  bool IsSkinLoaded() const override { return m_skinLoaded; }
  Core::IEventProvider& GetSkinLoadedChangedEvent() const override { return m_skinLoadedChangedEvent; }
  void SetBackgroundGraphics(Graphics::I2DGraphics& graphics) override;
  // Clamped to [0, 1]; NaN changes nothing. Without a top-level window only
  // the value is kept.
  void SetWindowOpacity(double opacity) override;
  // 1 while the top-level window is opaque, else the value asked for.
  double GetWindowOpacity() override;
  void SetRightClickCommand(DataModel::Objects::IConstAction* action) override;

  // CWidget
  Graphics::I2DGraphics* GetGraphics() override { return m_backgroundGraphics.get(); }
  GUI::IWidgetEventsTarget* GetEventsTarget() override { return this; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_mouseTarget; }

  // IWidgetEventsTarget: OnCreate loads the skin, OnDestroy unloads it;
  // OnWindowEvent applies the opacity again. The rest goes to the default
  // handling.
  bool OnCreate(const GUI::IWindowCreateEvent& event) override;
  void OnDestroy(const GUI::IEvent& event) override;
  void OnWindowEvent(const GUI::IEvent& event) override;
  void OnSize(const GUI::ISizeEvent& event) override { m_baseEventsTarget.OnSize(event); }
  void OnMove(const GUI::IPositionEvent& event) override { m_baseEventsTarget.OnMove(event); }
  void OnEnable(const GUI::IEnableEvent& event) override { m_baseEventsTarget.OnEnable(event); }
  void OnWidgetEvent(const GUI::IEvent& event) override { m_baseEventsTarget.OnWidgetEvent(event); }

 private:
  // Ctrl + left click acts as a right click; a right click runs the skin's
  // command, else the owner's. Everything else goes to the default handling.
  class CSkinMouseTarget : public GUI::CMouseTarget {
   public:
    CSkinMouseTarget(CGUISkinWindow& window, GUI::IMouseTarget* delegate)
        : CMouseTarget(delegate), m_window(window) {}
    void OnLeftClick(const GUI::IMouseEvent& event) override;
    void OnRightClick(const GUI::IMouseEvent& event) override;

   private:
    CGUISkinWindow& m_window;
  };

  // The layered state of a top-level window, as found and given back.
  struct CLayeredState {
    HWND window = nullptr;
    bool layered = false;
    bool attributes = false;
    COLORREF key = 0;
    BYTE alpha = 255;
    DWORD flags = 0;
  };

  HWND GetTopLevel() const;
  // Stops the refresh and destroys everything the skin built, or, while a
  // dispatch runs, puts it aside.
  void Unload();
  // Disconnects the skin data, takes its native widgets out and puts it
  // aside until the dispatches that may run its code have ended; fresh data
  // takes its place.
  void PutSkinAside();
  void ShowReport();
  // A line the skin's bounds said while it shows: reported from the
  // message loop (ShowShownReport).
  void ReportShown(int type, const std::string& line);
  void ShowShownReport();
  // Hands the UI factory new bounds of the window's limits.
  void HandNewBounds();
  void OnPersistentChanged();
  void OnPersistentNotify() { m_editPending = true; }
  void OnCaptureBegan() { m_editPending = false; }
  void OnCaptureEnded();
  void NotifyStateChanged() { m_stateChangedEvent.Notify(); }
  void LogStateProblem(const char* text) const;

  CSkinMouseTarget m_mouseTarget;
  GUI::CWidgetEventsTarget m_baseEventsTarget;
  mutable CoreUtilities::CMemMessageLog m_messageLog;
  CoreUtilities::CMemMessageLog m_shownReport;
  std::unique_ptr<Graphics::I2DGraphics> m_backgroundGraphics;
  Core::TCommand<CGUISkinWindow> m_persistentChangeListener;
  Core::TCommand<CGUISkinWindow> m_persistentNotifyListener;
  Core::TCommand<CGUISkinWindow> m_captureBeganListener;
  Core::TCommand<CGUISkinWindow> m_captureEndedListener;
  bool m_editPending = false;
  Core::CCharString m_skinAuthor, m_skinName, m_skinComment, m_languageVersion, m_engineVersion, m_skinFilePath;
  bool m_showWarnings = true;
  bool m_showInfo = false;
  bool m_showParseReport = true;
  bool m_skinLoaded = false;
  mutable Core::CEventProvider m_skinLoadedChangedEvent;
  mutable Core::CEventProvider m_stateChangedEvent;
  mutable Core::CEventProvider m_opacityChangedEvent;
  System::CThreadedTimer m_refreshThreadTimer;
  System::CTimerSerializer m_refreshTimers;
  System::CThreadInvokerSerializer m_modelInvoker;
  std::unique_ptr<CGUISkinData> m_skinData;
  // Skins unloaded while their code could still run; they refer to the
  // timers, the invoker and the log above, and go before them.
  Core::TDeferredDeletion<CGUISkinData> m_unloadedSkins;
  CSkinParser m_skinParser;
  CSkinUIFactory m_uiFactory;
  SSkinLimits m_skinLimits;
  // The bounds of the skin that shows, which report through the window.
  std::shared_ptr<CSkinBounds> m_shownBounds;
  double m_opacity = 1.0;
  CLayeredState m_ownerState;
  Serialization::IHistoryManager* m_historyManager = nullptr;
  mutable Core::CEventProvider m_editCompletedEvent;
  Core::ICommand* m_rightClickCommand = nullptr;
  Core::ICommand* m_defaultRightClickCommand = nullptr;
  mutable CSkinModel::CState m_savedState;
  const uint64_t m_made = Core::CDispatchScope::Now();
  // The moment the skin that shows began to load.
  uint64_t m_skinMade = 0;
};

// How an owner lets go of a skin window: at once outside every dispatch and
// under a teardown; otherwise its native window is destroyed (the skin put
// aside) and the window deleted once no code of it can run, at the latest
// by Core::TRetired<CGUISkinWindow>::ReleaseAll. GUI thread.
struct CSkinWindowDeleter {
  void operator()(CGUISkinWindow* window) const;
};

}  // namespace AppEngine
}  // namespace Pollux
