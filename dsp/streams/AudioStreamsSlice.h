// A view of a stretch of samples of the streams of another vector: stream i
// of the view reads (and, over a writable source, writes) samples
// start .. start + length - 1 of source stream i. A block longer than a
// filter's internal buffers is processed part by part through two such
// views. The view records are allocated by SetCapacity; selecting a stretch
// allocates nothing.
#pragma once

#include "core/containers/Vector.h"
#include "dsp/streams/AudioStream.h"

#include <vector>

namespace Pollux {
namespace Audio {
namespace DSP {

class CAudioStreamsSlice : public Containers::IVector<IAudioStream> {
 public:
  explicit CAudioStreamsSlice(int capacity = 0) { SetCapacity(capacity); }

  // Room for views of that many streams. Allocates: not for the audio thread.
  void SetCapacity(int channels) {
    m_views.resize(channels > 0 ? std::size_t(channels) : 0);
    m_count = 0;
  }
  int GetCapacity() const { return int(m_views.size()); }

  // Views of the first min(capacity, source count) streams; read-only ones
  // (their writable data is null).
  void Select(const Containers::IConstVector<IAudioStream>& source, int start, int length) {
    m_count = Limit(source.GetCount());
    for (int i = 0; i < m_count; ++i) {
      const IAudioStream& stream = *source.GetAt(i);
      m_views[std::size_t(i)].Point(nullptr, stream.GetData(), stream.GetStride(), start, length);
    }
  }
  void Select(Containers::IVector<IAudioStream>& source, int start, int length) {
    m_count = Limit(source.GetCount());
    for (int i = 0; i < m_count; ++i) {
      IAudioStream& stream = *source.GetAt(i);
      const IAudioStream& constStream = stream;
      m_views[std::size_t(i)].Point(stream.GetData(), constStream.GetData(), stream.GetStride(), start, length);
    }
  }

  int GetCount() const override { return m_count; }
  const IAudioStream* GetAt(int index) const override { return &m_views[std::size_t(index)]; }
  IAudioStream* GetAt(int index) override { return &m_views[std::size_t(index)]; }

 private:
  class CView : public IAudioStream {
   public:
    void Point(float* writable, const float* readable, int stride, int start, int length) {
      const long shift = long(start) * stride;
      m_writable = writable != nullptr ? writable + shift : nullptr;
      m_readable = readable != nullptr ? readable + shift : nullptr;
      m_stride = stride;
      m_length = length;
    }
    float* GetData() override { return m_writable; }
    const float* GetData() const override { return m_readable; }
    int GetLength() const override { return m_length; }
    int GetStride() const override { return m_stride; }

   private:
    float* m_writable = nullptr;
    const float* m_readable = nullptr;
    int m_length = 0;
    int m_stride = 1;
  };

  int Limit(int count) const { return count < GetCapacity() ? count : GetCapacity(); }

  std::vector<CView> m_views;
  int m_count = 0;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
