#pragma once

namespace Pollux {
namespace Serialization {

class ISerialize;
class IDeSerialize;

// A writer of named items. Writing a name twice at one level keeps the second
// value. Each write returns true when the item was stored.
class IWriteDataStream {
 public:
  // Stores the object's own items one level down, under the given name.
  virtual bool WriteObject(const char* name, const ISerialize& object) = 0;
  virtual bool WriteData(const char* name, const void* bytes, int size) = 0;
  virtual bool WriteString(const char* name, const char* text) = 0;
  virtual bool WriteDouble(const char* name, const double& value) = 0;
  virtual bool WriteFloat(const char* name, const float& value) = 0;
  virtual bool WriteInt(const char* name, const int& value) = 0;
  virtual bool WriteBool(const char* name, const bool& value) = 0;
  virtual ~IWriteDataStream() {}
};

// A reader of named items. A read returns false when the item is missing or
// cannot be delivered as the requested type, and then leaves the out-parameters
// untouched. ReadString hands out a new char[] text and ReadData a new
// unsigned char[] block (as void*); the caller frees them with delete[] of
// that type.
class IReadDataStream {
 public:
  // True for a stream that holds only the items that changed; a reader of
  // such a stream keeps its current value for a missing item.
  virtual bool IsIncremental() const = 0;
  // Reads the nested level of the given name into the object; the result is
  // the object's DeSerialize result (false when the item is missing).
  virtual bool ReadObject(const char* name, IDeSerialize& object) = 0;
  virtual bool ReadData(const char* name, void*& bytes, int& size) = 0;
  virtual bool ReadString(const char* name, char*& text) = 0;
  virtual bool ReadDouble(const char* name, double& value) = 0;
  virtual bool ReadFloat(const char* name, float& value) = 0;
  virtual bool ReadInt(const char* name, int& value) = 0;
  virtual bool ReadBool(const char* name, bool& value) = 0;
  virtual ~IReadDataStream() {}
};

class IReadWriteDataStream : public virtual IReadDataStream, public virtual IWriteDataStream {};

}  // namespace Serialization
}  // namespace Pollux
