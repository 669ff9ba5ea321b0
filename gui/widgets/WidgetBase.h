// What a live window adds to the widget root: subclassing, message filtering
// and reflection, hover and leave tracking, the widget's timers, thread
// invoker and drawer, invalidation with the immediate update, and
// visibility, enabling and opacity on the window's thread.
#pragma once

#include "core/containers/OrderKeys.h"
#include "core/events/Command.h"
#include "core/geometry/RectangleIndex.h"
#include "gui/events/Events.h"
#include "gui/services/WidgetWindow.h"
#include "gui/services/WindowSubclass.h"
#include "gui/timers/GUIWin32TimerProvider.h"
#include "gui/timers/Win32WindowThreadInvoker.h"
#include "gui/widgets/WidgetDrawer.h"
#include "gui/widgets/WidgetRoot.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Pollux {
namespace GUI {

// Reflected notifications: a parent's WM_NOTIFY, WM_COMMAND,
// WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC reach the control's own window as
// kReflectedMessageBase plus the message.
constexpr UINT kReflectedMessageBase = 0xBC00;

class CWidgetBase : public CWidgetRoot {
 public:
  // A child widget whose window's outer rectangle (the parent's client
  // coordinates) meets an area.
  struct SChildMet {
    CWidgetBase* widget;
    Core::C2DRectangle rectangle;
  };
  // The z-order keys of a widget's children: higher keys lie higher.
  static constexpr uint64_t kNoKeyBelow = 0;
  static constexpr uint64_t kNoKeyAbove = UINT64_MAX;

  CWidgetBase();
  // Detaches (the previous procedure back, the property gone, pending
  // commands discarded), then destroys the window, so that no handler of
  // this widget runs while it goes.
  ~CWidgetBase() override;

  // One message of the attached window: the filter, the handling proper
  // (HandleNativeEvent) when the filter lets it through, then the
  // notifications.
  virtual void ProcessNativeEvent(INativeEvent& event);
  // The handling proper; by default the window's previous procedure.
  virtual void HandleNativeEvent(INativeEvent& event) { HandleMessage(event); }

  // Stores the flag; with a window, shows or hides it through the thread
  // invoker (invalidating before hiding and after showing). Notifies at once.
  void SetVisible(bool visible) override;
  // Stores the flag; with a window, enables or disables it and invalidates:
  // at once on the window's thread, through the thread invoker from another
  // thread. Notifies at once.
  void SetEnabled(bool enabled) override;
  // Clamps to [0, 1] (NaN reads 0); a top-level window takes it as its
  // layered alpha. A new value is stored, invalidates and notifies.
  void SetOpacity(float opacity) override;
  bool IsTabStop() const override;
  void SetTabStop(bool tabStop) override;
  Graphics::I2DDrawer& GetDrawer() override { return m_drawer; }
  const Graphics::I2DDrawer& GetDrawer() const override { return m_drawer; }
  System::ITimerProvider& GetTimerProvider() override { return m_timers; }
  System::IThreadInvoker& GetThreadInvoker() override { return m_invoker; }
  void SetImmediateUpdate(bool immediate) override { m_immediateUpdate = immediate; }
  // Invalidates the rectangle of a window visible on screen with the
  // transparent widgets that cover it: children, siblings above the widget
  // and above each window it lies in up to the first that carries no
  // widget. Windows of another thread met on the way are invalidated
  // through Win32 (InvalidateWindowOfAnotherThread).
  void InvalidateRect(const Core::C2DRectangle& rectangle) override;
  // Invalidates the window's rectangle, then offers the children that meet
  // it their parts: the transparent ones (every one with all) of the
  // calling thread through this call, those of another thread through
  // Win32.
  void InvalidateRectRecursive(const Core::C2DRectangle& rectangle, bool all) override;
  // For the event's window: its previous procedure (DefWindowProcA without
  // one); the result goes into the event. Other windows' events get 0.
  void HandleMessage(INativeEvent& event) override;

