// Descriptions a composite filter makes itself (copies under a new name,
// on/off switches), shown as a read-only vector. Each description is held
// on its own, so it keeps its address while others are added.
#pragma once

#include <memory>
#include <vector>

#include "core/containers/Vector.h"
#include "dsp/descriptions/CopyDescription.h"

namespace Pollux {
namespace Audio {
namespace DSP {

template <class C, class I>
class TOwnedDescriptions : public virtual Containers::IConstVector<I> {
 public:
  TOwnedDescriptions() = default;
  TOwnedDescriptions(const TOwnedDescriptions& other) : Containers::IConstCount(), Containers::IConstVector<I>() {
    m_items.reserve(other.m_items.size());
    for (const auto& item : other.m_items) Add(*item);
  }
  TOwnedDescriptions& operator=(const TOwnedDescriptions&) = delete;

  int GetCount() const override { return int(m_items.size()); }
  // Null outside 0..count - 1.
  const I* GetAt(int index) const override {
    return index >= 0 && index < GetCount() ? m_items[std::size_t(index)].get() : nullptr;
  }

  // Appends a complete copy of source; returns its index.
  int Add(const I& source) {
    std::unique_ptr<C> copy(new C());
    CopyDescription(*copy, source);
    return Add(std::move(copy));
  }
  int Add(std::unique_ptr<C> description) {
    m_items.push_back(std::move(description));
    return GetCount() - 1;
  }

 private:
  std::vector<std::unique_ptr<C>> m_items;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
