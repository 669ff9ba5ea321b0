// The attribute set of one element: names mapped to texts, both copied in.
// Names are case-sensitive and unique; iteration follows the hash order, the
// same for the names and the values iterators of one unchanged set.
#pragma once

#include "core/text/CharString.h"
#include "core/containers/Count.h"
#include "core/containers/Iterator.h"
#include "core/text/TextKeyMap.h"

namespace Pollux {
namespace Containers {

class IConstNamedAttributes : public virtual IConstCount {
 public:
  // The attribute's text; null when name is null or absent.
  virtual const char* GetAttribute(const char* name) const = 0;
  // New iterators, deleted by the caller; Reset before the first read. They
  // must not outlive the set or a change to it.
  virtual IConstValueIterator<const char*>* CreateNamesIterator() const = 0;
  virtual IConstValueIterator<const char*>* CreateValuesIterator() const = 0;
};

class INamedAttributes : public virtual IConstNamedAttributes {
 public:
  // A null or empty name adds nothing; a null text is stored as empty.
  virtual void SetAttribute(const char* name, const char* text) = 0;
  virtual void RemoveAttribute(const char* name) = 0;
  virtual void Clear() = 0;
};

class CNamedAttributes : public virtual INamedAttributes {
 public:
  CNamedAttributes() = default;
  CNamedAttributes(const CNamedAttributes& other);
  explicit CNamedAttributes(const IConstNamedAttributes& other);
  CNamedAttributes& operator=(const CNamedAttributes& other);
  ~CNamedAttributes() override = default;

  int GetCount() const override { return m_attributes.GetCount(); }
  const char* GetAttribute(const char* name) const override;
  IConstValueIterator<const char*>* CreateNamesIterator() const override;
  IConstValueIterator<const char*>* CreateValuesIterator() const override;
  void SetAttribute(const char* name, const char* text) override;
  void RemoveAttribute(const char* name) override;
  void Clear() override { m_attributes.Clear(); }

  // Sets every attribute of source on this set.
  void CopyFrom(const IConstNamedAttributes& source);

 private:
  CoreUtilities::TTextKeyMap<Core::CCharString> m_attributes;
};

}  // namespace Containers
}  // namespace Pollux
