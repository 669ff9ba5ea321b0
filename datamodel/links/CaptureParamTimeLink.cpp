/*
 * Computes the two ends of a linear glide once, in PrepareGlide, and places the target between
 * them for a given fraction in ApplyGlide.
 */
#include "datamodel/links/CaptureParamTimeLink.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

bool CCaptureParamTimeLink::PrepareGlide() {
  ICaptureParam* target = GetTarget();
  IConstCaptureParam* source = GetSource();
  if (target == nullptr || source == nullptr) return false;
  m_glideStart = target->GetValue();
  double end = source->GetValue();
  const IConstParamInfo& info = target->GetInfo();
  // ApplyGlide compares the target with this end, which a target that clamps would never reach if
  // it lay outside the range.
  if (end > info.GetMax()) end = info.GetMax();
  if (end < info.GetMin()) end = info.GetMin();
  m_glideEnd = end;
  return !(m_glideStart == m_glideEnd);
}

bool CCaptureParamTimeLink::ApplyGlide(double fraction) {
  ICaptureParam* target = GetTarget();
  if (target == nullptr) return true;
  if (target->GetValue() == m_glideEnd) return false;
  target->SetValue(m_glideStart + (m_glideEnd - m_glideStart) * fraction);
  return true;
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
