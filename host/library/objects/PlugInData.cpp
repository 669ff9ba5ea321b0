/*
 * Backs typed field access with a zeroed local buffer, made on first use and sized by the declared
 * length. Publishing gives the host the address of the host buffer word; once that is set, reads
 * and writes go through both buffers.
 */
#include "host/library/objects/PlugInData.h"

#include <new>

#include "host/library/errors/DAEError.h"
#include "host/library/objects/HostPlugInObjectService.h"

CPlugInData::CPlugInData() { RegisterHostPlugInObject(this, kPlugInObjectData); }

CPlugInData::~CPlugInData() { UnregisterHostPlugInObject(this); }

void CPlugInData::AllocateLocalBuffer() const {
  if (GetLength() == 0) throw static_cast<int16_t>(-9060);
  m_localBuffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(GetLength())]());
  if (m_localBuffer == nullptr) throw static_cast<int16_t>(DAEErrorCode::kOutOfMemory);
}

uint8_t* CPlugInData::Field(int32_t offset, size_t size) const {
  if (m_localBuffer == nullptr) AllocateLocalBuffer();
  // Without the sign test, offset -4 with size 8 would wrap round to 4 and pass.
  if (offset < 0 || static_cast<size_t>(offset) + size > static_cast<size_t>(GetLength()))
    throw CDAEError(DAEErrorCode::kIndexOutOfRange);
  return m_localBuffer.get() + offset;
}

void CPlugInData::Publish() {
  void* const before = m_hostBuffer;
  CPlugInObjectMessage message;
  message.AppendNumber(1).AppendNumber(GetDataKind()).AppendNumber(GetLength()).AppendObject(&m_hostBuffer);
  message.Publish(this);
  // A buffer the host had already set is not filled again.
  if (m_hostBuffer != before) CopyToHost();
}

void CPlugInData::CopyToHost() {
  if (m_hostBuffer != nullptr && m_localBuffer != nullptr)
    std::memcpy(m_hostBuffer, m_localBuffer.get(), static_cast<size_t>(GetLength()));
}
