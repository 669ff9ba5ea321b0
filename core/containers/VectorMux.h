// Views that show two vectors as one: the first source's elements, then the
// second's. Both counts are asked afresh on every call. Neither source may be
// null; both must outlive the view.
#pragma once

#include <utility>

#include "core/containers/ValueVector.h"
#include "core/containers/Vector.h"

namespace Pollux {
namespace Containers {

template <class V, class Source = IConstValueVector<V>>
class TConstValueVectorMux : public virtual IConstValueVector<V> {
 public:
  TConstValueVectorMux(const Source* first, const Source* second) : m_first(first), m_second(second) {}

  int GetCount() const override { return m_first->GetCount() + m_second->GetCount(); }
  V GetValue(int index) const override {
    const int firstCount = m_first->GetCount();
    return index < firstCount ? m_first->GetValue(index) : m_second->GetValue(index - firstCount);
  }
  void Swap() { std::swap(m_first, m_second); }

 private:
  const Source* m_first;
  const Source* m_second;
};

template <class I, class Source = IConstVector<I>>
class TConstVectorMux : public virtual IConstVector<I> {
 public:
  TConstVectorMux(const Source* first, const Source* second) : m_first(first), m_second(second) {}

  // Exchanges the sources: the view then shows second-then-first.
  virtual void Swap() { std::swap(m_first, m_second); }
  int GetCount() const override { return m_first->GetCount() + m_second->GetCount(); }
  const I* GetAt(int index) const override {
    const int firstCount = m_first->GetCount();
    return index < firstCount ? m_first->GetAt(index) : m_second->GetAt(index - firstCount);
  }

 private:
  const Source* m_first;
  const Source* m_second;
};

template <class I, class Source = IVector<I>>
class TVectorMux : public TConstVectorMux<I, Source>, public virtual IVector<I> {
 public:
  TVectorMux(Source* first, Source* second)
      : TConstVectorMux<I, Source>(first, second), m_first(first), m_second(second) {}

  void Swap() override {
    TConstVectorMux<I, Source>::Swap();
    std::swap(m_first, m_second);
  }
  using TConstVectorMux<I, Source>::GetAt;
  I* GetAt(int index) override {
    const int firstCount = m_first->GetCount();
    return index < firstCount ? m_first->GetAt(index) : m_second->GetAt(index - firstCount);
  }

 private:
  Source* m_first;
  Source* m_second;
};

}  // namespace Containers
}  // namespace Pollux
