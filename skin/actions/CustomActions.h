#pragma once

// How application code adds its own action and widget types to the skin
// language. It registers a named factory; an element of that type is then
// handed to the factory, and the object it makes sees the skin model only
// through a narrow view: in the pre-parse a view that records the ids the
// object asks for (so that those objects are built), in the link step a view
// that hands out the objects themselves.

#include "core/objects/NamedAttributes.h"
#include "core/system/MessageLog.h"
#include "core/threads/ThreadInvoker.h"
#include "core/timers/TimerProvider.h"
#include "core/objects/DynamicObject.h"
#include "skin/customwidgets/CustomWidgetView.h"

namespace Pollux {
namespace AppEngine {

// What a custom object may ask of the skin model while it connects.
class IAppModelConnect {
 public:
  // The object registered under id, or null (also in the pre-parse, where
  // asking only records the id).
  virtual Runtime::IDynamicObject* GetObject(const char* id) = 0;
  virtual System::IThreadInvoker* GetThreadInvoker() = 0;
  virtual System::ITimerProvider* GetTimerProvider() = 0;
  virtual ~IAppModelConnect() = default;
};

// Through which a custom widget asks to be redrawn.
class IAppGuiNotifier {
 public:
  // A rectangle of the widget, in its own coordinates.
  virtual void InvalidateRect(int x, int y, int width, int height) = 0;
  virtual ~IAppGuiNotifier() = default;
};

class IAppGuiConnect : public virtual IAppModelConnect {
 public:
  virtual IAppGuiNotifier* GetNotifier() = 0;
};

class ICustomAction {
 public:
  // The action reports its problems to log (may be null); returns the
  // previous one.
  virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
  // Looks up and keeps the objects the action works on; false when it did
  // not find what it needs.
  virtual bool Connect(IAppModelConnect& model) = 0;
  // Forgets what Connect found.
  virtual void Disconnect() = 0;
  // Performs the action.
  virtual void Execute() = 0;
  virtual ~ICustomAction() = default;
};

class ICustomActionFactory {
 public:
  virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
  // A new action owned by the caller, or null.
  virtual ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) = 0;
  virtual ~ICustomActionFactory() = default;
};

// A custom widget: the skin engine shows it through a light-widget wrapper
// that lays it out and draws and hit-tests it through its view.
class ICustomWidget {
 public:
  virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
  // Looks up and keeps what the widget shows and the notifier it asks for
  // redraws through; false when something it needs is missing.
  virtual bool Connect(IAppGuiConnect& gui) = 0;
  // Forgets what Connect found. The skin engine calls nothing of the widget
  // afterwards but its destructor.
  virtual void Disconnect() = 0;
  // The widget's view, or null: then the widget draws nothing, is
  // transparent and is never hit.
  virtual ICustomWidgetView* GetView() = 0;
  // The widget takes mouse input: it is mouse-sensitive unless the element
  // says "mouse_sensitive" "false" (otherwise only when it says "true").
  virtual bool IsInteractive() const = 0;
  virtual ~ICustomWidget() = default;
};

// The skin engine asks a widget factory for widgets and destroys it; it
// calls nothing else of it.
class ICustomWidgetFactory {
 public:
  // For the application's own use.
  virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
  // A new widget owned by the caller, or null.
  virtual ICustomWidget* CreateWidget(const Containers::IConstNamedAttributes& attributes) = 0;
  virtual ~ICustomWidgetFactory() = default;
};

// What the link step needs of the UI builder's custom widget wrapper: the
// widget it holds (null when none) and the notifier it implements.
class ICustomWidgetHost : public virtual IAppGuiNotifier {
 public:
  virtual ICustomWidget* GetCustomWidget() = 0;
};

}  // namespace AppEngine
}  // namespace Pollux
