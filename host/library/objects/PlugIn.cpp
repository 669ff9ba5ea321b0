/*
 * Builds, changes and tears down a plug-in with its ports and workers, and describes them to the
 * host. Ports and workers put themselves on the plug-in's lists when constructed and take
 * themselves off when destroyed, through a back pointer that the plug-in clears if it lets go of
 * them first. Changing a port count makes or deletes ports and then publishes the whole tree, so
 * that the host's picture follows the lists.
 */
#include "host/library/objects/PlugIn.h"

#include <new>

#include "host/library/errors/DAEError.h"
#include "host/library/objects/HostPlugInObjectService.h"
#include "host/library/objects/PlugInData.h"
#include "host/library/objects/PlugInNames.h"
#include "host/library/objects/PlugInType.h"
#include "host/library/objects/PlugInUserInterface.h"
#include "host/library/objects/SNPlugInControl.h"

namespace {

// Thrown by value as an int16_t, so a handler for int or std::exception does not catch it.
constexpr int16_t kNoDefaultObject = -9060;

// The number a port asked for with 0 gets: one more than the current count.
int32_t PortNumber(const OneBasedPtrVector<CPlugInPort>& ports, int32_t number) {
  // With two ports on the list, 0 gives 3; any other number is taken as given.
  return number == 0 ? static_cast<int32_t>(ports.Size()) + 1 : number;
}

}  // namespace

int32_t CPlugInPort::Reserved01(int32_t* first, int32_t* second) {
  if (first != nullptr) *first = 0;
  if (second != nullptr) *second = 0;
  return kNotProvided;
}

void CPlugInPort::Publish() {
  CPlugInObjectMessage message;
  message.AppendNumber(1).AppendObject(m_plugIn).AppendNumber(m_number);
  message.Publish(this);
}

// The base is initialised before the port joins the list, so PortNumber counts only the ports
// already there. The plug-in is dereferenced at once and must not be null.
CPlugInInput::CPlugInInput(CPlugIn* plugIn, int32_t number)
    : CPlugInPort(plugIn, PortNumber(plugIn->GetInputs(), number)) {
  plugIn->GetInputs().Add(this);
  RegisterHostPlugInObject(this, kPlugInObjectInput);
}

CPlugInInput::~CPlugInInput() {
  UnregisterHostPlugInObject(this);
  // The pointer is null when the plug-in has already taken the port off its list, as its
  // destructor and SetNumPorts do before deleting.
  if (GetPlugIn() != nullptr) GetPlugIn()->GetInputs().Remove(this);
}

CPlugInOutput::CPlugInOutput(CPlugIn* plugIn, int32_t number)
    : CPlugInPort(plugIn, PortNumber(plugIn->GetOutputs(), number)) {
  plugIn->GetOutputs().Add(this);
  RegisterHostPlugInObject(this, kPlugInObjectOutput);
}

CPlugInOutput::~CPlugInOutput() {
  UnregisterHostPlugInObject(this);
  if (GetPlugIn() != nullptr) GetPlugIn()->GetOutputs().Remove(this);
}

CPlugInWorker::CPlugInWorker(CPlugIn* owner, PlugInRenderEntry renderEntry, void* context)
    : m_owner(owner), m_renderEntry(renderEntry), m_context(context) {
  owner->GetWorkers().Add(this);
  RegisterHostPlugInObject(this, kPlugInObjectWorker);
}

CPlugInWorker::~CPlugInWorker() {
  UnregisterHostPlugInObject(this);
  if (m_owner != nullptr) m_owner->GetWorkers().Remove(this);
}

void CPlugInWorker::Publish() {
  CPlugInObjectMessage message;
  // Each list is written as its count and then its elements. A worker with one data block and no
  // ports or extras sends ten words: 1, entry, 4, 1, block, 0, 0, 0, context, flags.
  message.AppendNumber(1)
      .AppendObject(reinterpret_cast<const void*>(m_renderEntry))
      .AppendNumber(4)
      .AppendList(m_data)
      .AppendList(m_inputs)
      .AppendList(m_outputs)
      .AppendList(m_extra)
      .AppendObject(m_context)
      .AppendNumber(m_flags);
  message.Publish(this);
}

