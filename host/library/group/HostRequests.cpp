// Requests the plug-in sends to the host through the host callback: each one
// travels in a host block that lives for the call only.
#include "DAE.h"
#include "DigiExt.h"
#include "HostRequests.h"
#include "host/library/errors/DAEError.h"
#include "host/library/group/ProcessGroupInterface.h"

#include <cstring>

namespace {

// Sends one request whose block holds the given record; -7175 without a host
// callback, -7176 without a block.
template <typename Record>
int32_t SendRequest(int16_t code, const Record& record, bool prepareBlock) {
  HostCallbackProc callback = GetHostCallback();
  // Checked before allocating, so this return has no block to free.
  if (callback == nullptr) return DAEErrorCode::kNoHostCallback;
  auto newBlock = DigiExt::NewBlock();
  Handle block = newBlock ? newBlock(static_cast<int32_t>(sizeof(Record))) : nullptr;
  if (block == nullptr) return DAEErrorCode::kNoRequestBlock;
  if (prepareBlock) {
    // Preparing, locking, unlocking and freeing are each skipped when the extension lacks the
    // function; only a missing allocator ends the request.
    if (auto prepare = DigiExt::PrepareRequestBlock()) prepare(block);
  }
  if (auto lock = DigiExt::LockBlock()) lock(block);
  // The host gets a copy of the record, and nothing is read back from the block. Answers arrive
  // only through pointers stored inside the record.
  std::memcpy(*block, &record, sizeof(Record));
  // The result is kept rather than returned at once, so a refused request still has its block
  // unlocked and freed.
  const OSErr result = callback(code, nullptr, block);
  if (auto unlock = DigiExt::UnlockBlock()) unlock(block);
  if (auto free = DigiExt::FreeBlock()) free(block);
  return result;
}

}  // namespace

int32_t CProcessGroupInterface::RequestHostA(intptr_t* first, intptr_t* second, int32_t c, int32_t d, int32_t e,
                                             int32_t f) {
  // Cleared before sending, so the outputs read 0 even when no callback or block is available.
  if (first) *first = 0;
  if (second) *second = 0;
  LONG_PTR extended = 0;
  // The extended form needs both a successful query and a nonzero answer.
  const bool useExtended = FicGestalt(MakeOSType('f', 's', 'h', 'w'), &extended) == 0 && extended != 0;
  HostRequestWithAnswer record{};
  record.first = first;
  record.second = second;
  record.hostContext = GetHostContext();
  if (useExtended) {
    // The values go in reverse order, each cut to 16 bits: c=1, d=2, e=3, f=4 is stored as 4, 3,
    // 2, 1. In the plain form they are not sent, and the slots keep the zeros from the record's
    // initialization.
    record.values[0] = static_cast<int16_t>(f);
    record.values[1] = static_cast<int16_t>(e);
    record.values[2] = static_cast<int16_t>(d);
    record.values[3] = static_cast<int16_t>(c);
  }
  return SendRequest(useExtended ? HostRequest::kAnswerExtended : HostRequest::kAnswer, record, true);
}

int32_t CProcessGroupInterface::RequestHostB(intptr_t a, intptr_t b) {
  return SendRequest(HostRequest::kContextPair, HostRequestWithContext{a, b, GetHostContext()}, false);
}

int32_t CProcessGroupInterface::RequestHostC(intptr_t a, intptr_t b, int32_t c, void* pointer) {
  return SendRequest(HostRequest::kValuesAndPointer, HostRequestWithPointer{a, b, c, pointer}, false);
}

int32_t CProcessGroupInterface::RequestHostD(intptr_t a, intptr_t b) {
  // The four-value record is shared with other requests, so the unused slots are filled with 0 and
  // the request code tells them apart.
  return SendRequest(HostRequest::kTwoValues14, HostRequestFourValues{{a, b, 0, 0}}, false);
}

int32_t CProcessGroupInterface::RequestHostE(intptr_t a, intptr_t b, intptr_t c) {
  return CallHostWithThreeValues(a, b, c);
}

int32_t CProcessGroupInterface::RequestHostF(intptr_t a, intptr_t b) { return CallHostWithTwoValues(a, b); }

int32_t CProcessGroupInterface::RequestHostG(intptr_t value, void* pointer) {
  return CallHostWithValueAndPointer(value, pointer);
}

int32_t CallHostWithThreeValuesShort(intptr_t a, intptr_t b, intptr_t c) {
  // This record has three slots, while CallHostWithThreeValues sends four with a trailing 0.
  return SendRequest(HostRequest::kThreeValuesShort, HostRequestThreeValues{{a, b, c}}, false);
}

int32_t CallHostWithThreeValues(intptr_t a, intptr_t b, intptr_t c) {
  return SendRequest(HostRequest::kThreeValues, HostRequestFourValues{{a, b, c, 0}}, false);
}

int32_t CallHostWithTwoValues(intptr_t a, intptr_t b) {
  return SendRequest(HostRequest::kTwoValues, HostRequestFourValues{{a, b, 0, 0}}, false);
}

int32_t CallHostWithValueAndPointer(intptr_t value, void* pointer) {
  return SendRequest(HostRequest::kValueAndPointer, HostRequestValueAndPointer{value, pointer}, true);
}

intptr_t QueryHostObjectValue(const void* object) {
  intptr_t answer = 0;
  // The address of the local answer travels in the record, which works because the request
  // finishes before this function returns. Any nonzero result is thrown, including -7175 and -7176
  // from SendRequest, so a returned 0 means the request itself succeeded.
  if (const int32_t result = CallHostWithValueAndPointer(reinterpret_cast<intptr_t>(object), &answer)) {
    throw CDAEError(result);
  }
  return answer;
}
