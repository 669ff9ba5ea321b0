#pragma once

// The copying links of curves and of strings: the target takes the source's
// function (keeping its own copy) or text.

#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/links/CaptureObjectLink.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

class CCaptureCurveLink : public TCaptureObjectLink<IConstCaptureCurve, ICaptureCurve> {
 public:
  explicit CCaptureCurveLink(IConstCaptureCurve* source = nullptr, ICaptureCurve* target = nullptr)
      : TCaptureObjectLink(source, target) {}
};

class CCaptureStringLink : public TCaptureObjectLink<IConstCaptureString, ICaptureString> {
 public:
  explicit CCaptureStringLink(IConstCaptureString* source = nullptr, ICaptureString* target = nullptr)
      : TCaptureObjectLink(source, target) {}
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
