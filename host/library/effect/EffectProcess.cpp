/*
 * Manages the controls, meters, bypass, chunks and view of one effect process. Initialize takes
 * the channel data from the process type, has the controls created, and counts those that are
 * saved; the chunk numbering depends on that count. Saving runs from the controls through
 * BuildControlsChunk into parser_ and out to the host's chunk, and restoring runs back through
 * ParseControlsChunk and ApplyChunkValue. Sizing, saving, restoring and comparing all share
 * parser_, so each one discards what another left there.
 */
#include "host/library/effect/EffectProcess.h"

#include <algorithm>
#include <cstring>

#include "core/system/MessageLog.h"
#include "host/library/controls/PluginControl.h"
#include "host/library/effect/EffectGroup.h"
#include "host/library/effect/EffectType.h"
#include "host/library/errors/DAEError.h"
#include "host/library/utilities/CountedString.h"
#include "host/views/dialogs/DialogView.h"

namespace {

constexpr uint32_t kMIDIChunkID = MakeOSType('m', 'i', 'd', 'i');
constexpr int32_t kChunkNameLength = 31;  // a chunk's counted name holds 32 bytes
constexpr int kValueTextLength = 255;

}  // namespace

// The highest byte comes first, whatever the machine's byte order: 0x67616931 gives "gai1". Saved
// chunks are searched by these keys, so the order must not change.
std::string ControlKey(uint32_t id) {
  const char key[4] = {static_cast<char>(id >> 24), static_cast<char>(id >> 16), static_cast<char>(id >> 8),
                       static_cast<char>(id)};
  // The explicit length keeps zero bytes in the key; a plain C string would end at the first one.
  return std::string(key, 4);
}

// The controls chunk must stay the first entry: GetNumChunks and GetChunkID leave it out by
// skipping one place. Its size given here is not used by GetChunkSize, which measures the chunk
// instead.
CEffectProcess::CEffectProcess() { AddChunk(kControlsChunkID, "Complete Controls State", -152); }

CEffectProcess::~CEffectProcess() = default;

void CEffectProcess::AddChunk(uint32_t chunkID, const std::string& name, int32_t size) {
  chunks_.push_back({chunkID, name, size});
  // Until some chunk besides these two is added, GetChunkSize does not look in the list and asks
  // the base class.
  if (chunkID != kControlsChunkID && chunkID != kMIDIChunkID) otherChunks_ = 1;
}

bool CEffectProcess::SetBypassControlIndex(int32_t index) {
  // The index is kept even when the answer is false, so SetBypass and GetBypass still use it. True
  // means that the control is also kept out of the saved chunk, which needs a discrete control
  // already in the table with a nonzero ID.
  bypassIndex_ = index;
  if (!IsInTable(index)) return false;
  auto* discrete = dynamic_cast<CPluginControl_Discrete*>(GetControl(index));
  if (discrete == nullptr || discrete->GetID() == 0) return false;
  excluded_.insert(discrete->GetID());
  return true;
}

void CEffectProcess::AddMeter(CMeter* meter) {
  tracker_.AddMeter(meter);
  ++meterCount_;
}

void CEffectProcess::ReadAllMeters(int32_t* values, uint8_t* clips) {
  tracker_.ReadMeters('i', values, clips, -1, nullptr, false);
}

int32_t CEffectProcess::Initialize() {
  if (auto* type = dynamic_cast<CEffectType*>(GetOwnerType())) {
    type->GetTypeInputCount(0, &inputs_);
    type->GetTypeOutputCount(0, &outputs_);
    kind_ = type->GetKind();
    stemFormats_ = type->GetStemFormatValues();
    int32_t sideChain = 0;
    type->QueryTypeProperty(5, &sideChain);
    sideChainPort_ = sideChain;
  }
  // The tracker gets its owner before CreateControls, which may add meters. The meter arrays are
  // sized after it for the same reason.
  tracker_.SetOwner(this);
  CreateControls();
  if (meterCount_ > 0) {
    meterValues_.assign(static_cast<size_t>(meterCount_), 0);
    meterClips_.assign(static_cast<size_t>(meterCount_), 0);
  }
  const int32_t result = CDSPProcess::Initialize();
  if (result != 0) return result;
  int16_t count = 0;
  GetNumControls(&count);
  // Excluded controls do not count: 10 controls with the bypass excluded leave 9. Exclusions made
  // later would not be reflected here.
  savedControlCount_ = count - static_cast<int32_t>(excluded_.size());
  return savedControlCount_;
}

