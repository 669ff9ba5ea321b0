// The font a native control is given, kept as the control's own copy, and
// the messages that set and read it. Text boxes and drop-down lists share it.
#pragma once

#include "graphics/text/Font.h"

#include <windows.h>

#include <memory>

namespace Pollux {
namespace GUI {
namespace Widgets {

class CControlFont {
 public:
  // The font held, or null; without window also what Get answers.
  Graphics::IFont* GetHeld() const { return m_font.get(); }
  // The handle to give the control at its creation: the held font's, else
  // DEFAULT_GUI_FONT.
  HFONT GetHandleForCreation() const;
  // Keeps a copy of the font and gives its handle to the control, if any
  // (WM_SETFONT, redraw as asked).
  void Set(const Graphics::IFont& font, HWND control, bool redraw);
  // The control's font (WM_GETFONT). When the control uses a font other than
  // the one held, the font held becomes a font of the same description,
  // built by this object (the control's own font stays its owner's).
  Graphics::IFont* Get(HWND control);

 private:
  std::unique_ptr<Graphics::IFont> m_font;
  // The control's font the held one was described from (null: the held one
  // is the one given to the control).
  HFONT m_describedFrom = nullptr;
};

}  // namespace Widgets
}  // namespace GUI
}  // namespace Pollux
