// What the engine stand-in's files share.
#pragma once

#include "PlugInInfoService.h"

namespace HostEngine {

// The one plug-in information service record.
SPlugInInfoService* InfoService();

}  // namespace HostEngine