int32_t CEffectProcess::HandleViewKey(EventRecord* event, uint8_t* handled) {
  uint8_t viewHandled = 0;
  if (GetView() != nullptr) CDSPProcess::HandleViewKey(event, &viewHandled);
  // The view has the first chance at the key; the process tries it only when there is no view or
  // the view did not handle it.
  if (viewHandled == 0) viewHandled = HandleKeyDown(event) ? 1 : 0;
  if (handled != nullptr) *handled = viewHandled;
  return 0;
}

int32_t CEffectProcess::SetBypass(int32_t, uint8_t bypass) {
  // Index 0 means that there is no bypass control; the request then succeeds without effect.
  if (bypassIndex_ == 0) return 0;
  return SetControlValue(bypassIndex_, bypass ? INT32_MAX : INT32_MIN);
}

int32_t CEffectProcess::GetBypass(int32_t, uint8_t* bypass) {
  if (bypass == nullptr) return DAEErrorCode::kNullPointer;
  *bypass = 0;
  if (bypassIndex_ == 0) return 0;
  // Preset to the lowest value so that a read that fails without storing anything reports no
  // bypass. Any value from 0 up counts as bypassed, which agrees with the two extremes SetBypass
  // writes.
  int32_t value = INT32_MIN;
  const int32_t result = GetControlHostValue(bypassIndex_, &value);
  *bypass = value >= 0 ? 1 : 0;
  return result;
}

int32_t CEffectProcess::GetBypassControlIndex(int32_t* index) {
  if (index == nullptr) return DAEErrorCode::kNullPointer;
  *index = bypassIndex_;
  return 0;
}

int32_t CEffectProcess::GetNumInputs(int16_t* count) {
  if (count == nullptr) return DAEErrorCode::kNullPointer;
  *count = inputs_;
  return 0;
}

int32_t CEffectProcess::GetNumOutputs(int16_t* count) {
  if (count == nullptr) return DAEErrorCode::kNullPointer;
  *count = outputs_;
  return 0;
}

// Meters.

int32_t CEffectProcess::GetNumMeters(int32_t* count) {
  if (count == nullptr) return DAEErrorCode::kNullPointer;
  *count = tracker_.GetNumMeters();
  return 0;
}

int32_t CEffectProcess::GetMeterValues(int32_t index, int32_t* value) {
  if (value == nullptr) return DAEErrorCode::kNullPointer;
  if (static_cast<size_t>(tracker_.GetNumMeters()) > meterValues_.size()) {
    // Meters added after the set-up: the arrays grow with them.
    meterValues_.resize(static_cast<size_t>(tracker_.GetNumMeters()), 0);
    meterClips_.resize(meterValues_.size(), 0);
  }
  return tracker_.ReadMeters('e', meterValues_.data(), meterClips_.data(), index, value, false);
}

int32_t CEffectProcess::GetMeterOrientation(int32_t index, EMeterOrientation* orientation) {
  if (orientation == nullptr) return DAEErrorCode::kNullPointer;
  const CMeter* meter = tracker_.GetMeter(index);
  *orientation = meter != nullptr ? meter->GetOrientation() : 0;
  return meter != nullptr ? 0 : DAEErrorCode::kIndexOutOfRange;
}

int32_t CEffectProcess::GetNumMetersOfType(EMeterType type, int32_t* count) {
  if (count == nullptr) return DAEErrorCode::kNullPointer;
  *count = tracker_.CountMetersOfType(type);
  return 0;
}

int32_t CEffectProcess::GetMeterOfType(EMeterType type, int32_t index, int32_t* meter) {
  if (meter == nullptr) return DAEErrorCode::kNullPointer;
  *meter = tracker_.FindMeterOfType(type, index);
  return 0;
}

