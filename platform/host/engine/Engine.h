// What the engine stand-in's files share.
#pragma once

#include "PlugInInfoService.h"

namespace HostEngine {

// The one plug-in information service record.
SPlugInInfoService* InfoService();

// The shared-data service learns of each object of a standard type made
// (56 listener, 57 task) and of each object deleted.
void SharedDataObjectMade(void* object, int32_t standardType);
void SharedDataObjectDeleted(void* object);

}  // namespace HostEngine
