/*
 * Implements the base process behind one plug-in instance: it answers the host from a table of
 * controls and a view, and gives neutral answers where the base has nothing to offer. Initialize
 * makes the view and then, if there is a shared data task object, the per-control arrays, names
 * and listeners; Uninitialize takes them down in reverse. Control values are stored directly or
 * travel as tokens, depending on that same object. An index is tested with IsInTable before its
 * control is used, and an index outside the table mostly gets a neutral value instead of an error.
 */
#include "host/library/process/Process.h"

#include "core/threads/DispatchScope.h"
#include "host/library/controls/PluginControl.h"
#include "host/library/entry/LibraryEntry.h"
#include "host/library/errors/DAEError.h"
#include "host/library/group/ProcessGroup.h"
#include "host/library/group/ProcessGroupInterface.h"
#include "host/library/types/ProcessType.h"
#include "host/library/utilities/CountedString.h"
#include "host/views/controls/ControlView.h"
#include "host/views/dialogs/DialogView.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

// The base answers most operations without looking at their arguments.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace {

// Used only when the process is made while there is no group to ask.
constexpr int32_t kDefaultSampleRate = 44100;
// Leaves out the terminator, so the local buffer in GetControlNameOfLength is one larger, 32
// bytes. GetControlName takes no length, so its callers have to provide room for a name of this
// limit.
constexpr int32_t kControlNameLength = 31;
constexpr int32_t kValueStringLengthBias = 100;

// The sum, held at the 32-bit ends when it would pass them.
int32_t SaturatingAdd(int32_t value, int32_t delta) {
  // The addition is done in 64 bits because signed overflow in 32 bits is undefined. For example,
  // 2147483000 + 1000 is 2147484000, which passes INT32_MAX, so the result is 2147483647.
  const int64_t sum = static_cast<int64_t>(value) + delta;
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(sum);
}

// The empty parentheses after the array size zero every element, so an ID, pointer or count not
// yet filled in reads as 0 or null. A failed allocation becomes a CDAEError, the error type used
// throughout this class. The caller owns the array and must release it with delete[].
template <class T>
T* NewZeroedArray(int32_t count) {
  T* array = new (std::nothrow) T[static_cast<size_t>(count)]();
  if (array == nullptr) throw CDAEError(DAEErrorCode::kNullPointer);
  return array;
}

