// Blits: every paint ends in blits, and every picture is drawn with
// AlphaBlend. Between two memory DCs, a premultiplied 32-bit picture (a
// knob face: opaque inside, an anti-aliased rim, transparent corners) goes
// into a 32-bit DIB section through AlphaBlend with its own alpha, at
// constant alpha 255 and 128, and through BitBlt SRCCOPY; at 256 x 256 (a
// panel) and 32 x 32 (an icon). The floor, measured in the same run:
// pixman_image_composite32 alone on images wrapping the same memory, OVER
// with the same constant alpha as a solid mask (none at 255), and SRC.
//
// Goal: at most 1.2 times the floor at 256 x 256 (the stand-in adds handle
// look-ups, clip and origin); the 32 x 32 ratios are reported only. The
// aggregate rows of the repetitions are shown too; the ratio tables at the
// end count each side's fastest repetition.
//
// Scaled drawing: the same 256 x 256 picture drawn scaled over a whole
// 32-bit bitmap of 512 x 512 and of 128 x 128 through a drawing surface
// (DrawImageScaled), which goes through the imaging component when COM is
// initialised on the thread: factory, bitmap from the picture, source
// rectangle, Fant scaler, vertical flip, CopyPixels into the target's
// memory. The floor, in the same run: the stand-in's scaler alone
// (Win32TestDriver::ScaleImagingPixels) from the picture's memory into the
// target's, bottom-up rows on both sides. Goal: at most 1.2 times the floor.
// The native blend the surface falls back to without COM (AlphaBlend in
// HALFTONE over a cleared destination) is reported beside it, against the
// same floor.
#include "bench/support/DibSection.h"
#include "bench/support/RatioReporter.h"
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/bitmaps/Image.h"
#include "graphics/surfaces/DrawSurface.h"

#include <objbase.h>
#include <windows.h>

#include "testdriver/Imaging.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The picture and the target, each a DIB section selected into its own
// memory DC. The target starts as an opaque grey background.
class Scene {
 public:
  explicit Scene(int size) : size(size) {
    picture = Bench::MakeDib32(size, size, &pictureBits);
    target = Bench::MakeDib32(size, size, &targetBits);
    source = CreateCompatibleDC(nullptr);
    destination = CreateCompatibleDC(nullptr);
    previousSource = SelectObject(source, picture);
    previousDestination = SelectObject(destination, target);
    const double centre = (size - 1) / 2.0, radius = size / 2.0 - 1.0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const double distance = std::hypot(x - centre, y - centre);
        const int alpha = static_cast<int>(std::clamp(radius - distance + 0.5, 0.0, 1.0) * 255.0 + 0.5);
        const int red = 40 + 180 * x / size, green = 60 + 120 * y / size, blue = 200;
        pictureBits[y * size + x] = uint32_t(alpha) << 24 | uint32_t(red * alpha / 255) << 16 |
                                    uint32_t(green * alpha / 255) << 8 | uint32_t(blue * alpha / 255);
        targetBits[y * size + x] = 0xFF303030u;
      }
    }
  }
  ~Scene() {
    SelectObject(source, previousSource);
    SelectObject(destination, previousDestination);
    DeleteDC(source);
    DeleteDC(destination);
    DeleteObject(picture);
    DeleteObject(target);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A pixman image over a DIB section's memory, rows bottom-up as the
  // stand-in wraps it.
  pixman_image_t* Wrap(uint32_t* bits) const {
    const int stride = size * 4;
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, size, size, bits + size_t(size - 1) * size, -stride);
  }

  int size;
  uint32_t* pictureBits = nullptr;
  uint32_t* targetBits = nullptr;
  HBITMAP picture = nullptr;
  HBITMAP target = nullptr;
  HDC source = nullptr;
  HDC destination = nullptr;
  HGDIOBJ previousSource = nullptr;
  HGDIOBJ previousDestination = nullptr;
};

void BM_AlphaBlend(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(state.range(1)), AC_SRC_ALPHA};
  for (auto _ : state) {
    if (!AlphaBlend(scene.destination, 0, 0, scene.size, scene.size, scene.source, 0, 0, scene.size, scene.size,
                    blend)) {
      state.SkipWithError("AlphaBlend failed");
      break;
    }
  }
  benchmark::DoNotOptimize(scene.targetBits[0]);
}

void BM_BitBlt(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!BitBlt(scene.destination, 0, 0, scene.size, scene.size, scene.source, 0, 0, SRCCOPY)) {
      state.SkipWithError("BitBlt failed");
      break;
    }
  }
  benchmark::DoNotOptimize(scene.targetBits[0]);
}

