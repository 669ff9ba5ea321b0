#pragma once

// A function object built from n function objects held in numbered slots,
// each possibly empty. The aggregate destroys the functions in its slots when
// it owns them. Saved as the object item "functions": a list with prefix
// "item" of typed-object records, one per slot ("isNull" for an empty slot).

#include "core/containers/Count.h"
#include "core/containers/DynamicVector.h"
#include "core/serialization/TypeSerializer.h"
#include "core/serialization/VectorSerializer.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace Math {

template <class I>
class TNFunctionsAggregate : public virtual I, public virtual Containers::ICount {
 public:
  // n empty slots.
  explicit TNFunctionsAggregate(int count = 0, bool owned = false)
      : m_functions(count > 0 ? count : 0), m_owned(owned) {
    for (int i = 0; i < m_functions.size; ++i) m_functions[i] = nullptr;
  }
  // Clones every non-empty slot and owns the clones.
  TNFunctionsAggregate(const TNFunctionsAggregate& other) : m_functions(other.m_functions.size), m_owned(true) {
    for (int i = 0; i < m_functions.size; ++i)
      m_functions[i] = other.m_functions[i] ? other.m_functions[i]->Clone() : nullptr;
  }
  TNFunctionsAggregate& operator=(const TNFunctionsAggregate&) = delete;
  ~TNFunctionsAggregate() override { DestroyOwned(0); }

  // A copy (see the copy constructor) of the concrete class.
  virtual TNFunctionsAggregate* CloneAggregate() const = 0;
  I* Clone() const override { return CloneAggregate(); }

  int GetCount() const override { return m_functions.size; }
  // Fewer slots: the removed ones are emptied (destroyed when owned). More:
  // the new slots are empty.
  void SetCount(int count) override {
    if (count < 0) count = 0;
    const int oldCount = m_functions.size;
    if (count < oldCount) DestroyOwned(count);
    m_functions.SetSize(count, true);
    for (int i = oldCount; i < count; ++i) m_functions[i] = nullptr;
    OnFunctionsChanged();
  }

  I* GetFunction(int index) const { return m_functions[index]; }
  // Ignored for an index outside the slots. The slot's old function is
  // destroyed when owned; the aggregate's flag says whether it owns the new.
  void SetFunction(int index, I* function) {
    if (index < 0 || index >= m_functions.size) return;
    if (m_owned && m_functions[index] != function) delete m_functions[index];
    m_functions[index] = function;
    OnFunctionsChanged();
  }
  bool IsOwned() const { return m_owned; }

  bool Serialize(Serialization::IWriteDataStream& stream) const override {
    Core::TDynamicVector<Serialization::CTypeSerializer> writers(m_functions.size);
    for (int i = 0; i < m_functions.size; ++i) writers[i].SetObject(m_functions[i]);
    Serialization::TVectorSerializer<Core::TDynamicVector<Serialization::CTypeSerializer>> list(writers, "item");
    return stream.WriteObject("functions", list);
  }

  bool DeSerialize(Serialization::IReadDataStream& stream) override {
    const bool ok = ReadFunctions(stream);
    OnFunctionsChanged();
    return ok;
  }

 protected:
  // Called whenever the slots change (count, a slot's function, a read), so
  // that a derived class can follow them.
  virtual void OnFunctionsChanged() {}

  // Empties the slots from `first` on, destroying their functions when owned.
  void DestroyOwned(int first) {
    for (int i = first; i < m_functions.size; ++i) {
      if (m_owned) delete m_functions[i];
      m_functions[i] = nullptr;
    }
  }

  Core::TDynamicVector<I*, Core::CStepGrowthStrategy, Core::TMemoryCopier<I*>> m_functions;
  bool m_owned;

 private:
  bool ReadFunctions(Serialization::IReadDataStream& stream) {
    const bool incremental = stream.IsIncremental();
    // Reading never changes borrowed functions: own copies of them first.
    if (!m_owned && incremental) {
      for (int i = 0; i < m_functions.size; ++i)
        if (m_functions[i]) m_functions[i] = m_functions[i]->Clone();
      m_owned = true;
    }

    const int oldCount = m_functions.size;
    typedef Serialization::TRuntimeDeSerializer<I> Reader;
    Core::TDynamicVector<Reader> readers(oldCount);
    for (int i = 0; i < oldCount; ++i) readers[i].SetObject(m_owned ? m_functions[i] : nullptr);

    Serialization::TDynamicVectorDeSerializer<Core::TDynamicVector<Reader>> list(readers, "item");
    if (stream.ReadObject("functions", list)) {
      const int count = readers.size;
      if (count < oldCount) DestroyOwned(count);
      m_functions.SetSize(count, true);
      for (int i = oldCount; i < count; ++i) m_functions[i] = nullptr;
      for (int i = 0; i < count; ++i) {
        I* function = readers[i].GetObject();
        if (function || readers[i].HasReadNullRecord()) {
          if (m_owned && m_functions[i] != function) delete m_functions[i];
          m_functions[i] = function;
        }
      }
      m_owned = true;
      return true;
    }

    // Failed: drop what this read created and did not place.
    for (int i = 0; i < readers.size; ++i) {
      I* function = readers[i].GetObject();
      const bool held = i < oldCount && function == m_functions[i];
      if (function && !held) delete function;
    }
    if (!incremental) {
      DestroyOwned(0);
      m_functions.SetSize(0, true);
    }
    return incremental;
  }
};

}  // namespace Math
}  // namespace Pollux
