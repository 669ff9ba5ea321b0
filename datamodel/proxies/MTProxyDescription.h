#pragma once

// The description a cross-thread proxy answers: its own copy of the
// source's, taken on the source thread when the proxy connects and kept up
// to date like the value (a change of the source's description is copied on
// the source thread, left pending, and taken over by an update posted to the
// target thread, which notifies the copy's changed event there). So the
// target thread never reads an object of the source thread, and the proxy
// keeps describing its value after the source has gone.

#include <memory>

#include "core/threads/AutoLock.h"
#include "core/threads/CriticalSection.h"
#include "dsp/descriptions/CopyDescription.h"
#include "dsp/descriptions/CurveInfo.h"
#include "dsp/descriptions/ParamInfo.h"
#include "dsp/descriptions/StringInfo.h"
#include "dsp/descriptions/SurfaceInfo.h"

namespace Pollux {
namespace DataModel {

// The concrete description that holds a copy of an Info.
template <class Info>
struct TDescriptionCopy;
template <>
struct TDescriptionCopy<Objects::IConstParamInfo> {
  using Type = Objects::CParamInfo;
};
template <>
struct TDescriptionCopy<Objects::IConstStringInfo> {
  using Type = Objects::CStringInfo;
};
template <>
struct TDescriptionCopy<Objects::IConstCurveInfo> {
  using Type = Objects::CCurveInfo;
};
template <>
struct TDescriptionCopy<Objects::IConstSurfaceInfo> {
  using Type = Objects::CSurfaceInfo;
};

template <class Info>
class TMTProxyDescription {
 public:
  using Copy = typename TDescriptionCopy<Info>::Type;

  // The thread that may read the source (the source thread, or any thread
  // once the source's thread has ended): takes the source's description.
  void Take(const Info& source) { Audio::DSP::CopyDescription(m_own, source); }
  // Source thread: a copy of the source's changed description waits for the
  // target thread; true when none was waiting, so that one update is posted
  // however often it changes.
  bool Record(const Info& source) {
    std::unique_ptr<Copy> copy(new Copy);
    Audio::DSP::CopyDescription(*copy, source);
    Core::CAutoLock lock(m_lock);
    const bool first = m_pending == nullptr;
    m_pending.swap(copy);
    return first;
  }
  // Target thread: the waiting copy, if any, becomes the description, whose
  // changed event notifies.
  void Update() {
    std::unique_ptr<Copy> taken;
    {
      Core::CAutoLock lock(m_lock);
      taken.swap(m_pending);
    }
    if (taken) Audio::DSP::CopyDescription(m_own, *taken);
  }

  // Target thread.
  const Info& Get() const { return m_own; }
  Info& Get() { return m_own; }

 private:
  Copy m_own;
  System::CCriticalSection m_lock;
  std::unique_ptr<Copy> m_pending;  // guarded by m_lock
};

}  // namespace DataModel
}  // namespace Pollux
