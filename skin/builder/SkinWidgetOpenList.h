// The native windows a skin build creates once the whole skin is read: while
// the document is parsed, each native widget (a light-widget host, a 3-D
// view, a native control) and each native window (a tooltip) that the
// skin's bounds allow queues a command that creates its window in its
// parent; the queue runs when the skin is complete, so that every window is
// created after its whole parent chain exists. A window the system refuses
// (the process holds its quota) is taken like one the bounds refuse: the
// widget stays without it and draws nothing, nothing tries again, and the
// skin says so once; what would open inside a parent without a window is
// not asked for at all.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "core/events/Command.h"
#include "gui/interfaces/LightWidget.h"
#include "gui/interfaces/Widget.h"
#include "skin/bounds/SkinBounds.h"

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

// Who says that the system refused an element's window: the skin's bounds
// (null: nobody), against the element's name.
class CWindowFailureReport {
 public:
  CWindowFailureReport() = default;
  CWindowFailureReport(std::shared_ptr<CSkinBounds> bounds, std::string element)
      : m_bounds(std::move(bounds)), m_element(std::move(element)) {}
  void Say() const {
    if (m_bounds) m_bounds->SayWindowNotMade(m_element.c_str());
  }

 private:
  std::shared_ptr<CSkinBounds> m_bounds;
  std::string m_element;
};

namespace OpenCommandDetail {
inline bool CreateIn(GUI::IChildCreate& child, GUI::ILightWidget& parent) { return child.CreateInLightWidget(parent); }
inline bool CreateIn(GUI::IChildCreate& child, GUI::IWidget& parent) { return child.CreateInWidget(&parent); }
// The window the child's would open in.
inline HWND ParentWindow(GUI::ILightWidget& parent) {
  GUI::IWidget* host = parent.GetHostWidget();
  return host != nullptr ? host->GetHandle() : nullptr;
}
inline HWND ParentWindow(GUI::IWidget& parent) { return parent.GetHandle(); }
}  // namespace OpenCommandDetail

// Creates the child's window in its parent: false when it was not made. A
// parent without a window (refused by the bounds, or by the system) makes
// nothing of the child, which goes without a word: the parent's refusal
// was said. A creation that fails is said through the report.
template <class Parent>
bool OpenChildWindow(GUI::IChildCreate& child, Parent& parent, const CWindowFailureReport& report) {
  if (OpenCommandDetail::ParentWindow(parent) == nullptr) return false;
  if (OpenCommandDetail::CreateIn(child, parent)) return true;
  report.Say();
  return false;
}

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
  TOpenWidgetCommand(GUI::ICreatableWidget& widget, Parent& parent, GUI::IWidget* previousSibling,
                     CWindowFailureReport report = CWindowFailureReport())
      : m_widget(&widget), m_parent(&parent), m_previous(previousSibling), m_report(std::move(report)) {}

  void Execute() override {
    if (!OpenChildWindow(*m_widget, *m_parent, m_report)) return;
    if (m_previous == nullptr || m_previous == m_widget) return;
    HWND window = m_widget->GetHandle();
    HWND previous = m_previous->GetHandle();
    if (window && previous && GetParent(window) == GetParent(previous)) m_widget->PlaceAbove(*m_previous);
  }

 private:
  GUI::ICreatableWidget* m_widget;
  Parent* m_parent;
  GUI::IWidget* m_previous;
  CWindowFailureReport m_report;
};

// Creates a native window (a tooltip) in its parent, then, once it exists,
// runs opened (may be empty): what only the window keeps.
template <class Parent>
class TOpenWindowCommand : public Core::ICommand {
  static_assert(std::is_same<Parent, GUI::ILightWidget>::value || std::is_same<Parent, GUI::IWidget>::value,
                "the parent is a light or a native widget");

 public:
  TOpenWindowCommand(GUI::IChildCreate& window, Parent& parent, CWindowFailureReport report = CWindowFailureReport(),
                     std::function<void()> opened = nullptr)
      : m_window(&window), m_parent(&parent), m_report(std::move(report)), m_opened(std::move(opened)) {}

  void Execute() override {
    if (OpenChildWindow(*m_window, *m_parent, m_report) && m_opened) m_opened();
  }

 private:
  GUI::IChildCreate* m_window;
  Parent* m_parent;
  CWindowFailureReport m_report;
  std::function<void()> m_opened;
};

}  // namespace AppEngine
}  // namespace Pollux
