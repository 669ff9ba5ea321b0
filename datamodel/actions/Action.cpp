#include "datamodel/actions/Action.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

void CAction::Execute() {
  if (IsEnabled() && m_command.Get()) m_command->Execute();
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
