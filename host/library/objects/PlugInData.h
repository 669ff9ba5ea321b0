// A data block of the plug-in object model: a flat structure whose fields
// are declared one by one and whose values can be mirrored into a buffer the
// host provides when the block is published. Reads prefer the host's buffer
// and keep the local copy up to date; writes go to both. No lock: each value
// is read or written with one access of its width.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "host/library/containers/SmartStructure.h"

class CPlugInData : public CSmartStructure {
 public:
  CPlugInData();
  ~CPlugInData() override;

  double GetDouble(int32_t offset) const override { return Get<double>(offset); }
  float GetFloat(int32_t offset) const override { return Get<float>(offset); }
  int32_t GetLong(int32_t offset) const override { return Get<int32_t>(offset); }
  int32_t GetLongB(int32_t offset) const override { return Get<int32_t>(offset); }
  uintptr_t GetPointer(int32_t offset) const override { return Get<uintptr_t>(offset); }
  void SetDouble(int32_t offset, double value) override { Set(offset, value); }
  void SetFloat(int32_t offset, float value) override { Set(offset, value); }
  void SetLong(int32_t offset, int32_t value) override { Set(offset, value); }
  void SetLongB(int32_t offset, int32_t value) override { Set(offset, value); }
  void SetPointer(int32_t offset, uintptr_t value) override { Set(offset, value); }

  virtual int32_t GetDataKind() const { return 0; }
  // 1, the data kind, the declared length, the address of the host buffer
  // word. A host that sets its buffer meanwhile gets the local values.
  virtual void Publish();
  // The whole local buffer into the host's, when both exist.
  virtual void CopyToHost();

  void* GetHostBuffer() const { return m_hostBuffer; }

 private:
  // A declared length of 0 throws -9060, no memory -9006 (bare 16-bit values).
  void AllocateLocalBuffer() const;
  uint8_t* Field(int32_t offset, size_t size) const;

  template <typename T>
  T Get(int32_t offset) const {
    uint8_t* local = Field(offset, sizeof(T));
    T value;
    if (m_hostBuffer != nullptr) {
      std::memcpy(&value, static_cast<uint8_t*>(m_hostBuffer) + offset, sizeof(T));
      std::memcpy(local, &value, sizeof(T));
    } else {
      std::memcpy(&value, local, sizeof(T));
    }
    return value;
  }
  template <typename T>
  void Set(int32_t offset, T value) {
    uint8_t* local = Field(offset, sizeof(T));
    if (m_hostBuffer != nullptr) std::memcpy(static_cast<uint8_t*>(m_hostBuffer) + offset, &value, sizeof(T));
    std::memcpy(local, &value, sizeof(T));
  }

  void* m_hostBuffer = nullptr;
  mutable std::unique_ptr<uint8_t[]> m_localBuffer;
};
