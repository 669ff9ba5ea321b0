// Light widgets: window-less widgets drawn and fed with input by the native
// widget that hosts their tree.
#pragma once

#include "gui/interfaces/Widget.h"

namespace Pollux {
namespace GUI {

// What native widgets need of a light widget to create a window at its place:
// the host, and (through IWidgetBase::GetAbsolutePosition) the place in the
// host's client area.
class ILightWidget : public virtual IWidgetBase {
 public:
  // The native widget that hosts the tree, or null.
  virtual IWidget* GetHostWidget() = 0;
};

}  // namespace GUI
}  // namespace Pollux
