/*
 * Keeps a byte block and its size in step, with ownership of the block left to m_data. Copies go
 * through Assign, which starts from size 0 and so allocates, while SetData takes the caller's
 * pointer as it is. Negative sizes become 0.
 */
#include "core/containers/Buffer.h"

#include <algorithm>
#include <cstring>

namespace Pollux {
namespace Core {

CBuffer::CBuffer(int size, void* data, bool owned)
    : m_data(static_cast<unsigned char*>(data), owned), m_size(size > 0 ? size : 0) {
  if (data == nullptr && m_size > 0) m_data.Set(new unsigned char[m_size](), true);
}

CBuffer::CBuffer(const IConstBuffer& other) : m_size(0) { Assign(other.GetConstData(), other.GetSize()); }

CBuffer::CBuffer(const CBuffer& other) : IConstBuffer(), IDynamicBuffer(), m_size(0) {
  Assign(other.GetConstData(), other.GetSize());
}

CBuffer& CBuffer::operator=(const IConstBuffer& other) {
  if (&other != static_cast<const IConstBuffer*>(this)) {
    // Emptying first makes Assign see size 0 and allocate; otherwise a shorter copy would be
    // written into a block that may be borrowed.
    SetData(nullptr, 0, true);
    Assign(other.GetConstData(), other.GetSize());
  }
  return *this;
}

// Without the cast this operator would call itself forever.
CBuffer& CBuffer::operator=(const CBuffer& other) { return *this = static_cast<const IConstBuffer&>(other); }

CBuffer::~CBuffer() = default;

void CBuffer::SetData(void* data, int size, bool owned) {
  m_data.Set(static_cast<unsigned char*>(data), owned);
  m_size = size > 0 ? size : 0;
}

void CBuffer::SetSize(int size) {
  if (size < 0) size = 0;
  if (size == m_size) return;
  unsigned char* block = size > 0 ? new unsigned char[size]() : nullptr;
  const int kept = std::min(size, m_size);
  // Going from 4 bytes to 10 copies 4 and leaves 6 zeros.
  if (kept > 0 && m_data.Get() != nullptr) std::memcpy(block, m_data.Get(), kept);
  m_data.Set(block, true);
  m_size = size;
}

void CBuffer::Assign(const void* data, int size) {
  if (size < 0) size = 0;
  const int oldSize = m_size;
  m_size = size;
  // Only the current size is remembered: after shrinking from 10 to 4, assigning 8 allocates
  // again.
  if (size > oldSize) {
    unsigned char* block = new unsigned char[size]();
    // Copied before Set, which may free the old block the source lies in.
    if (data != nullptr) std::memcpy(block, data, size);
    m_data.Set(block, true);
    return;
  }
  // The source may lie inside the block itself.
  if (size > 0 && data != nullptr && m_data.Get() != nullptr) std::memmove(m_data.Get(), data, size);
}

}  // namespace Core
}  // namespace Pollux
