// A description list that copies another one and relabels its channel
// markers: in each name the first "(L)" becomes the first text, or, when
// there is none, the first "(R)" becomes the second text. Other names are
// copied unchanged. The list is built once, at construction.
#pragma once

#include "core/text/CharString.h"
#include "core/containers/DynamicCollection.h"
#include "core/containers/Vector.h"
#include "dsp/descriptions/CopyDescription.h"

#include <cstring>

namespace Pollux {
namespace Audio {
namespace DSP {

template <class C, class I, class V = Containers::IConstVector<I>>
class TStereoToMidSideInfo : public CoreUtilities::TDynamicCollection<C, I, V> {
 public:
  TStereoToMidSideInfo(const Containers::IConstVector<I>& source, const char* firstText, const char* secondText)
      : m_firstText(firstText), m_secondText(secondText) {
    const int n = source.GetCount();
    this->SetCount(n);
    for (int i = 0; i < n; ++i) {
      const I& item = *source.GetAt(i);
      C& copy = this->GetItem(i);
      CopyDescription(copy, item);
      Core::CCharString name(item.GetName());
      if (Relabel(name)) copy.SetName(name.GetCString());
    }
  }

  const char* GetFirstText() const { return m_firstText.GetCString(); }
  const char* GetSecondText() const { return m_secondText.GetCString(); }

 private:
  bool Relabel(Core::CCharString& name) const {
    if (ReplaceFirst(name, "(L)", m_firstText)) return true;
    return ReplaceFirst(name, "(R)", m_secondText);
  }

  static bool ReplaceFirst(Core::CCharString& name, const char* marker, const Core::CCharString& text) {
    const int at = name.Find(marker, 0);
    if (at < 0) return false;
    const int markerLength = int(std::strlen(marker));
    Core::CCharString result;
    result.AssignLeft(name, at, false);
    result.AppendString(text, false);
    result.Append(name.GetCString() + at + markerLength, false);
    name = result;
    return true;
  }

  Core::CCharString m_firstText;
  Core::CCharString m_secondText;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
