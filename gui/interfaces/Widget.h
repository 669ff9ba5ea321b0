// The interfaces of widgets: what native and light widgets share
// (IWidgetBase), native child-window widgets (IWidget), how a parent creates
// a child's native window (IChildCreate) and a window's default message
// processing (IWindowProc).
#pragma once

#include "core/containers/Iterator.h"
#include "gui/interfaces/Object.h"

namespace Pollux {
namespace Graphics {
class I2DDrawer;
}  // namespace Graphics

namespace GUI {

class ICursor;
class ILightWidget;
class IWindow;

class IWidgetBase : public virtual IObject {
 public:
  // The visual state of a widget. Disabled outranks mouse over, which
  // outranks focused.
  enum EWidgetState { kStateDisabled = 0, kStateNormal = 1, kStateFocused = 2, kStateMouseOver = 3 };

  // When set, the widget takes the keyboard focus as the mouse moves over it (default false).
  virtual void SetFocusOnMouseOver(bool focus) = 0;
  virtual bool IsFocusOnMouseOver() const = 0;
  // True from the first mouse move over the widget until the mouse leaves it.
  virtual bool IsMouseOver() const = 0;
  // Whether the point (widget coordinates) belongs to the widget.
  virtual bool HitTest(const Core::C2DPoint& point) = 0;
  // Notified with the pointer position when the mouse hovers.
  virtual Core::TIArgEventProvider<const Core::C2DPoint&>& GetMouseHoverEvent() const = 0;
  // Notified when the mouse enters and when it leaves.
  virtual Core::IEventProvider& GetMouseOverChangedEvent() const = 0;
  // A widget that is not mouse-sensitive lets mouse input through to what lies beneath (default true).
  virtual void SetMouseSensitive(bool sensitive) = 0;
  virtual bool IsMouseSensitive() const = 0;
  // A rectangle in widget coordinates.
  virtual void InvalidateRect(const Core::C2DRectangle& rectangle) = 0;
  virtual void Invalidate() = 0;
  // The cursor shown over the widget; the widget keeps its own copy (null: none).
  virtual void SetCursor(const ICursor* cursor) = 0;
  virtual ICursor* GetCursor() const = 0;
  // The position within the native window that hosts the widget.
  virtual Core::C2DPoint GetAbsolutePosition() const = 0;
};

class IWidget : public virtual IWidgetBase, public virtual ISystemObject {
 public:
  // Null before the native window is created.
  virtual HWND GetHandle() const = 0;
  // Invalidates the rectangle and the part of it that child widgets cover:
  // of every child when all is set, else of the transparent ones only.
  virtual void InvalidateRectRecursive(const Core::C2DRectangle& rectangle, bool all) = 0;
  // The parent window's widget; null for a top-level window.
  virtual IWidget* GetParent() = 0;
  virtual void SetParent(IWidget* parent) = 0;
  // A new iterator over the child widgets; the caller deletes it.
  virtual Containers::IIterator<IWidget>* CreateChildIterator() = 0;
  // Directly above the other widget in the z-order.
  virtual void PlaceAbove(IWidget& other) = 0;
  // Whether the window takes part in Tab navigation (WS_TABSTOP).
  virtual bool IsTabStop() const = 0;
  virtual void SetTabStop(bool tabStop) = 0;
  // In the parent's client area.
  virtual Core::C2DPoint GetPositionInParent() const = 0;
  virtual Core::C2DPoint GetScreenPosition() const = 0;
  // Paints the widget into any drawing surface; both give the same object.
  virtual Graphics::I2DDrawer& GetDrawer() = 0;
  virtual const Graphics::I2DDrawer& GetDrawer() const = 0;
  // Draws the widget's graphics when its background is erased.
  virtual void SetPaintOnEraseBackground(bool paint) = 0;
  // 0 none, 1 a compatible bitmap, 2 a 32-bit device-independent bitmap.
  virtual void SetOffscreenType(int type) = 0;
  // Every invalidation is followed by an immediate repaint.
  virtual void SetImmediateUpdate(bool immediate) = 0;
};

// How a parent creates the native window of a child object. True on success.
class IChildCreate {
 public:
  // As a child of the window, made the window's content.
  virtual bool CreateInWindow(IWindow& window) = 0;
  // As a child of the widget's window.
  virtual bool CreateInWidget(IWidget* parent) = 0;
  // Inside the native widget that hosts the light widget, at its place.
  virtual bool CreateInLightWidget(ILightWidget& lightWidget) = 0;
  virtual ~IChildCreate() = default;
};

// What parents and the skin builder hold the widgets they create as.
class ICreatableWidget : public virtual IWidget, public virtual IChildCreate {};

// The default processing of a message addressed to the object's window (for
// a native widget: the window procedure it replaced, else DefWindowProcA);
// the answer goes into the event's result.
class IWindowProc {
 public:
  virtual void HandleMessage(INativeEvent& event) = 0;
  virtual ~IWindowProc() = default;
};

}  // namespace GUI
}  // namespace Pollux
