// The base of every plug-in instance: its host controls (1-based), its view
// tree, its registration with the host's shared-data service (names,
// listeners, tokens, touches), and a library default for every per-instance
// operation the host reaches through the group and the type. Derived
// processes answer what they need.
#pragma once

#include "HostTypes.h"
#include "host/library/containers/OneBasedPtrVector.h"
#include "host/library/process/InstanceOperations.h"

#include <cstdint>

class CPlugInView;
class CPluginControl;
class CProcessType;
struct SFicSDSToken;

class CProcess {
 public:
  // What each control's listeners carry: the process and control a token is for.
  struct ListenerRecord {
    CProcess* process;
    int32_t index;
  };
  // A page-layout table as the owner type holds it: the bytes of signed
  // 16-bit values, and how many bytes there are.
  struct PageTable {
    const uint8_t* bytes = nullptr;
    int32_t size = 0;
  };

  static constexpr OSType kNoControlId = MakeOSType('N', 'O', 'N', 'E');

  // The sample rate and time-code pair start as the library group's.
  CProcess();
  CProcess(const CProcess&) = delete;
  CProcess& operator=(const CProcess&) = delete;
  // Deletes the controls; the view and the registrations go in Uninitialize.
  virtual ~CProcess();

  // Makes and opens the view, then (with the host's shared-data service)
  // registers the instance and its controls; a failure is thrown as CDAEError.
  virtual int32_t Initialize();
  virtual int32_t Uninitialize();
  virtual void SetOwnerType(CProcessType* type) { ownerType_ = type; }
  // Takes the tokens the host queued for the library's processes, for at most
  // about two ticks.
  virtual int32_t ServiceTokens();

#define HOST_DECLARE_PROCESS_OPERATION(result, name, parameters, arguments) virtual result name(HOST_TAIL parameters);
  HOST_INSTANCE_OPERATIONS(HOST_DECLARE_PROCESS_OPERATION)
  HOST_INSTANCE_VIEW_OPERATIONS(HOST_DECLARE_PROCESS_OPERATION)
  HOST_INSTANCE_PAGE_OPERATIONS(HOST_DECLARE_PROCESS_OPERATION)
#undef HOST_DECLARE_PROCESS_OPERATION

  virtual int32_t GetKeyedText(int32_t key, uint8_t* text);
  virtual int32_t SetSampleRate(int32_t rate);
  virtual int32_t SetHostSetting(int32_t setting);
  virtual int32_t SetTimeCodeInfo(SFicTimeCodeInfo* info);
  virtual uint32_t GetTimeCodeFirst() { return timeCode_[0]; }
  virtual uint32_t GetTimeCodeSecond() { return timeCode_[1]; }
  virtual int32_t SetTypeIndex(int16_t index);
  virtual int16_t GetTypeIndex() { return typeIndex_; }
  virtual void SetInstanceIndex(int32_t index) { instanceIndex_ = index; }
  virtual int32_t GetInstanceIndex() const { return instanceIndex_; }
  virtual void SetDSPPartner(intptr_t value) { dspPartner_ = value; }
  virtual intptr_t GetDSPPartner() { return dspPartner_; }
  virtual void SetDSPOwner(intptr_t value) { dspOwner_ = value; }
  virtual intptr_t GetDSPOwner() { return dspOwner_; }
  virtual int32_t GetNumInputs(int16_t* count) = 0;
  virtual int32_t GetNumOutputs(int16_t* count) = 0;
  virtual int32_t SetInstanceTag(int32_t first, int32_t second);
  virtual int32_t ReservedInstanceOperationC(uint8_t flag);
  virtual int32_t ReservedInstanceOperationD(uint8_t flag);

  // Controls.
  // The control's CDAEError becomes the result; outside the table writes 0.
  virtual int32_t ConvertControlText(int32_t index, int32_t* value, const char* text);
  virtual int32_t IsControlKeyAccepted(int32_t index, int16_t character, uint8_t* accepted);
  // The value's text as a counted string of at most length characters.
  virtual int32_t GetControlValueText(int32_t index, int32_t value, uint8_t* text, int32_t length);
  virtual int32_t GetControlSharedDataName(int32_t index, char* name);
  virtual int32_t SetControlDefaultValue(int32_t index, int32_t value);
  virtual int32_t HighlightControlView(int32_t index, uint8_t on, int16_t colour, int16_t code, const char* name);
  virtual int32_t UpdateControlView(int32_t index, int32_t value);
  // A hook run after a control's value was set.
  virtual int32_t ControlValueChanged(int32_t index);
  virtual int32_t BeginControlTouch(int32_t index);
  virtual int32_t EndControlTouch(int32_t index);
  // 'NONE' first; -7300 when neither a control nor a bound control view has
  // the index.
  virtual int32_t GetControlID(int32_t index, OSType* id);

