#pragma once

#include "core/serialization/Serializable.h"

namespace Pollux {
namespace Serialization {

// A probe run on a typed-object record before it is read: it reads nothing
// into any object, only notes what the record holds. A record is an update of
// the object already held when it comes from an incremental stream, does not
// say "isNull" true and names no "type": its items then change the present
// object instead of replacing it.
class CTypeDeSerializerTester : public IDeSerialize {
 public:
  bool DeSerialize(IReadDataStream& stream) override;

  bool IsUpdate() const { return m_ran && m_incremental && !(m_nullReadable && m_isNull) && !m_typeReadable; }

 private:
  bool m_incremental = false;
  bool m_ran = false;
  bool m_nullReadable = false;
  bool m_isNull = false;
  bool m_typeReadable = false;
};

}  // namespace Serialization
}  // namespace Pollux
