// A description list that doubles the items of another one for a stereo pair
// of mono filters: items first..last appear twice, first with " (L)" and
// then with " (R)" appended to their names; the items before and after that
// range are copied once, unchanged. The list is built once, at construction.
#pragma once

#include "core/text/CharString.h"
#include "core/containers/DynamicCollection.h"
#include "core/containers/Vector.h"
#include "dsp/descriptions/CopyDescription.h"

namespace Pollux {
namespace Audio {
namespace DSP {

template <class C, class I, class V = Containers::IConstVector<I>>
class TMonoToStereoInfo : public CoreUtilities::TDynamicCollection<C, I, V> {
 public:
  // last = -1 stands for the source's last item.
  TMonoToStereoInfo(const Containers::IConstVector<I>& source, int first = 0, int last = -1)
      : m_first(first), m_last(last) {
    Build(source);
  }

  int GetFirstDoubled() const { return m_first; }
  int GetLastDoubled() const { return m_last; }

 private:
  void Build(const Containers::IConstVector<I>& source) {
    const int n = source.GetCount();
    int first = m_first < 0 ? 0 : m_first;
    int last = m_last == -1 ? n - 1 : m_last;
    if (last > n - 1) last = n - 1;
    if (first > last + 1) first = last + 1;
    const int doubled = last - first + 1;
    this->SetCount(n + doubled);
    int target = 0;
    for (int i = 0; i < first; ++i) Copy(*source.GetAt(i), target++, nullptr);
    for (int i = first; i <= last; ++i) Copy(*source.GetAt(i), target++, " (L)");
    for (int i = first; i <= last; ++i) Copy(*source.GetAt(i), target++, " (R)");
    for (int i = last + 1; i < n; ++i) Copy(*source.GetAt(i), target++, nullptr);
  }

  void Copy(const I& item, int target, const char* suffix) {
    C& copy = this->GetItem(target);
    CopyDescription(copy, item);
    if (suffix == nullptr) return;
    Core::CCharString name(item.GetName());
    name.Append(suffix, false);
    copy.SetName(name.GetCString());
  }

  int m_first;
  int m_last;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
