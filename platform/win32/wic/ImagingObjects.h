// What the imaging component's objects share: reference counting, the
// pixel formats it knows, and sources that write their pixels straight into
// rows given with any stride (negative for rows stored bottom-up), so that
// a chain of sources copies the pixels once.
#pragma once

#include "testdriver/Imaging.h"

#include <wincodec.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Win32Imaging {

struct PixelFormat {
  const WICPixelFormatGUID* id;
  int bitsPerPixel;
  // Bytes of a pixel when each byte is a channel the scaler may average
  // (32- and 24-bit formats); 0 otherwise.
  int channels;
};

// The format of that GUID, or null when the component does not know it.
const PixelFormat* FindPixelFormat(const WICPixelFormatGUID& id);
const PixelFormat& PixelFormatOf(const WICPixelFormatGUID& id);  // one the component knows

// Bytes of a row of width pixels, without padding.
size_t RowBytes(const PixelFormat& format, unsigned width);

// The result the test driver makes a step answer, S_OK when it runs normally.
HRESULT InjectedFailure(Win32TestDriver::ImagingStep step);

// Counted while alive, for the test driver.
class LiveObject {
 public:
  LiveObject();
  LiveObject(const LiveObject&) = delete;
  LiveObject& operator=(const LiveObject&) = delete;
  virtual ~LiveObject();
};
int CountLiveObjects();

// Reference counting and QueryInterface for one COM interface.
template <class Interface>
class ComObject : public Interface, public LiveObject {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    if (id == IID_IUnknown || Answers(id)) {
      AddRef();
      *object = static_cast<Interface*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

 protected:
  // The interfaces besides IUnknown that QueryInterface gives.
  virtual bool Answers(REFIID id) const = 0;

 private:
  std::atomic<ULONG> m_references{1};
};

// A picture of the component: its size, its format and its pixels.
class Source {
 public:
  virtual ~Source() = default;
  // False until the object is initialised; the other methods are then not
  // called.
  virtual bool IsReady() const { return true; }
  unsigned Width() const { return m_width; }
  unsigned Height() const { return m_height; }
  const PixelFormat& Format() const { return *m_format; }
  // Writes the rectangle (inside the picture, not empty) row after row:
  // row i at first + i * stride.
  virtual HRESULT Produce(const WICRect& rectangle, BYTE* first, ptrdiff_t stride) = 0;

 protected:
  void SetPicture(unsigned width, unsigned height, const PixelFormat& format) {
    m_width = width;
    m_height = height;
    m_format = &format;
  }

 private:
  unsigned m_width = 0;
  unsigned m_height = 0;
  const PixelFormat* m_format = nullptr;
};

// The component's own source behind an interface pointer, or null for
// anyone else's.
Source* SourceOf(IWICBitmapSource* source);

// IWICBitmapSource's methods over a Source.
template <class Interface>
class SourceObject : public ComObject<Interface>, public Source {
 public:
  HRESULT STDMETHODCALLTYPE GetSize(UINT* width, UINT* height) override {
    if (!width || !height) return E_INVALIDARG;
    if (!IsReady()) return WINCODEC_ERR_NOTINITIALIZED;
    *width = Width();
    *height = Height();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPixelFormat(WICPixelFormatGUID* format) override {
    if (!format) return E_INVALIDARG;
    if (!IsReady()) return WINCODEC_ERR_NOTINITIALIZED;
    *format = *Format().id;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rectangle, UINT stride, UINT bufferSize, BYTE* buffer) override;

 protected:
  bool Answers(REFIID id) const override { return id == IID_IWICBitmapSource; }
};

// Checks a CopyPixels request against a picture: the rectangle (the whole
// picture when null) inside it, the stride holding one of its rows, the
// buffer its last row. S_OK (with the rectangle in *checked), or
// E_INVALIDARG.
HRESULT CheckCopy(const Source& source, const WICRect* rectangle, UINT stride, UINT bufferSize, const BYTE* buffer,
                  WICRect* checked);

template <class Interface>
HRESULT SourceObject<Interface>::CopyPixels(const WICRect* rectangle, UINT stride, UINT bufferSize, BYTE* buffer) {
  if (!IsReady()) return WINCODEC_ERR_NOTINITIALIZED;
  WICRect checked;
  HRESULT result = CheckCopy(*this, rectangle, stride, bufferSize, buffer, &checked);
  if (SUCCEEDED(result)) result = InjectedFailure(Win32TestDriver::ImagingStep::CopyPixels);
  if (FAILED(result) || checked.Width == 0 || checked.Height == 0) return result;
  return Produce(checked, buffer, static_cast<ptrdiff_t>(stride));
}

// Copies count bits from bit offset `from` of in to bit offset `to` of out
// (bits counted from the high bit of each byte, as pixels are).
void CopyBits(const BYTE* in, size_t from, BYTE* out, size_t to, size_t count);

}  // namespace Win32Imaging
