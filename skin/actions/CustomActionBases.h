#pragma once

// What the custom actions of this library share: bases that keep the
// message log an action or factory reports to, and typed lookups of the
// objects an action connects to, which report an id that names nothing, or
// an object of another kind, to that log with the skin model's own texts.

#include "core/system/MessageLog.h"
#include "datamodel/actions/Action.h"
#include "datamodel/capture/CaptureKinds.h"
#include "skin/actions/CustomActions.h"

namespace Pollux {
namespace AppEngine {

// Keeps the log (not owned, null at first); the rest is the action's (or
// the factory's).
template <class Interface>
class TCustomActionLogHolder : public virtual Interface {
 public:
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override {
    Core::IMessageLog* previous = m_log;
    m_log = log;
    return previous;
  }

 protected:
  Core::IMessageLog* GetMessageLog() const { return m_log; }

 private:
  Core::IMessageLog* m_log = nullptr;
};

class CBaseCustomAction : public TCustomActionLogHolder<ICustomAction> {};

class CBaseCustomActionFactory : public TCustomActionLogHolder<ICustomActionFactory> {};

// The kinds an action looks objects up as: a writable string, an action, a
// writable parameter.
struct String {
  using Interface = DataModel::ICaptureString;
};
struct Action {
  using Interface = DataModel::Objects::IConstAction;
};
struct Param {
  using Interface = DataModel::ICaptureParam;
};

// The untyped form: the entry under interfaceId of the object the model
// hands out for id, reported to log (may be null) when missing.
void* GetAppModelObject(IAppModelConnect& model, const char* id, const char* interfaceId, Core::IMessageLog* log,
                        const char* kindWords);

// The object the model hands out for id as Kind's interface, or null. An id
// that names nothing is logged as "<id>: Unknown identifier (object does not
// exist).", an object of another kind as "<id>: Unknown <kindWords>
// identifier (wrong object type).", both as errors; nothing is logged
// without a log.
template <class Kind>
typename Kind::Interface* GetAppModelObjectAs(IAppModelConnect& model, const char* id, Core::IMessageLog* log,
                                              const char* kindWords) {
  return static_cast<typename Kind::Interface*>(
      GetAppModelObject(model, id, DataModel::InterfaceIdOf<typename Kind::Interface>(), log, kindWords));
}

}  // namespace AppEngine
}  // namespace Pollux
