// The DSP manager library. Loadable by name; the manager object and its
// interface arrive with the plug-in code that registers instances with it.
#include "platform/host/LibraryName.h"

namespace {

struct NameAtLoad {
  NameAtLoad() { HostStandIn::MapOwnName("DSPManager.dll", this); }
} nameAtLoad;

}  // namespace
