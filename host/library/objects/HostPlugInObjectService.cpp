/*
 * Asks the host callback for the service when it is first needed, keeps the pointer for later
 * calls, and forwards registrations and messages to it. A message grows word by word in a vector
 * and is copied into a block only when it is published.
 */
#include "host/library/objects/HostPlugInObjectService.h"

#include <memory>
#include <new>

#include "host/library/group/ProcessGroupInterface.h"

namespace {

IHostPlugInObjectService* g_service = nullptr;
bool g_refused = false;

}  // namespace

IHostPlugInObjectService* GetHostPlugInObjectService() {
  if (g_service != nullptr) return g_service;
  HostCallbackProc callback = GetHostCallback();
  // A missing callback is not recorded as a refusal, so a later call can still get the service
  // once the callback is there.
  if (callback == nullptr || g_refused) return nullptr;
  const OSErr result = callback(kHostPlugInObjectServiceRequest, nullptr, reinterpret_cast<Handle>(&g_service));
  if (result != 0 || g_service == nullptr) {
    // Clears whatever the host may have written along with an error, since the early return above
    // would hand out any non-null pointer.
    g_service = nullptr;
    g_refused = true;
  }
  return g_service;
}

int32_t RegisterHostPlugInObject(void* object, int32_t kind) {
  IHostPlugInObjectService* service = GetHostPlugInObjectService();
  return service != nullptr ? service->RegisterObject(object, kind) : 0;
}

int32_t UnregisterHostPlugInObject(void* object) {
  IHostPlugInObjectService* service = GetHostPlugInObjectService();
  return service != nullptr ? service->UnregisterObject(object) : 0;
}

int32_t PublishHostPlugInObject(void* object, const SPlugInObjectMessageBlock* block) {
  IHostPlugInObjectService* service = GetHostPlugInObjectService();
  return service != nullptr ? service->PublishObject(object, block) : 0;
}

CPlugInObjectMessage& CPlugInObjectMessage::AppendNumber(intptr_t number) {
  try {
    m_words.push_back(static_cast<uintptr_t>(number));
  } catch (const std::bad_alloc&) {
    throw static_cast<int16_t>(-1);
  }
  return *this;
}

CPlugInObjectMessage& CPlugInObjectMessage::AppendObject(const void* object) {
  return AppendNumber(reinterpret_cast<intptr_t>(object));
}

int32_t CPlugInObjectMessage::Publish(void* object) const {
  // The block owns a copy of the words, as the host receives it.
  std::unique_ptr<uintptr_t[]> buffer(new (std::nothrow) uintptr_t[m_words.empty() ? 1 : m_words.size()]);
  // The nothrow allocation lets a failure here surface as the same 16-bit value that AppendNumber
  // throws, not as std::bad_alloc.
  if (buffer == nullptr) throw static_cast<int16_t>(-1);
  std::copy(m_words.begin(), m_words.end(), buffer.get());
  // Both pointers get the start of the buffer, and the last field counts bytes, not words: three
  // words in a 64-bit process give 24.
  SPlugInObjectMessageBlock block{buffer.get(), buffer.get(), static_cast<int32_t>(m_words.size() * sizeof(uintptr_t))};
  return PublishHostPlugInObject(object, &block);
}

namespace HostLibraryTesting {

void ForgetHostPlugInObjectService() {
  g_service = nullptr;
  g_refused = false;
}

}  // namespace HostLibraryTesting
