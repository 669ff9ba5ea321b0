// Variable references in texts: a name between two delimiters ("$width$"
// with the delimiter '$'), replaced by the source's text for that name.
// There is no escape; a reference to a name the source lacks stays as
// written, and its closing delimiter may open the next reference. Inserted
// values are not scanned again.
#pragma once

#include "core/objects/NamedAttributes.h"
#include "core/text/CharString.h"

namespace Pollux {
namespace AppEngine {

// True when something was replaced; otherwise text is untouched.
bool SubstituteVariables(const Containers::IConstNamedAttributes& source, Core::CCharString& text, char delimiter);
// Substitutes into every value of attributes and writes back the values that
// changed; true when any did.
bool SubstituteAttributeVariables(const Containers::IConstNamedAttributes& source,
                                  Containers::INamedAttributes& attributes, char delimiter);

}  // namespace AppEngine
}  // namespace Pollux
