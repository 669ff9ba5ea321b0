/*
 * Keeps a table of element names with their default attributes, linked to each other by
 * "base_type". AddDefinition walks the existing links before it stores a new one, which keeps
 * cycles out of the table. Resolve walks the same links when an element is used and fills in
 * defaults on the way.
 */
#include "skin/preprocessor/DefineParser.h"

#include <utility>
#include <vector>

#include "core/text/CharString.h"

namespace Pollux {
namespace AppEngine {

void CDefineParser::Define(const char* name, const Containers::IConstNamedAttributes& attributes) {
  if (name == nullptr) return;
  // The result of the erase is kept because the table cannot tell afterwards whether there was an
  // older definition. The warning follows even when the new one is refused.
  const bool replaced = m_definitions.Erase(name);
  AddDefinition(name, attributes);
  if (replaced) {
    LogError(name, ": this element has already been defined. The new definition overrides the previous one.",
             Core::IMessageLog::kWarning);
  }
}

bool CDefineParser::AddDefinition(const char* name, const Containers::IConstNamedAttributes& attributes) {
  if (name == nullptr) return false;
  const char* baseType = attributes.GetAttribute("base_type");
  if (baseType == nullptr) {
    LogError(name, ": invalid definition, the mandatory 'base_type' attribute is not defined",
             Core::IMessageLog::kError);
    return false;
  }
  if (Core::CCharString(name).EqualsText(baseType)) {
    LogError(name, ": base_type cannot be the same as the defined element name.", Core::IMessageLog::kError);
    return false;
  }
  // The table never holds a cycle or a chain longer than the limit, so this
  // walk is short.
  int links = 1;
  // With A based on B stored, defining B on A starts at A, finds B as its base and is refused. The
  // count starts at 1 for the new link itself: 255 stored links below it pass, 256 do not.
  for (const char* next = GetBaseType(baseType); next != nullptr; next = GetBaseType(next), ++links) {
    if (Core::CCharString(name).EqualsText(next)) {
      LogError(name, ": base_type leads back to the defined element name through other definitions.",
               Core::IMessageLog::kError);
      return false;
    }
    if (links >= kMaxChainLength) {
      LogError(name, ": base_type leads through too many other definitions.", Core::IMessageLog::kError);
      return false;
    }
  }
  // Copied before the erase, so attributes belonging to the definition being replaced are still
  // read intact.
  std::unique_ptr<Containers::CNamedAttributes> copy(new Containers::CNamedAttributes(attributes));
  m_definitions.Erase(name);
  m_definitions.Insert(name, std::move(copy));
  return true;
}

const char* CDefineParser::Resolve(const char* name, Containers::INamedAttributes* attributes) const {
  const char* next = name;
  const char* resolved = nullptr;
  for (int links = 0;; ++links) {
    const std::unique_ptr<Containers::CNamedAttributes>* found = next != nullptr ? m_definitions.Find(next) : nullptr;
    if (found == nullptr) return resolved;
    // Tested only once a further definition is found, so exactly kMaxChainLength of them still
    // resolve. When null is returned here, the defaults of those already passed remain in
    // attributes.
    if (links == kMaxChainLength) return nullptr;
    if (attributes != nullptr) AddDefaults(**found, *attributes);
    resolved = next = (*found)->GetAttribute("base_type");
  }
}

void CDefineParser::AddDefaults(const Containers::CNamedAttributes& definition,
                                Containers::INamedAttributes& attributes) {
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(definition.CreateNamesIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> values(definition.CreateValuesIterator());
  // Names and values come from separate iterators and are paired by position, so both must advance
  // together. "base_type" is copied like the other attributes.
  for (names->Reset(), values->Reset(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next()) {
    if (attributes.GetAttribute(names->GetValue()) == nullptr) {
      attributes.SetAttribute(names->GetValue(), values->GetValue());
    }
  }
}

const char* CDefineParser::GetBaseType(const char* name) const {
  if (name == nullptr) return nullptr;
  const std::unique_ptr<Containers::CNamedAttributes>* found = m_definitions.Find(name);
  return found != nullptr ? (*found)->GetAttribute("base_type") : nullptr;
}

void CDefineParser::Undefine(const char* name) {
  if (name != nullptr) m_definitions.Erase(name);
}

void CDefineParser::LogError(const char* name, const char* text, int type) {
  if (m_log == nullptr) return;
  Core::CCharString message(name);
  message.Append(text, false);
  m_log->AddMessage(type, message.GetCString(), 0);
}

}  // namespace AppEngine
}  // namespace Pollux
