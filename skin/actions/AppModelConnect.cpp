#include "skin/actions/AppModelConnect.h"

#include "core/threads/DispatchScope.h"

namespace Pollux {
namespace AppEngine {

Runtime::IDynamicObject* CPreProAppModel::GetObject(const char* id) {
  if (id != nullptr) m_factory.AddReference(id);
  return nullptr;
}

Runtime::IDynamicObject* CLinkAppModel::GetObject(const char* id) {
  Runtime::IDynamicObject* object = m_factory.GetObjects().GetObject(id);
  if (object != nullptr) m_answered.emplace_back(id, object);
  return object;
}

void CLinkAppModel::WatchAnswered(const CBindingEnd& end) const {
  const ISkinDynamicObjectsDictionary& objects = m_factory.GetObjects();
  for (const auto& answered : m_answered) {
    if (objects.GetObject(answered.first.c_str()) != answered.second) {
      end.LetGo();
      return;
    }
  }
  for (const auto& answered : m_answered) end.Watch(objects, answered.first.c_str());
}

bool CCustomWidgetConnect::Execute() {
  ICustomWidget* widget = m_host.GetCustomWidget();
  if (widget == nullptr) return false;
  // A dispatch: what the connect removes waits until the widget has let go.
  const Core::CInnerDispatchScope connecting;
  Core::IMessageLog* previous = widget->SetMessageLog(m_factory.GetMessageLog());
  CLinkGuiConnect view(m_factory, &m_host);
  const bool connected = widget->Connect(view);
  widget->SetMessageLog(previous);
  // A widget that loses one of its objects is disconnected with its host:
  // it draws nothing more.
  if (auto* host = dynamic_cast<Core::IDisconnect*>(&m_host))
    view.WatchAnswered(m_factory.MakeBindingEnd([host] { host->Disconnect(); }));
  return connected;
}

}  // namespace AppEngine
}  // namespace Pollux
