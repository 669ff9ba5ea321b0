// Test driver for COM and the imaging component: live objects, steps made to
// fail, and the scaler's pixel work on its own (the floor of benchmarks).
#pragma once

#include <wincodec.h>

#include <cstddef>

namespace Win32TestDriver {

// Imaging-component objects alive now (factories, bitmaps, scalers,
// flip/rotators): a drawing pass that releases everything it obtained
// leaves the count where it was.
int CountImagingObjects();

// The calls a test can make fail.
enum class ImagingStep {
  CreateBitmapFromHBITMAP,
  CreateBitmapFromSourceRect,
  CreateBitmapScaler,
  InitializeScaler,
  CreateBitmapFlipRotator,
  InitializeFlipRotator,
  // After the request was checked: nothing is written.
  CopyPixels,
};

// Makes every later call of that step answer result (a failure code) on any
// thread, until ClearImagingFailures.
void FailImagingStep(ImagingStep step, HRESULT result);
void ClearImagingFailures();

// The scaler's work alone on memory: source (sourceWidth x sourceHeight)
// scaled to destination (destinationWidth x destinationHeight), pixels of
// bytesPerPixel bytes (1 to 4) each averaged as a channel of its own, rows
// stride bytes apart (negative for bottom-up rows from the pointer given).
// Cubic modes are not offered: false, nothing written.
bool ScaleImagingPixels(WICBitmapInterpolationMode mode, int bytesPerPixel, const BYTE* source,
                        ptrdiff_t sourceStride, UINT sourceWidth, UINT sourceHeight, BYTE* destination,
                        ptrdiff_t destinationStride, UINT destinationWidth, UINT destinationHeight);

}  // namespace Win32TestDriver
