// The bottom layer of every top-level window: the window's state while no
// native window exists (title, place, size, visibility, enabling, opacity,
// content widget), and the answers of the window interfaces from the native
// window once it does.
#pragma once

#include "core/events/ArgEventProvider.h"
#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Ownership.h"
#include "gui/interfaces/Window.h"
#include "gui/services/DefaultButtonManager.h"

#include <windows.h>

namespace Pollux {
namespace GUI {

class CWindowRoot : public virtual IWindow, public virtual IWindowProc, public virtual IDeletedEventSource {
 public:
  CWindowRoot();
  CWindowRoot(const CWindowRoot&) = delete;
  CWindowRoot& operator=(const CWindowRoot&) = delete;
  // Notifies the deleted event first; the default-button manager then lets
  // go of its buttons.
  ~CWindowRoot() override;

  // Notified while the window object is being destroyed.
  Core::IEventProvider& GetDeletedEvent() const override { return m_deleted; }

  // IConstEnable, IConst2DSize, I2DSize
  bool IsEnabled() const override { return m_enabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  // With a window its outer size (also stored); else the requested size, a
  // component never set reading 0.
  Core::C2DSize GetSize() const override;
  Core::IEventProvider& GetSizeChangedEvent() const override { return m_sizeChanged; }
  // Stores the requested outer size; resizes a window whose size differs.
  void SetSize(const Core::C2DSize& size) override;

  // IObject
  // The window's owner (GW_OWNER).
  HWND GetOwnerWindowHandle() const override;
  bool IsVisible() const override { return m_visible; }
  bool IsVisibleOnScreen() const override;
  Core::IEventProvider& GetVisibilityChangedEvent() const override { return m_visibilityChanged; }
  // Screen coordinates.
  void SetPosition(const Core::C2DPoint& position) override;
  void Move(const Core::C2DVector& offset) override;
  Core::C2DPoint GetPosition() const override;
  void BringToFront() override;
  // The window is layered.
  bool IsTransparent() const override;
  void SetFocus(bool focus) override;
  bool HasFocus() const override;
  Core::IEventProvider& GetFocusChangedEvent() const override { return m_focusChanged; }
  // Clamped to [0, 1] (NaN reads 0); a new value is applied as the window's
  // layered alpha when the window exists. A window created later starts opaque.
  void SetOpacity(float opacity) override;
  float GetOpacity() const override { return m_opacity; }
  Core::IEventProvider& GetOpacityChangedEvent() const override { return m_opacityChanged; }
  Core::TIArgEventProvider<const IEvent&>& GetEventProvider() const override { return m_inputEvent; }

  // ISystemObject
  void Destroy() override;
  Core::IEventProvider& GetDestroyedEvent() const override { return m_destroyed; }
  bool IsCreated() const override { return m_window != nullptr; }
  Core::C2DSize GetClientSize() const override;
  Core::C2DRectangle GetClientRectangle() const override;

  // IWindow
  HWND GetHandle() const override { return m_window; }
  void MakeTopMost() override;
  void SetTitle(const Core::CCharString& title) override;
  Core::CCharString GetTitle() override;
  IWidget* GetContentWidget() override { return m_content.Get(); }
  CDefaultButtonManager& GetDefaultButtonManager() override { return m_defaultButtons; }
  void SetCloseOnEscape(bool close) override { m_closeOnEscape = close; }

 protected:
  // Fits the window around its content widget: the client area takes the
  // content's size.
  void FitToContent();

  HWND m_window = nullptr;
  mutable Core::CEventProvider m_deleted;
  mutable Core::CEventProvider m_destroyed;
  mutable Core::CEventProvider m_sizeChanged;
  mutable Core::CEventProvider m_focusChanged;
  mutable Core::CEventProvider m_opacityChanged;
  mutable Core::CEventProvider m_enabledChanged;
  mutable Core::CEventProvider m_visibilityChanged;
  mutable Core::TArgEventProvider<const IEvent&> m_inputEvent;
  mutable Core::CCharString m_title;
  bool m_enabled = true;
  // CW_USEDEFAULT in a component never set.
  mutable Core::C2DSize m_size;
  bool m_visible = true;
  mutable Core::C2DPoint m_position{0, 0};
  float m_opacity = 1.0f;
  Core::TOwnership<IWidget> m_content{nullptr, false};
  Core::TCommand<CWindowRoot> m_contentResized;
  CDefaultButtonManager m_defaultButtons;
  bool m_closeOnEscape = false;
};

}  // namespace GUI
}  // namespace Pollux