void BM_PixmanOver(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  pixman_image_t* source = scene.Wrap(scene.pictureBits);
  pixman_image_t* destination = scene.Wrap(scene.targetBits);
  pixman_image_t* mask = nullptr;
  if (state.range(1) != 255) {
    const pixman_color_t alpha = {0, 0, 0, static_cast<uint16_t>(state.range(1) * 0x101)};
    mask = pixman_image_create_solid_fill(&alpha);
  }
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, source, mask, destination, 0, 0, 0, 0, 0, 0, scene.size, scene.size);
  }
  benchmark::DoNotOptimize(scene.targetBits[0]);
  if (mask) pixman_image_unref(mask);
  pixman_image_unref(destination);
  pixman_image_unref(source);
}

void BM_PixmanSrc(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  pixman_image_t* source = scene.Wrap(scene.pictureBits);
  pixman_image_t* destination = scene.Wrap(scene.targetBits);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, destination, 0, 0, 0, 0, 0, 0, scene.size, scene.size);
  }
  benchmark::DoNotOptimize(scene.targetBits[0]);
  pixman_image_unref(destination);
  pixman_image_unref(source);
}

// The picture of Scene(256) as a bitmap of the product's, and a 32-bit target
// of the destination size with its drawing surface.
class ScaledScene {
 public:
  explicit ScaledScene(int size)
      : picture(Pollux::Core::C2DSize(256, 256), 32),
        target(Pollux::Core::C2DSize(size, size), 32),
        surface(target.CreateDrawSurface(nullptr)),
        size(size) {
    Scene source(256);
    std::copy(source.pictureBits, source.pictureBits + 256 * 256, static_cast<uint32_t*>(picture.GetBits()));
    image.reset(picture.CreateImage());
  }
  void Draw() { surface->DrawImageScaled(*image, Pollux::Core::C2DRectangle(0, 0, size, size)); }
  // The same scaling by the stand-in's scaler alone, straight between the
  // two bitmaps' memory (rows bottom-up: each top row is the last).
  bool ScaleAlone() {
    const auto* from = static_cast<const BYTE*>(picture.GetBits()) + size_t(255) * 256 * 4;
    auto* to = static_cast<BYTE*>(target.GetBits()) + size_t(size - 1) * size * 4;
    return Win32TestDriver::ScaleImagingPixels(WICBitmapInterpolationModeFant, 4, from, -256 * 4, 256, 256, to,
                                               -size * 4, size, size);
  }
  std::vector<uint32_t> Pixels() const {
    const auto* bits = static_cast<const uint32_t*>(target.GetBits());
    return std::vector<uint32_t>(bits, bits + size_t(size) * size);
  }

  Pollux::Graphics::CDIBBitmap picture;
  Pollux::Graphics::CDIBBitmap target;
  std::unique_ptr<Pollux::Graphics::IImage> image;
  std::unique_ptr<Pollux::Graphics::IDrawSurface> surface;
  int size;
};

void BM_ScaledThroughImaging(benchmark::State& state) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    state.SkipWithError("COM could not be initialised");
    return;
  }
  ScaledScene scene(static_cast<int>(state.range(0)));
  // The draw must give the scaler's own result, or it did not go through
  // the component.
  scene.Draw();
  const std::vector<uint32_t> drawn = scene.Pixels();
  scene.ScaleAlone();
  if (scene.Pixels() != drawn) {
    state.SkipWithError("the draw did not go through the imaging component");
    CoUninitialize();
    return;
  }
  for (auto _ : state) scene.Draw();
  benchmark::DoNotOptimize(scene.target.GetBits());
  CoUninitialize();
}

void BM_ScaledNativeBlend(benchmark::State& state) {
  ScaledScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.Draw();
  benchmark::DoNotOptimize(scene.target.GetBits());
}

void BM_ScalerAlone(benchmark::State& state) {
  ScaledScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!scene.ScaleAlone()) {
      state.SkipWithError("the scaler refused");
      break;
    }
  }
  benchmark::DoNotOptimize(scene.target.GetBits());
}

}  // namespace

BENCHMARK(BM_ScaledThroughImaging)->Arg(512)->Arg(128)->ArgName("size");
BENCHMARK(BM_ScaledNativeBlend)->Arg(512)->Arg(128)->ArgName("size");
BENCHMARK(BM_ScalerAlone)->Arg(512)->Arg(128)->ArgName("size");
BENCHMARK(BM_AlphaBlend)->ArgsProduct({{256, 32}, {255, 128}})->ArgNames({"size", "alpha"});
BENCHMARK(BM_PixmanOver)->ArgsProduct({{256, 32}, {255, 128}})->ArgNames({"size", "alpha"});
BENCHMARK(BM_BitBlt)->Arg(256)->Arg(32)->ArgName("size");
BENCHMARK(BM_PixmanSrc)->Arg(256)->Arg(32)->ArgName("size");

int main(int argc, char** argv) {
  return Bench::RunWithRatios(argc, argv,
                              {{"BM_AlphaBlend", "BM_PixmanOver"},
                               {"BM_BitBlt", "BM_PixmanSrc"},
                               {"BM_ScaledThroughImaging", "BM_ScalerAlone"},
                               {"BM_ScaledNativeBlend", "BM_ScalerAlone"}},
                              "blit");
}
