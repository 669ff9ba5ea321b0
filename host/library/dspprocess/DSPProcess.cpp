/*
 * Ties a plug-in instance to a DSP object and to the host's audio connections. Connecting stores
 * the DSP's user value and record, counts a use of the DSP and then reactivates listeners before
 * talkers; disconnecting takes talkers out first and lets go of the DSP last. The connection work
 * runs inside a preparation bracket, and only when the host manages connections. Port calls become
 * messages to the DSP object, addressed by the type index and by the DSP index that the process
 * type hands out. The conversant info is rebuilt from the process for each activation call.
 */
#include "host/library/dspprocess/DSPProcess.h"

#include <memory>

#include "DAE.h"
#include "DAEConnections.h"
#include "host/library/dspprocess/DSPProcessType.h"
#include "host/library/group/ProcessGroupInterface.h"
#include "host/tdm/ProcessDSP.h"

namespace {

constexpr OSType kManagedConnections = MakeOSType('c', 'm', 'v', 'c');
constexpr OSType kPrecCallback = MakeOSType('p', 'r', 'e', 'c');

// Whether the host manages connections itself.
bool HostManagesConnections() {
  LONG_PTR answer = 0;
  // A failed query and an answer of 0 both count as no; connecting and disconnecting then leave
  // talkers and listeners alone.
  return FicGestalt(kManagedConnections, &answer) == 0 && answer != 0;
}

void ThrowIfError(int32_t code) {
  if (code != 0) throw CDAEError(code);
}

// Opens the preparation bracket unless it is open already; closes it again at
// Close (or on the way out) only when it opened it.
class PreparationBracket {
 public:
  PreparationBracket() {
    // A status of 0 means that no bracket is open. One opened further out is left for its opener
    // to close.
    if (FicPrepareForConnectionsStatus(nullptr) == 0) {
      ThrowIfError(FicPrepareForConnections(nullptr, 1));
      m_opened = true;
    }
  }
  // Closes the bracket when an exception leaves its scope. The result is lost here, so the normal
  // path calls Close to see it.
  ~PreparationBracket() {
    if (m_opened) FicPrepareForConnections(nullptr, 0);
  }
  OSErr Close() {
    if (!m_opened) return 0;
    // Cleared before the call, so the destructor does not close a second time even when this close
    // fails.
    m_opened = false;
    return FicPrepareForConnections(nullptr, 0);
  }

 private:
  bool m_opened = false;
};

}  // namespace

HRESULT CDSPProcess::NonDelegatingQueryInterface(REFIID iid, void** object) {
  if (object != nullptr && (iid == IID_IProcess || iid == IID_IProcess2)) {
    // This reference belongs to the caller. The cast picks the IProcess2 base explicitly, because
    // the class has several bases and void** would accept the address of any of them.
    NonDelegatingAddRef();
    *object = static_cast<IProcess2*>(this);
    return S_OK;
  }
  return CUnknown::NonDelegatingQueryInterface(iid, object);
}

void CDSPProcess::SetPartnerAndOwner(CDSP* dsp) {
  // The owner is the record's address as an integer. The process type compares owners to see which
  // processes sit on the same DSP.
  SetDSPPartner(dsp != nullptr ? dsp->GetUserValue() : 0);
  SetDSPOwner(dsp != nullptr ? reinterpret_cast<intptr_t>(dsp->GetDSPRecord()) : 0);
}

void CDSPProcess::RefreshType() {
  if (m_processType != nullptr) m_processType->RefreshProcesses();
}

void CDSPProcess::SetDSP(DSIDSPRecord* record, CDSP* dsp) {
  if (dsp != nullptr) {
    dsp->AddUse();
  } else if (m_dsp != nullptr) {
    m_dsp->RemoveUse();
  }
  m_dspRecord = record;
  m_dsp = dsp;
}

