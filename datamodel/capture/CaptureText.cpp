/*
 * Stores the text before notifying, so listeners already read the new value.
 */
#include "datamodel/capture/CaptureText.h"

namespace Pollux {
namespace DataModel {

void CCaptureText::SetValue(const char* text) {
  m_text.Assign(text ? text : "", false);
  m_valueChanged.Notify();
}

}  // namespace DataModel
}  // namespace Pollux
