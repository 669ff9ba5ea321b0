#pragma once

// What a custom widget shows: its natural size, its drawing into a device
// context, its transparency and its hit test. The skin engine reaches it
// through the custom widget's light-widget wrapper (CCustomWidgetWrapper).

#include <windows.h>

namespace Pollux {
namespace AppEngine {

class ICustomWidgetView {
 public:
  // The natural size in pixels; -1 for a dimension the view has no natural
  // size in (the layout then fits that dimension to the content).
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  // The size the layout gave the widget, 0 or more.
  virtual void SetWidth(int width) = 0;
  virtual void SetHeight(int height) = 0;
  // Draws the whole widget into the device context, its origin at the
  // widget's top-left corner.
  virtual void Draw(HDC dc) = 0;
  // The area below must be drawn first.
  virtual bool IsTransparent() const = 0;
  // x and y in the widget's coordinates.
  virtual bool HitTest(int x, int y) const = 0;
  virtual ~ICustomWidgetView() = default;
};

}  // namespace AppEngine
}  // namespace Pollux