void CDSPProcess::ConnectDSP(CDSP* dsp) {
  DSIDSPRecord* record = dsp != nullptr ? dsp->GetDSPRecord() : nullptr;
  SetPartnerAndOwner(dsp);
  // The type numbers its processes by owner, so the owner has to be set before this call.
  RefreshType();
  SetDSP(record, dsp);
  if (HostManagesConnections()) {
    try {
      PreparationBracket bracket;
      if (const int32_t result = ReactivateListeners()) throw CDAEError(result);
      if (const int32_t result = ReactivateTalkers()) {
        // The listeners are already in at this point and come out again, so that a failure of the
        // talkers leaves neither side active.
        DeactivateListeners();
        throw CDAEError(result);
      }
      ThrowIfError(bracket.Close());
    } catch (...) {
      // A connection that failed keeps no use of the DSP.
      SetDSP(nullptr, nullptr);
      SetPartnerAndOwner(nullptr);
      RefreshType();
      throw;
    }
  }
  // Also reached when the host does not manage connections; the flag then records only that a DSP
  // was assigned.
  m_connected = 1;
}

int32_t CDSPProcess::Connect(CDSP* dsp) {
  return DOA::CatchAll([&] {
    ConnectDSP(dsp);
    return 0;
  });
}

int32_t CDSPProcess::Disconnect() {
  const bool managed = HostManagesConnections();
  // Tells the handler whether the talkers had gone out, so it reactivates them only in that case.
  bool talkersOut = false;
  try {
    OSErr result = 0;
    {
      std::unique_ptr<PreparationBracket> bracket;
      if (managed) {
        bracket.reset(new PreparationBracket);
        ThrowIfError(DeactivateTalkers());
        talkersOut = true;
        ThrowIfError(DeactivateListeners());
      }
      m_connected = 0;
      if (bracket) ThrowIfError(result = bracket->Close());
    }
    // The DSP is given up only after the connection work succeeded. An earlier failure leaves the
    // DSP, partner and owner as they were.
    SetDSP(nullptr, nullptr);
    SetPartnerAndOwner(nullptr);
    RefreshType();
    return result;
  } catch (...) {
    // The result is ignored so that the first error is the one returned.
    if (talkersOut) ReactivateTalkers();
    // Rethrows the exception being handled inside CatchAll, which turns it into the returned code.
    return DOA::CatchAll([]() -> int32_t { throw; });
  }
}

int32_t CDSPProcess::DeactivateTalkers() {
  SConversantInfoFromCDSPProcess info(*this);
  // The leading :: is needed because this member hides the library function of the same name.
  // Building the info can throw, so callers must expect exceptions as well as codes.
  return ::DeactivateTalkers(info);
}

int32_t CDSPProcess::DeactivateListeners() {
  SConversantInfoFromCDSPProcess info(*this);
  return ::DeactivateListeners(info);
}

int32_t CDSPProcess::ReactivateTalkers() {
  SConversantInfoFromCDSPProcess info(*this);
  return ::ReactivateTalkers(info);
}

int32_t CDSPProcess::ReactivateListeners() {
  SConversantInfoFromCDSPProcess info(*this);
  return ::ReactivateListeners(info);
}

int32_t CDSPProcess::Uninitialize() {
  if (m_dsp != nullptr) {
    m_dsp->RemoveUse();
    // Read after this process's use is dropped: a count going from 2 to 1 leaves the shell alone,
    // from 1 to 0 restarts it.
    if (m_dsp->GetUseCount() == 0) m_dsp->InitShell();
    m_dsp = nullptr;
  }
  return CProcess::Uninitialize();
}

namespace {

// Null for a null DSP and for one of another class, so a single test covers both in the port
// methods.
CProcessDSP* ProcessDSPOf(CDSP* dsp) { return dynamic_cast<CProcessDSP*>(dsp); }

}  // namespace

int32_t CDSPProcess::LinkPort(int32_t channel, intptr_t value) {
  // Channel and value are cut to 16 bits for the message. The answer is 0 whether or not a message
  // was sent.
  if (CProcessDSP* dsp = ProcessDSPOf(m_dsp))
    dsp->Message1(GetTypeIndex(), m_dspIndex, static_cast<int16_t>(channel), static_cast<int16_t>(value));
  return 0;
}

