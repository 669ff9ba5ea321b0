// Forward (and two-way) iterators over values or over objects seen through
// an interface. A fresh iterator is done until Reset moves it to the first
// element; Next after the last element, and Stop, make it done. Values and
// elements may only be read while not done:
//   for (it->Reset(); !it->IsDone(); it->Next()) use(it->GetValue());
#pragma once

namespace Pollux {
namespace Containers {

template <class V>
class IConstValueIterator {
 public:
  virtual bool IsDone() const = 0;
  virtual void Stop() = 0;
  virtual void Reset() = 0;
  virtual void Next() = 0;
  virtual V GetValue() const = 0;
  virtual ~IConstValueIterator() = default;
};

template <class I>
class IConstIterator {
 public:
  virtual bool IsDone() const = 0;
  virtual void Stop() = 0;
  virtual void Reset() = 0;
  virtual void Next() = 0;
  virtual const I* GetCurrent() const = 0;
  virtual ~IConstIterator() = default;
};

template <class I>
class IIterator : public virtual IConstIterator<I> {
 public:
  using IConstIterator<I>::GetCurrent;
  virtual I* GetCurrent() = 0;
};

// ResetToLast positions on the last element; Previous from the first element
// makes the iterator done.
template <class I>
class TIConst2WaysIterator : public virtual IConstIterator<I> {
 public:
  virtual void ResetToLast() = 0;
  virtual void Previous() = 0;
};

template <class I>
class I2WaysIterator : public virtual IIterator<I>, public virtual TIConst2WaysIterator<I> {};

}  // namespace Containers
}  // namespace Pollux