CPlugIn::CPlugIn(const SPlugInIdentification& identification) : m_identification(identification) {
  RegisterHostPlugInObject(this, kPlugInObjectPlugIn);
}

CPlugIn::CPlugIn(CPlugInType* type, CPlugIn* first) : m_identification{}, m_type(type) {
  if (type != nullptr) type->GetSpec(&m_identification);
  // Set after GetSpec so that it replaces any link the type filled in. With a null type the four
  // words stay 0.
  m_identification.link = reinterpret_cast<intptr_t>(first != nullptr ? first : this);
  RegisterHostPlugInObject(this, kPlugInObjectPlugIn);
}

CPlugIn::~CPlugIn() {
  UnregisterHostPlugInObject(this);
  // Workers are not deleted here; clearing their owner keeps their destructors from reaching into
  // a list that no longer exists.
  for (CPlugInWorker* worker : m_workers) worker->m_owner = nullptr;
  for (CSNPlugInControl* control : m_controls) control->ForgetPlugIn();
  for (auto* ports : {&m_inputs, &m_outputs}) {
    // Each port is removed and detached before it is deleted, so its destructor does not touch the
    // list again and the size falls by one on each pass.
    while (ports->Size() > 0) {
      CPlugInPort* port = ports->ElementAt(ports->Size() - 1);
      ports->Remove(port);
      port->ForgetPlugIn();
      delete port;
    }
  }
  delete m_userInterface;
  m_userInterface = nullptr;
}

void CPlugIn::SetUserInterface(CPlugInUserInterface* userInterface) {
  // Without this return, setting the current object again would delete it and then keep the
  // dangling pointer.
  if (userInterface == m_userInterface) return;
  delete m_userInterface;
  m_userInterface = userInterface;
}

void CPlugIn::GetSpec(SPlugInIdentification* identification) const {
  if (identification != nullptr) *identification = m_identification;
}

int32_t CPlugIn::SetNumInputs(int32_t count) {
  return SetNumPorts(m_inputs, count, CanChangeNumInputs(), DAEErrorCode::kInstanceValueRefusedA,
                     &CPlugIn::CreateInput);
}

int32_t CPlugIn::SetNumOutputs(int32_t count) {
  return SetNumPorts(m_outputs, count, CanChangeNumOutputs(), DAEErrorCode::kInstanceValueRefusedB,
                     &CPlugIn::CreateOutput);
}

// Brings a list to the wanted count; at most one of the two loops runs. Going from 2 to 4 makes
// ports 3 and 4, and going from 4 to 2 deletes 4, then 3. A negative count answers 0 with nothing
// changed or published.
int32_t CPlugIn::SetNumPorts(OneBasedPtrVector<CPlugInPort>& ports, int32_t count, bool canChange, int32_t fixedError,
                             CPlugInPort* (CPlugIn::*create)(int32_t)) {
  if (count < 0) return 0;
  const int32_t current = static_cast<int32_t>(ports.Size());
  if (count != current && !canChange) return fixedError;
  for (int32_t number = current + 1; number <= count; ++number) {
    // The port's constructor has already added it to the list, so the result is only checked for
    // null. This return skips Publish, and ports made by earlier passes stay.
    if ((this->*create)(number) == nullptr) return DAEErrorCode::kNullOutArgument;
  }
  for (int32_t number = current; number > count; --number) {
    CPlugInPort* port = nullptr;
    // Searched by the port's own number, because a port made with an explicit number need not sit
    // at that position in the list.
    for (CPlugInPort* candidate : ports) {
      if (candidate->GetNumber() == number) port = candidate;
    }
    if (port == nullptr) return DAEErrorCode::kNullOutArgument;
    ports.Remove(port);
    port->ForgetPlugIn();
    delete port;
  }
  Publish();
  return 0;
}

CPlugInPort* CPlugIn::GetInput(int32_t number) {
  // The number is a position in the list here, whereas SetNumPorts goes by GetNumber.
  return m_inputs.IsValidIndex(number) ? m_inputs.GetAt(number) : GetDefaultPort();
}

CPlugInPort* CPlugIn::GetOutput(int32_t number) {
  return m_outputs.IsValidIndex(number) ? m_outputs.GetAt(number) : GetDefaultPort();
}