// Copies the bytes instead of casting the pointer, since a table of raw bytes need not be aligned
// for a 16-bit read. The value is taken in the machine's own byte order.
int16_t ReadShort(const uint8_t* bytes) {
  int16_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

// Starts with the group's sample rate and time code, so the process has usable values before the
// host calls SetSampleRate or SetTimeCodeInfo. Without a group the time code is 0, 0.
CProcess::CProcess() : madeAt_(Pollux::Core::CDispatchScope::Now()) {
  CProcessGroupInterface* group = GetLibraryGroup();
  sampleRate_ = group != nullptr ? group->GetSampleRate() : kDefaultSampleRate;
  timeCode_[0] = group != nullptr ? group->GetTimeCodeFirst() : 0;
  timeCode_[1] = group != nullptr ? group->GetTimeCodeSecond() : 0;
}

// Deletes only the controls. The view and the shared data arrays are released by Uninitialize,
// which therefore has to run before the process is destroyed.
CProcess::~CProcess() { controls_.DeleteAll(); }

// The table takes ownership, as the destructor deletes what is in it. Add controls before
// Initialize, which sizes the shared data arrays from the count at that moment; a later index
// would fall outside them.
void CProcess::AddControl(CPluginControl* control) { controls_.Add(control); }

CPluginControl* CProcess::GetControl(int32_t index) const { return controls_.GetAt(index); }

// Gives 0 for an index outside the arrays and also while no arrays exist, that is before
// Initialize, after Uninitialize and when there is no shared data task object.
uint32_t CProcess::GetControlNameId(int32_t index) const {
  return controlNameIds_ != nullptr && index >= 0 && index < arrayCount_ ? controlNameIds_[index] : 0;
}

int32_t CProcess::GetTouchCount(int32_t index) const {
  return touchCounts_ != nullptr && index >= 0 && index < arrayCount_ ? touchCounts_[index] : 0;
}

// Life cycle.

int32_t CProcess::Initialize() {
  // Every failure leaves here as an exception, while success returns 0. CreateView reports a
  // failed allocation as null, which is turned into an error here.
  CPlugInView* view = CreateView();
  if (view == nullptr) throw CDAEError(DAEErrorCode::kNullPointer);
  view_ = view;
  try {
    view_->Open();
  } catch (...) {
    // The pointer is cleared as well as deleted, so that a later Uninitialize does not delete the
    // view a second time.
    delete view_;
    view_ = nullptr;
    throw;
  }
  // Without a shared data task object the process runs with its view alone, and the arrays stay
  // null. SetControlHostValue makes the same test to choose its path.
  if (GetSharedDataTaskObject() == nullptr) return 0;

  CPlugInResourceScope scope;
  int16_t count = 0;
  GetNumControls(&count);
  // Drops arrays left from an earlier Initialize before the new count is set, so they are not
  // leaked.
  FreeSharedDataArrays();
  // Controls are numbered from 1, so one extra slot lets an index be used directly: 5 controls
  // give 6 slots, and index 5 is the last valid one. A negative count is taken as 0, which still
  // leaves one slot.
  arrayCount_ = std::max<int32_t>(count, 0) + 1;
  try {
    controlNameIds_ = NewZeroedArray<uint32_t>(arrayCount_);
    valueChangedListeners_ = NewZeroedArray<void*>(arrayCount_);
    valueRequestedListeners_ = NewZeroedArray<void*>(arrayCount_);
    highlightListeners_ = NewZeroedArray<void*>(arrayCount_);
    touchCounts_ = NewZeroedArray<int32_t>(arrayCount_);
    listenerRecords_ = NewZeroedArray<ListenerRecord>(arrayCount_);
  } catch (...) {
    FreeSharedDataArrays();
    throw;
  }
  // A failed registration is undone before it is reported, so that a process
  // whose creation fails leaves no name, listener or view behind.
  try {
    // Each step reports by return code, and the check turns a failing code into an exception, so
    // the following steps are skipped and the catch block undoes the earlier ones.
    ThrowDAEErrorIfError(static_cast<int16_t>(RegisterInstanceName(0)));
    ThrowDAEErrorIfError(static_cast<int16_t>(RegisterControlNames()));
    ThrowDAEErrorIfError(static_cast<int16_t>(CreateControlListeners()));
  } catch (...) {
    Uninitialize();
    throw;
  }
  return 0;
}

// Also called by Initialize after a registration has failed, when only some names or listeners
// exist, so the functions called here must cope with entries that are still zero. Listeners go
// before names, and the arrays go last because they hold the records of both.
int32_t CProcess::Uninitialize() {
  if (GetSharedDataTaskObject() != nullptr) {
    CPlugInResourceScope scope;
    DeleteControlListeners();
    UnregisterControlNames();
    UnregisterInstanceName();
    FreeSharedDataArrays();
  }
  if (view_ != nullptr) {
    delete view_;
    view_ = nullptr;
  }
  return 0;
}

// Works on a half-built set too, since delete[] on null does nothing. Clearing the pointers and
// the count together makes the lookups answer 0 afterwards and makes a second call harmless.
void CProcess::FreeSharedDataArrays() {
  delete[] controlNameIds_;
  delete[] valueChangedListeners_;
  delete[] valueRequestedListeners_;
  delete[] highlightListeners_;
  delete[] touchCounts_;
  delete[] listenerRecords_;
  controlNameIds_ = nullptr;
  valueChangedListeners_ = valueRequestedListeners_ = highlightListeners_ = nullptr;
  touchCounts_ = nullptr;
  listenerRecords_ = nullptr;
  arrayCount_ = 0;
}

// The caller owns the view; Initialize keeps it in view_ and Uninitialize deletes it.
CPlugInView* CProcess::CreateView() { return new (std::nothrow) CDialogView; }

// Values kept for the host.

int32_t CProcess::SetSampleRate(int32_t rate) {
  sampleRate_ = rate;
  return 0;
}
int32_t CProcess::SetHostSetting(int32_t setting) { return 0; }
int32_t CProcess::SetTimeCodeInfo(SFicTimeCodeInfo* info) {
  // Copies as many bytes as timeCode_ holds from the start of the record, so the record must begin
  // with those values in the same layout. A null record keeps the old ones.
  if (info != nullptr) std::memcpy(timeCode_, info, sizeof timeCode_);
  return 0;
}
int32_t CProcess::SetTypeIndex(int16_t index) {
  typeIndex_ = index;
  return 0;
}
int32_t CProcess::SetInstanceTag(int32_t, int32_t second) {
  instanceTag_ = second;
  return 0;
}
int32_t CProcess::ReservedInstanceOperationC(uint8_t flag) { return 0; }
int32_t CProcess::ReservedInstanceOperationD(uint8_t flag) { return 0; }
int32_t CProcess::SetInstanceByte(uint8_t value) {
  instanceByte_ = value;
  return 0;
}
int32_t CProcess::SetInstanceOption(int32_t option) {
  instanceOption_ = option;
  return 0;
}
int32_t CProcess::SetInstanceShortA(int16_t value) {
  // A process that does not support the value refuses it with an error code and keeps what it had;
  // SetInstanceShortB works the same way with its own code.
  if (!SupportsInstanceShortA()) return DAEErrorCode::kInstanceValueRefusedA;
  instanceShortA_ = value;
  return 0;
}
int32_t CProcess::SetInstanceShortB(int16_t value) {
  if (!SupportsInstanceShortB()) return DAEErrorCode::kInstanceValueRefusedB;
  instanceShortB_ = value;
  return 0;
}
int32_t CProcess::SetPlugInSpec(SFicPlugInSpec* spec) {
  if (spec != nullptr) plugInSpec_ = *spec;
  return 0;
}
int32_t CProcess::GetPlugInSpec(SFicPlugInSpec* spec) {
  if (spec != nullptr) *spec = plugInSpec_;
  return 0;
}
int32_t CProcess::GetControlChangeCount(int32_t* count) {
  // A negative count is not reported: the caller's variable stays as it was and the result is
  // still 0.
  if (count != nullptr && controlChangeCount_ >= 0) *count = controlChangeCount_;
  return 0;
}
int32_t CProcess::GetInstanceCapability(uint32_t which, uint32_t* value) {
  if (value != nullptr) *value = 0;
  if (ownerType_ == nullptr) return 0;
  uint32_t flags = 0;
  // The argument which is a mask tested against the type's flags. If any of its bits is set, the
  // answer is the bypass control's index, not the flags, and otherwise it is 0. The type's own
  // result is returned in both cases.
  const int32_t result = ownerType_->GetTypeSupportFlags(0, &flags);
  if ((flags & which) != 0 && value != nullptr) {
    int32_t index = 0;
    GetBypassControlIndex(&index);
    *value = static_cast<uint32_t>(index);
  }
  return result;
}

// The view.

int32_t CProcess::DrawView(Rect* area) {
  // There is no view before Initialize or after Uninitialize. The host may still call then, so
  // this and the following view operations do nothing and answer 0.
  if (view_ != nullptr) view_->Update(area);
  return 0;
}
int32_t CProcess::HandleViewClick(EventRecord* event) {
  if (view_ != nullptr) view_->HandleMouseDown(event);
  return 0;
}
int32_t CProcess::HandleViewKey(EventRecord* event, uint8_t* handled) {
  bool wasHandled = false;
  if (view_ != nullptr) view_->HandleKeyDown(event, &wasHandled);
  if (handled != nullptr) *handled = wasHandled ? 1 : 0;
  return 0;
}
int32_t CProcess::ActivateView() {
  if (view_ != nullptr) view_->Activate();
  return 0;
}
int32_t CProcess::DeactivateView() {
  if (view_ != nullptr) view_->Deactivate();
  return 0;
}
int32_t CProcess::GetViewRect(Rect* area) {
  if (view_ != nullptr && area != nullptr) view_->GetFrame(area);
  return 0;
}
int32_t CProcess::SetViewOrigin(Point origin) {
  if (view_ != nullptr) view_->MoveTo(origin.h, origin.v);
  return 0;
}
// The event is not used. Idle time is spent on serving tokens, so token handling here depends on
// the host calling regularly.
int32_t CProcess::Idle(EventRecord* event) { return ServiceTokens(); }

int32_t CProcess::SetViewPort(OpaqueGrafPtr* port) {
  if (view_ == nullptr) return 0;
  view_->SetPort(port);
  // A port ties each control's view to this process and its index, and a null port unties them, so
  // that no view keeps a pointer to the process once its port is gone. Controls without an ID or a
  // matching view are skipped, and the IsProcessControlView test is what makes the static_cast
  // valid.
  for (int32_t index = 1; index <= CountControls(); ++index) {
    OSType id = kNoControlId;
    GetControlID(index, &id);
    CPlugInView* found = id != kNoControlId ? view_->FindView(id) : nullptr;
    if (found == nullptr || !found->IsProcessControlView()) continue;
    auto* controlView = static_cast<CProcessControlView*>(found);
    if (port != nullptr) {
      controlView->SetProcessControl(this, index, true);
    } else {
      controlView->SetProcessControl(nullptr, 0, true);
    }
  }
  return 0;
}

int32_t CProcess::GetControlID(int32_t index, OSType* id) {
  if (id == nullptr) return DAEErrorCode::kNullPointer;
  *id = kNoControlId;
  // The table is asked first. Only for an index it does not have are the views searched, which
  // serves a view that carries a control index without a control object behind it.
  if (IsInTable(index)) {
    *id = GetControl(index)->GetID();
    return 0;
  }
  if (view_ == nullptr) return DAEErrorCode::kIndexOutOfRange;
  // Walks the direct children of the view only; a control view nested deeper is not found by this
  // search.
  for (CPlugInView* sub = view_->GetFirstSubView(); sub != nullptr; sub = sub->GetNextSibling()) {
    if (sub->IsProcessControlView() && static_cast<CProcessControlView*>(sub)->GetControlIndex() == index) {
      *id = sub->GetId();
      return 0;
    }
  }
  return DAEErrorCode::kIndexOutOfRange;
}

// Goes from index to ID and from ID to view. Null means that there is no view, that the index has
// no ID, or that no view carries the ID, so callers need just one test.
CPlugInView* CProcess::FindControlView(int32_t index) {
  OSType id = kNoControlId;
  if (view_ == nullptr || GetControlID(index, &id) != 0) return nullptr;
  return view_->FindView(id);
}

int32_t CProcess::UpdateControlView(int32_t index, int32_t) {
  // Only controls in the table are refreshed. The new value is not passed on to the view, so it
  // must already be stored when this is called, as SetControlHostValue makes sure.
  if (view_ == nullptr || !IsInTable(index)) return 0;
  CPlugInView* found = view_->FindView(GetControl(index)->GetID());
  if (auto* controlView = dynamic_cast<CControlView*>(found)) controlView->RefreshEditors();
  return 0;
}

int32_t CProcess::HighlightControlView(int32_t index, uint8_t on, int16_t colour, int16_t code, const char* name) {
  // The dynamic_cast gives null both for a missing view and for a view of another class, so one
  // test covers the two. Unlike SetControlHighlight, this replaces colour, code and name together.
  auto* controlView = dynamic_cast<CControlView*>(FindControlView(index));
  if (controlView == nullptr) return 0;
  controlView->SetHighlighted(on != 0);
  controlView->SetHighlightInfo(colour, code, name);
  return 0;
}

int32_t CProcess::GetControlHighlight(int32_t index, int16_t* on, int16_t* colour) {
  // The answers are cleared first, so a control without a view reads as not highlighted with
  // colour 0.
  if (on != nullptr) *on = 0;
  if (colour != nullptr) *colour = 0;
  CPlugInView* found = FindControlView(index);
  if (found == nullptr) return 0;
  int16_t foundColour = 0, code = 0;
  char name[CControlView::kMaxHighlightNameLength + 1] = "";
  found->GetHighlightInfo(&foundColour, &code, name);
  if (on != nullptr) *on = found->IsHighlighted() ? 1 : 0;
  if (colour != nullptr) *colour = foundColour;
  return 0;
}

int32_t CProcess::SetControlHighlight(int32_t index, int16_t on, int16_t colour) {
  auto* controlView = dynamic_cast<CControlView*>(FindControlView(index));
  if (controlView == nullptr) return 0;
  controlView->SetHighlighted(on != 0);
  int16_t currentColour = 0, code = 0;
  char name[CControlView::kMaxHighlightNameLength + 1] = "";
  // The current code and name are read back because SetHighlightInfo sets all three at once;
  // without this, changing the colour would wipe them.
  controlView->GetHighlightInfo(&currentColour, &code, name);
  controlView->SetHighlightInfo(colour, code, name);
  return 0;
}

int32_t CProcess::GetControlAtPoint(Point point, int32_t* index) {
  if (index != nullptr) *index = 0;
  if (view_ == nullptr) return 0;
  // Finds the view under the point, then climbs through its parents until one is enabled, so a
  // point on a disabled part counts for the enabled view around it. If none is enabled, the index
  // stays 0, which is no control.
  CPlugInView* found = view_->FindViewAt(point);
  while (found != nullptr && !found->IsEnabled()) found = found->GetParent();
  if (found != nullptr && index != nullptr) found->GetProcessControlIndex(index);
  return 0;
}

// Controls.

int32_t CProcess::GetNumControls(int16_t* count) {
  if (count != nullptr) *count = static_cast<int16_t>(CountControls());
  return 0;
}
int32_t CProcess::GetBypassControlIndex(int32_t* index) {
  // Since controls are numbered from 1, 0 says that there is no bypass control.
  if (index != nullptr) *index = 0;
  return 0;
}
int32_t CProcess::IsControlAutomatable(int32_t index, int16_t* automatable) {
  // IsInTable comes first and stops the test there, so GetControl is never used for an index
  // outside the table. Such an index reads as not automatable, with no error.
  if (automatable != nullptr) *automatable = IsInTable(index) && GetControl(index)->IsAutomatable() ? 1 : 0;
  return 0;
}
int32_t CProcess::GetControlNumSteps(int32_t index, int32_t* steps) {
  if (steps != nullptr) *steps = IsInTable(index) ? GetControl(index)->GetNumSteps() : 0;
  return 0;
}
int32_t CProcess::ConvertControlText(int32_t index, int32_t* value, const char* text) {
  if (value == nullptr) return DAEErrorCode::kNullPointer;
  if (!IsInTable(index)) {
    *value = 0;
    return 0;
  }
  // The host side works with return codes, so a text the control cannot convert comes back as the
  // code of its CDAEError. Exceptions of other types pass through.
  try {
    *value = GetControl(index)->ConvertTextToValue(text);
  } catch (const CDAEError& error) {
    return error.GetCode();
  }
  return 0;
}
int32_t CProcess::IsControlKeyAccepted(int32_t index, int16_t character, uint8_t* accepted) {
  if (accepted != nullptr) *accepted = IsInTable(index) && GetControl(index)->IsKeyAllowed(character) ? 1 : 0;
  return 0;
}
int32_t CProcess::GetControlValueText(int32_t index, int32_t value, uint8_t* text, int32_t length) {
  if (text == nullptr) return DAEErrorCode::kNullPointer;
  text[0] = 0;
  if (!IsInTable(index)) return 0;
  // A counted string has a limited length, so a larger request is cut to that limit and a negative
  // one becomes 0. The plain buffer has one byte more for the terminator.
  const int32_t bounded = std::clamp<int32_t>(length, 0, kMaxCountedStringLength);
  char plain[kMaxCountedStringLength + 1] = "";
  GetControl(index)->ConvertValueToText(plain, bounded, value);
  SetCountedString(text, plain, bounded);
  return 0;
}
int32_t CProcess::GetControlName(int32_t index, char* name) {
  if (name == nullptr) return DAEErrorCode::kNullPointer;
  name[0] = '\0';
  if (IsInTable(index)) GetControl(index)->GetNameOfLength(name, kControlNameLength, 0);
  return 0;
}
int32_t CProcess::GetControlNameOfLength(int32_t index, char* name, int32_t length, uint32_t kind, int16_t* result) {
  if (result != nullptr) *result = 0;
  if (name == nullptr) return DAEErrorCode::kNullPointer;
  if (IsInTable(index)) {
    GetControl(index)->GetNameOfLength(name, length, kind);
    return 0;
  }
  // For an index outside the table, the name is fetched at full length into a local buffer and
  // then cut to the caller's length. The argument kind has no effect on this path.
  char local[kControlNameLength + 1] = "";
  const int32_t answer = GetControlName(index, local);
  CopyControlText(name, length, local);
  return answer;
}
int32_t CProcess::GetControlSharedDataName(int32_t index, char* name) {
  GetControlName(index, name);
  return 0;
}
int32_t CProcess::GetControlHostValue(int32_t index, int32_t* value) {
  if (value != nullptr) *value = IsInTable(index) ? GetControl(index)->GetValue() : 0;
  return 0;
}
int32_t CProcess::GetControlDefaultValue(int32_t index, int32_t* value) {
  // With no control object to know a default, the current value is given as the default.
  if (!IsInTable(index)) return GetControlHostValue(index, value);
  if (value != nullptr) *value = GetControl(index)->GetDefaultValue();
  return 0;
}
int32_t CProcess::SetControlDefaultValue(int32_t index, int32_t value) {
  if (IsInTable(index)) GetControl(index)->SetDefaultValue(value);
  return 0;
}
int32_t CProcess::GetControlRange(int32_t index, int32_t a, int32_t b, int32_t* range) {
  return DAEErrorCode::kControlRangeUnavailable;
}
int32_t CProcess::GetControlOptionA(int32_t index, int32_t* option) {
  if (option != nullptr) *option = IsInTable(index) ? GetControl(index)->GetOptionA() : 0;
  return 0;
}
int32_t CProcess::GetControlOptionB(int32_t index, int32_t* option) {
  if (option != nullptr) *option = IsInTable(index) ? GetControl(index)->GetOptionB() : 0;
  return 0;
}
int32_t CProcess::IsControlContinuous(int32_t index, int32_t* continuous) {
  // An unknown control counts as continuous, while the neighbouring queries answer 0 for it.
  if (continuous != nullptr) *continuous = IsInTable(index) ? GetControl(index)->IsContinuous() : 1;
  return 0;
}

// The host's record gives a length past 99 with 100 added.
int32_t CProcess::GetControlValueString(int32_t index, int32_t value, char* text, int32_t maximumLength) {
  if (text == nullptr) return DAEErrorCode::kNullPointer;
  // So 131 means 31 characters and 99 means 99, while 100 and negative numbers come out as 0.
  const int32_t length =
      std::max<int32_t>(maximumLength > 99 ? maximumLength - kValueStringLengthBias : maximumLength, 0);
  if (IsInTable(index)) {
    GetControl(index)->ConvertValueToText(text, length, value);
    return 0;
  }
  // Outside the table the text comes from GetControlValueText as a counted string, is turned into
  // a plain one and is cut to the caller's length last, so both forms of the query agree.
  uint8_t local[kMaxCountedStringLength + 1] = {0};
  GetControlValueText(index, value, local, kMaxCountedStringLength);
  char plain[kMaxCountedStringLength + 1] = "";
  CountedStringToText(local, plain);
  CopyControlText(text, length, plain);
  return 0;
}

// SetControlValue calls this once the control holds the new value, so a read from here already
// sees it.
int32_t CProcess::ControlValueChanged(int32_t index) { return 0; }

int32_t CProcess::SetControlValue(int32_t index, int32_t value) {
  if (IsInTable(index)) {
    GetControl(index)->SetValue(value);
    ControlValueChanged(index);
  }
  int32_t result = 0;
  // The new current value is announced as a CURV token only if the arrays exist and cover the
  // index. The count below goes up even if the token fails or the index is unknown.
  if (GetSharedDataTaskObject() != nullptr && controlNameIds_ != nullptr && index >= 0 && index < arrayCount_)
    result = SendValueToken(index, MakeOSType('C', 'U', 'R', 'V'), value);
  ++controlChangeCount_;
  return result;
}

int32_t CProcess::SetControlHostValue(int32_t index, int32_t value) {
  // With shared data the control is not written here: the request goes out as a SETV token,
  // enclosed in a begin and end of touch. The result is kept until the touch has ended, so a
  // failed send still closes it. Without shared data the value is stored and the view refreshed at
  // once.
  if (GetSharedDataTaskObject() != nullptr) {
    BeginControlTouch(index);
    const int32_t result = SendValueToken(index, MakeOSType('S', 'E', 'T', 'V'), value);
    EndControlTouch(index);
    return result;
  }
  if (IsInTable(index)) {
    SetControlValue(index, value);
    UpdateControlView(index, value);
  }
  return 0;
}

int32_t CProcess::IncrementControlValue(int32_t index, int32_t steps) {
  int32_t value = 0;
  GetControlHostValue(index, &value);
  // The sum is held at the 32-bit ends, so large steps stop there instead of wrapping round. An
  // index outside the table starts from 0. The result of the set is dropped.
  SetControlValue(index, SaturatingAdd(value, steps));
  return 0;
}

int32_t CProcess::IncrementControlHostValue(int32_t index, int32_t steps) {
  int32_t value = 0;
  GetControlHostValue(index, &value);
  // Takes the host path, so with shared data the new value goes out as a SETV token instead of
  // being stored directly.
  SetControlHostValue(index, SaturatingAdd(value, steps));
  return 0;
}

// Page tables. A layout is width (0 ends the list), rows, data length n and
// n control indexes; every read stays inside the table. A slot count is
// served by the first layout of its width, else the first of width 1, else
// the first layout when the slots hold at least one of its rows.

bool CProcess::FindPageLayout(uint32_t key, int16_t slots, PageLayout& layout) {
  const PageTable table = GetPageTable(key);
  if (table.bytes == nullptr) return false;
  bool haveFallback = false;
  PageLayout fallback{};
  bool haveFirst = false;
  PageLayout first{};
  int32_t offset = 0;
  // A layout starts with three 16-bit values, 6 bytes, which must fit before they are read.
  while (offset + 6 <= table.size) {
    PageLayout candidate{ReadShort(table.bytes + offset), ReadShort(table.bytes + offset + 2),
                         ReadShort(table.bytes + offset + 4), table.bytes + offset + 6};
    // A negative length would move the offset backwards. Stopping at width 0 also means that no
    // layout handed out has that width, which the divisions by width in the callers rely on.
    if (candidate.width == 0 || candidate.length < 0) break;
    // The length counts 16-bit values, not bytes. A layout of width 8 with 2 rows and length 16
    // takes 6 + 32 = 38 bytes, so the next one starts at offset 38.
    const int32_t end = offset + 6 + 2 * candidate.length;
    if (end > table.size) break;  // a layout running past the table is not read
    // A slot count of -1 asks for no particular width and takes the first layout.
    if (slots == -1 || candidate.width == slots) {
      layout = candidate;
      return true;
    }
    // Only remembered, not returned, because a layout of the exact width may still follow.
    if (candidate.width == 1 && !haveFallback) {
      fallback = candidate;
      haveFallback = true;
    }
    if (!haveFirst) {
      first = candidate;
      haveFirst = true;
    }
    offset = end;
  }
  // Without a layout of the slot count's width or of width 1, the first
  // layout serves slot counts of at least its width.
  if (!haveFallback && haveFirst && slots >= first.width) {
    fallback = first;
    haveFallback = true;
  }
  if (haveFallback) layout = fallback;
  return haveFallback;
}

namespace {

// The value at a position of a layout's data; 0 past its end.
int32_t LayoutValue(const uint8_t* data, int32_t length, int64_t position) {
  // The position is 64 bits wide because the product of page, rows and width can pass 32 bits. It
  // counts 16-bit values, hence the doubling for the byte offset.
  if (position < 0 || position >= length) return 0;
  return ReadShort(data + 2 * position);
}

}  // namespace

int32_t CProcess::GetNumControlPages(uint32_t table, int16_t slots) {
  PageLayout layout{};
  if (!FindPageLayout(table, slots, layout)) return -1;
  // With -1 each row is a page of its own.
  if (slots == -1) return layout.rows;
  const int32_t rowsPerPage = slots / layout.width;
  if (rowsPerPage <= 0) return -1;  // fewer slots than one row
  // Rounds up, so a last page that is partly filled still counts. With 16 slots, width 8 and 5
  // rows, 2 rows fit on a page, and 5 / 2 = 2 plus 1 for the rest gives 3 pages.
  return layout.rows / rowsPerPage + (layout.rows % rowsPerPage != 0 ? 1 : 0);
}

int32_t CProcess::GetControlIndexOnPage(uint32_t table, int16_t slots, int16_t page, int16_t position) {
  PageLayout layout{};
  if (!FindPageLayout(table, slots, layout)) return -1;
  // The answer 0 stands for an empty place, while -1 means that no layout serves the slot count.
  if (page < 0 || position < 0) return 0;
  if (slots == -1) {
    if (page >= layout.rows || position >= layout.width) return 0;
    return LayoutValue(layout.data, layout.length, static_cast<int64_t>(page) * layout.width + position);
  }
  const int32_t rowsPerPage = slots / layout.width;
  if (rowsPerPage <= 0) return -1;
  // Pages count from 0. With 5 rows, 2 to a page and width 8, page 2 has 5 - 4 = 1 row left, so
  // positions 0 to 7 are valid and position 8 gives 0. On page 1, position 3 reads value 1 * 2 * 8
  // + 3 = 19.
  const int64_t remaining = layout.rows - static_cast<int64_t>(page) * rowsPerPage;
  if (remaining <= 0 || position >= std::min<int64_t>(rowsPerPage, remaining) * layout.width) return 0;
  return LayoutValue(layout.data, layout.length, static_cast<int64_t>(page) * rowsPerPage * layout.width + position);
}

int32_t CProcess::HasPageTable(uint32_t table, int16_t slots) {
  const PageTable found = GetPageTable(table);
  if (found.bytes == nullptr) return 0;
  if (slots == -1) return 1;
  PageLayout layout{};
  // Asks for the exact width. A table with only width 8 can serve 16 slots through the fallback,
  // yet the answer for 16 is 0 here.
  return FindPageLayout(table, slots, layout) && layout.width == slots ? 1 : 0;
}

CProcess::PageTable CProcess::GetPageTable(uint32_t key) {
  PageTable table;
  // Without a type the table stays empty, which the callers see as null bytes. The size is asked
  // for only when there are bytes, and the process does not free them.
  if (ownerType_ == nullptr) return table;
  table.bytes = ownerType_->GetResourceTable(key);
  table.size = table.bytes != nullptr ? ownerType_->GetResourceTableSize(key) : 0;
  return table;
}

intptr_t CProcess::GetTDMAutomationElements(int32_t index, SFicTDMAutoElem*** elements) { return 0; }
intptr_t CProcess::GetTDMAutomationData(int32_t index, void** data) { return 0; }

// Operations answered with neutral values.

int32_t CProcess::SetBypass(int32_t index, uint8_t bypass) { return 0; }
int32_t CProcess::GetBypass(int32_t index, uint8_t* bypass) {
  if (bypass != nullptr) *bypass = 0;
  return 0;
}
int32_t CProcess::ResetInstance() { return 0; }
int32_t CProcess::IsPortLinked(int32_t port, uint8_t* linked) {
  // Of the three port queries, this is the one answered with yes.
  if (linked != nullptr) *linked = 1;
  return 0;
}
int32_t CProcess::IsPortConnectable(int32_t port, uint8_t* connectable) {
  if (connectable != nullptr) *connectable = 0;
  return 0;
}
int32_t CProcess::IsPortConnected(int32_t port, uint8_t* connected) {
  if (connected != nullptr) *connected = 0;
  return 0;
}
int32_t CProcess::LinkPort(int32_t port, intptr_t target) { return 0; }
int32_t CProcess::ConnectPort(int32_t port, intptr_t target) { return 0; }
int32_t CProcess::UnlinkPort(int32_t port) { return 0; }
int32_t CProcess::DisconnectPort(int32_t port) { return 0; }
int32_t CProcess::SetControlAutomationRamp(int32_t index, SFicAutoTimeRampData* ramp) { return 0; }
int32_t CProcess::SetInstanceFlag(int32_t which, uint8_t flag) { return 0; }
int32_t CProcess::GetInstanceFlag(int32_t which, uint8_t* flag) {
  if (flag != nullptr) *flag = 0;
  return 0;
}
int32_t CProcess::GetNumMeters(int32_t* count) {
  if (count != nullptr) *count = 0;
  return 0;
}
int32_t CProcess::GetMeterValues(int32_t index, int32_t* values) {
  // Writes a single value, whatever number of values the caller has room for.
  if (values != nullptr) *values = 0;
  return 0;
}
// Leaves the name as it was although the result is 0, so a caller should clear its buffer first.
int32_t CProcess::GetMeterName(int32_t index, char* name) { return 0; }
int32_t CProcess::GetMeterOrientation(int32_t index, EMeterOrientation* orientation) {
  if (orientation != nullptr) *orientation = EMeterOrientation();
  return 0;
}
int32_t CProcess::GetNumMetersOfType(EMeterType meterType, int32_t* count) {
  if (count != nullptr) *count = 0;
  return 0;
}
int32_t CProcess::GetMeterOfType(EMeterType meterType, int32_t index, int32_t* meter) {
  if (meter != nullptr) *meter = 0;
  return 0;
}
int32_t CProcess::GetMeterClip(uint8_t* clip) {
  if (clip != nullptr) *clip = 0;
  return 0;
}
int32_t CProcess::ClearMeterClip() { return 0; }
int32_t CProcess::SetInstanceValueA(int32_t a, int32_t b, uint8_t flag) { return 0; }
int32_t CProcess::GetInstanceFlagB(uint8_t* flag) { return 0; }
int32_t CProcess::SetInstanceDataA(int32_t which, void* data, uint8_t* result) { return 0; }
int32_t CProcess::NotifyInstanceA() { return 0; }
int32_t CProcess::SetInstanceValueB(int32_t a, int32_t b) { return 0; }
int32_t CProcess::GetNumChunks(int32_t* count) {
  if (count != nullptr) *count = 0;
  return 0;
}
int32_t CProcess::GetChunkID(int32_t index, uint32_t* chunkID) {
  // The ID is filled with four spaces, not 0. Together with the count of 0, the error codes here
  // and below tell the host that the base keeps no chunks.
  if (chunkID != nullptr) *chunkID = MakeOSType(' ', ' ', ' ', ' ');
  return DAEErrorCode::kChunkNotSupported;
}
int32_t CProcess::GetChunkName(uint32_t chunkID, uint8_t* name) {
  if (name != nullptr) name[0] = 0;
  return DAEErrorCode::kChunkNotSupported;
}
int32_t CProcess::GetChunkSize(uint32_t chunkID, int32_t* size) {
  if (size != nullptr) *size = 0;
  return DAEErrorCode::kChunkNotSupported;
}
int32_t CProcess::GetChunk(uint32_t chunkID, SFicPlugInChunk* chunk) { return DAEErrorCode::kChunkNotSupported; }
int32_t CProcess::SetChunk(uint32_t chunkID, SFicPlugInChunk* chunk) { return DAEErrorCode::kChunkNotSupported; }
int32_t CProcess::CompareChunk(SFicPlugInChunk* chunk, uint8_t* equal) {
  if (equal != nullptr) *equal = 0;
  return 0;
}
int32_t CProcess::GetInstanceText(char* text) { return 0; }
int32_t CProcess::SetInstancePointer(void* pointer) { return 0; }
int32_t CProcess::SetInstanceFlagC(int32_t which, uint8_t flag) { return 0; }
int32_t CProcess::GetInstanceShortC(int16_t* value) {
  if (value != nullptr) *value = 0;
  return 0;
}
int32_t CProcess::GetInstanceLong(int32_t* value) {
  // Gets its answer by widening GetInstanceShortC and passes on that result. The local starts at 0
  // in case nothing is written to it.
  int16_t shortValue = 0;
  const int32_t result = GetInstanceShortC(&shortValue);
  if (value != nullptr) *value = shortValue;
  return result;
}
int32_t CProcess::GetStreamFormat(int16_t a, int16_t b, char* format) { return 0; }
int32_t CProcess::SetStreamFormat(int16_t a, int16_t b, char* format) { return 0; }
int32_t CProcess::QueryParam(int16_t a, int16_t b, int16_t c, int16_t* answer) { return 0; }
int32_t CProcess::DescribeParam(int16_t a, int16_t b, int16_t c, int16_t d, char* text) { return 0; }
int32_t CProcess::NotifyInstanceB() { return DAEErrorCode::kNotSupported; }
int32_t CProcess::SetInstanceValueC(int32_t a, int32_t b) { return 0; }
int32_t CProcess::GetInstanceValueD(int16_t which, int32_t a, int32_t* value) { return 0; }
int32_t CProcess::GetInstanceValueE(int32_t* value) { return 0; }
int32_t CProcess::GetInstanceValueF(int32_t* value) { return 0; }
int32_t CProcess::GetKeyedText(int32_t key, uint8_t* text) { return DAEErrorCode::kNotSupported; }
int32_t CProcess::GetSpecValueA(SFicPlugInSpec* spec, int32_t which, int32_t* value) {
  if (value != nullptr) *value = 0;
  return 0;
}
int32_t CProcess::GetSpecValueB(SFicPlugInSpec* spec, int32_t which, int32_t* value) {
  if (value != nullptr) *value = 0;
  return 0;
}
int32_t CProcess::SetInstanceFlagD(int32_t which, uint8_t flag) { return 0; }
int32_t CProcess::SetInstanceValueG(int32_t a, int32_t b) { return 0; }
int32_t CProcess::GetInstanceValueH(int32_t which, int32_t* value) { return 0; }
int32_t CProcess::GetInstanceValueI(int32_t* value) { return 0; }
int32_t CProcess::SetInstanceValueJ(int32_t a, int32_t b) { return 0; }
int32_t CProcess::GetInstanceValueK(int32_t which, int32_t* value) { return 0; }
int32_t CProcess::SetInstanceFlagE(int32_t which, uint8_t flag) { return 0; }
// Returns an error and does not write the count, so the caller must look at the result before
// using it.
int32_t CProcess::GetNumStems(int32_t* count) { return DAEErrorCode::kNotSupported; }
int32_t CProcess::GetStemInfo(int32_t index, SFicPlugInStemInfo* info) { return DAEErrorCode::kNotSupported; }
int32_t CProcess::SetInstancePointerB(void* pointer) { return 0; }
int32_t CProcess::ProcessFileList(SFileList* input, SFileList* output) { return 0; }
int32_t CProcess::ProcessFileListEx(SFileList* input, SFileList* output, uint8_t flag) { return 0; }
int32_t CProcess::NotifyInstanceC() { return 0; }
int32_t CProcess::GetComponentInterface(IACFUnknown** component) {
  // The result is 0 even though there is no interface, so callers have to test the pointer itself.
  if (component != nullptr) *component = nullptr;
  return 0;
}
