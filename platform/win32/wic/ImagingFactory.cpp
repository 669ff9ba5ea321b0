/*
 * Creates the component's scalers, flips and bitmaps for callers of the COM factory. Each creating
 * method first checks its arguments, then asks InjectedFailure whether the test driver wants the
 * step to fail, and only then allocates, so an injected failure has nothing to undo. New objects
 * start with one reference, which passes to the caller. The factory itself keeps no state between
 * calls.
 */
#include "platform/win32/wic/ImagingFactory.h"

#include "platform/win32/gdi/Bitmap.h"
#include "platform/win32/wic/MemoryBitmap.h"
#include "platform/win32/wic/SeparableScaling.h"

#include <new>

namespace Win32Imaging {
namespace {

// The format a GDI bitmap's picture is read in: 32-bit DIB sections by the
// alpha option, device-dependent 32-bit bitmaps (no alpha) as BGR, the other
// depths as stored. Null for depths the component does not take (4 bits).
const PixelFormat* FormatOfGdiBitmap(const Win32Gdi::Bitmap& bitmap, WICBitmapAlphaChannelOption options) {
  switch (bitmap.BitsPerPixel()) {
    case 32:
      // A bitmap without alpha is read as BGR whatever the option says, so its fourth byte is
      // never taken for transparency.
      if (!bitmap.HasAlphaChannel() || options == WICBitmapIgnoreAlpha)
        return &PixelFormatOf(GUID_WICPixelFormat32bppBGR);
      return &PixelFormatOf(options == WICBitmapUsePremultipliedAlpha ? GUID_WICPixelFormat32bppPBGRA
                                                                       : GUID_WICPixelFormat32bppBGRA);
    case 24:
      return &PixelFormatOf(GUID_WICPixelFormat24bppBGR);
    // 16-bit pictures are taken as 5-5-5; no other 16-bit layout is in the format table.
    case 16:
      return &PixelFormatOf(GUID_WICPixelFormat16bppBGR555);
    case 8:
      return &PixelFormatOf(GUID_WICPixelFormat8bppIndexed);
    case 1:
      return &PixelFormatOf(GUID_WICPixelFormat1bppIndexed);
    default:
      return nullptr;
  }
}

// Passes the object's first reference to the caller without an AddRef; a null object means the
// allocation failed, and *out is then left as it was.
template <class Interface>
HRESULT Hand(Interface* object, Interface** out) {
  if (!object) return E_OUTOFMEMORY;
  *out = object;
  return S_OK;
}

class ImagingFactory : public ComObject<IWICImagingFactory> {
 public:
  HRESULT STDMETHODCALLTYPE CreateBitmapScaler(IWICBitmapScaler** scaler) override {
    if (!scaler) return E_INVALIDARG;
    const HRESULT result = InjectedFailure(Win32TestDriver::ImagingStep::CreateBitmapScaler);
    if (FAILED(result)) return result;
    return Hand(NewBitmapScaler(), scaler);
  }

  HRESULT STDMETHODCALLTYPE CreateBitmapFlipRotator(IWICBitmapFlipRotator** flipRotator) override {
    if (!flipRotator) return E_INVALIDARG;
    const HRESULT result = InjectedFailure(Win32TestDriver::ImagingStep::CreateBitmapFlipRotator);
    if (FAILED(result)) return result;
    return Hand(NewFlipRotator(), flipRotator);
  }

