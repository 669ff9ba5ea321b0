#include "dsp/streams/AudioStream.h"

namespace Pollux {
namespace Audio {
namespace DSP {

CAudioStream::~CAudioStream() { Release(); }

void CAudioStream::Release() {
  if (m_owned && m_data) delete[] m_data;
  m_data = nullptr;
  m_owned = false;
}

void CAudioStream::SetBuffer(float* data, int size, int stride, bool owned, int offset) {
  if (data != m_data) Release();
  m_data = data;
  m_size = size;
  m_stride = stride;
  m_owned = owned;
  m_offset = offset;
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
