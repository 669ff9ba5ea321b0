#pragma once

// Making the exposed objects of one skin model visible in another, each under
// the source model's id, a full stop and the object's id (the object's id
// alone when the source model has none).

#include "skin/model/SkinModel.h"
#include "skin/model/SkinModelExposure.h"

namespace Pollux {
namespace AppEngine {

// Across threads: registers in target, owned by target, one cross-thread
// proxy per exposed surface, curve, parameter and string of source (the
// writable kind when the object offers it); custom properties and other
// objects are not mirrored. With a filter, an object whose mask for its key
// is zero is skipped, and a surface, curve or parameter is registered with
// its mask (a string with 0x07); without one, everything with 0x07. Runs on
// the target model's thread and waits for the source model's thread. Each
// proxy checks and watches its object's entry in the exposed objects of
// source in the source-thread step that connects it: an object that left
// before that step is never read, and its proxy is lost from the start; one
// that leaves later loses its proxy then (MTProxyBase.h). True when every
// registration succeeded (a key already taken fails it; the other objects
// are still mirrored). source must outlive the proxies.
bool ProxySkinModelObjects(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* filter);

// On one thread: adds the exposed objects of source themselves to the
// object dictionary of target, unowned; with a filter only those whose curve
// mask for their key is not zero. True when every addition succeeded.
// source must outlive every use of them through target.
bool ShareSkinModelObjects(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* filter);

}  // namespace AppEngine
}  // namespace Pollux
