/*
 * Builds and copies a default input/output configuration together with the list of alternatives to
 * it and a tag. The default is the CIOConfiguration base itself, so the constructors settle it
 * first and fill the list afterwards. Constructors given a plain array of alternatives pass it to
 * SetAlternatives, while copying from another description reads its list through the interface.
 */
#include "dsp/descriptions/ProcessInfo.h"

#include <algorithm>

namespace Pollux {
namespace Audio {
namespace DSP {

namespace {

// The widest input and output counts among the alternatives.
int WidestInputs(int count, const CIOConfiguration* alternatives) {
  int widest = 0;
  // A null array or a count of zero or less skips the loop, so the width is 0.
  for (int i = 0; alternatives != nullptr && i < count; ++i)
    widest = std::max(widest, alternatives[i].GetInputs().GetCount());
  return widest;
}

int WidestOutputs(int count, const CIOConfiguration* alternatives) {
  int widest = 0;
  for (int i = 0; alternatives != nullptr && i < count; ++i)
    widest = std::max(widest, alternatives[i].GetOutputs().GetCount());
  return widest;
}

}  // namespace

CProcessInfo::CProcessInfo(int inputCount, int outputCount, const CInputInfo* inputTemplates,
                           const COutputInfo* outputTemplates)
    : CIOConfiguration(inputCount, outputCount, inputTemplates, outputTemplates) {}

CProcessInfo::CProcessInfo(int inputCount, int outputCount, const CInputInfo* inputTemplates,
                           const COutputInfo* outputTemplates, int inputBusCount, int outputBusCount,
                           const CBusInfo* inputBusTemplates, const CBusInfo* outputBusTemplates)
    : CIOConfiguration(inputCount, outputCount, inputTemplates, outputTemplates, inputBusCount, outputBusCount,
                       inputBusTemplates, outputBusTemplates) {}

CProcessInfo::CProcessInfo(const IIOConfiguration& defaultConfiguration, int alternativeCount,
                           const CIOConfiguration* alternatives, int tag)
    : CIOConfiguration(defaultConfiguration), m_tag(tag) {
  SetAlternatives(alternativeCount, alternatives);
}

// Inputs and outputs are widened separately, so the default may equal none of the alternatives: (1
// in, 4 out) and (3 in, 2 out) give 3 in, 4 out. The widths come from the caller's array because
// the base is built before m_alternatives exists.
CProcessInfo::CProcessInfo(int alternativeCount, const CIOConfiguration* alternatives, int tag)
    : CIOConfiguration(WidestInputs(alternativeCount, alternatives), WidestOutputs(alternativeCount, alternatives)),
      m_tag(tag) {
  SetAlternatives(alternativeCount, alternatives);
}

CProcessInfo::CProcessInfo(const IProcessInfo& source)
    : CIOConfiguration(static_cast<const IIOConfiguration&>(source)), m_tag(source.GetConfigurationTag()) {
  const Containers::IVector<IIOConfiguration>& alternatives = source.GetAlternativeConfigurations();
  m_alternatives.SetCount(alternatives.GetCount());
  for (int i = 0; i < m_alternatives.GetCount(); ++i) {
    const IIOConfiguration* alternative = alternatives.GetAt(i);
    // A null entry is skipped but keeps its slot, so an index means the same alternative in both
    // lists.
    if (alternative != nullptr) m_alternatives.GetItem(i) = CIOConfiguration(*alternative);
  }
}

CProcessInfo::CProcessInfo(const CProcessInfo& source) : CProcessInfo(static_cast<const IProcessInfo&>(source)) {}

CProcessInfo& CProcessInfo::operator=(const CProcessInfo& source) {
  if (this != &source) {
    CIOConfiguration::operator=(source);
    m_alternatives = source.m_alternatives;
    m_tag = source.m_tag;
  }
  return *this;
}

void CProcessInfo::SetAlternatives(int count, const CIOConfiguration* alternatives) {
  // Clamp before SetCount: a null array with count 3 must give an empty list, not three slots to
  // be read from null.
  if (alternatives == nullptr || count < 0) count = 0;
  m_alternatives.SetCount(count);
  for (int i = 0; i < count; ++i) m_alternatives.GetItem(i) = alternatives[i];
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
