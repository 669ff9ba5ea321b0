// A listener of a dictionary's added or removed event that runs a call with
// each entry told, for as long as it lives.
#pragma once

#include <functional>
#include <utility>

#include "skin/model/DynamicObjectsDictionary.h"

namespace Tests {

class CEntryListener : public Pollux::Core::TIArgCommand<Pollux::AppEngine::ISkinDynamicObjectsDictionary::Entry&> {
 public:
  using Entry = Pollux::AppEngine::ISkinDynamicObjectsDictionary::Entry;

  CEntryListener(Pollux::Core::TIArgEventProvider<Entry&>& event, std::function<void(Entry&)> call)
      : m_event(event), m_call(std::move(call)) {
    m_event.AppendListener(*this);
  }
  CEntryListener(const CEntryListener&) = delete;
  CEntryListener& operator=(const CEntryListener&) = delete;
  ~CEntryListener() override { m_event.RemoveListener(*this); }

  void Execute(Entry& entry) override { m_call(entry); }

 private:
  Pollux::Core::TIArgEventProvider<Entry&>& m_event;
  std::function<void(Entry&)> m_call;
};

}  // namespace Tests
