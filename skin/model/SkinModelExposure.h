#pragma once

// The ids a skin document refers to, recorded while it is pre-parsed, and
// the registration masks derived from them: which of an object and its
// companions anything refers to. A referenced id containing '*' is a
// pattern: '*' matches any run of characters (also none); everything else
// matches itself, case-sensitively. References are never removed.

#include <set>
#include <string>
#include <unordered_set>

namespace Pollux {
namespace AppEngine {

// Mask bits, the same as the skin model's registration flags.
enum ESkinModelExposure {
  kExposeObject = 0x01,   // the id itself
  kExposeInfo = 0x02,     // ".info"; ".x_info", ".y_info", ".z_info" for axes
  kExposeDefault = 0x04,  // ".default"
  kExposeMin = 0x08,      // ".min"
  kExposeMax = 0x10,      // ".max"
  kExposeAllParam = 0x1F,
};

class ISkinModelExposure {
 public:
  virtual void AddReference(const char* id) = 0;
  // Bits 0x01 to 0x10.
  virtual int GetParamMask(const char* name) const = 0;
  // 0x01 or 0.
  virtual int GetStringMask(const char* name) const = 0;
  // Bits 0x01 and 0x02.
  virtual int GetCurveMask(const char* name) const = 0;
  virtual int GetSurfaceMask(const char* name) const = 0;
  // 0x01 or 0.
  virtual int GetPropertyMask(const char* name) const = 0;
  virtual bool IsReferenced(const char* name) const = 0;
  virtual ~ISkinModelExposure() = default;
};

class CSkinModelExposure : public virtual ISkinModelExposure {
 public:
  // A null id is ignored.
  void AddReference(const char* id) override;
  int GetParamMask(const char* name) const override;
  int GetStringMask(const char* name) const override { return IsReferenced(name) ? kExposeObject : 0; }
  int GetCurveMask(const char* name) const override;
  int GetSurfaceMask(const char* name) const override;
  int GetPropertyMask(const char* name) const override { return IsReferenced(name) ? kExposeObject : 0; }
  // Exact ids first, then the patterns in ascending byte order.
  bool IsReferenced(const char* name) const override;
  // Forgets every reference.
  void Clear() {
    m_ids.clear();
    m_patterns.clear();
  }

 private:
  bool IsReferenced(const std::string& name) const { return IsReferenced(name.c_str()); }

  std::unordered_set<std::string> m_ids;
  std::set<std::string> m_patterns;
};

}  // namespace AppEngine
}  // namespace Pollux
