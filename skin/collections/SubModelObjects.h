#pragma once

#include "skin/model/SkinModel.h"

namespace Pollux {
namespace AppEngine {

// Takes out of target every object that source holds and that target holds
// under the same id as that very object: a sub-model's objects leave the
// model they were added to, and an object of target that merely shares an
// id with one of source (the sub-model's own was refused when it was added)
// stays. source is not changed.
void RemoveSubModelObjects(ISkinModel& target, ISkinModel& source);

}  // namespace AppEngine
}  // namespace Pollux
