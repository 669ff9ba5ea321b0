#include "skin/collections/SubModelObjects.h"

#include <memory>
#include <string>
#include <vector>

namespace Pollux {
namespace AppEngine {

void RemoveSubModelObjects(ISkinModel& target, ISkinModel& source) {
  if (&target == &source) return;
  const ISkinDynamicObjectsDictionary& sourceObjects = source.GetObjects();
  const ISkinDynamicObjectsDictionary& targetObjects = target.GetObjects();
  // The ids are gathered first: removing from target may run listeners that
  // change either model.
  std::vector<std::string> ids;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> iterator(sourceObjects.CreateIdIterator());
  for (iterator->Reset(); !iterator->IsDone(); iterator->Next()) ids.emplace_back(iterator->GetValue());
  iterator.reset();
  for (const std::string& id : ids) {
    Runtime::IDynamicObject* own = sourceObjects.GetObject(id.c_str());
    if (own != nullptr && targetObjects.GetObject(id.c_str()) == own) target.RemoveObject(id.c_str());
  }
}

}  // namespace AppEngine
}  // namespace Pollux
