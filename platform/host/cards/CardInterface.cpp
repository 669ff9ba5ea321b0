// The DSP-card interface: no cards are installed, so a plug-in that binds its
// functions by name finds none and sees no cards.
#include "platform/host/LibraryName.h"

namespace {

struct NameAtLoad {
  NameAtLoad() { HostStandIn::MapOwnName("DSI.dll", this); }
} nameAtLoad;

}  // namespace
