#pragma once

namespace Pollux {
namespace Serialization {

class ISerialize;
class IDeSerialize;

// Read access to one typed value. A getter answers false when the value is of
// another type; texts and byte blocks are handed out as new[] copies the
// caller frees with delete[].
class IConstDataHolder {
 public:
  // Lets the object read itself from the held nested items.
  virtual bool GetObject(IDeSerialize& object) const = 0;
  virtual bool GetData(void*& bytes, int& size) const = 0;
  virtual bool GetString(char*& text) const = 0;
  virtual bool GetDouble(double& value) const = 0;
  virtual bool GetFloat(float& value) const = 0;
  virtual bool GetInt(int& value) const = 0;
  virtual bool GetBool(bool& value) const = 0;
  virtual ~IConstDataHolder() {}
};

// Write access to one typed value: each setter replaces the value and its type.
class IDataHolder : public virtual IConstDataHolder {
 public:
  // Keeps the items the object writes of itself.
  virtual bool SetObject(const ISerialize& object) = 0;
  virtual bool SetData(const void* bytes, int size) = 0;
  virtual bool SetString(const char* text) = 0;
  virtual bool SetDouble(const double& value) = 0;
  virtual bool SetFloat(const float& value) = 0;
  virtual bool SetInt(const int& value) = 0;
  virtual bool SetBool(const bool& value) = 0;
};

}  // namespace Serialization
}  // namespace Pollux
