/*
 * Turns attribute texts into numbers, colours and paths for the element handlers. Each reader asks
 * the source for the text by name and falls back to its default, or to null for a path, when the
 * attribute is missing.
 */
#include "skin/attributes/AttributeReaders.h"

#include <cstdlib>
#include <cstring>

#include "core/system/Paths.h"
#include "core/text/TextUtilities.h"

namespace Pollux {
namespace AppEngine {

std::string PrefixedAttributeName(const char* prefix, const char* name) {
  return std::string(prefix != nullptr ? prefix : "") + name;
}

bool AttributeEquals(const IConstNamedAttributes& source, const char* name, const char* text) {
  const char* value = source.GetAttribute(name);
  if (value == nullptr) return false;
  // A null text compares as an empty one, so it matches an attribute that exists but is empty.
  return std::strcmp(value, text != nullptr ? text : "") == 0;
}

double GetDoubleAttribute(const IConstNamedAttributes& source, const char* name, double defaultValue) {
  double value = 0;
  // The result of the parse, not the value, tells whether a number was read, so a written "0" is
  // kept and does not turn into the default.
  return CoreUtilities::ParseDouble(source.GetAttribute(name), &value) > 0 ? value : defaultValue;
}

double GetFloatAttribute(const IConstNamedAttributes& source, const char* name, float defaultValue) {
  return GetDoubleAttribute(source, name, defaultValue);
}

int GetIntAttribute(const IConstNamedAttributes& source, const char* name, int defaultValue) {
  int value = 0;
  return CoreUtilities::ParseInteger(source.GetAttribute(name), &value, 10) > 0 ? value : defaultValue;
}

Graphics::CRGBColor GetColorAttribute(const IConstNamedAttributes& source, const char* name,
                                      const Graphics::CRGBColor& defaultColor) {
  const char* text = source.GetAttribute(name);
  if (text == nullptr || std::strchr(text, '#') == nullptr) return defaultColor;
  // Integer reading has no locale-dependent form; only the low 24 bits count.
  const unsigned long rgb = std::strtoul(text + 1, nullptr, 16) & 0xFFFFFFul;
  // Each cast keeps the low eight bits of its shift: "#FF8000" gives 0xFF8000, so red 255, green
  // 128 and blue 0.
  return Graphics::CRGBColor(static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                             static_cast<unsigned char>(rgb));
}

char* GetPathAttribute(const IConstNamedAttributes& source, const char* name, const char* baseFolder) {
  const char* value = source.GetAttribute(name);
  if (value == nullptr) return nullptr;
  Core::CCharString path(baseFolder);
  CoreUtilities::AppendPathComponent(path, value);
  // Normalised only after joining, so that the base folder and the attribute's text are treated as
  // one path.
  CoreUtilities::NormalizePath(path);
  // The buffer leaves the local string here and belongs to the caller.
  return CoreUtilities::DetachPathBuffer(path);
}

}  // namespace AppEngine
}  // namespace Pollux
