// Byte blocks: read-only, writable and resizable, and the buffer that owns
// (or borrows) one.
#pragma once

#include "core/objects/Ownership.h"

#include <memory>

namespace Pollux {
namespace Core {

class IConstBuffer {
 public:
  virtual const void* GetConstData() const = 0;
  // The size in bytes.
  virtual int GetSize() const = 0;
  virtual ~IConstBuffer() {}
};

class IBuffer : public virtual IConstBuffer {
 public:
  virtual void* GetData() = 0;
};

class IDynamicBuffer : public IBuffer {
 public:
  // Adopts the block (null allowed) of size bytes; the buffer deletes it
  // (array delete) when owned. The previous block is freed when it was
  // owned and is not the new one.
  virtual void SetData(void* data, int size, bool owned) = 0;
  // A new owned block of that size (none below 1) holding the leading bytes
  // of the old one; nothing happens when the size does not change.
  virtual void SetSize(int size) = 0;
};

class CBuffer : public IDynamicBuffer {
 public:
  // Takes the block as it is given; without data, a new owned block of
  // size bytes (zero-filled) when size is positive.
  explicit CBuffer(int size = 0, void* data = nullptr, bool owned = true);
  // An owned copy of the other's bytes.
  CBuffer(const IConstBuffer& other);
  CBuffer(const CBuffer& other);
  CBuffer& operator=(const IConstBuffer& other);
  CBuffer& operator=(const CBuffer& other);
  ~CBuffer() override;

  const void* GetConstData() const override { return m_data.Get(); }
  int GetSize() const override { return m_size; }
  void* GetData() override { return m_data.Get(); }
  void SetData(void* data, int size, bool owned) override;
  void SetSize(int size) override;

  // Copies size bytes in (zeros without data). A block at least that large
  // is reused in place, and then null data leaves its bytes; a larger size
  // takes a new owned block.
  virtual void Assign(const void* data, int size);

 private:
  TOwnership<unsigned char, std::default_delete<unsigned char[]>> m_data;
  int m_size;
};

}  // namespace Core
}  // namespace Pollux
