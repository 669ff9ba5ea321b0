#pragma once

namespace Pollux {
namespace Serialization {

class IWriteDataStream;
class IReadDataStream;

// An object that writes its state as named items into a writer.
class ISerialize {
 public:
  virtual bool Serialize(IWriteDataStream& stream) const = 0;
  virtual ~ISerialize() {}
};

// An object that reads its state back from a reader. The result is true when
// every required item was read, or when the reader is incremental.
class IDeSerialize {
 public:
  virtual bool DeSerialize(IReadDataStream& stream) = 0;
  virtual ~IDeSerialize() {}
};

class ISerializable : public virtual ISerialize, public virtual IDeSerialize {};

// A serialisable object whose class can be re-created from its class id
// through the object factory.
class ITypeSerializable : public virtual ISerializable {
 public:
  // The braced GUID text of the object's class; a static text.
  virtual const char* GetClassId() const = 0;
};

}  // namespace Serialization
}  // namespace Pollux