  // Shared data.
  virtual int32_t RegisterInstanceName(uint32_t parent);
  virtual int32_t RegisterControlNames();
  virtual int32_t CreateControlListeners();
  virtual int32_t UnregisterInstanceName();
  virtual int32_t UnregisterControlNames();
  virtual int32_t DeleteControlListeners();
  // "Plug-Ins/Undefined BaseName"; derived processes answer their own.
  virtual int32_t GetSharedDataBaseName(char* name);
  // Tokens that none of the process's listeners handles; nothing here.
  virtual int32_t HandleOtherToken(SFicSDSToken* token);

  virtual int32_t SetInstanceByte(uint8_t value);
  // A new dialog view (the library's default view).
  virtual CPlugInView* CreateView();
  virtual bool SupportsInstanceShortA() { return false; }
  virtual bool SupportsInstanceShortB() { return false; }
  // The owner type's cached page-layout table of the key; empty without one.
  virtual PageTable GetPageTable(uint32_t key);

  // CDAEError -7053 for null; the process owns the control from then on.
  void AddControl(CPluginControl* control);
  // CDAEError -7300 outside 1..count.
  CPluginControl* GetControl(int32_t index) const;
  int32_t CountControls() const { return static_cast<int32_t>(controls_.Size()); }

  CProcessType* GetOwnerType() const { return ownerType_; }
  // The calling thread's dispatch moment when the process was made
  // (Pollux::Core::CDispatchScope::Now): code of it runs only in calls made
  // since.
  uint64_t GetMadeAt() const { return madeAt_; }
  CPlugInView* GetView() const { return view_; }
  int32_t GetSampleRate() const { return sampleRate_; }
  uint32_t GetInstanceNameId() const { return instanceNameId_; }
  uint32_t GetControlNameId(int32_t index) const;
  int32_t GetTouchCount(int32_t index) const;
  bool HasSharedDataArrays() const { return controlNameIds_ != nullptr; }

 protected:
  bool IsInTable(int32_t index) const { return index >= 1 && index <= CountControls(); }

 private:
  int32_t SendValueToken(int32_t index, OSType type, int32_t value);
  int32_t SendTouchToken(int32_t index, int16_t state);
  int32_t SendGestureToken();
  void FreeSharedDataArrays();
  // The sub-view of the control's id, or null.
  CPlugInView* FindControlView(int32_t index);
  // The first layout for the key and slot count (width, rows, data); false without one.
  struct PageLayout {
    int32_t width;
    int32_t rows;
    int32_t length;
    const uint8_t* data;
  };
  bool FindPageLayout(uint32_t key, int16_t slots, PageLayout& layout);

  CProcessType* ownerType_ = nullptr;
  uint64_t madeAt_;
  int16_t typeIndex_ = -1;
  int32_t instanceIndex_ = -1;
  intptr_t dspPartner_ = 0;
  intptr_t dspOwner_ = 0;
  CPlugInView* view_ = nullptr;
  int16_t instanceShortA_ = 0;
  int16_t instanceShortB_ = 0;
  int32_t sampleRate_;
  int32_t instanceTag_ = 0;
  int32_t controlChangeCount_ = 0;
  uint8_t instanceByte_ = 0;
  uint32_t timeCode_[2];
  uint8_t metersUpdated_ = 1;
  uint32_t instanceNameId_ = 0;
  uint32_t rootNameId_ = 0;
  int32_t arrayCount_ = 0;  // count + 1 entries in each array below
  uint32_t* controlNameIds_ = nullptr;
  void** valueChangedListeners_ = nullptr;
  void** valueRequestedListeners_ = nullptr;
  void** highlightListeners_ = nullptr;
  int32_t* touchCounts_ = nullptr;
  ListenerRecord* listenerRecords_ = nullptr;
  int32_t instanceOption_ = 0;
  SFicPlugInSpec plugInSpec_ = {};
  OneBasedPtrVector<CPluginControl> controls_;

 public:
  uint8_t GetMetersUpdated() const { return metersUpdated_; }
  void SetMetersUpdated(uint8_t updated) { metersUpdated_ = updated; }
};
