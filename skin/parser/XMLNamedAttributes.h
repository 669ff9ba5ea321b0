// The attributes of an element as the XML reader delivers them.
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include "core/objects/NamedAttributes.h"

namespace Pollux {
namespace AppEngine {

class CXMLNamedAttributes : public Containers::CNamedAttributes {
 public:
  // Adds (or replaces) an attribute from the reader's UTF-16 texts.
  virtual void AddAttribute(const XMLCh* name, const XMLCh* value);
};

}  // namespace AppEngine
}  // namespace Pollux
