// Objects the owner keeps elsewhere, shown as a value vector of references.
#pragma once

#include "core/containers/DynamicVector.h"
#include "core/containers/ValueVector.h"

namespace Pollux {
namespace Containers {

template <class T, class V = const T&>
class TPointersValueVector : public virtual IConstValueVector<V> {
 public:
  // count null pointers; the owner stores the objects before they are read.
  explicit TPointersValueVector(int count = 0) : m_pointers(count) { ClearFrom(0); }

  void SetPointerCount(int count) {
    const int old = m_pointers.size;
    m_pointers.SetSize(count, true);
    ClearFrom(old < count ? old : count);
  }
  void SetPointer(int index, T* object) { m_pointers.data[index] = object; }
  T* GetPointer(int index) const { return m_pointers.data[index]; }

  int GetCount() const override { return m_pointers.size; }
  V GetValue(int index) const override { return *m_pointers.data[index]; }

 private:
  void ClearFrom(int first) {
    for (int i = first; i < m_pointers.size; ++i) m_pointers.data[i] = nullptr;
  }

  Core::TDynamicVector<T*, Core::CStepGrowthStrategy, Core::TMemoryCopier<T*>> m_pointers;
};

}  // namespace Containers
}  // namespace Pollux
