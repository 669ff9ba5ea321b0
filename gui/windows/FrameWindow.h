// An ordinary frame window: a top-level window of the frame window class.
#pragma once

#include "gui/windows/Window.h"

namespace Pollux {
namespace GUI {

class CFrameWindow : public CWindow {
 public:
  // A frame window owned by the given window (null: none), without extra styles.
  bool Create(HWND owner) override { return CreateFrameWindow(owner, 0, 0); }
};

}  // namespace GUI
}  // namespace Pollux
