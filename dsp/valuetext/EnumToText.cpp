/*
 * Maps between numbers and a fixed list of labels. The constructor cuts the list into m_labels
 * once; afterwards both directions only read that vector and m_offset, one turning a value into an
 * index, the other a found index back into a value.
 */
#include "dsp/valuetext/EnumToText.h"

#include "core/text/TextUtilities.h"
#include "dsp/descriptions/OwnedText.h"

#include <cmath>
#include <cstring>

namespace Pollux {
namespace DataModel {
namespace Objects {

namespace {
const char kOutOfBounds[] = "Out Of Bounds";
}  // namespace

CEnumToText::CEnumToText(const char* labels, int offset) : m_offset(offset) {
  if (labels == nullptr || *labels == '\0') return;
  // Counted first, so that the labels are placed once rather than moved at
  // every one added.
  int count = 1;
  // Labels are one more than the separators: "a;;b" has two ';' and so three labels.
  for (const char* c = std::strchr(labels, ';'); c != nullptr && count < kMaxLabels; c = std::strchr(c + 1, ';')) {
    ++count;
  }
  m_labels.SetSize(count, false);
  const char* start = labels;
  for (int index = 0; index < count; ++index) {
    const char* end = std::strchr(start, ';');
    const int length = end != nullptr ? static_cast<int>(end - start) : static_cast<int>(std::strlen(start));
    m_labels[index].Clear(false);
    m_labels[index].AppendChars(start, length, false);
    // The last label has no ';' behind it, so start cannot be moved on from a null end.
    if (end == nullptr) break;
    start = end + 1;
  }
}

CEnumToText::CEnumToText(const CEnumToText& other)
    : IParamValueToText(), m_labels(other.m_labels), m_offset(other.m_offset) {}

IParamValueToText* CEnumToText::Clone() const { return new CEnumToText(*this); }

void CEnumToText::ValueToText(double value, char*& text) const {
  // With offset 2, 3.6 gives trunc(4.1) - 2 = 2, the third label. The index stays a double until
  // its range is checked, so a huge value or NaN never reaches the cast to int.
  const double index = std::trunc(value + 0.5) - m_offset;
  if (index >= 0 && index < m_labels.GetSize()) {
    text = CopyOwnedText(m_labels[static_cast<int>(index)].GetCString());
  } else {
    text = CopyOwnedText(kOutOfBounds);
  }
}

bool CEnumToText::TextToValue(const char* text, double& value) const {
  if (text == nullptr) return false;
  for (int i = 0; i < m_labels.GetSize(); ++i) {
    // The first match wins when a label occurs twice.
    if (m_labels[i].EqualsText(text)) {
      value = static_cast<double>(m_offset) + i;
      return true;
    }
  }
  return CoreUtilities::ParseValueText(text, &value, 1);
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
