// Records, in order, the value-changed, captured and released events of a
// capture value (or of anything offering some of these events). Declare it
// after the observed object, so that it detaches first.
#pragma once

#include <string>
#include <vector>

#include "core/events/EventProvider.h"

namespace Pollux {
namespace Testing {

class CEventLog {
 public:
  std::vector<std::string> entries;
  int Count(const std::string& label) const {
    int count = 0;
    for (const std::string& entry : entries) count += entry == label ? 1 : 0;
    return count;
  }
  void Clear() { entries.clear(); }
};

// One label written into a log at every notification of one provider.
class CLogListener : public Core::ICommand {
 public:
  CLogListener(CEventLog& log, Core::IEventProvider& provider, const char* label)
      : m_log(log), m_provider(provider), m_label(label) {
    m_provider.AppendListener(*this);
  }
  CLogListener(const CLogListener&) = delete;
  CLogListener& operator=(const CLogListener&) = delete;
  ~CLogListener() override { m_provider.RemoveListener(*this); }
  void Execute() override { m_log.entries.push_back(m_label); }

 private:
  CEventLog& m_log;
  Core::IEventProvider& m_provider;
  std::string m_label;
};

// "changed", "captured" and "released" of one capture value.
class CCaptureEventLog : public CEventLog {
 public:
  template <class V>
  explicit CCaptureEventLog(V& value)
      : m_changed(*this, value.GetValueChangedEvent(), "changed"),
        m_captured(*this, value.GetCapturedEvent(), "captured"),
        m_released(*this, value.GetReleasedEvent(), "released") {}
  int Changed() const { return Count("changed"); }
  int Captured() const { return Count("captured"); }
  int Released() const { return Count("released"); }

 private:
  CLogListener m_changed;
  CLogListener m_captured;
  CLogListener m_released;
};

}  // namespace Testing
}  // namespace Pollux
