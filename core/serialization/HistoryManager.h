// Undo and redo over the successive states of one serialisable object.
#pragma once

#include "core/events/EventProvider.h"

namespace Pollux {
namespace Serialization {

class IHistoryManager {
 public:
  virtual bool CanRedo() const = 0;
  virtual bool CanUndo() const = 0;
  virtual void Redo() = 0;
  virtual void Undo() = 0;
  // Records the target's present state as the newest state (dropping any
  // states that could be redone); nothing when the state is unchanged.
  virtual void SaveState() = 0;
  // Replaces the current state with the target's present state.
  virtual void UpdateState() = 0;
  virtual void Clear() = 0;
  virtual Core::IEventProvider& GetCanRedoChangedEvent() = 0;
  virtual Core::IEventProvider& GetCanUndoChangedEvent() = 0;
  virtual ~IHistoryManager() {}
};

}  // namespace Serialization
}  // namespace Pollux
