/*
 * Turns the ACTION elements of a skin document into live actions through factories registered by
 * type name. AddCustomActionFactory files a record per type in a table kept with the model
 * factory, and FindCustomActionFactory looks it up. PreParse probes a throwaway action for the ids
 * it asks for; Build makes the real one, wraps it and queues a CCustomActionConnect, whose Execute
 * connects it later, in the link step. An action that nothing refers to is built but neither
 * queued nor registered.
 */
#include "skin/actions/CustomActionFactories.h"

#include <string>
#include <unordered_map>

#include "core/threads/DispatchScope.h"
#include "skin/actions/AppModelConnect.h"
#include "skin/actions/CustomActionWrapper.h"
#include "skin/elements/LinkAttributeReaders.h"
#include "skin/factory/ModelVocabulary.h"

namespace Pollux {
namespace AppEngine {

namespace {

// Records are held by pointer, so the addresses FindCustomActionFactory gives out stay valid when
// the map grows.
struct CCustomActionTable {
  std::unordered_map<std::string, std::unique_ptr<CCustomActionFactoryRecord>> records;
};

// The common action attributes: "enabled", "name" and "comment".
void ReadCustomActionAttributes(CSkinModelFactory& factory, CCustomActionWrapper& wrapper,
                                const Containers::IConstNamedAttributes& attributes) {
  ReadEnabledAttribute(factory, wrapper, attributes, nullptr);
  factory.ReadObjectInfoNameAndComment(wrapper.GetActionInfo(), attributes, nullptr);
}

}  // namespace

CCustomActionFactoryRecord::CCustomActionFactoryRecord(const char* type, ICustomActionFactory* factory, bool owned,
                                                       CSkinModelFactory& modelFactory)
    : m_type(type), m_factory(factory, owned), m_modelFactory(modelFactory) {}

ICustomAction* CCustomActionFactoryRecord::MakeAction(const Containers::IConstNamedAttributes& attributes) {
  ICustomAction* action = m_factory.Get()->CreateAction(attributes);
  if (action == nullptr) {
    const std::string text =
        std::string("Cannot create action of type ") + m_type.GetCString() + ": its factory made none.";
    m_modelFactory.Log(0, text.c_str());
  }
  return action;
}

bool CCustomActionFactoryRecord::PreParse(const Containers::IConstNamedAttributes& attributes) {
  std::unique_ptr<ICustomAction> action(MakeAction(attributes));
  if (!action) return false;
  // The log is taken away for the probe: the view answers null for every id, and an action's
  // lookups would report each one as unknown.
  Core::IMessageLog* previous = action->SetMessageLog(nullptr);
  CPreProAppModel view(m_modelFactory);
  // The result is ignored, since lookups in this view always fail; the call matters for the ids it
  // records.
  action->Connect(view);
  action->Disconnect();
  action->SetMessageLog(previous);
  return true;
}

bool CCustomActionFactoryRecord::Build(const Containers::IConstNamedAttributes& attributes) {
  ICustomAction* action = MakeAction(attributes);
  if (action == nullptr) return false;
  // Held here until the model takes it, so that no early exit leaks it.
  std::unique_ptr<CCustomActionWrapper> wrapper(new CCustomActionWrapper(action));
  const char* id = attributes.GetAttribute(ModelWords::kId);
  if (id == nullptr || id[0] == '\0') {
    std::string text = "Cannot create action of type ";
    text += m_type.GetCString();
    text += ": id field is empty.";
    m_modelFactory.Log(0, text.c_str());
    return false;
  }
  const int mask = m_modelFactory.GetExposure().GetStringMask(id);
  // A mask of 0 means that nothing refers to the id: this counts as success, and the wrapper is
  // destroyed on return.
  if (mask == 0) return true;
  // The command keeps a reference to the wrapper, which stays good after release() because only
  // the ownership moves, not the object.
  m_modelFactory.AddLinkCommand(new CCustomActionConnect(m_modelFactory, *wrapper));
  ReadCustomActionAttributes(m_modelFactory, *wrapper, attributes);
  m_modelFactory.GetModel().AddDisconnectableAction(id, wrapper.release(), mask, 1);
  return true;
}

bool AddCustomActionFactory(CSkinModelFactory& modelFactory, const char* type, ICustomActionFactory* factory,
                            bool owned) {
  // Taken over before the checks, so that a refused owned factory is destroyed on each early
  // return; Detach later hands it to the record.
  Core::TOwnership<ICustomActionFactory> held(factory, owned);
  if (type == nullptr || factory == nullptr) return false;
  auto& records = modelFactory.GetElementState<CCustomActionTable>().records;
  if (records.count(type) != 0) return false;
  factory->SetMessageLog(modelFactory.GetMessageLog());
  records[type].reset(new CCustomActionFactoryRecord(type, held.Detach(), owned, modelFactory));
  return true;
}

CCustomActionFactoryRecord* FindCustomActionFactory(CSkinModelFactory& modelFactory, const char* type) {
  if (type == nullptr) return nullptr;
  auto& records = modelFactory.GetElementState<CCustomActionTable>().records;
  auto found = records.find(type);
  return found == records.end() ? nullptr : found->second.get();
}

bool CCustomActionConnect::Execute() {
  ICustomAction* action = m_action.GetCustomAction();
  if (action == nullptr) return false;
  // A dispatch: what the connect removes waits until the action has let go.
  const Core::CInnerDispatchScope connecting;
  Core::IMessageLog* previous = action->SetMessageLog(m_factory.GetMessageLog());
  CLinkAppModel view(m_factory);
  const bool connected = action->Connect(view);
  action->SetMessageLog(previous);
  // An action that loses one of its objects is disconnected: running it
  // does nothing more.
  CCustomActionWrapper* wrapper = &m_action;
  // Done whatever Connect answered: an action that found only some of its objects still has to let
  // go of those.
  view.WatchAnswered(m_factory.MakeBindingEnd([wrapper] { wrapper->Disconnect(); }));
  return connected;
}

}  // namespace AppEngine
}  // namespace Pollux