int32_t CEffectProcess::GetMeterClip(uint8_t* clip) {
  if (clip == nullptr) return DAEErrorCode::kNullPointer;
  // The clip flag is held: once set, the meters are not read again until ClearMeterClip resets it.
  // Arrays shorter than the number of meters are not used, as the read and the loop need an entry
  // for each meter.
  if (meterClip_ == 0 && tracker_.GetNumMeters() > 0 &&
      static_cast<size_t>(tracker_.GetNumMeters()) <= meterClips_.size()) {
    tracker_.ReadMeters('e', meterValues_.data(), meterClips_.data(), -1, nullptr, false);
    for (int32_t i = 0; i < tracker_.GetNumMeters(); ++i) meterClip_ |= meterClips_[static_cast<size_t>(i)] != 0;
  }
  *clip = meterClip_;
  return 0;
}

int32_t CEffectProcess::ClearMeterClip() {
  if (tracker_.GetNumMeters() > 0 && static_cast<size_t>(tracker_.GetNumMeters()) <= meterClips_.size()) {
    tracker_.ReadMeters('e', meterValues_.data(), meterClips_.data(), -1, nullptr, true);
  }
  meterClip_ = 0;
  return 0;
}

// Chunks.

int32_t CEffectProcess::GetNumChunks(int32_t* count) {
  // The controls chunk is not counted when no control is saved: with one other chunk registered,
  // the count is then 1 instead of 2.
  if (count == nullptr) return DAEErrorCode::kNullPointer;
  *count = static_cast<int32_t>(chunks_.size()) - (savedControlCount_ <= 0 ? 1 : 0);
  return 0;
}

int32_t CEffectProcess::GetChunkID(int32_t index, uint32_t* chunkID) {
  if (chunkID == nullptr) return DAEErrorCode::kNullPointer;
  // Keeps the numbering in step with GetNumChunks: without saved controls, the host's chunk 1 is
  // the second entry of the list.
  if (savedControlCount_ == 0) ++index;
  if (index < 1 || static_cast<size_t>(index) > chunks_.size()) return CDSPProcess::GetChunkID(index, chunkID);
  *chunkID = chunks_[static_cast<size_t>(index) - 1].id;
  return 0;
}

int32_t CEffectProcess::GetChunkName(uint32_t chunkID, uint8_t* name) {
  if (name == nullptr) return DAEErrorCode::kNullPointer;
  // An unknown ID leaves the name as it came and still answers 0. If an ID was added twice, the
  // later name remains.
  for (const ChunkEntry& entry : chunks_) {
    if (entry.id == chunkID) SetCountedString(name, entry.name.c_str(), kChunkNameLength);
  }
  return 0;
}

bool CEffectProcess::IsRegisteredChunk(uint32_t chunkID) const {
  return std::any_of(chunks_.begin(), chunks_.end(), [chunkID](const ChunkEntry& e) { return e.id == chunkID; });
}

// Registered sizes leave out the chunk header, which is added here. If an ID was added twice, the
// first entry decides.
int32_t CEffectProcess::RegisteredChunkSize(uint32_t chunkID, int32_t* size) const {
  for (const ChunkEntry& entry : chunks_) {
    if (entry.id == chunkID) {
      *size = entry.size + kPlugInChunkHeaderSize;
      return 0;
    }
  }
  return DAEErrorCode::kChunkNotSupported;
}

int32_t CEffectProcess::GetChunkSize(uint32_t chunkID, int32_t* size) {
  if (size == nullptr) return DAEErrorCode::kNullPointer;
  if (chunkID == kControlsChunkID) {
    // The size is measured once and kept, with 0 meaning not yet measured. The first call rebuilds
    // parser_, so it must not come between a parse and the reading of the parsed values.
    if (controlsChunkSize_ == 0) {
      BuildControlsChunk();
      controlsChunkSize_ = parser_.GetChunkSize();
    }
    *size = controlsChunkSize_;
    return 0;
  }
  if (otherChunks_ != 0 && IsRegisteredChunk(chunkID)) return RegisteredChunkSize(chunkID, size);
  return CDSPProcess::GetChunkSize(chunkID, size);
}

