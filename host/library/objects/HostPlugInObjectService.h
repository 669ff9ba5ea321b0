// The host's plug-in object service as the library uses it: every object of
// the plug-in object model registers itself when made, unregisters when
// destroyed and publishes its description messages through it. The service
// is asked for once the host callback is known; a refusal is final, and
// without a service every announcement answers 0.
#pragma once

#include "PlugInObjectService.h"

#include <cstdint>
#include <vector>

#include "host/library/containers/OneBasedPtrVector.h"

IHostPlugInObjectService* GetHostPlugInObjectService();
int32_t RegisterHostPlugInObject(void* object, int32_t kind);
int32_t UnregisterHostPlugInObject(void* object);
int32_t PublishHostPlugInObject(void* object, const SPlugInObjectMessageBlock* block);

// A description message: pointer-sized words, numbers or object addresses,
// appended one at a time. Storage that cannot be had throws the bare 16-bit
// value -1.
class CPlugInObjectMessage {
 public:
  CPlugInObjectMessage() = default;
  CPlugInObjectMessage(const CPlugInObjectMessage&) = delete;
  CPlugInObjectMessage& operator=(const CPlugInObjectMessage&) = delete;

  CPlugInObjectMessage& AppendNumber(intptr_t number);
  CPlugInObjectMessage& AppendObject(const void* object);
  // The count, then one word per element in list order.
  template <class T>
  CPlugInObjectMessage& AppendList(const OneBasedPtrVector<T>& list) {
    AppendNumber(static_cast<intptr_t>(list.Size()));
    for (T* element : list) AppendObject(element);
    return *this;
  }

  const std::vector<uintptr_t>& GetWords() const { return m_words; }
  // Hands the message to the host for the object: the block lives until the
  // service returns.
  int32_t Publish(void* object) const;

 private:
  std::vector<uintptr_t> m_words;
};

namespace HostLibraryTesting {
// Forgets the service and its refusal, so that a test starts as a fresh
// library does.
void ForgetHostPlugInObjectService();
}  // namespace HostLibraryTesting
