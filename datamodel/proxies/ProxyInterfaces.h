#pragma once

// Proxies: capture objects that stand in for a source capture object of the
// same kind, raising the source's changes as their own events on their own
// side and at their own pace, and carrying writes and capture gestures back
// to the source. A proxy refers to its source without owning it.

#include "core/timers/RefreshTime.h"

namespace Pollux {
namespace DataModel {

class IProxyValueUpdate {
 public:
  // Applies what the source signalled since the last update and raises the
  // proxy's own events for it.
  virtual void UpdateValue() = 0;
  virtual ~IProxyValueUpdate() = default;
};

// C is a read-only capture object interface TIConstCaptureObject<T, Info>,
// W the writable TICaptureObject<T, Info> of the same T and Info.
template <class C>
class TIConstCaptureObjectProxy : public virtual C, public virtual IProxyValueUpdate {};

template <class C, class W>
class TICaptureObjectProxy : public virtual TIConstCaptureObjectProxy<C>, public virtual W {};

// Proxies refreshed by a periodic timer.
template <class C>
class TIConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectProxy<C>,
                                       public virtual Core::IRefreshTime {};

template <class C, class W>
class TICaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<C>,
                                  public virtual TICaptureObjectProxy<C, W> {};

}  // namespace DataModel
}  // namespace Pollux
