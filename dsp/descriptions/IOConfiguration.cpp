/*
 * Builds and copies a filter's channel and bus layout, held as four separate lists. The
 * constructors with counts size each list and fill it from optional templates, while copying and
 * assignment go through the interface getters and so work on descriptions of any implementation.
 * Both ways size a list first and then copy into its existing items, so no description is shared
 * with the source.
 */
#include "dsp/descriptions/IOConfiguration.h"

namespace Pollux {
namespace Audio {
namespace DSP {

namespace {

// Sizes the list to count and copies element i from templates[i] when given.
template <class List, class C>
void FillFromTemplates(List& list, int count, const C* templates) {
  // A negative count is treated as 0: -1 gives an empty list, and the loop below does not run.
  list.SetCount(count > 0 ? count : 0);
  if (templates == nullptr) return;
  // The array must hold at least count templates; with a count of 2, templates[0] and templates[1]
  // are read.
  for (int i = 0; i < list.GetCount(); ++i) list.GetItem(i).CopyFrom(templates[i]);
}

// Sizes the list to the source's count and copies every description.
template <class List, class I>
void CopyList(List& list, const Containers::IVector<I>& source) {
  list.SetCount(source.GetCount());
  for (int i = 0; i < list.GetCount(); ++i) {
    const I* element = source.GetAt(i);
    // A null element in the source still takes up its index here, so later items keep their
    // positions; its item just receives no copy.
    if (element != nullptr) list.GetItem(i).CopyFrom(*element);
  }
}

}  // namespace

// Passing 0 for both bus counts leaves the bus lists empty.
CIOConfiguration::CIOConfiguration(int inputCount, int outputCount, const CInputInfo* inputTemplates,
                                   const COutputInfo* outputTemplates)
    : CIOConfiguration(inputCount, outputCount, inputTemplates, outputTemplates, 0, 0, nullptr, nullptr) {}

CIOConfiguration::CIOConfiguration(int inputCount, int outputCount, const CInputInfo* inputTemplates,
                                   const COutputInfo* outputTemplates, int inputBusCount, int outputBusCount,
                                   const CBusInfo* inputBusTemplates, const CBusInfo* outputBusTemplates) {
  FillFromTemplates(m_inputs, inputCount, inputTemplates);
  FillFromTemplates(m_outputs, outputCount, outputTemplates);
  FillFromTemplates(m_inputBuses, inputBusCount, inputBusTemplates);
  FillFromTemplates(m_outputBuses, outputBusCount, outputBusTemplates);
}

CIOConfiguration::CIOConfiguration(const IIOConfiguration& source) {
  CopyList(m_inputs, source.GetInputs());
  CopyList(m_outputs, source.GetOutputs());
  CopyList(m_inputBuses, source.GetInputBuses());
  CopyList(m_outputBuses, source.GetOutputBuses());
}

CIOConfiguration::CIOConfiguration(const CIOConfiguration& source)
    : CIOConfiguration(static_cast<const IIOConfiguration&>(source)) {}

CIOConfiguration& CIOConfiguration::operator=(const CIOConfiguration& source) {
  // Assigning an object to itself skips the resizing and copying altogether.
  if (this != &source) {
    CopyList(m_inputs, source.GetInputs());
    CopyList(m_outputs, source.GetOutputs());
    CopyList(m_inputBuses, source.GetInputBuses());
    CopyList(m_outputBuses, source.GetOutputBuses());
  }
  return *this;
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
