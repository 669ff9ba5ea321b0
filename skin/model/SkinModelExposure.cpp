/*
 * Records the ids a skin refers to and works out which registration bits an object needs.
 * AddReference puts an id in the exact set or, when it contains '*', in the pattern set; the mask
 * methods then ask IsReferenced about the object's name and about that name with each companion
 * suffix. A mask covers only the references added so far, so the recording has to come before the
 * queries.
 */
#include "skin/model/SkinModelExposure.h"

#include <cstring>

#include "core/text/TextUtilities.h"

namespace Pollux {
namespace AppEngine {

void CSkinModelExposure::AddReference(const char* id) {
  if (id == nullptr) return;
  if (std::strchr(id, '*') != nullptr)
    m_patterns.insert(id);
  else
    m_ids.insert(id);
}

bool CSkinModelExposure::IsReferenced(const char* name) const {
  if (name == nullptr) return false;
  if (m_ids.count(name) != 0) return true;
  for (const std::string& pattern : m_patterns) {
    if (CoreUtilities::MatchWildcard(name, pattern.c_str(), true, '\0')) return true;
  }
  return false;
}

int CSkinModelExposure::GetParamMask(const char* name) const {
  if (name == nullptr) return 0;
  const std::string base(name);
  int mask = 0;
  // With only "cut" and "cut.max" referenced the mask is 0x01 | 0x10 = 0x11; the single pattern
  // "cut*" matches all five names and gives 0x1F.
  if (IsReferenced(base)) mask |= kExposeObject;
  if (IsReferenced(base + ".info")) mask |= kExposeInfo;
  if (IsReferenced(base + ".default")) mask |= kExposeDefault;
  if (IsReferenced(base + ".min")) mask |= kExposeMin;
  if (IsReferenced(base + ".max")) mask |= kExposeMax;
  return mask;
}

int CSkinModelExposure::GetCurveMask(const char* name) const {
  if (name == nullptr) return 0;
  const std::string base(name);
  int mask = IsReferenced(base) ? kExposeObject : 0;
  // One referenced axis is enough: "shape.y_info" alone gives 0x02, without the object bit.
  if (IsReferenced(base + ".x_info") || IsReferenced(base + ".y_info")) mask |= kExposeInfo;
  return mask;
}

int CSkinModelExposure::GetSurfaceMask(const char* name) const {
  if (name == nullptr) return 0;
  const std::string base(name);
  int mask = IsReferenced(base) ? kExposeObject : 0;
  if (IsReferenced(base + ".x_info") || IsReferenced(base + ".y_info") || IsReferenced(base + ".z_info"))
    mask |= kExposeInfo;
  return mask;
}

}  // namespace AppEngine
}  // namespace Pollux