  // Subclasses the window and ties this widget to it ("_CWidgetBase::Ptr_"),
  // detaching first from another window it was attached to; the widget is
  // filed among its parent widget's children.
  void Attach(HWND window);
  // Undoes Attach and drops the invoker's pending commands; the widget
  // leaves its parent's children, and its own children leave it.
  void Detach();

  // The child windows of this widget's window are filed by place (their
  // outer rectangles) and z-order, so that an invalidation, what covers it
  // and what shows through a transparent child are found among the children
  // that meet the area alone (WidgetChildIndex.cpp says how the filing is
  // kept). The filing answers on the window's thread, and only while it
  // holds every child window with its current place and order; otherwise
  // the callers walk the children.
  //
  // Replaces met with the children whose rectangles meet area (client
  // coordinates) and whose keys lie strictly between above and below,
  // bottom first (topmost first with topmostFirst); false, with nothing
  // found, when the filing cannot answer.
  bool FindChildrenMeeting(const Core::C2DRectangle& area, uint64_t above, uint64_t below, bool topmostFirst,
                           std::vector<SChildMet>& met);
  // The widget whose filing answers for this one, with this one's key
  // there; null when none can (another thread, no filing, a filing that
  // does not hold every child).
  CWidgetBase* GetFilingParent(uint64_t& key) const;
  // The children filed, and the windows noted under this one that wait for
  // the filing's next answer (tests).
  size_t CountFiledChildren() const { return m_childIndex.Size(); }
  size_t CountWaitingArrivals() const { return m_arrivals.size(); }

  // A window was created under its parent or given a new parent, whatever
  // its style (the process's window events, any thread): the parent's
  // filing takes it in when it carries a widget of the parent's thread, and
  // otherwise files its children afresh before it next answers. A parent of
  // another thread is only marked, through the process's set of widget
  // windows (ChildWindowEvents.h); its property is never read here.
  static void NoteChildWindow(HWND window);

 protected:
  // The update command: the pending update runs.
  void UpdateWindowNow();
  bool IsUpdatePending() const { return m_updatePending; }

 private:
  // The procedure of every attached window.
  static LRESULT CALLBACK WidgetWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The filter: false stops the handling proper; notify names a provider to
  // notify afterwards.
  bool FilterMessage(INativeEvent& event, Core::INotify*& notify);
  void HandleSubclassedMessage(INativeEvent& event, Core::INotify* notify);
  // Shows or hides, or enables or disables, the window now (its thread).
  void ShowNow(bool visible);
  void EnableNow(bool enabled);

  // Filing among the parent widget's children (WidgetChildIndex.cpp), on
  // the window's thread.
  // Files the widget in the filing of its parent window, leaving the one
  // it was filed in.
  void JoinParent();
  void LeaveParent();
  // The widget whose filing holds this one, or null.
  CWidgetBase* FilingParent() const;
  // Now held by the parent's filing.
  void FiledBy(CWidgetBase& parent);
  // Another parent, place, size or place in the z-order.
  void OnWindowPosChanged(const WINDOWPOS& changed);
  // The window's outer rectangle in its parent's client coordinates, as
  // the widget answers its place and size.
  Core::C2DRectangle RectangleInParent() const;
  // Whether the filing holds every child window as it is now, after taking
  // in what changed; it is filed afresh when it does not, unless the window
  // that kept it from being whole before is still there.
  bool FilingAnswers();
  // A window came under this one on its thread: taken in when the filing
  // next answers.
  void NoteArrival(HWND window);
  void SettleArrivals();
  void FileAllChildren();
  // The widget of a window of this widget's thread, or null (no window,
  // another thread's window, a window without a widget).
  CWidgetBase* FiledWidgetOf(HWND window) const;
  // Gives a filed child the key of its window's place between its filed
  // neighbours; a neighbourhood is keyed afresh when no key lies between.
  void KeyChild(CWidgetBase& child);
  // Every child leaves the filing, which no longer answers.
  void ForgetChildren();

