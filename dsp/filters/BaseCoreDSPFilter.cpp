/*
 * Supplies the common behaviour of a filter: it stores the descriptions of inputs and outputs,
 * passes parameter changes on to a hook and decides what to do when the input is silent.
 * Initialize stores the setup, applies defaults if asked and starts the count of silent samples at
 * zero. ProcessSilentInput compares that count with the tail length, and either runs OnProcess on
 * zeros or clears the outputs. The hooks have empty bodies here and the output getters return
 * shared empty collections, so a concrete filter supplies just the parts it needs.
 */
#include "dsp/filters/BaseCoreDSPFilter.h"

#include <limits>

#include "core/containers/PointersValueVector.h"
#include "dsp/streams/AudioStreamFunctions.h"
#include "dsp/streams/EmptyStreams.h"

namespace Pollux {
namespace Audio {
namespace DSP {

namespace {

// Adds n samples to the silent count, which stops at the largest value
// instead of overflowing.
std::int64_t AddSamples(std::int64_t count, int n) {
  if (n <= 0) return count;
  const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  // The limit is tested by subtraction because count + n could itself overflow. With count 5 below
  // the largest value and n = 8, the count stays where it is.
  return count > largest - n ? count : count + n;
}

// Appends a converted copy of each source element behind the items already in target. With 3 items
// in target and 2 in source, the size becomes 5 and slots 3 and 4 are filled. A null element keeps
// its slot, so later elements stay at the index the source gives them.
template <class C, class I>
void AppendCopies(CBaseCoreDSPFilter::TInfoCollection<C, I>& target, const Containers::IConstVector<I>& source) {
  const int first = target.GetCount();
  const int count = source.GetCount();
  if (count <= 0) return;
  target.GetVector().SetSize(first + count, true);
  for (int i = 0; i < count; ++i) {
    const I* element = source.GetAt(i);
    if (element != nullptr) target.GetItem(first + i) = C(*element);
  }
}

// Assigning a surface description keeps its own default value; copies of a
// filter's surfaces take the source's default along.
void CopySurfaceDefaults(CBaseCoreDSPFilter::CSurfacesInfo& target,
                         const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& source, int first) {
  const int count = source.GetCount();
  // first is the target index that matches source element 0. The second condition keeps the writes
  // inside target if it holds fewer items than first plus the source count.
  for (int i = 0; i < count && first + i < target.GetCount(); ++i) {
    const DataModel::Objects::IConstSurfaceInfo* element = source.GetAt(i);
    if (element != nullptr) target.GetItem(first + i).SetDefaultValue(element->GetDefaultValue());
  }
}

}  // namespace

CBaseCoreDSPFilter::CBaseCoreDSPFilter() {}

// Copies the running state along with the descriptions: the copy has the same silent count and
// configuration index, so it continues a decaying tail from the same point.
CBaseCoreDSPFilter::CBaseCoreDSPFilter(const CBaseCoreDSPFilter& other)
    : IFilter(),
      m_sampleRate(other.m_sampleRate),
      m_tailLength(other.m_tailLength),
      m_latency(other.m_latency),
      m_inputParams(other.m_inputParams),
      m_inputStrings(other.m_inputStrings),
      m_inputCurves(other.m_inputCurves),
      m_inputSurfaces(other.m_inputSurfaces),
      m_inputCustomProperties(other.m_inputCustomProperties),
      m_outputParams(other.m_outputParams),
      m_outputStrings(other.m_outputStrings),
      m_outputCurves(other.m_outputCurves),
      m_outputSurfaces(other.m_outputSurfaces),
      m_outputCustomProperties(other.m_outputCustomProperties),
      m_silentSampleCount(other.m_silentSampleCount),
      m_ioConfigurationIndex(other.m_ioConfigurationIndex) {
  // The surface collections start at index 0 in both filters, hence the offset of 0.
  CopySurfaceDefaults(m_inputSurfaces, other.m_inputSurfaces, 0);
  CopySurfaceDefaults(m_outputSurfaces, other.m_outputSurfaces, 0);
}

CBaseCoreDSPFilter::~CBaseCoreDSPFilter() {}

// The configuration index and the sample rate are stored before OnInitialize so that the hook can
// already use them. OnReset comes last, when the inputs have their starting values.
void CBaseCoreDSPFilter::Initialize(double sampleRate, const CFilterSetup& setup) {
  m_ioConfigurationIndex = setup.ioConfigurationIndex;
  m_sampleRate = sampleRate;
  OnInitialize(setup);
  // Defaults are gathered after OnInitialize, so that they reflect what the hook has set up. They
  // go through UpdateInputs, the same path as later changes.
  if (setup.applyDefaults) {
    CFilterProperties defaults;
    CopyFilterProperties(defaults, *this);
    UpdateInputs(defaults);
  }
  m_silentSampleCount = 0;
  OnReset();
}

void CBaseCoreDSPFilter::Uninitialize() {}

// Looks at the parameter group only. Changes confined to strings, curves, surfaces or custom
// properties cause no call here, so a filter that depends on those has to pick them up itself.
void CBaseCoreDSPFilter::UpdateInputs(const IConstFilterProperties& properties) {
  if (properties.HasChanges(kParamsGroup)) OnInputParamsChanged(properties.GetParamsValues());
}

// Picks the alternative at the stored index, or the process info itself as the main configuration.
// With 2 alternatives, index 1 gives the second, while -1 or 2 gives the main one, as does a null
// entry. The result is null only if there is no process info.
const IIOConfiguration* CBaseCoreDSPFilter::GetCurrentIOConfiguration() const {
  const IProcessInfo* info = GetProcessInfo();
  if (info == nullptr) return nullptr;
  const Containers::IConstVector<IIOConfiguration>& alternatives = info->GetAlternativeConfigurations();
  if (m_ioConfigurationIndex >= 0 && m_ioConfigurationIndex < alternatives.GetCount()) {
    if (const IIOConfiguration* chosen = alternatives.GetAt(m_ioConfigurationIndex)) return chosen;
  }
  return info;
}

// Returns true if the filter was run on zeros, false if the outputs were merely cleared or there
// are none. The count is compared at the start of a block, so a block that begins inside the tail
// is processed whole: with a tail of 1000 and blocks of 512, the blocks starting at 0 and 512 run
// and the one at 1024 is cleared.
bool CBaseCoreDSPFilter::ProcessSilentInput(const CProcessBlock& block) {
  if (block.outputs == nullptr) return false;
  const int n = block.sampleCount;

  if (m_silentSampleCount < std::int64_t(GetTailLength()) || WantsSilentInput()) {
    // Still sounding: run the filter on zeros.
    m_silentSampleCount = AddSamples(m_silentSampleCount, n);
    const IIOConfiguration* configuration = GetCurrentIOConfiguration();
    // One silent stream stands in for each input of the current configuration; without a
    // configuration there are no inputs.
    CEmptyStreams silence(configuration != nullptr ? configuration->GetInputs().GetCount() : 0, n);
    OnProcess(silence, *block.outputs, n, block.variations);
    // AfterProcess gets a copy of the block whose inputs point to the zeros just processed. The
    // streams are local, so that pointer must not be kept beyond this call.
    CProcessBlock silentBlock = block;
    silentBlock.inputs = &silence;
    AfterProcess(silentBlock);
    return true;
  }

  // OnProcess is skipped on this path, so the parameter changes of the block are applied here: the
  // start values before ProcessSilence, the end values after it. Otherwise the filter would resume
  // with outdated parameters when sound returns.
  if (block.variations != nullptr) UpdateInputs(block.variations->GetStartProperties());
  ProcessSilence(n);
  ClearStreams(*block.outputs);
  // Counting goes on after the tail has ended, so a tail length that grows later is compared with
  // the whole silence so far.
  m_silentSampleCount = AddSamples(m_silentSampleCount, n);
  if (block.variations != nullptr) UpdateInputs(block.variations->GetEndProperties());
  return false;
}

void CBaseCoreDSPFilter::Reset() { OnReset(); }

// The two hooks run in a fixed order, which lets the first prepare what the second publishes.
void CBaseCoreDSPFilter::UpdateOutputs() {
  BeforeUpdateOutputs();
  OnUpdateOutputs();
}

// The shared empty outputs, made on first use and kept until unload.

const IFilter::IParamsValues& CBaseCoreDSPFilter::GetOutputParamsValues() const {
  static const CDynamicParamsValues s_none;
  return s_none;
}

const IFilter::IParamsInfo& CBaseCoreDSPFilter::GetPrivateOutputParamsInfo() const {
  static const CParamsInfo s_none;
  return s_none;
}

const IFilter::IParamsValues& CBaseCoreDSPFilter::GetPrivateOutputParamsValues() const {
  static const CDynamicParamsValues s_none;
  return s_none;
}

const IFilter::IStringsValues& CBaseCoreDSPFilter::GetOutputStringsValues() const {
  static const Containers::ValueVector<const char*> s_none;
  return s_none;
}

namespace {

// Empty, so nothing in it can be changed through the writable interface.
IFilter::IDirtyFlags& NoDirtyFlags() {
  // Strings, curves, surfaces and custom properties of every filter that keeps these defaults
  // share this one object.
  static CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> s_none;
  return s_none;
}

}  // namespace

IFilter::IDirtyFlags& CBaseCoreDSPFilter::GetOutputStringsDirty() { return NoDirtyFlags(); }

const IFilter::ICurvesValues& CBaseCoreDSPFilter::GetOutputCurvesValues() const {
  static const Containers::TPointersValueVector<Math::IFunction> s_none;
  return s_none;
}

IFilter::IDirtyFlags& CBaseCoreDSPFilter::GetOutputCurvesDirty() { return NoDirtyFlags(); }

const IFilter::ISurfacesValues& CBaseCoreDSPFilter::GetOutputSurfacesValues() const {
  static const Containers::TPointersValueVector<Math::IBinaryFunction> s_none;
  return s_none;
}

IFilter::IDirtyFlags& CBaseCoreDSPFilter::GetOutputSurfacesDirty() { return NoDirtyFlags(); }

const IFilter::ICustomPropertiesValues& CBaseCoreDSPFilter::GetOutputCustomPropertiesValues() const {
  static const Containers::TPointersValueVector<DataModel::Objects::IDynamicPropertyValue> s_none;
  return s_none;
}

IFilter::IDirtyFlags& CBaseCoreDSPFilter::GetOutputCustomPropertiesDirty() { return NoDirtyFlags(); }

const ILegacyPresets& CBaseCoreDSPFilter::GetLegacyPresets() const {
  static const CLegacyPresets s_none(0, nullptr);
  return s_none;
}

void CBaseCoreDSPFilter::OnInputParamsChanged(const Containers::IConstValueVector<double>&) {}
void CBaseCoreDSPFilter::ProcessSilence(int) {}
void CBaseCoreDSPFilter::BeforeUpdateOutputs() {}
void CBaseCoreDSPFilter::OnUpdateOutputs() {}
void CBaseCoreDSPFilter::OnInitialize(const CFilterSetup&) {}
void CBaseCoreDSPFilter::OnReset() {}
// With false, the tail length alone decides when processing stops; true keeps OnProcess running on
// zeros for as long as the input is silent.
bool CBaseCoreDSPFilter::WantsSilentInput() { return false; }
void CBaseCoreDSPFilter::OnProcess(const Containers::IConstVector<IAudioStream>&, Containers::IVector<IAudioStream>&,
                                   int, const IConstFilterPropertiesVariations*) {}

void CBaseCoreDSPFilter::AddInputParamsInfo(const IParamsInfo& source) { AppendCopies(m_inputParams, source); }
void CBaseCoreDSPFilter::AddInputStringsInfo(const IStringsInfo& source) { AppendCopies(m_inputStrings, source); }
void CBaseCoreDSPFilter::AddInputCurvesInfo(const ICurvesInfo& source) { AppendCopies(m_inputCurves, source); }
void CBaseCoreDSPFilter::AddInputSurfacesInfo(const ISurfacesInfo& source) {
  // The old count has to be read before appending, since it marks where the new surfaces begin:
  // with 3 present, the defaults go to index 3 onwards and the earlier ones stay untouched.
  const int first = m_inputSurfaces.GetCount();
  AppendCopies(m_inputSurfaces, source);
  CopySurfaceDefaults(m_inputSurfaces, source, first);
}
void CBaseCoreDSPFilter::AddInputCustomPropertiesInfo(const ICustomPropertiesInfo& source) {
  AppendCopies(m_inputCustomProperties, source);
}
void CBaseCoreDSPFilter::AddOutputParamsInfo(const IParamsInfo& source) { AppendCopies(m_outputParams, source); }
void CBaseCoreDSPFilter::AddOutputStringsInfo(const IStringsInfo& source) { AppendCopies(m_outputStrings, source); }
void CBaseCoreDSPFilter::AddOutputCurvesInfo(const ICurvesInfo& source) { AppendCopies(m_outputCurves, source); }
void CBaseCoreDSPFilter::AddOutputSurfacesInfo(const ISurfacesInfo& source) {
  // Read before the append for the same reason as with the input surfaces.
  const int first = m_outputSurfaces.GetCount();
  AppendCopies(m_outputSurfaces, source);
  CopySurfaceDefaults(m_outputSurfaces, source, first);
}
void CBaseCoreDSPFilter::AddOutputCustomPropertiesInfo(const ICustomPropertiesInfo& source) {
  AppendCopies(m_outputCustomProperties, source);
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
