/*
 * Keeps a copy of a control's font and, when the control turns out to use another one, replaces
 * the copy with a font described from it.
 */
#include "gui/controls/ControlFont.h"

namespace Pollux {
namespace GUI {
namespace Widgets {

HFONT CControlFont::GetHandleForCreation() const {
  return m_font ? m_font->GetHandle() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void CControlFont::Set(const Graphics::IFont& font, HWND control, bool redraw) {
  m_font.reset(font.Clone());
  m_describedFrom = nullptr;
  if (control) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font->GetHandle()), redraw ? TRUE : FALSE);
}

Graphics::IFont* CControlFont::Get(HWND control) {
  if (!control) return m_font.get();
  HFONT used = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
  if (!used) return m_font.get();
  // While m_describedFrom is null, the control's font is compared with m_font's own handle, which
  // Set sends; after a read, with the handle the description came from.
  const bool same = m_describedFrom ? used == m_describedFrom : (m_font && m_font->GetHandle() == used);
  if (same) return m_font.get();
  Graphics::CFontDescription description;
  if (!Graphics::ReadNativeFont(used, description)) return m_font.get();
  // Builds a separate native font, so the control's handle is not deleted along with m_font.
  m_font.reset(new Graphics::CFont(description));
  m_describedFrom = used;
  return m_font.get();
}

}  // namespace Widgets
}  // namespace GUI
}  // namespace Pollux
