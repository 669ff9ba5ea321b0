// Light widgets: window-less widgets that form a tree hosted by one native
// widget, which paints the tree and routes input into it; and the input
// state (focus, capture) that the host of such a tree keeps.
#pragma once

#include "core/containers/Iterator.h"
#include "core/objects/Value.h"
#include "gui/interfaces/InputTargets.h"
#include "gui/interfaces/Widget.h"

namespace Pollux {
namespace Graphics {
class I2DGraphics;
}  // namespace Graphics

namespace GUI {

class ILightWidget;

// The input state of a light-widget tree, kept by its host.
class IInputManager {
 public:
  // Null takes the focus away; returns the widget that had it.
  virtual ILightWidget* SetFocus(ILightWidget* widget) = 0;
  virtual ILightWidget* GetFocus() const = 0;
  // Null releases the capture; returns the widget that had it.
  virtual ILightWidget* SetCapture(ILightWidget* widget) = 0;
  virtual ILightWidget* GetCapture() const = 0;
  virtual bool IsCapture(const ILightWidget* widget) const = 0;
  // The widget has left the tree (removed, moved elsewhere or being
  // destroyed), its descendants with it: its links to its old parent are
  // gone, its descendants' links to it stand. The capture inside it is
  // already given up through SetCapture; the focus is taken through
  // SetFocus right after this, so that the manager forgets the widget before
  // any listener runs. A manager that keeps more (the widget under the
  // mouse) drops it here, telling no one.
  virtual void ForgetWidget(ILightWidget& /*widget*/) {}
  virtual ~IInputManager() = default;
};

class ILightWidget : public virtual IWidgetBase {
 public:
  // The native widget that hosts the tree (through the ancestors).
  virtual IWidget* GetHostWidget() const = 0;
  virtual IInputManager* GetInputManager() const = 0;
  // Moves the widget under another light widget (null: under none).
  virtual void SetParent(ILightWidget* parent, bool owned) = 0;
  // Makes the widget the root of a tree hosted by the native widget.
  virtual void SetHost(IWidget* host, IInputManager* manager) = 0;
  virtual ILightWidget* GetParent() const = 0;
  // Appends a child, drawn above the others; a child already there keeps
  // its place and takes the new owned flag.
  virtual void AddChild(ILightWidget* child, bool owned) = 0;
  // Unlinks a child without destroying it; true when this widget owned it.
  virtual bool RemoveChild(ILightWidget* child) = 0;
  // Drops every child, destroying the owned ones.
  virtual void DeleteAllChildren() = 0;
  // A new iterator over the children, first (drawn first) to last; the
  // caller deletes it.
  virtual Containers::I2WaysIterator<ILightWidget>* CreateChildIterator() = 0;
  virtual Graphics::I2DGraphics* GetGraphics() = 0;
  // The widget's content: its size, hit test and look.
  virtual Graphics::I2DGraphics* GetOwnGraphics() = 0;
  // Draws the widget with its children.
  virtual Graphics::I2DGraphics* GetRecursiveGraphics() = 0;
  // The targets through which the host delivers input.
  virtual IKeyboardTarget* GetKeyboardTarget() = 0;
  virtual IMouseTarget* GetMouseTarget() = 0;
  virtual const Core::TIConstValue<EWidgetState>& GetVisualStateEvent() const = 0;
  // Buffered widgets keep a picture of themselves between invalidations.
  virtual void SetBuffered(bool buffered) = 0;
  virtual bool IsBuffered() const = 0;
  virtual ~ILightWidget() = default;
};

}  // namespace GUI
}  // namespace Pollux
