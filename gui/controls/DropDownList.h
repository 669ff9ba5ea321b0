// The drop-down list: the system's "ComboBox" (CBS_DROPDOWNLIST) as a native
// widget whose items the owner adds; the list's choices and cancels go to
// the deriving class's events handler.
#pragma once

#include "gui/controls/ControlEventsHandlers.h"
#include "gui/controls/ControlFont.h"
#include "gui/widgets/NativeWidget.h"

#include <cstdint>

namespace Pollux {
namespace GUI {
namespace Widgets {

class CDropDownListWidgetBase : public CWidget {
 public:
  // A drop-down list with the client edge under the parent's window, with
  // the font held (else DEFAULT_GUI_FONT). True when the window exists.
  bool Create(IWidget* parent) override;
  using CWidget::Create;

  // Item operations act on the control; without window they do nothing (the
  // selection reads -1, the count 0).
  void ReserveItems(std::int32_t count, std::int32_t bytes);
  void AddItem(const char* text);
  void InsertItem(std::int32_t index, const char* text);
  void DeleteItem(std::int32_t index);
  void RemoveAllItems();
  // No notification; an index outside the items selects nothing.
  void SetSelection(std::int32_t index);
  std::int32_t GetSelection() const;
  std::int32_t GetItemCount() const;
  // Keeps a copy and gives it to the control.
  void SetFont(const Graphics::IFont& font);
  // The control's font (see CControlFont::Get); the font held without window.
  Graphics::IFont* GetFont();
  Graphics::IFont* GetFont() const;

  void HandleNativeEvent(INativeEvent& event) override;

 protected:
  // Told of the list's choices and cancels.
  virtual IDropDownListEventsHandler& GetEventsHandler() = 0;

 private:
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam, LRESULT withoutWindow = 0) const {
    return m_window ? SendMessageA(m_window, message, wParam, lParam) : withoutWindow;
  }

  mutable CControlFont m_font;
};

}  // namespace Widgets
}  // namespace GUI
}  // namespace Pollux
