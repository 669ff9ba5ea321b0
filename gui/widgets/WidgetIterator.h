// Walks the child widgets of a widget: the child windows of its window in
// z-order, each as the widget attached to it (GetWidgetForWindow: a foreign
// window gets an adapter). Child windows that give no widget are passed over.
#pragma once

#include "core/containers/Iterator.h"
#include "gui/interfaces/Widget.h"

namespace Pollux {
namespace GUI {

class CWidgetIterator : public Containers::I2WaysIterator<IWidget> {
 public:
  // Positioned on the topmost child.
  explicit CWidgetIterator(IWidget& parent);

  bool IsDone() const override { return m_current == nullptr; }
  void Stop() override;
  // The topmost child.
  void Reset() override;
  // Down the z-order.
  void Next() override;
  const IWidget* GetCurrent() const override { return m_current; }
  IWidget* GetCurrent() override { return m_current; }
  // The bottom-most child.
  void ResetToLast() override;
  // Up the z-order.
  void Previous() override;

 private:
  // The first window from the given one on, moving by command, that gives a
  // widget.
  void Settle(HWND window, UINT command);

  IWidget* m_parent;
  IWidget* m_current = nullptr;
  HWND m_currentWindow = nullptr;
};

}  // namespace GUI
}  // namespace Pollux
