// The framework's iterators over standard containers. Each holds a position
// in a container it does not own; the container must outlive the iterator
// and must not change while it is used. Extract turns an element into the
// value or interface pointer handed out.
#pragma once

#include <iterator>
#include <type_traits>

#include "core/containers/Iterator.h"

namespace Pollux {
namespace Containers {

// An element converted to V.
template <class V>
struct TStdElementValue {
  template <class E>
  V operator()(E& element) const {
    return element;
  }
};

// The address of an element, or the element itself when it is a pointer,
// seen as an I*.
template <class I>
struct TStdElementAddress {
  template <class E>
  I* operator()(E& element) const {
    if constexpr (std::is_pointer<std::remove_cv_t<E>>::value)
      return element;
    else
      return &element;
  }
};

template <class V, class Container, class Extract = TStdElementValue<V>>
class TStdConstValueIterator : public virtual IConstValueIterator<V> {
 public:
  explicit TStdConstValueIterator(const Container& container) : m_container(&container) {}

  bool IsDone() const override { return m_done; }
  void Stop() override { m_done = true; }
  void Reset() override {
    m_position = m_container->begin();
    m_done = m_position == m_container->end();
  }
  void Next() override {
    if (!m_done && ++m_position == m_container->end()) m_done = true;
  }
  V GetValue() const override { return Extract()(*m_position); }

 private:
  const Container* m_container;
  typename Container::const_iterator m_position{};
  bool m_done = true;
};

template <class I, class Container, class Extract = TStdElementAddress<const I>>
class TStdConstIterator : public virtual IConstIterator<I> {
 public:
  explicit TStdConstIterator(const Container& container) : m_container(&container) {}

  bool IsDone() const override { return m_done; }
  void Stop() override { m_done = true; }
  void Reset() override {
    m_position = m_container->begin();
    m_done = m_position == m_container->end();
  }
  void Next() override {
    if (!m_done && ++m_position == m_container->end()) m_done = true;
  }
  const I* GetCurrent() const override { return Extract()(*m_position); }

 private:
  const Container* m_container;
  typename Container::const_iterator m_position{};
  bool m_done = true;
};

// Shared by the writable iterators: a position in a non-const container.
template <class I, class Container, class Extract>
class TStdIteratorBase : public virtual IIterator<I> {
 public:
  explicit TStdIteratorBase(Container& container) : m_container(&container) {}

  bool IsDone() const override { return m_done; }
  void Stop() override { m_done = true; }
  void Reset() override {
    m_position = m_container->begin();
    m_done = m_position == m_container->end();
  }
  void Next() override {
    if (!m_done && ++m_position == m_container->end()) m_done = true;
  }
  const I* GetCurrent() const override { return Extract()(*m_position); }
  I* GetCurrent() override { return Extract()(*m_position); }

 protected:
  Container* m_container;
  typename Container::iterator m_position{};
  bool m_done = true;
};

template <class I, class Container, class Extract = TStdElementAddress<I>>
class TStdIterator : public TStdIteratorBase<I, Container, Extract> {
 public:
  using TStdIteratorBase<I, Container, Extract>::TStdIteratorBase;
};

template <class I, class Container, class Extract = TStdElementAddress<I>>
class TStd2WaysIterator : public TStdIteratorBase<I, Container, Extract>, public virtual I2WaysIterator<I> {
 public:
  using TStdIteratorBase<I, Container, Extract>::TStdIteratorBase;

  void ResetToLast() override {
    this->m_done = this->m_container->begin() == this->m_container->end();
    if (!this->m_done) this->m_position = std::prev(this->m_container->end());
  }
  void Previous() override {
    if (this->m_done) return;
    if (this->m_position == this->m_container->begin())
      this->m_done = true;
    else
      --this->m_position;
  }
};

}  // namespace Containers
}  // namespace Pollux
