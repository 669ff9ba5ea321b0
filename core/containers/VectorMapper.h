// A view that gathers elements from several vectors: element i is element
// index_i of source_i. Owns nothing; the sources must outlive it.
#pragma once

#include <vector>

#include "core/containers/Vector.h"

namespace Pollux {
namespace Containers {

template <class I, class Source = IConstVector<I>>
class TConstVectorMapper : public virtual IConstVector<I> {
 public:
  struct Entry {
    const Source* source;
    int index;
  };

  TConstVectorMapper() = default;
  // count entries, all empty (reading as null) until set.
  explicit TConstVectorMapper(int count) : m_entries(std::size_t(count > 0 ? count : 0), Entry{nullptr, 0}) {}

  void SetEntryCount(int count) { m_entries.resize(std::size_t(count > 0 ? count : 0), Entry{nullptr, 0}); }
  void SetEntry(int position, const Source* source, int index) {
    m_entries[std::size_t(position)] = Entry{source, index};
  }
  void AddEntry(const Source* source, int index) { m_entries.push_back(Entry{source, index}); }
  const Entry& GetEntry(int position) const { return m_entries[std::size_t(position)]; }

  int GetCount() const override { return int(m_entries.size()); }
  // Null outside 0..count - 1 and for an empty entry.
  const I* GetAt(int index) const override {
    if (index < 0 || index >= GetCount()) return nullptr;
    const Entry& entry = m_entries[std::size_t(index)];
    return entry.source != nullptr ? entry.source->GetAt(entry.index) : nullptr;
  }

 private:
  std::vector<Entry> m_entries;
};

}  // namespace Containers
}  // namespace Pollux
