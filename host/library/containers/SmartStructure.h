// The base of flat data blocks whose fields are declared one by one, each
// declaration handing out the field's byte offset (fields are packed, not
// aligned), and then read or written by offset. The base declares only;
// its getters answer 0 and its setters do nothing. The plug-in object
// model's data block overrides them.
#pragma once

#include <cstdint>

class CSmartStructure {
 public:
  // Becomes the library's current structure (the last constructed one).
  CSmartStructure();
  virtual ~CSmartStructure();
  CSmartStructure(const CSmartStructure&) = delete;
  CSmartStructure& operator=(const CSmartStructure&) = delete;

  // Each writes the current length into offset and advances the length by
  // the field's size: byte 1, double 8, float 4, long 4, second long kind 4.
  virtual CSmartStructure& DeclareByte(int32_t& offset);
  virtual CSmartStructure& DeclareDouble(int32_t& offset);
  virtual CSmartStructure& DeclareFloat(int32_t& offset);
  virtual CSmartStructure& DeclareLong(int32_t& offset);
  virtual CSmartStructure& DeclareLongB(int32_t& offset);

  virtual uint8_t GetByte(int32_t /*offset*/) const { return 0; }
  virtual double GetDouble(int32_t /*offset*/) const { return 0; }
  virtual float GetFloat(int32_t /*offset*/) const { return 0; }
  virtual int32_t GetLong(int32_t /*offset*/) const { return 0; }
  virtual int32_t GetLongB(int32_t /*offset*/) const { return 0; }

  virtual void SetByte(int32_t /*offset*/, uint8_t /*value*/) {}
  virtual void SetDouble(int32_t /*offset*/, double /*value*/) {}
  virtual void SetFloat(int32_t /*offset*/, float /*value*/) {}
  virtual void SetLong(int32_t /*offset*/, int32_t /*value*/) {}
  virtual void SetLongB(int32_t /*offset*/, int32_t /*value*/) {}

  // The length in bytes of the fields declared so far.
  int32_t GetLength() const { return m_length; }

  // The structure constructed last, while it lives; null otherwise.
  static CSmartStructure* GetCurrent();

 private:
  CSmartStructure& Declare(int32_t& offset, int32_t size);

  int32_t m_length;
};
