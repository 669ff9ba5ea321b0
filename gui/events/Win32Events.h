// The typed events over a native event. Each holds the native event it
// interprets (which outlives it) and decodes it again on every call.
//
// Decoding reads the low and high 16-bit words of the low 32 bits of wParam
// and lParam; positions, sizes and wheel deltas are sign-extended.
#pragma once

#include "core/geometry/Rectangle2D.h"
#include "gui/events/Events.h"

namespace Pollux {
namespace GUI {

// The native event a typed event interprets.
class CWin32EventBase : public virtual IEvent {
 public:
  explicit CWin32EventBase(INativeEvent& native) : m_native(&native) {}
  INativeEvent& GetNativeEvent() const override { return *m_native; }

 private:
  INativeEvent* m_native;
};

// WM_MOVE, WM_MOUSEHOVER: x and y in lParam.
class CWin32PositionEvent : public CWin32EventBase, public virtual IPositionEvent {
 public:
  explicit CWin32PositionEvent(INativeEvent& native) : CWin32EventBase(native) {}
  Core::C2DPoint GetPosition() const override;
};

// Pointer movement and buttons: the position in lParam, the MK_ bits in wParam.
class CWin32MouseEvent : public CWin32PositionEvent, public virtual IMouseEvent {
 public:
  explicit CWin32MouseEvent(INativeEvent& native) : CWin32PositionEvent(native) {}
  bool IsKeyDown(EModifierKey key) const override;
  bool IsButtonDown(int button) const override;
  bool IsAnyButtonDown() const override;
};

// WM_MOUSEWHEEL: the wheel delta in wParam's high word.
class CWin32MouseWheelEvent : public CWin32EventBase, public virtual IMouseWheelEvent {
 public:
  explicit CWin32MouseWheelEvent(INativeEvent& native) : CWin32EventBase(native) {}
  int GetWheelSteps() const override;
  bool IsKeyDown(EModifierKey key) const override;
};

// WM_KEYDOWN, WM_KEYUP (virtual key in wParam), WM_CHAR (character in wParam).
class CWin32KeyEvent : public CWin32EventBase, public virtual IKeyEvent {
 public:
  explicit CWin32KeyEvent(INativeEvent& native) : CWin32EventBase(native) {}
  EKeyCode GetKeyCode() const override;
  char GetCharacter() const override;
  bool IsKeyDown(EModifierKey key) const override;
  int GetRepeatCount() const override;
};

// WM_SIZE: the client width and height in lParam.
class CWin32SizeEvent : public CWin32EventBase, public virtual ISizeEvent {
 public:
  explicit CWin32SizeEvent(INativeEvent& native) : CWin32EventBase(native) {}
  Core::C2DSize GetSize() const override;
};

// WM_ENABLE: enabled only for wParam 1.
class CWin32EnableEvent : public CWin32EventBase, public virtual IEnableEvent {
 public:
  explicit CWin32EnableEvent(INativeEvent& native) : CWin32EventBase(native) {}
  bool IsEnabled() const override;
};

// WM_HOTKEY: the virtual key in lParam's high word, the MOD_ bits in its low word.
class CWin32HotKeyEvent : public CWin32EventBase, public virtual IHotKeyEvent {
 public:
  explicit CWin32HotKeyEvent(INativeEvent& native) : CWin32EventBase(native) {}
  virtual int GetVirtualKey() const;
  virtual int GetModifiers() const;
};

// WM_CREATE: lParam points at the CREATESTRUCTA.
class CWin32OpenEvent : public CWin32EventBase, public virtual IWindowCreateEvent {
 public:
  explicit CWin32OpenEvent(INativeEvent& native) : CWin32EventBase(native) {}
  // The place and size the window is created with; empty without a structure.
  virtual Core::C2DRectangle GetCreateRectangle() const;
};

namespace Private {

// Any message without a typed event (WM_DESTROY, WM_SETFOCUS, WM_KILLFOCUS ...).
class CEvent : public CWin32EventBase {
 public:
  explicit CEvent(INativeEvent& native) : CWin32EventBase(native) {}
};

}  // namespace Private

}  // namespace GUI
}  // namespace Pollux
