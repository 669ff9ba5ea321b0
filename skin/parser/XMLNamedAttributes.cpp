/*
 * Converts attribute names and values from UTF-16 to the local code page before storing them, so
 * they can be looked up by plain char texts.
 */
#include "skin/parser/XMLNamedAttributes.h"

#include "skin/parser/XercesSupport.h"

namespace Pollux {
namespace AppEngine {

void CXMLNamedAttributes::AddAttribute(const XMLCh* name, const XMLCh* value) {
  Core::CCharString nameText;
  Core::CCharString valueText;
  TranscodeFromXML(name, nameText);
  TranscodeFromXML(value, valueText);
  SetAttribute(nameText.GetCString(), valueText.GetCString());
}

}  // namespace AppEngine
}  // namespace Pollux
