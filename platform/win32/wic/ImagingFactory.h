// The imaging component's factory, made by CoCreateInstance, and the objects
// it makes.
#pragma once

#include "platform/win32/wic/ImagingObjects.h"

namespace Win32Imaging {

// A new factory answering the interface asked for (IID_IWICImagingFactory
// or IID_IUnknown); E_NOINTERFACE for any other.
HRESULT CreateImagingFactory(REFIID id, void** object);

// New, uninitialised objects (reference count 1), or null without memory.
IWICBitmapScaler* NewBitmapScaler();
IWICBitmapFlipRotator* NewFlipRotator();

// Whether the component takes a picture of that size: sides up to
// kMaxScaledSide and the whole picture, rows without padding, within 2 GiB.
bool SizeAllowed(unsigned width, unsigned height, const PixelFormat& format);

}  // namespace Win32Imaging