// Entries are keyed by control ID, not by index, so a saved value still finds its control after
// the table is reordered. Two controls with one ID would share a key.
void CEffectProcess::BuildControlsChunk() {
  parser_.Clear();
  int16_t count = 0;
  GetNumControls(&count);
  for (int32_t index = 1; index <= count && IsInTable(index); ++index) {
    CPluginControl* control = GetControl(index);
    const uint32_t id = control->GetID();
    if (excluded_.count(id) != 0) continue;
    // A continuous control is saved as its real value and a discrete one as its step, not as the
    // raw control value. ApplyChunkValue converts them back, so both sides must agree on the form.
    if (auto* continuous = dynamic_cast<CPluginControl_Continuous*>(control)) {
      parser_.AddDouble(ControlKey(id), continuous->GetValueAsReal());
    } else if (auto* discrete = dynamic_cast<CPluginControl_Discrete*>(control)) {
      parser_.AddLong(ControlKey(id), discrete->GetValueAsStep());
    }
  }
}

int32_t CEffectProcess::GetChunk(uint32_t chunkID, SFicPlugInChunk* chunk) {
  if (chunkID != kControlsChunkID) return CDSPProcess::GetChunk(chunkID, chunk);
  if (chunk == nullptr) return DAEErrorCode::kNullPointer;
  int32_t told = 0;
  // Asked before the build because the first call fills parser_ itself; the build that follows
  // then takes the current values.
  GetChunkSize(chunkID, &told);
  BuildControlsChunk();
  // Never more than the size the host was told.
  return parser_.Write(chunk, told);
}

int32_t CEffectProcess::ParseControlsChunk(SFicPlugInChunk* chunk) { return parser_.Parse(chunk); }

// Needs an index inside the table and a chunk already parsed into parser_. A control without an
// entry keeps its value and answers 0, so a chunk with fewer controls still loads.
int32_t CEffectProcess::ApplyChunkValue(int32_t index, bool direct) {
  CPluginControl* control = GetControl(index);
  const std::string key = ControlKey(control->GetID());
  int32_t value = 0;
  if (auto* continuous = dynamic_cast<CPluginControl_Continuous*>(control)) {
    double real = 0;
    if (!parser_.GetDouble(key, &real)) return 0;
    value = continuous->ConvertRealToValue(real);
  } else if (auto* discrete = dynamic_cast<CPluginControl_Discrete*>(control)) {
    int32_t step = 0;
    if (!parser_.GetLong(key, &step)) return 0;
    value = discrete->ConvertStepToValue(step);
  } else {
    return DAEErrorCode::kUnexpected;
  }
  // SetChunk passes false and so goes through the host value; true sets the control directly.
  return direct ? SetControlValue(index, value) : SetControlHostValue(index, value);
}

void CEffectProcess::Report(const std::string& text) {
  if (log_ != nullptr) log_->AddMessage(Pollux::Core::IMessageLog::kError, text.c_str(), 0);
}

int32_t CEffectProcess::SetChunk(uint32_t chunkID, SFicPlugInChunk* chunk) {
  if (chunkID != kControlsChunkID) return 0;
  // The whole chunk is parsed before the first control is touched, so a damaged one changes
  // nothing.
  const int32_t parsed = ParseControlsChunk(chunk);
  if (parsed != 0) {
    Report("The \"Complete Controls State\" chunk is damaged; no control was changed.");
    parser_.Clear();
    return parsed;
  }
  int16_t count = 0;
  GetNumControls(&count);
  int32_t failure = 0;
  for (int32_t index = 1; index <= count && IsInTable(index); ++index) {
    // The bypass state is not restored from a chunk, even if an entry for it is present.
    if (index == bypassIndex_) continue;
    CPluginControl* control = GetControl(index);
    // Only continuous and discrete controls are saved in the chunk.
    if (dynamic_cast<CPluginControl_Continuous*>(control) == nullptr &&
        dynamic_cast<CPluginControl_Discrete*>(control) == nullptr) {
      continue;
    }
    const int32_t result = ApplyChunkValue(index, false);
    // The first failure is the one answered, but the remaining controls are still set.
    if (result != 0 && failure == 0) failure = result;
  }
  if (failure != 0) Report("A control of the \"Complete Controls State\" chunk could not be set.");
  return failure;
}

