// The Windows Imaging Component: the in-process factory that CoCreateInstance
// (objbase.h) makes once COM is initialised on the calling thread, and the
// bitmap sources it hands out. Only what scaled drawing uses is here: bitmaps
// from GDI bitmaps and from a part of another source, the scaler and the
// flip/rotator, each a bitmap source whose pixels are read with CopyPixels.
// Objects are reference counted through IUnknown; every method answers an
// HRESULT and writes its out-arguments only when it succeeds.
#pragma once

#include <guiddef.h>
#include <unknwn.h>
#include <wingdi.h>

inline const CLSID CLSID_WICImagingFactory = {
    0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
inline const IID IID_IWICImagingFactory = {
    0xec5ec8a9, 0xc395, 0x4314, {0x9c, 0x77, 0x54, 0xd7, 0xa9, 0x35, 0xff, 0x70}};
inline const IID IID_IWICBitmapSource = {
    0x00000120, 0xa8f2, 0x4877, {0xba, 0x0a, 0xfd, 0x2b, 0x66, 0x45, 0xfb, 0x94}};
inline const IID IID_IWICBitmap = {0x00000121, 0xa8f2, 0x4877, {0xba, 0x0a, 0xfd, 0x2b, 0x66, 0x45, 0xfb, 0x94}};
inline const IID IID_IWICBitmapScaler = {
    0x00000302, 0xa8f2, 0x4877, {0xba, 0x0a, 0xfd, 0x2b, 0x66, 0x45, 0xfb, 0x94}};
inline const IID IID_IWICBitmapFlipRotator = {
    0x5009834f, 0x2d6a, 0x41ce, {0x9e, 0x1b, 0x17, 0xc5, 0xaf, 0xf7, 0xa7, 0x82}};

// Pixel formats: a GUID each. Memory order of the channels as named
// (BGRA: blue first); P marks premultiplied colour.
typedef GUID WICPixelFormatGUID;
typedef const WICPixelFormatGUID& REFWICPixelFormatGUID;
#define TRACEWELL_WIC_PIXEL_FORMAT(last) \
  { 0x6fddc324, 0x4e03, 0x4bfe, { 0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, last } }
inline const WICPixelFormatGUID GUID_WICPixelFormat1bppIndexed = TRACEWELL_WIC_PIXEL_FORMAT(0x01);
inline const WICPixelFormatGUID GUID_WICPixelFormat8bppIndexed = TRACEWELL_WIC_PIXEL_FORMAT(0x04);
inline const WICPixelFormatGUID GUID_WICPixelFormat16bppBGR555 = TRACEWELL_WIC_PIXEL_FORMAT(0x09);
inline const WICPixelFormatGUID GUID_WICPixelFormat24bppBGR = TRACEWELL_WIC_PIXEL_FORMAT(0x0c);
inline const WICPixelFormatGUID GUID_WICPixelFormat32bppBGR = TRACEWELL_WIC_PIXEL_FORMAT(0x0e);
inline const WICPixelFormatGUID GUID_WICPixelFormat32bppBGRA = TRACEWELL_WIC_PIXEL_FORMAT(0x0f);
inline const WICPixelFormatGUID GUID_WICPixelFormat32bppPBGRA = TRACEWELL_WIC_PIXEL_FORMAT(0x10);
#undef TRACEWELL_WIC_PIXEL_FORMAT

typedef struct WICRect {
  INT X;
  INT Y;
  INT Width;
  INT Height;
} WICRect;

// How CreateBitmapFromHBITMAP reads the fourth byte of 32-bit pixels.
typedef enum WICBitmapAlphaChannelOption {
  WICBitmapUseAlpha = 0,
  WICBitmapUsePremultipliedAlpha = 1,
  WICBitmapIgnoreAlpha = 2
} WICBitmapAlphaChannelOption;

typedef enum WICBitmapInterpolationMode {
  WICBitmapInterpolationModeNearestNeighbor = 0,
  WICBitmapInterpolationModeLinear = 1,
  WICBitmapInterpolationModeCubic = 2,
  WICBitmapInterpolationModeFant = 3,
  WICBitmapInterpolationModeHighQualityCubic = 4
} WICBitmapInterpolationMode;

typedef enum WICBitmapTransformOptions {
  WICBitmapTransformRotate0 = 0,
  WICBitmapTransformRotate90 = 0x1,
  WICBitmapTransformRotate180 = 0x2,
  WICBitmapTransformRotate270 = 0x3,
  WICBitmapTransformFlipHorizontal = 0x8,
  WICBitmapTransformFlipVertical = 0x10
} WICBitmapTransformOptions;

// A picture whose pixels can be read.
struct IWICBitmapSource : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetSize(UINT* width, UINT* height) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPixelFormat(WICPixelFormatGUID* format) = 0;
  // Copies the rectangle (the whole picture when null) row by row into
  // buffer, stride bytes apart. The rectangle must lie inside the picture,
  // the stride must hold a row of it and bufferSize the last row at its
  // stride: otherwise E_INVALIDARG and nothing is written.
  virtual HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rectangle, UINT stride, UINT bufferSize,
                                               BYTE* buffer) = 0;

 protected:
  ~IWICBitmapSource() = default;
};

// A picture held in memory by the component.
struct IWICBitmap : IWICBitmapSource {
 protected:
  ~IWICBitmap() = default;
};

// A source scaled to a size, read through the source as it is when pixels
// are copied.
struct IWICBitmapScaler : IWICBitmapSource {
  // Once only (again: WINCODEC_ERR_WRONGSTATE); a size of 0 fails with
  // E_INVALIDARG. Until then the source methods fail with
  // WINCODEC_ERR_NOTINITIALIZED.
  virtual HRESULT STDMETHODCALLTYPE Initialize(IWICBitmapSource* source, UINT width, UINT height,
                                               WICBitmapInterpolationMode mode) = 0;

 protected:
  ~IWICBitmapScaler() = default;
};

// A source flipped or turned.
struct IWICBitmapFlipRotator : IWICBitmapSource {
  // Once only, as for the scaler.
  virtual HRESULT STDMETHODCALLTYPE Initialize(IWICBitmapSource* source, WICBitmapTransformOptions options) = 0;

 protected:
  ~IWICBitmapFlipRotator() = default;
};

struct IWICImagingFactory : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateBitmapScaler(IWICBitmapScaler** scaler) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateBitmapFlipRotator(IWICBitmapFlipRotator** flipRotator) = 0;
  // A copy of a rectangle of the source, which must lie inside it.
  virtual HRESULT STDMETHODCALLTYPE CreateBitmapFromSourceRect(IWICBitmapSource* source, UINT x, UINT y, UINT width,
                                                               UINT height, IWICBitmap** bitmap) = 0;
  // A copy of a GDI bitmap's picture.
  virtual HRESULT STDMETHODCALLTYPE CreateBitmapFromHBITMAP(HBITMAP bitmap, HPALETTE palette,
                                                            WICBitmapAlphaChannelOption options,
                                                            IWICBitmap** result) = 0;

 protected:
  ~IWICImagingFactory() = default;
};
