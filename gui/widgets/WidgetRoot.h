// The bottom layer of every native widget (an object that owns or wraps one
// Win32 window): the widget's state while no window exists, and the answers
// of the widget interfaces from the window when it exists.
#pragma once

#include "core/events/ArgEventProvider.h"
#include "core/events/EventProvider.h"
#include "gui/interfaces/Widget.h"

#include <windows.h>

namespace Pollux {
namespace GUI {

class CWidgetRoot : public virtual IWidget, public virtual IWindowProc, public virtual IDeletedEventSource {
 public:
  CWidgetRoot();
  CWidgetRoot(const CWidgetRoot&) = delete;
  CWidgetRoot& operator=(const CWidgetRoot&) = delete;
  // Notifies the deleted event, forgets the window, destroys the cursor.
  ~CWidgetRoot() override;

  // Notified while the widget is being destroyed.
  Core::IEventProvider& GetDeletedEvent() const override { return m_deleted; }

  // IConstEnable, IConst2DSize, I2DSize
  bool IsEnabled() const override { return m_enabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  // With a window: its outer size (also stored, on the window's thread);
  // else the stored size, a component never set (CW_USEDEFAULT) read as 0.
  Core::C2DSize GetSize() const override;
  Core::IEventProvider& GetSizeChangedEvent() const override { return m_sizeChanged; }
  // Stores the size (with a window, on the window's thread only); resizes a
  // window whose size differs: a child window (WS_CHILD) to that outer
  // size, any other to that client size.
  void SetSize(const Core::C2DSize& size) override;

  // IObject
  HWND GetOwnerWindowHandle() const override;
  bool IsVisible() const override { return m_visible; }
  bool IsVisibleOnScreen() const override;
  Core::IEventProvider& GetVisibilityChangedEvent() const override { return m_visibilityChanged; }
  void SetPosition(const Core::C2DPoint& position) override;
  void Move(const Core::C2DVector& offset) override;
  // With a window inside another (WS_CHILD or not): its outer top-left in
  // the parent's client area; a top-level window's on the screen.
  Core::C2DPoint GetPosition() const override;
  void BringToFront() override;
  bool IsTransparent() const override { return false; }
  void SetFocus(bool focus) override;
  bool HasFocus() const override;
  Core::IEventProvider& GetFocusChangedEvent() const override { return m_focusChanged; }
  float GetOpacity() const override { return m_opacity; }
  Core::IEventProvider& GetOpacityChangedEvent() const override { return m_opacityChanged; }
  Core::TIArgEventProvider<const IEvent&>& GetEventProvider() const override { return m_messageEvent; }

  // IWidgetBase
  void SetFocusOnMouseOver(bool focus) override { m_focusOnMouseOver = focus; }
  bool IsFocusOnMouseOver() const override { return m_focusOnMouseOver; }
  bool IsMouseOver() const override { return m_mouseOver; }
  // True unless the window answers WM_NCHITTEST for the point with
  // HTTRANSPARENT; false without a window.
  bool HitTest(const Core::C2DPoint& point) override;
  Core::TIArgEventProvider<const Core::C2DPoint&>& GetMouseHoverEvent() const override { return m_mouseHover; }
  Core::IEventProvider& GetMouseOverChangedEvent() const override { return m_mouseOverChanged; }
  void SetMouseSensitive(bool sensitive) override { m_mouseSensitive = sensitive; }
  bool IsMouseSensitive() const override { return m_mouseSensitive; }
  // The client area, when the window is visible on screen.
  void Invalidate() override;
  void SetCursor(const ICursor* cursor) override;
  ICursor* GetCursor() const override { return m_cursor; }
  // A native widget hosts itself.
  Core::C2DPoint GetAbsolutePosition() const override { return Core::C2DPoint(0, 0); }

  // ISystemObject
  void Destroy() override;
  Core::IEventProvider& GetDestroyedEvent() const override { return m_destroyed; }
  bool IsCreated() const override { return m_window != nullptr; }
  Core::C2DSize GetClientSize() const override;
  // A child window (WS_CHILD): its client area relative to its outer
  // top-left; otherwise (0, 0) and the client size.
  Core::C2DRectangle GetClientRectangle() const override;

  // IWidget
  HWND GetHandle() const override { return m_window; }
  // For a child window (WS_CHILD), the widget of its parent (an adapter
  // when it has none); null for any other window, without a window or a
  // parent, and for a parent of another thread.
  IWidget* GetParent() override;
  // Gives a child window (WS_CHILD) the parent's window.
  void SetParent(IWidget* parent) override;
  Containers::IIterator<IWidget>* CreateChildIterator() override;
  void PlaceAbove(IWidget& other) override;
  Core::C2DPoint GetPositionInParent() const override;
  Core::C2DPoint GetScreenPosition() const override;

 protected:
  // A stored size component that was never set.
  static int ReadStored(int component) { return component == CW_USEDEFAULT ? 0 : component; }

  HWND m_window = nullptr;
  // The thread of the window (0 without one): while there is a window, the
  // stored size and position are written on that thread alone (another
  // thread's SetSize or SetPosition changes the window, whose thread then
  // stores what it became).
  DWORD m_windowThread = 0;
  bool OnWindowThread() const { return m_windowThread != 0 && m_windowThread == GetCurrentThreadId(); }
  ICursor* m_cursor = nullptr;
  mutable Core::CEventProvider m_mouseOverChanged;
  bool m_mouseOver = false;
  mutable Core::CEventProvider m_deleted;
  mutable Core::CEventProvider m_destroyed;
  mutable Core::CEventProvider m_sizeChanged;
  mutable Core::CEventProvider m_focusChanged;
  mutable Core::TArgEventProvider<const Core::C2DPoint&> m_mouseHover;
  mutable Core::TArgEventProvider<const IEvent&> m_messageEvent;
  mutable Core::CEventProvider m_opacityChanged;
  mutable Core::CEventProvider m_enabledChanged;
  mutable Core::CEventProvider m_visibilityChanged;
  bool m_enabled = true;
  mutable Core::C2DSize m_size;
  bool m_visible = true;
  mutable Core::C2DPoint m_position{0, 0};
  float m_opacity = 1.0f;
  bool m_mouseSensitive = true;
  bool m_focusOnMouseOver = false;
  int32_t m_reserved = 0;
};

}  // namespace GUI
}  // namespace Pollux
