#pragma once

#include "core/text/CharString.h"
#include "core/events/EventProvider.h"

namespace Pollux {
namespace DataModel {

// The common description of every described object of the data model: a
// name, a description text and an event fired when the description changes.
// The event is reachable through the read-only interface, so that readers
// can listen to it.
class IConstObjectInfo {
 public:
  virtual const char* GetName() const = 0;
  virtual const char* GetDescription() const = 0;
  virtual Core::IEventProvider& GetChangedEventProvider() const = 0;
  virtual ~IConstObjectInfo() {}
};

class IObjectInfo : public virtual IConstObjectInfo {
 public:
  virtual void SetName(const char* name) = 0;
  virtual void SetDescription(const char* description) = 0;
};

// Name and description held as framework strings (never null when read).
class CObjectInfo : public virtual IObjectInfo {
 public:
  CObjectInfo(const char* name = nullptr, const char* description = nullptr);
  // Copies the texts; the copy has its own event, without listeners.
  CObjectInfo(const CObjectInfo& other);
  // Runs CopyFrom.
  CObjectInfo& operator=(const CObjectInfo& other);

  const char* GetName() const override { return m_name.GetCString(); }
  const char* GetDescription() const override { return m_description.GetCString(); }
  Core::IEventProvider& GetChangedEventProvider() const override { return m_changed; }

  // Both replace the text and notify, changed or not.
  void SetName(const char* name) override;
  void SetDescription(const char* description) override;

  // Takes name and description, then notifies once.
  virtual void CopyFrom(const IConstObjectInfo& source);
  // CopyFrom (nothing for a null source); returns this object.
  virtual CObjectInfo* Assign(const IConstObjectInfo* source);

 protected:
  void NotifyChanged() { m_changed.Notify(); }

 private:
  Core::CCharString m_name;
  Core::CCharString m_description;
  mutable Core::CEventProvider m_changed;
};

}  // namespace DataModel
}  // namespace Pollux
