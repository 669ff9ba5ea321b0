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
  virtual void Invalidate(int left, int top, int right, int bottom) = 0;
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

// The size a custom widget asks for.
class ICustomWidgetSize {
 public:
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual ~ICustomWidgetSize() = default;
};

// A custom widget: its drawing and input go through the widget wrapper of
// the UI builder; the skin engine needs these operations of it.
class ICustomWidget {
 public:
  virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
  virtual bool Connect(IAppGuiConnect& gui) = 0;
  virtual void Disconnect() = 0;
  // Null when the widget has no size of its own; -1 for a dimension it
  // leaves open.
  virtual const ICustomWidgetSize* GetSize() const = 0;
  // Passed to the layout as the widget's layout flag.
  virtual bool GetLayoutFlag() const = 0;
  virtual ~ICustomWidget() = default;
};

class ICustomWidgetFactory {
 public:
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