int32_t CDSPProcess::ConnectPort(int32_t channel, intptr_t value) {
  if (CProcessDSP* dsp = ProcessDSPOf(m_dsp))
    dsp->Message2(GetTypeIndex(), m_dspIndex, static_cast<int16_t>(channel), static_cast<int16_t>(value));
  return 0;
}

int32_t CDSPProcess::UnlinkPort(int32_t channel) {
  if (CProcessDSP* dsp = ProcessDSPOf(m_dsp))
    dsp->Message1Default(GetTypeIndex(), m_dspIndex, static_cast<int16_t>(channel));
  return 0;
}

int32_t CDSPProcess::DisconnectPort(int32_t channel) {
  if (CProcessDSP* dsp = ProcessDSPOf(m_dsp))
    dsp->Message2Default(GetTypeIndex(), m_dspIndex, static_cast<int16_t>(channel));
  return 0;
}

int32_t CDSPProcess::NotifyProcessType(int32_t value) {
  if (m_processType == nullptr) return 0;
  try {
    return m_processType->NotifyFromProcess(value);
  } catch (...) {
    // A failure reads the same as having no process type: 0.
    return 0;
  }
}

int32_t CDSPProcess::QueryProcessType() {
  if (m_processType == nullptr) return 0;
  try {
    return m_processType->QueryDSPCapability();
  } catch (...) {
    return 0;
  }
}

int16_t CDSPProcess::RunHostPrecCallback() {
  LONG_PTR function = 0;
  // The host answers with a function address as an integer; it is called only when the query
  // succeeded and the address is not 0.
  if (FicGestalt(kPrecCallback, &function) != 0 || function == 0) return 0;
  return reinterpret_cast<int16_t (*)()>(function)();
}

SConversantInfoFromCDSPProcess::SConversantInfoFromCDSPProcess(CDSPProcess& process) : process(process) {
  api = &GetPIFicConnectionsAPI();
  CProcessType* type = process.GetOwnerType();
  CProcessGroupInterface* group = type != nullptr ? type->GetGroup() : nullptr;
  uint32_t manufacturer = 0, product = 0, typeWord = 0;
  // Without a group the three identifiers stay 0 and go into the spec that way.
  if (group != nullptr) group->GetTypeIdentifiers(process.GetTypeIndex(), &manufacturer, &product, &typeWord);
  SetSpecWord(spec, 32, manufacturer);
  SetSpecWord(spec, 36, product);
  SetSpecWord(spec, 40, typeWord);
  if (manufacturer == MakeOSType('D', 'i', 'g', 'i') && product == MakeOSType('M', 'i', 'x', 'r'))
    SetSpecWord(spec, 48, 0x87654321u);
  api->CreatePlugInSpec(&spec);
  // The instance index is written only after CreatePlugInSpec has run, replacing whatever word 48
  // held during that call.
  SetSpecWord(spec, 48, static_cast<uint32_t>(process.GetInstanceIndex()));

  int16_t count = 0;
  ThrowIfError(process.GetNumInputs(&count));
  inputCount = count;
  firstInput = process.GetFirstInputIndex();
  ThrowIfError(process.GetNumOutputs(&count));
  outputCount = count;
  firstOutput = process.GetFirstOutputIndex();
  int32_t side = 0;
  // A side-chain exists only if the property query succeeds with a channel above 0.
  if (group != nullptr && group->QueryTypeProperty(typeWord, 5, &side) == 0 && side > 0) {
    sideChainChannel = side;
    hasSideChain = 1;
  }
}

uint8_t SConversantInfoFromCDSPProcess::IsChannelLinked(int32_t channel) {
  // Starts at 0 because the call's result is ignored: if nothing is written, the channel counts as
  // not linked.
  uint8_t linked = 0;
  process.IsPortLinked(channel, &linked);
  return linked;
}
