#pragma once

// The custom action types a skin model factory knows: per type name, the
// application's factory and what the ACTION element of that type does in
// the pre-parse (probe the action for the ids it needs) and in the parse
// (build the action, queue its connection for the link step, register it).
// The table lives as long as the model factory.

#include <memory>

#include "core/objects/Ownership.h"
#include "core/text/CharString.h"
#include "skin/actions/CustomActions.h"
#include "skin/factory/SkinModelFactory.h"

namespace Pollux {
namespace AppEngine {

class CCustomActionWrapper;

class CCustomActionFactoryRecord {
 public:
  CCustomActionFactoryRecord(const char* type, ICustomActionFactory* factory, bool owned,
                             CSkinModelFactory& modelFactory);

  const char* GetType() const { return m_type.GetCString(); }
  // Makes an action, lets it connect to a recording view (so the objects it
  // asks for are built), and destroys it. False when the factory makes none.
  bool PreParse(const Containers::IConstNamedAttributes& attributes);
  // Makes and wraps an action; registers it under "id" when the document
  // refers to it, its connection waiting for the link step. False when the
  // factory makes none or "id" is empty.
  bool Build(const Containers::IConstNamedAttributes& attributes);

 private:
  // The factory's action; null, said with the type, when it makes none.
  ICustomAction* MakeAction(const Containers::IConstNamedAttributes& attributes);

  Core::CCharString m_type;
  Core::TOwnership<ICustomActionFactory> m_factory;
  CSkinModelFactory& m_modelFactory;
};

// Registers factory under type with the model factory and gives it the
// model factory's log. False, leaving the first registration in force, when
// the type is taken or a text or the factory is missing; an owned factory
// that is refused is destroyed.
bool AddCustomActionFactory(CSkinModelFactory& modelFactory, const char* type, ICustomActionFactory* factory,
                            bool owned);
// The record of a type, or null.
CCustomActionFactoryRecord* FindCustomActionFactory(CSkinModelFactory& modelFactory, const char* type);

// The link-step command of a custom action: connects it with a link view,
// the factory's log lent for the call; the result is Connect's.
class CCustomActionConnect : public virtual CLinkCommand {
 public:
  CCustomActionConnect(CSkinModelFactory& factory, CCustomActionWrapper& action)
      : m_factory(factory), m_action(action) {}
  bool Execute() override;

 private:
  CSkinModelFactory& m_factory;
  CCustomActionWrapper& m_action;
};

}  // namespace AppEngine
}  // namespace Pollux
