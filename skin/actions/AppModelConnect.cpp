#include "skin/actions/AppModelConnect.h"

namespace Pollux {
namespace AppEngine {

Runtime::IDynamicObject* CPreProAppModel::GetObject(const char* id) {
  if (id != nullptr) m_factory.AddReference(id);
  return nullptr;
}

bool CCustomWidgetConnect::Execute() {
  ICustomWidget* widget = m_host.GetCustomWidget();
  if (widget == nullptr) return false;
  Core::IMessageLog* previous = widget->SetMessageLog(m_factory.GetMessageLog());
  CLinkGuiConnect view(m_factory, &m_host);
  const bool connected = widget->Connect(view);
  widget->SetMessageLog(previous);
  return connected;
}

}  // namespace AppEngine
}  // namespace Pollux
