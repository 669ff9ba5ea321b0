// The element definitions of a skin (DEFINE): a name stands for a base
// element with default attributes. An element of a defined name gets the
// defaults it lacks and is dispatched again under the base type, so
// definitions can build on each other. A definition that would close a cycle
// or start a chain longer than kMaxChainLength is refused. A chain can still
// grow long through definitions added in front of it later, so it is
// resolved one link after the other, and an element whose chain passes
// through more than kMaxChainLength definitions is refused where it is used.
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

  const char* GetBaseType(const char* name) const;
  // Follows the definitions from name to the element they stand for in the
  // end: the first base type that is not defined (valid until the
  // definitions change). With attributes, the defaults of every definition
  // on the way that the element lacks are added, the nearer definition
  // winning. Null when name is not defined, and when the way passes through
  // more than kMaxChainLength definitions.
  const char* Resolve(const char* name, Containers::INamedAttributes* attributes) const;
  void Undefine(const char* name);
  void ClearDefinitions() { m_definitions.Clear(); }
  int GetCount() const { return m_definitions.GetCount(); }

 private:
  // Adds every attribute of the definition that attributes lacks.
  static void AddDefaults(const Containers::CNamedAttributes& definition, Containers::INamedAttributes& attributes);
  void LogError(const char* name, const char* text, int type);

  Core::IMessageLog* m_log;
  CoreUtilities::TTextKeyMap<std::unique_ptr<Containers::CNamedAttributes>> m_definitions;
};

}  // namespace AppEngine
}  // namespace Pollux