  CWindowSubclass m_subclass;
  TGUIWin32TimerProvider<IWidget> m_timers;
  CWin32WindowThreadInvoker m_invoker;
  CWidgetDrawer m_drawer;
  DWORD m_hoverTime = HOVER_DEFAULT;
  bool m_updatePending = false;
  bool m_immediateUpdate = false;
  Core::TCommand<CWidgetBase> m_updateCommand;
  // The children filed by place and by z-order (keys grow upwards).
  Core::TRectangleIndex<CWidgetBase> m_childIndex;
  Core::COrderKeys m_childOrder;
  // What the children filed hold of the filing: this widget until the
  // filing is forgotten, null afterwards, so that none of them is left
  // with a widget that has gone or no longer holds it.
  std::shared_ptr<CWidgetBase*> m_filing;
  // The window this widget is filed in, and what its filing gave it.
  HWND m_filedIn = nullptr;
  std::shared_ptr<CWidgetBase*> m_filedBy;
  // The filing holds every child window, each current.
  bool m_filingWhole = false;
  bool m_refiling = false;
  // Windows that came under this one since the filing last answered, while
  // it was whole; a few at most (WidgetChildIndex.cpp).
  std::vector<HWND> m_arrivals;
  // The child window the last filing afresh could not file (one of another
  // thread), or null.
  HWND m_unfiled = nullptr;
  // The marks of changes made on other threads looked at so far.
  uint64_t m_marksSeen = 0;
  // The process's state of window events the window entered at attach.
  uint64_t m_eventsSerial = 0;
};

// The siblings of the widget's window above it (GW_HWNDPREV) or below it
// (GW_HWNDNEXT) whose outer rectangles meet area (screen coordinates),
// nearest first: from its parent widget's filing when that filing answers
// for it (the widget's own thread, the filing whole and holding it; see
// FindChildrenMeeting), else by walking the siblings.
std::vector<SSiblingMet> FindSiblingsMeeting(IWidget& widget, UINT command, const RECT& area);

// Offers a rectangle of the widget (widget coordinates) to the visible
// framework widgets above its window in the z-order: each transparent one
// that overlaps it invalidates the overlapping part, in its own coordinates,
// through IWidget::InvalidateRectRecursive (not forcing its children). A
// window above of another thread is offered its part through Win32 alone
// (InvalidateWindowOfAnotherThread).
void InvalidateTransparentSiblingsAbove(IWidget& widget, const Core::C2DRectangle& rectangle);
// The same for a window the calling thread has no widget of (one of another
// thread), rectangle in its coordinates: the siblings above are walked.
void InvalidateSeeThroughWindowsAbove(HWND window, const Core::C2DRectangle& rectangle);

// Code that runs on any thread reads the widget of no window of another
// thread: its thread may detach and free the widget meanwhile. Such a
// window is met through Win32 and the process's set of widget windows
// (ChildWindowEvents.h).
//
// A window of another thread that an invalidation meets where its outer
// rectangle meets area (screen coordinates): when it is visible and carries
// a widget, which may show the change through it, that part (from its outer
// top-left, as a widget takes it) is invalidated on it and on every visible
// window below it that meets it (InvalidateWithDescendants), through Win32,
// which any thread may call. Neither its widget nor theirs is asked whether
// it is transparent: their thread repaints what the change may show.
void InvalidateWindowOfAnotherThread(HWND window, const RECT& area);
// Invalidates part (client coordinates), with erase, on the window and on
// the visible windows of its tree that meet it, whatever clips children:
// RedrawWindow with RDW_ALLCHILDREN.
void InvalidateWithDescendants(HWND window, const RECT& part);

}  // namespace GUI
}  // namespace Pollux
