// Views that show a slice of another vector: element i of the view is
// element start + i of the source. A count of -1 shows everything from start
// on the source's side (the source's own count is reported). Views own
// nothing; the source must outlive them.
#pragma once

#include "core/containers/ValueVector.h"
#include "core/containers/Vector.h"

namespace Pollux {
namespace Containers {

// The slice bookkeeping shared by the adapters.
template <class Source>
class TSliceView {
 public:
  TSliceView() = default;
  TSliceView(Source* source, int start, int count) : m_start(start), m_count(count), m_source(source) {}

  void SetSource(Source* source) { m_source = source; }
  void SetRange(int start, int count) {
    m_start = start;
    m_count = count;
  }
  Source* GetSource() const { return m_source; }
  int GetStart() const { return m_start; }

 protected:
  int SliceCount() const {
    if (m_count != -1) return m_count;
    return m_source != nullptr ? m_source->GetCount() : 0;
  }

  int m_start = 0;
  int m_count = 0;
  Source* m_source = nullptr;
};

template <class V, class Source = IConstValueVector<V>, class Converter = TIdentityConverter>
class TConstValueVectorAdapter : public virtual IConstValueVector<V>, public TSliceView<const Source> {
 public:
  TConstValueVectorAdapter() = default;
  explicit TConstValueVectorAdapter(const Source* source, int start = 0, int count = -1)
      : TSliceView<const Source>(source, start, count) {}

  int GetCount() const override { return this->SliceCount(); }
  V GetValue(int index) const override { return Converter::Convert(this->m_source->GetValue(this->m_start + index)); }
};

template <class I, class J = I, class Source = IConstVector<J>, class Converter = TIdentityConverter>
class TConstVectorAdapter : public virtual IConstVector<I>, public TSliceView<const Source> {
 public:
  TConstVectorAdapter() = default;
  explicit TConstVectorAdapter(const Source* source, int start = 0, int count = -1)
      : TSliceView<const Source>(source, start, count) {}

  int GetCount() const override { return this->SliceCount(); }
  const I* GetAt(int index) const override {
    return Converter::Convert(static_cast<const Source*>(this->m_source)->GetAt(this->m_start + index));
  }
};

template <class I, class J = I, class Source = IVector<J>, class Converter = TIdentityConverter>
class TVectorAdapter : public virtual IVector<I>, public TSliceView<Source> {
 public:
  TVectorAdapter() = default;
  explicit TVectorAdapter(Source* source, int start = 0, int count = -1) : TSliceView<Source>(source, start, count) {}

  int GetCount() const override { return this->SliceCount(); }
  const I* GetAt(int index) const override {
    return Converter::Convert(static_cast<const Source*>(this->m_source)->GetAt(this->m_start + index));
  }
  I* GetAt(int index) override { return Converter::Convert(this->m_source->GetAt(this->m_start + index)); }
};

}  // namespace Containers
}  // namespace Pollux
