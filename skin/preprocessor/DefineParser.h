// The element definitions of a skin (DEFINE): a name stands for a base
// element with default attributes. An element of a defined name gets the
// defaults it lacks and is dispatched again under the base type, so
// definitions can build on each other; a chain that would lead back to the
// name being defined, or grow longer than kMaxChainLength, is refused.
#pragma once

#include <memory>

#include "core/objects/NamedAttributes.h"
#include "core/system/MessageLog.h"
#include "core/text/TextKeyMap.h"

namespace Pollux {
namespace AppEngine {

class CDefineParser {
 public:
  // Definitions one element may pass through before it reaches a handler.
  static const int kMaxChainLength = 256;

  // log may be null: nothing is then written.
  explicit CDefineParser(Core::IMessageLog* log) : m_log(log) {}
  virtual ~CDefineParser() = default;
  CDefineParser(const CDefineParser&) = delete;
  CDefineParser& operator=(const CDefineParser&) = delete;

  // Replaces any definition of name by a new one (with a warning when there
  // was one); the old definition is gone even when the new one is refused.
  virtual void Define(const char* name, const Containers::IConstNamedAttributes& attributes);
  // Stores a copy of the attributes under name; false (with an error) without
  // a "base_type", or when "base_type" leads back to name.
  virtual bool AddDefinition(const char* name, const Containers::IConstNamedAttributes& attributes);

  // For a defined name: adds the defaults the element lacks and returns the
  // base type (valid until the definition changes). Null otherwise.
  const char* Apply(const char* name, Containers::INamedAttributes& attributes) const;
  const char* GetBaseType(const char* name) const;
  void Undefine(const char* name);
  void ClearDefinitions() { m_definitions.Clear(); }
  int GetCount() const { return m_definitions.GetCount(); }

 private:
  void LogError(const char* name, const char* text, int type);

  Core::IMessageLog* m_log;
  CoreUtilities::TTextKeyMap<std::unique_ptr<Containers::CNamedAttributes>> m_definitions;
};

}  // namespace AppEngine
}  // namespace Pollux
