// Driving the host's plug-in object service (request 18 of the host callback)
// and reading what the plug-in registered and published with it.
#pragma once

#include "PlugInObjectService.h"

#include <cstdint>
#include <vector>

namespace HostTestDriver {

// How the host answers request 18: with its service (the default), with an
// error and no service, or with success and a null service.
enum class ObjectServiceAnswer { kOffered, kRefused, kSuccessWithoutService };
void SetObjectServiceAnswer(ObjectServiceAnswer answer);
// How many times request 18 reached the host.
int ObjectServiceRequestCount();

enum class ObjectCall { kRegister, kUnregister, kPublish };
struct ObjectServiceCall {
  ObjectCall call;
  void* object;
  int32_t kind;                  // registration: the kind given; otherwise the registered kind (0: unknown)
  std::vector<uintptr_t> words;  // publication: a copy of the words
};
// Every call of the service, in order.
std::vector<ObjectServiceCall> ObjectServiceCalls();
// Objects registered and not unregistered.
int LiveObjectCount();
// The buffer the host gave a data object (registered with kind 8) when it
// was published, as its bytes now; empty when it has none.
std::vector<uint8_t> HostDataBuffer(void* dataObject);
// That buffer itself, as the engine hands it to a render entry; null when
// the object has none.
const void* HostDataBufferAddress(void* dataObject);
// Writes bytes into that buffer at an offset (as the host's engine would);
// false when the object has no buffer or the bytes do not fit.
bool WriteHostDataBuffer(void* dataObject, int32_t offset, const void* bytes, int32_t size);

// Empties the record, frees the buffers and offers the service again; the
// request count starts from 0.
void ResetObjectService();

}  // namespace HostTestDriver