CSNPlugInControl* CPlugIn::GetControl(int32_t number) {
  return m_controls.IsValidIndex(number) ? m_controls.GetAt(number) : GetDefaultControl();
}

CPlugInUserInterface* CPlugIn::GetUserInterface() {
  // The type's default is returned without being stored, so the plug-in never deletes it and each
  // call asks the type again.
  return m_userInterface != nullptr ? m_userInterface : GetDefaultUserInterface();
}

void CPlugIn::Publish() {
  // The plug-in has no data list of its own, so the blocks are gathered from its workers.
  OneBasedPtrVector<CPlugInData> data;
  for (CPlugInWorker* worker : m_workers) {
    for (CPlugInData* block : worker->GetData()) data.PushBack(block);
  }
  PublishUpdateFrame(true);
  for (CPlugInPort* input : m_inputs) input->Publish();
  for (CPlugInPort* output : m_outputs) output->Publish();
  for (CPlugInWorker* worker : m_workers) worker->Publish();
  for (CPlugInData* block : data) block->Publish();

  // Sent after the parts, whose addresses its lists carry. Two inputs, one output and one worker
  // make 13 words: 1, four identification words, the link, then 3, 2 and 2 words for the lists.
  CPlugInObjectMessage message;
  message.AppendNumber(1);
  for (int32_t word : m_identification.words) message.AppendNumber(word);
  message.AppendNumber(m_identification.link);
  message.AppendList(m_inputs).AppendList(m_outputs).AppendList(m_workers);
  message.Publish(this);

  PublishUpdateFrame(false);
}

void CPlugIn::PublishUpdateFrame(bool begin) {
  CPlugInObjectMessage message;
  // The first word tells the messages apart: 1 opens a description, while 2 and 3 stand alone as
  // frame marks.
  message.AppendNumber(begin ? 2 : 3);
  message.Publish(this);
}

int32_t CPlugIn::ClearRecordSpec(int32_t* record) {
  if (record != nullptr) {
    // The record is indexed in 32-bit words, so this clears bytes 32 to 51 and leaves the rest as
    // it was.
    for (int word = 8; word <= 12; ++word) record[word] = 0;
  }
  return 0;
}

int32_t CPlugIn::GetHostValue(int32_t* value) {
  if (value != nullptr) *value = 0;
  return DAEErrorCode::kNoGroupForDSPRequest;
}

CPlugInPort* CPlugIn::GetDefaultPort() {
  if (m_type == nullptr) throw kNoDefaultObject;
  return m_type->GetDefaultPort();
}

CSNPlugInControl* CPlugIn::GetDefaultControl() {
  if (m_type == nullptr) throw kNoDefaultObject;
  return m_type->GetDefaultControl();
}

CPlugInUserInterface* CPlugIn::GetDefaultUserInterface() {
  if (m_type == nullptr) throw kNoDefaultObject;
  return m_type->GetDefaultUserInterface();
}

namespace {

// Shared by the reserved operations that take a text; a null text is accepted and also answers 0.
int32_t EmptyText(CPlugInNameText* text) {
  if (text != nullptr) text->Clear();
  return 0;
}

int32_t WriteZero(int32_t* value) {
  if (value != nullptr) *value = 0;
  return 0;
}

}  // namespace

int32_t CPlugIn::Reserved03(int32_t, CPlugInNameText* text) { return EmptyText(text); }
int32_t CPlugIn::Reserved04(int32_t, int32_t* value) { return WriteZero(value); }
int32_t CPlugIn::Reserved25(int32_t, CPlugInNameText* text) { return EmptyText(text); }
int32_t CPlugIn::Reserved33(int32_t, CPlugInNameText* text) { return EmptyText(text); }
int32_t CPlugIn::Reserved40(int32_t, int32_t, int32_t* value) { return WriteZero(value); }
int32_t CPlugIn::Reserved41(int32_t, int32_t, int32_t* value) { return WriteZero(value); }

// When memory for the port cannot be had, the nothrow form gives null, which SetNumPorts turns
// into an error code.
CPlugInPort* CPlugIn::CreateInput(int32_t number) { return new (std::nothrow) CPlugInInput(this, number); }
CPlugInPort* CPlugIn::CreateOutput(int32_t number) { return new (std::nothrow) CPlugInOutput(this, number); }
