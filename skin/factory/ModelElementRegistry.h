// The element handlers of the MODEL section, registered once per program by
// the code that builds each element and installed into the skin parser by
// every skin model factory. Each pass (pre-parse, parse) has at most one
// start and one end handler per element name; the first registration of a
// name in a pass stands and a later one is refused.
//
// Registration happens during static initialisation, through a
// CModelElementRegistration object at namespace scope next to the handlers:
//
//   static CModelElementRegistration s_param(EModelPass::kParse, ModelWords::kParam, &BuildParam);
#pragma once

#include <vector>

#include "core/objects/NamedAttributes.h"

namespace Pollux {
namespace AppEngine {

class CSkinModelFactory;

enum class EModelPass { kPreParse, kParse };

// A start handler takes the element's attributes and returns whether the
// element succeeded; an end handler takes nothing. A false result fails the
// pass, parsing goes on.
using ModelStartHandler = bool (*)(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes);
using ModelEndHandler = bool (*)(CSkinModelFactory& factory);

struct CModelElementHandlers {
  EModelPass pass;
  const char* name;         // a constant text
  ModelStartHandler start;  // may be null
  ModelEndHandler end;      // may be null
};

class CModelElementRegistry {
 public:
  static CModelElementRegistry& Get();

  // False when the name already has handlers in that pass, or is null.
  bool Register(const CModelElementHandlers& handlers);
  // Null when the name has none in that pass.
  const CModelElementHandlers* Find(EModelPass pass, const char* name) const;
  const std::vector<CModelElementHandlers>& GetHandlers() const { return m_handlers; }

 private:
  CModelElementRegistry() = default;
  std::vector<CModelElementHandlers> m_handlers;
};

class CModelElementRegistration {
 public:
  CModelElementRegistration(EModelPass pass, const char* name, ModelStartHandler start, ModelEndHandler end = nullptr) {
    m_registered = CModelElementRegistry::Get().Register({pass, name, start, end});
  }
  bool IsRegistered() const { return m_registered; }

 private:
  bool m_registered;
};

}  // namespace AppEngine
}  // namespace Pollux
