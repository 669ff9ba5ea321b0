// Events: a Win32 message as the framework's handlers see it. A native event
// carries the raw message and the result the window procedure returns; the
// typed events read positions, sizes, buttons, wheel steps, keys and flags
// out of it. Window procedures build them on their stack for one message;
// no handler keeps one.
//
// The interfaces derive from IEvent virtually, so one event object
// implements each of them once.
#pragma once

#include "core/geometry/Geometry2D.h"
#include "gui/events/KeyCodes.h"

#include <windows.h>

namespace Pollux {
namespace GUI {

class INativeEvent;

class IEvent {
 public:
  // The message this event wraps; its result can be set through it.
  virtual INativeEvent& GetNativeEvent() const = 0;
  virtual ~IEvent() = default;
};

class INativeEvent {
 public:
  virtual UINT GetMessage() const = 0;
  virtual WPARAM GetWParam() const = 0;
  virtual LPARAM GetLParam() const = 0;
  virtual HWND GetWindowHandle() const = 0;
  virtual LRESULT GetResult() const = 0;
  // What the window procedure returns to Windows.
  virtual void SetResult(LRESULT result) = 0;
  virtual ~INativeEvent() = default;
};

class IPositionEvent : public virtual IEvent {
 public:
  virtual Core::C2DPoint GetPosition() const = 0;
};

class IMouseEvent : public virtual IPositionEvent {
 public:
  virtual bool IsKeyDown(EModifierKey key) const = 0;
  // Buttons: 0 left, 1 right, 2 middle, 3 either extra button.
  virtual bool IsButtonDown(int button) const = 0;
  virtual bool IsAnyButtonDown() const = 0;
};

class IMouseWheelEvent : public virtual IEvent {
 public:
  // Whole notches (120 units each), truncated toward zero.
  virtual int GetWheelSteps() const = 0;
  virtual bool IsKeyDown(EModifierKey key) const = 0;
};

class IKeyEvent : public virtual IEvent {
 public:
  virtual EKeyCode GetKeyCode() const = 0;
  // The typed character of a WM_CHAR; the byte 0xFF for other key messages.
  virtual char GetCharacter() const = 0;
  virtual bool IsKeyDown(EModifierKey key) const = 0;
  virtual int GetRepeatCount() const = 0;
};

class ISizeEvent : public virtual IEvent {
 public:
  virtual Core::C2DSize GetSize() const = 0;
};

class IEnableEvent : public virtual IEvent {
 public:
  virtual bool IsEnabled() const = 0;
};

class IHotKeyEvent : public virtual IEvent {};

class IWindowCreateEvent : public virtual IEvent {};

}  // namespace GUI
}  // namespace Pollux
