/*
 * Stores a text only when its bytes differ, then notifies, so listeners already read the new text.
 */
#include "datamodel/capture/CaptureString.h"

#include <cstring>

namespace Pollux {
namespace DataModel {
namespace Objects {

void CCaptureString::SetValue(const char* text) {
  if (std::strcmp(m_text.GetCString(), text != nullptr ? text : "") == 0) return;
  AssignValue(text);
  NotifyValueChanged();
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
