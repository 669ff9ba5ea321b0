#pragma once

// The views of a skin model that custom actions and widgets connect to,
// made by the model factory around itself for one call: in the pre-parse
// GetObject records the id as referenced and answers null; in the link step
// it answers the object registered under the id.

#include <string>
#include <utility>
#include <vector>

#include "skin/actions/CustomActions.h"
#include "skin/factory/SkinModelFactory.h"

namespace Pollux {
namespace AppEngine {

class CPreProAppModel : public virtual IAppModelConnect {
 public:
  explicit CPreProAppModel(CSkinModelFactory& factory) : m_factory(factory) {}
  Runtime::IDynamicObject* GetObject(const char* id) override;
  System::IThreadInvoker* GetThreadInvoker() override { return m_factory.GetModel().GetThreadInvoker(); }
  System::ITimerProvider* GetTimerProvider() override { return m_factory.GetModel().GetTimerProvider(); }

 private:
  CSkinModelFactory& m_factory;
};

// Remembers the ids it answered and what it answered, so that the connected
// action or widget lets go when one of those objects leaves the model.
class CLinkAppModel : public virtual IAppModelConnect {
 public:
  explicit CLinkAppModel(CSkinModelFactory& factory) : m_factory(factory) {}
  Runtime::IDynamicObject* GetObject(const char* id) override;
  System::IThreadInvoker* GetThreadInvoker() override { return m_factory.GetModel().GetThreadInvoker(); }
  System::ITimerProvider* GetTimerProvider() override { return m_factory.GetModel().GetTimerProvider(); }

  // Watches, with end, the entry of every object answered; when one of
  // them left meanwhile (the connect, run as a dispatch, removed it), lets
  // go at once instead, while it still lives.
  void WatchAnswered(const CBindingEnd& end) const;

 private:
  CSkinModelFactory& m_factory;
  std::vector<std::pair<std::string, Runtime::IDynamicObject*>> m_answered;
};

// The two views for a custom widget, with the wrapper being built or
// linked as notifier.
class CPreProGuiConnect : public CPreProAppModel, public virtual IAppGuiConnect {
 public:
  CPreProGuiConnect(CSkinModelFactory& factory, IAppGuiNotifier* notifier)
      : CPreProAppModel(factory), m_notifier(notifier) {}
  IAppGuiNotifier* GetNotifier() override { return m_notifier; }

 private:
  IAppGuiNotifier* m_notifier;
};

class CLinkGuiConnect : public CLinkAppModel, public virtual IAppGuiConnect {
 public:
  CLinkGuiConnect(CSkinModelFactory& factory, IAppGuiNotifier* notifier)
      : CLinkAppModel(factory), m_notifier(notifier) {}
  IAppGuiNotifier* GetNotifier() override { return m_notifier; }

 private:
  IAppGuiNotifier* m_notifier;
};

// The link-step command of a custom widget: connects the widget its host
// holds with a link view, the factory's log lent for the call; false
// without a widget or when Connect fails. Neither is owned.
class CCustomWidgetConnect : public virtual CLinkCommand {
 public:
  CCustomWidgetConnect(CSkinModelFactory& factory, ICustomWidgetHost& host) : m_factory(factory), m_host(host) {}
  bool Execute() override;

 private:
  CSkinModelFactory& m_factory;
  ICustomWidgetHost& m_host;
};

}  // namespace AppEngine
}  // namespace Pollux
