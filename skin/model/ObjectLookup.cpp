/*
 * Turns an object or its id into an untyped pointer to one of its interfaces, logging the reason
 * when there is none. LookUpObject fetches the object and silences the same check by withholding
 * the log.
 */
#include "skin/model/ObjectLookup.h"

#include <string>

namespace Pollux {
namespace AppEngine {

void* GetObjectInterface(Runtime::IDynamicObject* object, const char* id, const char* interfaceId,
                         const char* kindWords, Core::IMessageLog* log) {
  const std::string name = id != nullptr ? id : "";
  if (object == nullptr) {
    if (log != nullptr)
      log->AddMessage(Core::IMessageLog::kError, (name + ": Unknown identifier (object does not exist).").c_str(), 0);
    return nullptr;
  }
  // The entry comes back as void*, so it must have been registered as a pointer to exactly that
  // interface: GetObjectAs casts it without a check.
  void* found = object->GetProperty(interfaceId);
  if (found == nullptr && log != nullptr) {
    const std::string text = name + ": Unknown " + kindWords + " identifier (wrong object type).";
    log->AddMessage(Core::IMessageLog::kError, text.c_str(), 0);
  }
  return found;
}

void* LookUpObject(const ISkinDynamicObjectsDictionary& dictionary, const char* id, const char* interfaceId,
                   const char* kindWords, bool report) {
  return GetObjectInterface(dictionary.GetObject(id), id, interfaceId, kindWords,
                            report ? dictionary.GetMessageLog() : nullptr);
}

}  // namespace AppEngine
}  // namespace Pollux
