#pragma once

// The identifier texts of the interfaces a skin model object is looked up
// by, beside those of the capture objects: refresh time, action, parameter
// description and the two collections. Descriptions are registered and
// found as const IConstParamInfo.

#include "core/timers/RefreshTime.h"
#include "datamodel/actions/Action.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/links/LinkInterfaces.h"

namespace Pollux {
namespace DataModel {

POLLUX_INTERFACE_ID(Core::IRefreshTime, "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}");
POLLUX_INTERFACE_ID(Objects::IConstAction, "{4C631B07-8FDD-4987-9124-736B79C0F3E0}");
POLLUX_INTERFACE_ID(const Objects::IConstParamInfo, "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}");
POLLUX_INTERFACE_ID(IConstCollection, "{678763D0-382C-4946-A1B9-5F13ACD72127}");
POLLUX_INTERFACE_ID(ICollection, "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}");

}  // namespace DataModel
}  // namespace Pollux
