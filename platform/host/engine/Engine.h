// What the engine stand-in's files share.
#pragma once

#include "HostTypes.h"
#include "PlugInInfoService.h"

namespace HostEngine {

// The one plug-in information service record.
SPlugInInfoService* InfoService();

// Answers the host callback's request for the plug-in object service: fills
// the service pointer whose address came in place of the block.
OSErr AnswerObjectServiceRequest(Handle servicePointer);

// The shared-data service learns of each object of a standard type made
// (56 listener, 57 task) and of each object deleted.
void SharedDataObjectMade(void* object, int32_t standardType);
void SharedDataObjectDeleted(void* object);

}  // namespace HostEngine
