// The native windows a skin build creates once the whole skin is read: while
// the document is parsed, each native widget (a light-widget host, a 3-D
// view, a native control) and each native window (a tooltip) queues a
// command that creates its window in its parent; the queue runs when the
// skin is complete, so that every window is created after its whole parent
// chain exists.
#pragma once

#include <type_traits>

#include "core/events/Command.h"
#include "gui/interfaces/LightWidget.h"
#include "gui/interfaces/Widget.h"

namespace Pollux {
namespace AppEngine {

// Where the open commands of a build wait. GUI thread only.
class ISkinWidgetOpenList {
 public:
  // Appends the command under the key (any pointer that names what the
  // command opens); the list owns the command. A null command is ignored.
  virtual void AddOpenCommand(const void* key, Core::ICommand* command) = 0;
  // Destroys and removes the first command queued under the key; false when
  // there is none.
  virtual bool RemoveOpenCommand(const void* key) = 0;
  virtual ~ISkinWidgetOpenList() = default;
};

namespace OpenCommandDetail {
inline bool CreateIn(GUI::IChildCreate& child, GUI::ILightWidget& parent) { return child.CreateInLightWidget(parent); }
inline bool CreateIn(GUI::IChildCreate& child, GUI::IWidget& parent) { return child.CreateInWidget(&parent); }
}  // namespace OpenCommandDetail

// Creates a native widget's window in its parent (a light widget, whose host
// window then holds it, or a native widget), then places it directly above
// the previous sibling when one was recorded and it shares the new window's
// parent window, so that the stacking order follows the creation order.
// Nothing is owned; the widgets must live until the command runs or goes.
template <class Parent>
class TOpenWidgetCommand : public Core::ICommand {
  static_assert(std::is_same<Parent, GUI::ILightWidget>::value || std::is_same<Parent, GUI::IWidget>::value,
                "the parent is a light or a native widget");

 public:
  TOpenWidgetCommand(GUI::ICreatableWidget& widget, Parent& parent, GUI::IWidget* previousSibling)
      : m_widget(&widget), m_parent(&parent), m_previous(previousSibling) {}

  void Execute() override {
    if (!OpenCommandDetail::CreateIn(*m_widget, *m_parent)) return;
    if (m_previous == nullptr || m_previous == m_widget) return;
    HWND window = m_widget->GetHandle();
    HWND previous = m_previous->GetHandle();
    if (window && previous && GetParent(window) == GetParent(previous)) m_widget->PlaceAbove(*m_previous);
  }

 private:
  GUI::ICreatableWidget* m_widget;
  Parent* m_parent;
  GUI::IWidget* m_previous;
};

// Creates a native window (a tooltip) in its parent.
template <class Parent>
class TOpenWindowCommand : public Core::ICommand {
  static_assert(std::is_same<Parent, GUI::ILightWidget>::value || std::is_same<Parent, GUI::IWidget>::value,
                "the parent is a light or a native widget");

 public:
  TOpenWindowCommand(GUI::IChildCreate& window, Parent& parent) : m_window(&window), m_parent(&parent) {}

  void Execute() override { OpenCommandDetail::CreateIn(*m_window, *m_parent); }

 private:
  GUI::IChildCreate* m_window;
  Parent* m_parent;
};

}  // namespace AppEngine
}  // namespace Pollux
