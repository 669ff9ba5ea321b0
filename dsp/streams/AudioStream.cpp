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

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
