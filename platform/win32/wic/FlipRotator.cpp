/*
 * Mirrors another picture on demand, without a buffer of its own for sources of the component.
 * Initialize reduces the options to two flags, and Produce maps the requested rectangle back into
 * the source, lets the source write straight into the caller's rows, and then reverses each row if
 * needed. As in the scaler, a non-null m_source marks the object as initialised and holds one
 * reference until destruction.
 */
#include "platform/win32/wic/ImagingFactory.h"

#include "platform/win32/wic/MemoryBitmap.h"

#include <algorithm>
#include <new>

namespace Win32Imaging {
namespace {

// Flips only: a turn by 180 degrees is both flips; quarter turns are not
// offered.
class FlipRotator : public SourceObject<IWICBitmapFlipRotator> {
 public:
  ~FlipRotator() override {
    if (m_source) m_source->Release();
  }

  HRESULT STDMETHODCALLTYPE Initialize(IWICBitmapSource* source, WICBitmapTransformOptions options) override {
    if (m_source) return WINCODEC_ERR_WRONGSTATE;
    if (!source) return E_INVALIDARG;
    // Rotate270 has both bits of the turn set, so it serves as the mask for all four turns.
    const int known = WICBitmapTransformRotate270 | WICBitmapTransformFlipHorizontal | WICBitmapTransformFlipVertical;
    if ((options & ~known) != 0) return E_INVALIDARG;
    const int turn = options & WICBitmapTransformRotate270;
    if (turn == WICBitmapTransformRotate90 || turn == WICBitmapTransformRotate270)
      return WINCODEC_ERR_UNSUPPORTEDOPERATION;
    bool horizontal = (options & WICBitmapTransformFlipHorizontal) != 0;
    bool vertical = (options & WICBitmapTransformFlipVertical) != 0;
    // Toggling instead of setting lets the turn combine with flips: a 180 degree turn with a
    // horizontal flip leaves just the vertical flip.
    if (turn == WICBitmapTransformRotate180) {
      horizontal = !horizontal;
      vertical = !vertical;
    }
    UINT width = 0, height = 0;
    WICPixelFormatGUID id;
    HRESULT result = source->GetSize(&width, &height);
    if (SUCCEEDED(result)) result = source->GetPixelFormat(&id);
    if (FAILED(result)) return result;
    const PixelFormat* format = FindPixelFormat(id);
    // Pixels smaller than a byte are turned around rows only.
    if (!format || (horizontal && format->bitsPerPixel < 8)) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    if (width == 0 || height == 0 || !SizeAllowed(width, height, *format)) return WINCODEC_ERR_VALUEOUTOFRANGE;
    result = InjectedFailure(Win32TestDriver::ImagingStep::InitializeFlipRotator);
    if (FAILED(result)) return result;
    // From here on nothing can fail, so the reference and the fields are set together.
    source->AddRef();
    m_source = source;
    m_horizontal = horizontal;
    m_vertical = vertical;
    SetPicture(width, height, *format);
    return S_OK;
  }

  bool IsReady() const override { return m_source != nullptr; }

  // The mirrored rectangle of the source, written with its rows in the
  // opposite order (a negative stride) for a vertical flip, then each row
  // reversed in place for a horizontal one.
  HRESULT Produce(const WICRect& rectangle, BYTE* first, ptrdiff_t stride) override {
    WICRect mirrored = rectangle;
    // With Width() 10, a request for X 2 and Width 3 reads from 10 - 2 - 3 = 5: columns 5 to 7,
    // which end up reversed in columns 2 to 4.
    if (m_horizontal) mirrored.X = static_cast<INT>(Width()) - rectangle.X - rectangle.Width;
    BYTE* sourceFirst = first;
    ptrdiff_t sourceStride = stride;
    if (m_vertical) {
      mirrored.Y = static_cast<INT>(Height()) - rectangle.Y - rectangle.Height;
      // For 4 rows and a stride of 100 the source starts at first + 300 and steps by -100, so its
      // top row lands in the caller's last row.
      sourceFirst = first + (rectangle.Height - 1) * stride;
      sourceStride = -stride;
    }
    HRESULT result;
    // Produce skips the checks of CopyPixels; the mirrored rectangle lies inside the source
    // because the requested one lies inside this picture of the same size.
    if (Source* own = SourceOf(m_source)) {
      result = own->Produce(mirrored, sourceFirst, sourceStride);
    } else {
      MemoryBitmap* copy = nullptr;
      result = CopyOfSource(m_source, mirrored, &copy);
      if (SUCCEEDED(result)) {
        // The copy holds just the mirrored rectangle, so its coordinates start at 0, 0 again.
        result = copy->Produce({0, 0, mirrored.Width, mirrored.Height}, sourceFirst, sourceStride);
        copy->Release();
      }
    }
    if (FAILED(result) || !m_horizontal) return result;
    // At least 1 here, because Initialize refuses a horizontal flip for formats below 8 bits.
    const size_t pixel = static_cast<size_t>(Format().bitsPerPixel / 8);
    for (INT i = 0; i < rectangle.Height; ++i) {
      BYTE* row = first + i * stride;
      // The rectangle must not be empty, or the unsigned right would wrap; CopyPixels returns
      // before Produce in that case. With 5 pixels, 0 and 4 then 1 and 3 are swapped, and the
      // middle one stays.
      for (size_t left = 0, right = static_cast<size_t>(rectangle.Width) - 1; left < right; ++left, --right)
        std::swap_ranges(row + left * pixel, row + (left + 1) * pixel, row + right * pixel);
    }
    return S_OK;
  }

 protected:
  bool Answers(REFIID id) const override {
    return id == IID_IWICBitmapSource || id == IID_IWICBitmapFlipRotator;
  }

 private:
  IWICBitmapSource* m_source = nullptr;
  bool m_horizontal = false;
  bool m_vertical = false;
};

}  // namespace

IWICBitmapFlipRotator* NewFlipRotator() { return new (std::nothrow) FlipRotator; }

}  // namespace Win32Imaging
