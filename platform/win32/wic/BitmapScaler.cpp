/*
 * Scales another picture on demand: Initialize checks and notes the source, the target size and
 * the mode, and Produce computes the pixels anew for each request that the inherited CopyPixels
 * has checked. Nothing scaled is kept between calls. m_source is both the held reference and the
 * sign that Initialize succeeded, so it is set after the last check that can fail.
 */
#include "platform/win32/wic/ImagingFactory.h"

#include "platform/win32/wic/MemoryBitmap.h"
#include "platform/win32/wic/SeparableScaling.h"

#include <new>
#include <vector>

namespace Win32Imaging {
namespace {

class BitmapScaler : public SourceObject<IWICBitmapScaler> {
 public:
  ~BitmapScaler() override {
    if (m_source) m_source->Release();
  }

  HRESULT STDMETHODCALLTYPE Initialize(IWICBitmapSource* source, UINT width, UINT height,
                                       WICBitmapInterpolationMode mode) override {
    // An object is initialised once; after a failed attempt m_source is still null, so a further
    // attempt is let through and sets m_mode again.
    if (m_source) return WINCODEC_ERR_WRONGSTATE;
    if (!source || width == 0 || height == 0) return E_INVALIDARG;
    if (width > kMaxScaledSide || height > kMaxScaledSide) return WINCODEC_ERR_VALUEOUTOFRANGE;
    switch (mode) {
      case WICBitmapInterpolationModeNearestNeighbor:
        m_mode = ScalingMode::NearestNeighbor;
        break;
      case WICBitmapInterpolationModeLinear:
        m_mode = ScalingMode::Linear;
        break;
      case WICBitmapInterpolationModeFant:
        m_mode = ScalingMode::Fant;
        break;
      default:
        return WINCODEC_ERR_UNSUPPORTEDOPERATION;
    }
    UINT sourceWidth = 0, sourceHeight = 0;
    WICPixelFormatGUID id;
    HRESULT result = source->GetSize(&sourceWidth, &sourceHeight);
    if (SUCCEEDED(result)) result = source->GetPixelFormat(&id);
    if (FAILED(result)) return result;
    const PixelFormat* format = FindPixelFormat(id);
    // Formats with channels 0 (16-bit, 8-bit indexed, 1-bit) are refused because their bytes
    // cannot be averaged: the mean of two palette indices is no colour between them.
    if (!format || format->channels == 0) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    if (sourceWidth == 0 || sourceHeight == 0 || sourceWidth > kMaxScaledSide || sourceHeight > kMaxScaledSide)
      return WINCODEC_ERR_VALUEOUTOFRANGE;
    // The target needs its own check, since a small source can be scaled up past the limit for a
    // whole picture.
    if (!SizeAllowed(width, height, *format)) return WINCODEC_ERR_VALUEOUTOFRANGE;
    result = InjectedFailure(Win32TestDriver::ImagingStep::InitializeScaler);
    if (FAILED(result)) return result;
    // The reference is taken after the last check, so no error return above has to give it back;
    // the destructor does.
    source->AddRef();
    m_source = source;
    m_sourceWidth = sourceWidth;
    m_sourceHeight = sourceHeight;
    SetPicture(width, height, *format);
    return S_OK;
  }

  bool IsReady() const override { return m_source != nullptr; }

  // The source is read as it is now: a bitmap of the component in place,
  // any other source copied once.
  HRESULT Produce(const WICRect& rectangle, BYTE* first, ptrdiff_t stride) override {
    // A scaler or flip used as the source also gives null here, so it is rendered into a copy like
    // a foreign source.
    const MemoryBitmap* bitmap = dynamic_cast<const MemoryBitmap*>(SourceOf(m_source));
    MemoryBitmap* copy = nullptr;
    if (!bitmap) {
      const WICRect whole = {0, 0, static_cast<INT>(m_sourceWidth), static_cast<INT>(m_sourceHeight)};
      const HRESULT result = CopyOfSource(m_source, whole, &copy);
      if (FAILED(result)) return result;
      bitmap = copy;
    }
    // ScalePixels is told the size noted by Initialize, so a bitmap of another size must not reach
    // it.
    if (bitmap->Width() != m_sourceWidth || bitmap->Height() != m_sourceHeight) {
      if (copy) copy->Release();
      return WINCODEC_ERR_WRONGSTATE;
    }
    // The rectangle lies in the scaled picture, so the full target size goes along with it to fix
    // the scale.
    ScalePixels(m_mode, Format().channels, {bitmap->Row(0), static_cast<ptrdiff_t>(bitmap->Stride())},
                m_sourceWidth, m_sourceHeight, Width(), Height(), static_cast<unsigned>(rectangle.X),
                static_cast<unsigned>(rectangle.Y), static_cast<unsigned>(rectangle.Width),
                static_cast<unsigned>(rectangle.Height), {first, stride});
    if (copy) copy->Release();
    return S_OK;
  }

 protected:
  bool Answers(REFIID id) const override { return id == IID_IWICBitmapSource || id == IID_IWICBitmapScaler; }

 private:
  IWICBitmapSource* m_source = nullptr;
  unsigned m_sourceWidth = 0;
  unsigned m_sourceHeight = 0;
  ScalingMode m_mode = ScalingMode::Fant;
};

}  // namespace

IWICBitmapScaler* NewBitmapScaler() { return new (std::nothrow) BitmapScaler; }

}  // namespace Win32Imaging
