/*
 * Carries the three names of a plug-in package behind a read-only interface. The texts are handed
 * over at construction; there are no setters and no change event, so readers need not listen for
 * updates.
 */
#pragma once

#include "core/text/CharString.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

// How the plug-in's package is named: company, product and an extra name.
class IPackageInfo {
 public:
  virtual const char* GetCompanyName() const = 0;
  virtual const char* GetProductName() const = 0;
  virtual const char* GetExtraName() const = 0;
  virtual ~IPackageInfo() {}
};

class CPackageInfo : public IPackageInfo {
 public:
  // All three arguments have the same type, so a swapped order compiles without complaint.
  CPackageInfo(const char* companyName, const char* productName, const char* extraName)
      : m_companyName(companyName), m_productName(productName), m_extraName(extraName) {}

  const char* GetCompanyName() const override { return m_companyName.GetCString(); }
  const char* GetProductName() const override { return m_productName.GetCString(); }
  const char* GetExtraName() const override { return m_extraName.GetCString(); }

 private:
  Core::CCharString m_companyName;
  Core::CCharString m_productName;
  Core::CCharString m_extraName;
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
