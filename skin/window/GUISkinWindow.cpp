#include "skin/window/GUISkinWindow.h"

#include <algorithm>
#include <cmath>

#include "core/objects/DynamicObject.h"
#include "core/serialization/DataStream.h"
#include "core/serialization/HistoryManager.h"
#include "datamodel/actions/Action.h"
#include "graphics/drawers/Graphics2D.h"
#include "gui/events/KeyCodes.h"
#include "gui/services/NativeWindow.h"
#include "gui/services/WindowStyles.h"
#include "gui/widgets/ResourcesManager.h"
#include "skin/parser/SkinParseReport.h"

namespace Pollux {
namespace AppEngine {

namespace {

// "normal" and "high" alike.
bool IsThreadedPriority(int priority) { return priority == 1 || priority == 2; }

}  // namespace

CGUISkinWindow::CGUISkinWindow()
    : m_mouseTarget(*this, CWidget::GetMouseTarget()),
      m_baseEventsTarget(CWidget::GetEventsTarget()),
      m_persistentChangeListener(this, &CGUISkinWindow::OnPersistentChanged),
      m_persistentNotifyListener(this, &CGUISkinWindow::OnPersistentNotify),
      m_captureBeganListener(this, &CGUISkinWindow::OnCaptureBegan),
      m_captureEndedListener(this, &CGUISkinWindow::OnCaptureEnded),
      m_refreshThreadTimer(&GetThreadInvoker(), false),
      m_refreshTimers(&GetTimerProvider()),
      m_modelInvoker(&GetThreadInvoker(), &m_refreshTimers, kModelPeriodMs),
      m_skinData(new CGUISkinData(&m_refreshTimers, &m_modelInvoker, &m_messageLog)),
      m_skinParser(&m_messageLog),
      m_uiFactory(&m_messageLog, &m_skinParser, this, &GUI::GetResourcesManager().GetGraphicResources()) {
  m_skinData->GetCapturedEvent().AddListener(m_captureBeganListener);
  m_skinData->GetReleasedEvent().AddListener(m_captureEndedListener);
}

CGUISkinWindow::~CGUISkinWindow() {
  m_skinData->GetCapturedEvent().RemoveListener(m_captureBeganListener);
  m_skinData->GetReleasedEvent().RemoveListener(m_captureEndedListener);
  // Through the normal path, so that the host's top-level window is handed
  // back as it was found and the values are kept. The skin's widgets still
  // handle what their windows going tells them (an edit box writes its text
  // as it loses the focus, which may remove its own collection item): what
  // that removes is put aside as anywhere else, and goes below.
  if (GetHandle() != nullptr) Destroy();
  // Everything goes now, with the window: nothing is put aside.
  const Core::CTeardownScope teardown;
  Unload();
  m_unloadedSkins.DeleteAll();
  m_backgroundGraphics.reset();
  GUI::GetResourcesManager().Clear(false);
}

void CSkinWindowDeleter::operator()(CGUISkinWindow* window) const {
  std::unique_ptr<CGUISkinWindow> owned(window);
  if (!owned || !Core::CDispatchScope::PutsAside()) return;
  if (owned->GetHandle() != nullptr) owned->Destroy();
  const uint64_t made = owned->GetMadeAt();
  Core::TRetired<CGUISkinWindow>::Delete(std::move(owned), made);
}

// ------------------------------------------------------------------ loading

bool CGUISkinWindow::LoadSkin(GUI::IWidget* parent, const char* path, bool visible) {
  m_skinFilePath.SetText(path);
  SetVisible(visible);
  Create(parent);
  return GetHandle() != nullptr;
}

ISkinModelExposure* CGUISkinWindow::PreParseSkin(const char* path) {
  HandNewBounds();
  const bool ok = m_uiFactory.PreParseFile(path) && m_messageLog.CountMessages(Core::IMessageLog::kError) == 0;
  ShowReport();
  m_messageLog.Clear();
  return ok ? &m_skinData->GetSkinModel().GetExposure() : nullptr;
}

void CGUISkinWindow::HandNewBounds() {
  // Everything a load makes counts against bounds of its own.
  m_uiFactory.SetBounds(std::make_shared<CSkinBounds>(m_skinLimits, &m_messageLog));
}

void CGUISkinWindow::ShowReport() {
  if (m_showParseReport) ShowSkinParseReport(m_messageLog, GetHandle(), m_showWarnings, m_showInfo);
}

void CGUISkinWindow::ReportShown(int type, const std::string& line) {
  if (!m_showParseReport || GetHandle() == nullptr) return;
  // Shown from the message loop: the line may come from inside a paint.
  m_shownReport.Clear();
  m_shownReport.AddMessage(type, line.c_str(), 0);
  GetThreadInvoker().InvokeAsync(new Core::TCommand<CGUISkinWindow>(this, &CGUISkinWindow::ShowShownReport), true);
}

void CGUISkinWindow::ShowShownReport() {
  ShowSkinParseReport(m_shownReport, GetHandle(), m_showWarnings, m_showInfo);
  m_shownReport.Clear();
}

bool CGUISkinWindow::OnCreate(const GUI::IWindowCreateEvent& event) {
  // The host's top-level window, to be handed back as it is now.
  m_ownerState = CLayeredState();
  m_ownerState.window = GetTopLevel();
  if (m_ownerState.window != nullptr) {
    m_ownerState.layered = !GUI::NativeWindow::IsWindowOpaque(m_ownerState.window);
    m_ownerState.attributes = GetLayeredWindowAttributes(m_ownerState.window, &m_ownerState.key,
                                                         &m_ownerState.alpha, &m_ownerState.flags) != FALSE;
  }
  m_opacity = 1.0;

  // Code of what this load builds runs only in what is called from now on.
  m_skinMade = Core::CDispatchScope::Now();
  bool loaded = m_baseEventsTarget.OnCreate(event);
  SetFocusOnMouseOver(false);
  if (loaded) {
    // The report below waits for the user, and the window may go meanwhile
    // (its owner closes it from a host's timer), the skin put aside with
    // this data: the load then ends there.
    const CGUISkinData* const data = m_skinData.get();
    auto* modelThread = new Runtime::CDynamicObject;
    modelThread->AddRefreshTimeProperty(&m_modelInvoker, false);
    CSkinModel& model = m_skinData->GetSkinModel();
    model.GetObjects().AddObject(kModelThreadId, modelThread, true);

    HandNewBounds();
    loaded = m_uiFactory.ParseFile(m_skinFilePath.GetCString());
    const Core::C2DSize size = GetSize();
    const bool tooLarge = size.width > kMaximumSide || size.height > kMaximumSide;
    if (tooLarge) {
      Core::CCharString text;
      text.Format("SKIN: the skin is %d x %d pixels; a window shows at most %d pixels a side.", size.width,
                  size.height, kMaximumSide);
      m_messageLog.AddMessage(Core::IMessageLog::kError, text.GetCString(), 0);
    }
    const int errors = m_messageLog.CountMessages(Core::IMessageLog::kError);
    ShowReport();
    const bool stays = GetHandle() != nullptr && m_skinData.get() == data;
    // A refused size is not kept for the owner to read.
    if (size.width == 0 || size.height == 0 || tooLarge) SetSize(Core::C2DSize(20, 20));
    loaded = loaded && errors == 0 && stays;
    if (loaded) {
      GUI::GetResourcesManager().Clear(false);
      model.SetState(m_savedState, false);
      model.GetPersistentChangedEvent().AddListener(m_persistentChangeListener);
      model.GetPersistentNotifyEvent().AddListener(m_persistentNotifyListener);
    }
    m_messageLog.Clear();
    if (loaded) {
      // What the skin's bounds refuse while it shows (an item built later,
      // a picture kept at a paint) is reported as run-time skin errors are.
      m_shownBounds = m_uiFactory.GetBounds();
      if (m_shownBounds)
        m_shownBounds->SetShownReport([this](int type, const std::string& line) { ReportShown(type, line); });
      m_modelInvoker.Start();
      if (IsThreadedPriority(m_skinData->GetRefreshPriority())) m_refreshThreadTimer.SetEnabled(true);
      m_skinLoaded = true;
      m_skinLoadedChangedEvent.Notify();
    }
  }
  m_skinParser.ResetElementHandlers();
  m_skinParser.ClearFileExistsCache();
  m_uiFactory.Reset();
  return loaded;
}

void CGUISkinWindow::OnDestroy(const GUI::IEvent& event) {
  // A failed load keeps the values of the last good one.
  if (GetHandle() != nullptr && m_skinLoaded) m_skinData->GetSkinModel().GetState(m_savedState);
  const CLayeredState& owner = m_ownerState;
  if (owner.window != nullptr && IsWindow(owner.window)) {
    if (!owner.layered) {
      // Opaque again (a framework window also takes the value as its own).
      GUI::NativeWindow::SetWindowOpacity(owner.window, 1.0f);
    } else {
      GUI::SetExStyleBits(owner.window, WS_EX_LAYERED, true);
      if (owner.attributes) SetLayeredWindowAttributes(owner.window, owner.key, owner.alpha, owner.flags);
    }
  }
  m_ownerState = CLayeredState();
  m_baseEventsTarget.OnDestroy(event);
  Unload();
}

void CGUISkinWindow::Unload() {
  m_refreshThreadTimer.SetEnabled(false);
  m_modelInvoker.Stop();
  m_modelInvoker.Clear();
  CSkinModel& model = m_skinData->GetSkinModel();
  model.GetPersistentChangedEvent().RemoveListener(m_persistentChangeListener);
  model.GetPersistentNotifyEvent().RemoveListener(m_persistentNotifyListener);
  if (m_shownBounds) m_shownBounds->SetShownReport(nullptr);
  m_shownBounds.reset();
  if (Core::CDispatchScope::PutsAside()) {
    PutSkinAside();
  } else {
    m_skinData->Clear();
  }
  // Clearing may have queued some.
  m_modelInvoker.Clear();
  // What the skin said while it showed (a count or a picture its bounds
  // refused) goes with it, so that the next load reports its own lines.
  if (m_skinLoaded) m_messageLog.Clear();
  if (m_skinLoaded) {
    m_skinLoaded = false;
    m_skinLoadedChangedEvent.Notify();
  }
}

void CGUISkinWindow::PutSkinAside() {
  std::unique_ptr<CGUISkinData> unloaded = std::move(m_skinData);
  unloaded->GetCapturedEvent().RemoveListener(m_captureBeganListener);
  unloaded->GetReleasedEvent().RemoveListener(m_captureEndedListener);
  m_skinData.reset(new CGUISkinData(&m_refreshTimers, &m_modelInvoker, &m_messageLog));
  m_skinData->SetRefreshPriority(unloaded->GetRefreshPriority());
  m_skinData->GetCapturedEvent().AddListener(m_captureBeganListener);
  m_skinData->GetReleasedEvent().AddListener(m_captureEndedListener);
  m_uiFactory.FollowSkinUI();
  // What the skin's code still running does changes nothing any more, and
  // its windows show nothing and take no input.
  unloaded->Disconnect();
  unloaded->TakeOutNativeWidgets();
  m_unloadedSkins.Delete(std::move(unloaded), m_skinMade);
}

void CGUISkinWindow::OnWindowEvent(const GUI::IEvent& event) {
  m_baseEventsTarget.OnWindowEvent(event);
  SetWindowOpacity(m_opacity);
}

// ------------------------------------------------------------------ refresh

void CGUISkinWindow::SetRefreshPriority(int priority) {
  if (priority == m_skinData->GetRefreshPriority()) return;
  m_skinData->SetRefreshPriority(priority);
  const bool threaded = IsThreadedPriority(priority);
  if (threaded) {
    m_refreshTimers.SetTimerProvider(&m_refreshThreadTimer);
  } else {
    m_refreshTimers.SetTimerProvider(&GetTimerProvider());
  }
  // A change while a skin shows keeps its refresh running.
  if (m_skinLoaded) m_refreshThreadTimer.SetEnabled(threaded);
}

// ------------------------------------------------------------------ opacity

HWND CGUISkinWindow::GetTopLevel() const {
  HWND window = GetHandle();
  return window != nullptr ? GUI::NativeWindow::GetTopLevelWindow(window) : nullptr;
}

void CGUISkinWindow::SetWindowOpacity(double opacity) {
  if (std::isnan(opacity)) return;
  opacity = std::min(1.0, std::max(0.0, opacity));
  const bool changed = opacity != m_opacity;
  m_opacity = opacity;
  HWND top = GetTopLevel();
  if (top == nullptr) return;
  // 0 leaves a faint window (alpha 35); 1 makes it opaque.
  const float value = static_cast<float>(opacity * 220.0 + 35.5) * (1.0f / 255.0f);
  GUI::NativeWindow::SetWindowOpacity(top, value);
  if (changed) m_opacityChangedEvent.Notify();
}

double CGUISkinWindow::GetWindowOpacity() {
  HWND top = GetTopLevel();
  if (top != nullptr && GUI::NativeWindow::IsWindowOpaque(top)) return 1.0;
  return m_opacity;
}

// ---------------------------------------------------------- skin's settings

void CGUISkinWindow::SetBackgroundGraphics(Graphics::I2DGraphics& graphics) {
  m_backgroundGraphics.reset(&graphics);
  m_backgroundGraphics->SetSize(GetSize());
}

void CGUISkinWindow::SetRightClickCommand(DataModel::Objects::IConstAction* action) {
  m_rightClickCommand = action;
}

// -------------------------------------------------------------------- mouse

void CGUISkinWindow::CSkinMouseTarget::OnLeftClick(const GUI::IMouseEvent& event) {
  if (event.IsKeyDown(GUI::kModifierControl)) OnRightClick(event);
}

void CGUISkinWindow::CSkinMouseTarget::OnRightClick(const GUI::IMouseEvent&) {
  if (m_window.m_rightClickCommand != nullptr) {
    m_window.m_rightClickCommand->Execute();
  } else if (m_window.m_defaultRightClickCommand != nullptr) {
    m_window.m_defaultRightClickCommand->Execute();
  }
}

// -------------------------------------------------------- persistent values

void CGUISkinWindow::OnPersistentChanged() {
  if (GetHandle() == nullptr) return;
  GetThreadInvoker().InvokeAsync(new Core::TCommand<CGUISkinWindow>(this, &CGUISkinWindow::NotifyStateChanged), true);
}

void CGUISkinWindow::OnCaptureEnded() {
  if (!m_editPending) return;
  m_editPending = false;
  m_editCompletedEvent.Notify();
  if (m_historyManager != nullptr) m_historyManager->SaveState();
}

// -------------------------------------------------------------------- state

// As information: a state problem must neither fail nor flag the next load.
void CGUISkinWindow::LogStateProblem(const char* text) const {
  m_messageLog.AddMessage(Core::IMessageLog::kInfo, text, 0);
}

bool CGUISkinWindow::Serialize(Serialization::IWriteDataStream& stream) const {
  if (GetHandle() != nullptr && m_skinLoaded) m_skinData->GetSkinModel().GetState(m_savedState);
  return WriteState(stream, m_savedState);
}

bool CGUISkinWindow::WriteState(Serialization::IWriteDataStream& stream, const CSkinModel::CState& state) const {
  bool written = stream.WriteInt("version", kStateVersion);
  written = stream.WriteObject("state", state) && written;
  if (!written) LogStateProblem("Skin window: the skin's state could not be written.");
  return true;
}

bool CGUISkinWindow::ReadState(Serialization::IReadDataStream& stream, CSkinModel::CState& state) {
  const bool incremental = stream.IsIncremental();
  if (incremental && GetHandle() != nullptr && m_skinLoaded) m_skinData->GetSkinModel().GetState(state);
  if (!stream.ReadObject("state", state)) {
    if (!incremental) state.Clear();
    LogStateProblem("Skin window: the skin's state could not be read.");
  }
  return true;
}

void CGUISkinWindow::ApplyState(const CSkinModel::CState& state, bool incremental) {
  CSkinModel& model = m_skinData->GetSkinModel();
  Core::IEventProvider& notify = model.GetPersistentNotifyEvent();
  notify.RemoveListener(m_persistentNotifyListener);
  model.SetState(state, incremental);
  // The listener follows the model only while a skin shows.
  if (m_skinLoaded) notify.AddListener(m_persistentNotifyListener);
}

bool CGUISkinWindow::DeSerialize(Serialization::IReadDataStream& stream) {
  const bool read = ReadState(stream, m_savedState);
  ApplyState(m_savedState, stream.IsIncremental());
  return read;
}

}  // namespace AppEngine
}  // namespace Pollux
