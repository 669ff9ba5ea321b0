// The base interfaces of every GUI object: IObject (native widgets, light
// widgets and windows) and ISystemObject (objects backed by a native window).
//
// Interfaces derive from their bases virtually, so an object that implements
// several of them holds each base once. Positions are in the parent's client
// coordinates unless said otherwise. Event getters give providers whose
// listeners run synchronously, in registration order, on the notifying
// thread; setters notify only when the stored value changed.
#pragma once

#include "core/events/ArgEventProvider.h"
#include "core/events/EventProvider.h"
#include "core/geometry/Rectangle2D.h"
#include "core/objects/Enable.h"
#include "core/threads/ThreadInvoker.h"
#include "core/timers/TimerProvider.h"
#include "graphics/sizes/Size2D.h"
#include "gui/events/Events.h"

#include <windows.h>

namespace Pollux {
namespace GUI {

class IObject : public virtual Core::IEnable, public virtual Graphics::I2DSize {
 public:
  // The top-level window that contains the object.
  virtual HWND GetOwnerWindowHandle() const = 0;
  virtual void SetVisible(bool visible) = 0;
  // The flag last set; true after construction.
  virtual bool IsVisible() const = 0;
  // Whether the object really shows (for a native widget: IsWindowVisible).
  virtual bool IsVisibleOnScreen() const = 0;
  virtual Core::IEventProvider& GetVisibilityChangedEvent() const = 0;
  virtual void SetPosition(const Core::C2DPoint& position) = 0;
  virtual void Move(const Core::C2DVector& offset) = 0;
  virtual Core::C2DPoint GetPosition() const = 0;
  // To the top of the z-order among its siblings.
  virtual void BringToFront() = 0;
  // Whether what lies beneath shows through (background painting and hit tests follow it).
  virtual bool IsTransparent() const = 0;
  // True takes the keyboard focus; false gives it up only when the object has it.
  virtual void SetFocus(bool focus) = 0;
  virtual bool HasFocus() const = 0;
  virtual Core::IEventProvider& GetFocusChangedEvent() const = 0;
  // From 0 to 1; 1 after construction.
  virtual void SetOpacity(float opacity) = 0;
  virtual float GetOpacity() const = 0;
  virtual Core::IEventProvider& GetOpacityChangedEvent() const = 0;
  // Notified with every native message the object receives, after its handling.
  virtual Core::TIArgEventProvider<const IEvent&>& GetEventProvider() const = 0;
};

class ISystemObject {
 public:
  // Destroys the native window and forgets its handle; the object stays.
  virtual void Destroy() = 0;
  // Notified when the window receives WM_DESTROY.
  virtual Core::IEventProvider& GetDestroyedEvent() const = 0;
  virtual bool IsCreated() const = 0;
  virtual Core::C2DSize GetClientSize() const = 0;
  // The client area's size, at (0, 0) for a top-level window and, for a
  // child window, at the client area's offset inside its outer rectangle.
  virtual Core::C2DRectangle GetClientRectangle() const = 0;
  // Timers that run on the object's window.
  virtual System::ITimerProvider& GetTimerProvider() = 0;
  // Runs commands on the thread of the object's window.
  virtual System::IThreadInvoker& GetThreadInvoker() = 0;
  virtual ~ISystemObject() = default;
};

// Widgets and windows announce their destruction through this provider,
// notified while the object is being destroyed and its providers still live.
class IDeletedEventSource {
 public:
  virtual Core::IEventProvider& GetDeletedEvent() const = 0;
  virtual ~IDeletedEventSource() = default;
};

}  // namespace GUI
}  // namespace Pollux