int32_t CEffectProcess::CompareChunk(SFicPlugInChunk* chunk, uint8_t* equal) {
  if (chunk == nullptr || equal == nullptr) return DAEErrorCode::kNullPointer;
  // Only the controls chunk is compared; any other counts as equal.
  if (chunk->fChunkID != kControlsChunkID) {
    *equal = 1;
    return 0;
  }
  *equal = 0;
  // A chunk smaller than its header is refused; otherwise whatever entries
  // could be read are compared (none without the marker: all equal).
  if (chunk->fSize < kPlugInChunkHeaderSize) return DAEErrorCode::kUnexpected;
  parser_.Parse(chunk);
  int16_t count = 0;
  GetNumControls(&count);
  for (int32_t index = 1; index <= count && IsInTable(index); ++index) {
    if (index == bypassIndex_) continue;
    CPluginControl* control = GetControl(index);
    const std::string key = ControlKey(control->GetID());
    if (auto* continuous = dynamic_cast<CPluginControl_Continuous*>(control)) {
      double real = 0;
      if (!parser_.GetDouble(key, &real)) continue;
      char saved[kValueTextLength + 1] = {};
      char current[kValueTextLength + 1] = {};
      // Continuous values are compared as the text the user sees, so a difference too small to
      // show counts as equal. With two decimals shown, 0.501 and 0.502 are the same.
      control->ConvertValueToText(saved, kValueTextLength, continuous->ConvertRealToValue(real));
      // The current value takes the same way through its real form as the saved one, so rounding
      // in the conversion does not look like a change.
      control->ConvertValueToText(current, kValueTextLength,
                                  continuous->ConvertRealToValue(continuous->GetValueAsReal()));
      // The answer was preset to 0, so returning here reports a difference, not an error.
      if (std::strcmp(saved, current) != 0) return 0;
    } else if (auto* discrete = dynamic_cast<CPluginControl_Discrete*>(control)) {
      int32_t step = 0;
      if (!parser_.GetLong(key, &step)) continue;
      // Steps are compared after conversion, so two steps that give the same control value count
      // as equal.
      if (discrete->ConvertStepToValue(step) != discrete->ConvertStepToValue(discrete->GetValueAsStep())) return 0;
    }
  }
  *equal = 1;
  return 0;
}

// Names, texts, stems and the view.

int32_t CEffectProcess::GetSharedDataBaseName(char* name) {
  if (name == nullptr) return DAEErrorCode::kNullPointer;
  // The name stays empty when there is no type or its group is not an effect group. Otherwise
  // GetBaseName may write 255 characters and a terminator, so the buffer needs 256 bytes.
  name[0] = '\0';
  CProcessType* type = GetOwnerType();
  if (auto* group = dynamic_cast<CEffectGroup*>(type != nullptr ? type->GetGroup() : nullptr)) {
    group->GetBaseName(name);
  }
  return 0;
}

int32_t CEffectProcess::GetKeyedText(int32_t key, uint8_t* text) {
  if (text == nullptr) return DAEErrorCode::kNullPointer;
  // An unknown key leaves the text untouched and still answers 0; of several entries with one key,
  // the last is used.
  for (const KeyedText& entry : keyedTexts_) {
    if (entry.key == key) SetCountedString(text, entry.text.c_str());
  }
  return 0;
}

int32_t CEffectProcess::GetNumStems(int32_t* count) {
  if (count == nullptr) return DAEErrorCode::kNullPointer;
  *count = stems_.GetNumStems();
  return 0;
}

int32_t CEffectProcess::GetStemInfo(int32_t index, SFicPlugInStemInfo* info) {
  stems_.GetStemInfo(index, info);
  return 0;
}

CPlugInView* CEffectProcess::CreateView() {
  // A failed allocation gives null instead of an exception, and the caller must expect it. The
  // view is not stored here, only handed to the caller with its dialog ID set.
  auto* view = new (std::nothrow) CDialogView;
  if (view != nullptr) view->SetDialogId(viewResourceID_);
  return view;
}
