#pragma once

namespace Pollux {
namespace Audio {
namespace DSP {

// One channel of audio: a strided view of 32-bit float samples. Sample i is
// the float at GetData()[i * GetStride()]; a stride of 0 makes every sample
// the same float.
class IAudioStream {
 public:
  // The first sample, or null when the stream cannot be written.
  virtual float* GetData() = 0;
  virtual const float* GetData() const = 0;
  virtual int GetLength() const = 0;
  virtual int GetStride() const = 0;
  virtual ~IAudioStream() {}
};

// A stream over a buffer that it may own (then deleted with the stream).
class CAudioStream : public IAudioStream {
 public:
  CAudioStream() : m_data(nullptr), m_offset(0), m_size(0), m_stride(1), m_owned(false) {}
  CAudioStream(const CAudioStream&) = delete;
  CAudioStream& operator=(const CAudioStream&) = delete;
  ~CAudioStream() override;

  float* GetData() override { return m_data ? m_data + m_offset : nullptr; }
  const float* GetData() const override { return m_data ? m_data + m_offset : nullptr; }
  // size / stride, or size for a stride of 0.
  int GetLength() const override { return m_stride != 0 ? m_size / m_stride : m_size; }
  int GetStride() const override { return m_stride; }

  // Points the stream at a buffer of size floats; an owned buffer replacing
  // another owned one frees the old one. The buffer must come from new[].
  // Inline: the audio thread points its streams anew every block.
  void SetBuffer(float* data, int size, int stride, bool owned, int offset = 0) {
    if (data != m_data && m_owned) Release();
    m_data = data;
    m_size = size;
    m_stride = stride;
    m_owned = owned;
    m_offset = offset;
  }
  // Points a view, a stream that owns no buffer, at size floats it does not
  // own: SetBuffer without the look for an owned buffer to free, so that a
  // loop pointing views every block holds no call. Called on a stream that
  // does own one, it leaves that buffer to leak, never to be freed wrongly.
  void PointView(float* data, int size, int stride) {
    m_data = data;
    m_size = size;
    m_stride = stride;
    m_owned = false;
    m_offset = 0;
  }
  // Moves a view pointed by PointView to other data of the same size and
  // stride: the audio thread's per-block step once a block's layout is set.
  void MoveView(float* data) { m_data = data; }
  int GetOffset() const { return m_offset; }
  int GetSize() const { return m_size; }
  bool IsOwned() const { return m_owned; }

 private:
  void Release();

  float* m_data;
  int m_offset;
  int m_size;
  int m_stride;
  bool m_owned;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
