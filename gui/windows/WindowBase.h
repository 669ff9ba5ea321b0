// What a live top-level window adds to the window root: it attaches itself
// to its native window by subclassing, filters every message, runs its
// timers and the commands posted to its thread invoker, and destroys the
// native window when the object goes.
#pragma once

#include "gui/services/WindowSubclass.h"
#include "gui/timers/GUIWin32TimerProvider.h"
#include "gui/timers/Win32WindowThreadInvoker.h"
#include "gui/windows/WindowRoot.h"

#include <set>

namespace Pollux {
namespace GUI {

class CWindowBase : public CWindowRoot {
 public:
  CWindowBase();
  // Detaches, then destroys the native window (its last messages reach the
  // class procedure only), then an owned content widget.
  ~CWindowBase() override;

  // The handling proper; here the default processing: at WM_NCDESTROY the
  // object detaches, every other message goes to HandleMessage.
  virtual void HandleNativeEvent(INativeEvent& event);
  // One message: the filter, the handling proper when the filter lets it
  // through, then the notifications. What the window procedures call.
  virtual void ProcessNativeEvent(INativeEvent& event);

  // Stores the flag and notifies at once; with a window, the window is shown
  // or hidden on its thread through the thread invoker.
  void SetVisible(bool visible) override;
  // Stores the flag and notifies at once; with a window, the window is
  // enabled or disabled on its thread through the thread invoker.
  void SetEnabled(bool enabled) override;
  System::ITimerProvider& GetTimerProvider() override { return m_timers; }
  System::IThreadInvoker& GetThreadInvoker() override { return m_invoker; }
  // For the window's own messages: the procedure the window had before it
  // was attached (DefWindowProcA without one); other windows' messages get 0.
  void HandleMessage(INativeEvent& event) override;
  // Holds the widget (owned or not; a previous owned one is destroyed), makes
  // its window a child of this window and fits the window around it whenever
  // its size changes. A null widget is ignored.
  void SetContentWidget(IWidget* widget, bool owned) override;

  // Ties this object to the native window: a widget of the window becomes
  // the content when there is none yet, the window is subclassed with the
  // shared window procedure and carries this object in its property.
  void AttachWindowProc(HWND window);
  // Undoes AttachWindowProc and drops the invoker's pending commands.
  void DetachWindowProc();

  // The procedure of every attached window: the object of the window's
  // property handles the message; without one, DefWindowProcA.
  static LRESULT CALLBACK SharedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  // False stops the handling proper; notify names a provider to notify
  // after it.
  virtual bool FilterNativeEvent(INativeEvent& event, Core::INotify*& notify);

 private:
  // Unsubscribes from the content widget (its size when followed, its
  // deletion) and, when the content is the widget of this window itself,
  // lets it go.
  void ReleaseContentAtDetach();
  void UnsubscribeContent();
  // The content widget is being deleted elsewhere: forget it.
  void ForgetDeletedContent();
  void ShowNow(bool visible);
  void EnableNow(bool enabled);

  CWindowSubclass m_subclass;
  TGUIWin32TimerProvider<IWindow> m_timers;
  CWin32WindowThreadInvoker m_invoker;
  std::set<ATOM> m_hotKeys;
  bool m_contentFollowed = false;
  // The deleted event of a content widget that has one, while subscribed.
  Core::IEventProvider* m_contentDeletedEvent = nullptr;
  Core::TCommand<CWindowBase> m_contentDeleted;
};

}  // namespace GUI
}  // namespace Pollux
