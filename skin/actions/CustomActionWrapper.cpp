/*
 * Passes a skin action's execute command and its disconnect on to the application's custom action
 * it owns.
 */
#include "skin/actions/CustomActionWrapper.h"

namespace Pollux {
namespace AppEngine {

CCustomActionWrapper::CCustomActionWrapper(ICustomAction* action)
    : m_customAction(action), m_executeCommand(this, &CCustomActionWrapper::ExecuteCustomAction) {
  SetCommand(&m_executeCommand, false);
}

// Members are destroyed before the base class, so the base lets go of m_executeCommand first.
CCustomActionWrapper::~CCustomActionWrapper() { SetCommand(nullptr, false); }

void CCustomActionWrapper::Disconnect() {
  if (m_customAction) m_customAction->Disconnect();
}

void CCustomActionWrapper::ExecuteCustomAction() {
  if (m_customAction) m_customAction->Execute();
}

}  // namespace AppEngine
}  // namespace Pollux