  HRESULT STDMETHODCALLTYPE CreateBitmapFromSourceRect(IWICBitmapSource* source, UINT x, UINT y, UINT width,
                                                       UINT height, IWICBitmap** bitmap) override {
    if (!source || !bitmap || width == 0 || height == 0) return E_INVALIDARG;
    UINT sourceWidth = 0, sourceHeight = 0;
    HRESULT result = source->GetSize(&sourceWidth, &sourceHeight);
    if (FAILED(result)) return result;
    // The sums are made in 64 bits: in 32 bits, x 0xFFFFFFFF plus width 2 would wrap to 1 and
    // pass.
    if (uint64_t{x} + width > sourceWidth || uint64_t{y} + height > sourceHeight) return E_INVALIDARG;
    result = InjectedFailure(Win32TestDriver::ImagingStep::CreateBitmapFromSourceRect);
    if (FAILED(result)) return result;
    MemoryBitmap* copy = nullptr;
    const WICRect rectangle = {static_cast<INT>(x), static_cast<INT>(y), static_cast<INT>(width),
                               static_cast<INT>(height)};
    // For a MemoryBitmap source with 8 or more bits a pixel, CopyOfSource shares the pixel memory,
    // so the new bitmap and its source then see the same bytes.
    result = CopyOfSource(source, rectangle, &copy);
    if (SUCCEEDED(result)) *bitmap = copy;
    return result;
  }

  HRESULT STDMETHODCALLTYPE CreateBitmapFromHBITMAP(HBITMAP handle, HPALETTE palette,
                                                    WICBitmapAlphaChannelOption options,
                                                    IWICBitmap** result) override {
    (void)palette;  // indexed pictures keep their indices; their palette is not read
    // The range test relies on the three options being consecutive values, from WICBitmapUseAlpha
    // to WICBitmapIgnoreAlpha.
    if (!result || options < WICBitmapUseAlpha || options > WICBitmapIgnoreAlpha) return E_INVALIDARG;
    // The shared pointer keeps the GDI bitmap alive until its rows are copied.
    std::shared_ptr<Win32Gdi::Bitmap> gdiBitmap = Win32Gdi::LookupAs<Win32Gdi::Bitmap>(handle, OBJ_BITMAP);
    if (!gdiBitmap) return E_INVALIDARG;
    const PixelFormat* format = FormatOfGdiBitmap(*gdiBitmap, options);
    if (!format) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    const unsigned width = static_cast<unsigned>(gdiBitmap->Width());
    const unsigned height = static_cast<unsigned>(gdiBitmap->Height());
    // MemoryBitmap::Create does not check the size, so this has to come first.
    if (!SizeAllowed(width, height, *format)) return WINCODEC_ERR_VALUEOUTOFRANGE;
    const HRESULT injected = InjectedFailure(Win32TestDriver::ImagingStep::CreateBitmapFromHBITMAP);
    if (FAILED(injected)) return injected;
    MemoryBitmap* bitmap = MemoryBitmap::Create(width, height, *format);
    if (!bitmap) return E_OUTOFMEMORY;
    // Rows are copied one by one, since the two bitmaps may pad them differently. The length is
    // given in bits: a 1-bit row of width 10 copies one whole byte and 2 single bits, and the rest
    // of the last byte stays zero.
    for (unsigned y = 0; y < height; ++y) {
      CopyBits(gdiBitmap->Row(static_cast<int>(y)), 0, bitmap->Row(y), 0,
               size_t{width} * static_cast<size_t>(format->bitsPerPixel));
    }
    *result = bitmap;
    return S_OK;
  }

 protected:
  bool Answers(REFIID id) const override { return id == IID_IWICImagingFactory; }
};

}  // namespace

// Rows are rounded up to whole bytes before the product is taken. At 32 bits and width 20000 a row
// has 80000 bytes, so 26843 rows (2147440000 bytes) fit and 26844 (2147520000) do not.
bool SizeAllowed(unsigned width, unsigned height, const PixelFormat& format) {
  return width > 0 && height > 0 && width <= kMaxScaledSide && height <= kMaxScaledSide &&
         RowBytes(format, width) * height <= 0x7FFFFFFFu;
}

HRESULT CreateImagingFactory(REFIID id, void** object) {
  *object = nullptr;
  ImagingFactory* factory = new (std::nothrow) ImagingFactory;
  if (!factory) return E_OUTOFMEMORY;
  // QueryInterface adds the caller's reference and the Release below drops the one from
  // construction. If the interface is refused, that Release deletes the factory, and *object is
  // null.
  const HRESULT result = factory->QueryInterface(id, object);
  factory->Release();
  return result;
}

}  // namespace Win32Imaging
