// The readers through which skin element handlers take their attributes:
// a missing or unreadable attribute gives the caller's default. Numbers are
// read in the "C" form whatever the process locale, and a number may be
// followed by other text ("12px" reads as 12).
#pragma once

#include <string>

#include "core/objects/NamedAttributes.h"
#include "graphics/color/RGBColor.h"

namespace Pollux {
namespace AppEngine {

using Containers::IConstNamedAttributes;

// An attribute's name behind an optional prefix (null for none), as elements
// that read one setting under several prefixes name it.
std::string PrefixedAttributeName(const char* prefix, const char* name);
// True when the attribute exists and equals text byte for byte.
bool AttributeEquals(const IConstNamedAttributes& source, const char* name, const char* text);
double GetDoubleAttribute(const IConstNamedAttributes& source, const char* name, double defaultValue);
// Read as a double; the caller narrows it.
double GetFloatAttribute(const IConstNamedAttributes& source, const char* name, float defaultValue);
// Base 10, saturated to the int range.
int GetIntAttribute(const IConstNamedAttributes& source, const char* name, int defaultValue);
// A text holding a '#' anywhere: the hexadecimal number that starts at its
// second character gives red (bits 16-23), green (8-15) and blue (0-7);
// nothing readable there gives black. Without '#', the default.
Graphics::CRGBColor GetColorAttribute(const IConstNamedAttributes& source, const char* name,
                                      const Graphics::CRGBColor& defaultColor);
// The base folder, a '\' when it is not empty and does not end with one, and
// the attribute's text, normalised. A new text the caller frees with
// delete[]; null when the attribute is missing.
char* GetPathAttribute(const IConstNamedAttributes& source, const char* name, const char* baseFolder);

}  // namespace AppEngine
}  // namespace Pollux
