// The curve graph's load: one anti-aliased polyline of 1,000, 4,096 and
// 48,000 points (a sine sweep with noise; the last is one second at 48 kHz)
// across a 1,000 x 300 32-bit DIB section through the software renderer
// (TDIBSurface<CDIB32BGRIterator>::DrawPolyline, float points), against the
// floor measured in the same run, which draws the same picture the plainest
// way: each segment as its own anti-aliased line (Wu's algorithm on the float
// end points, the two end pixels weighted by how much of them the line
// covers), blended into a bottom-up 32-bit DIB section of the same size in a
// plain loop over its memory, with no clipping (every point lies inside).
// Beside it, reported only: Cairo stroking the same points as one path 1 px
// wide, anti-aliased, on an ARGB32 image surface of the same size (a
// different picture: one polygon with joins), the integer (Bresenham)
// polyline and the GDI surface's pen, which blends pixel by pixel through the
// device context.
//
// Goal: the renderer at most 1.2 times the floor per point.
#include "bench/support/DibSection.h"
#include "bench/support/RatioReporter.h"
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/surfaces/DIBSurface.h"

#include <cairo.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 300;

using Pollux::Core::C2DFloatPoint;
using Pollux::Core::C2DPoint;
using Pollux::Graphics::CDIB32BGRIterator;
using Pollux::Graphics::TDIBSurface;

// A sine sweeping from 2 to 40 periods across the width, with noise, over
// the whole height.
std::vector<C2DFloatPoint> Curve(int count) {
  std::vector<C2DFloatPoint> points(count);
  uint32_t seed = 12345;
  double phase = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = double(i) / (count - 1);
    phase += 2.0 * 3.14159265358979 * (2.0 + 38.0 * t) / count;
    seed = seed * 1664525u + 1013904223u;
    const double noise = (double(seed >> 8) / double(1u << 24) - 0.5) * 20.0;
    points[i] = C2DFloatPoint(static_cast<float>(t * (kWidth - 1)),
                              static_cast<float>(kHeight / 2 + 120.0 * std::sin(phase) + noise));
  }
  return points;
}

struct Target {
  Target() : bitmap(Pollux::Core::C2DSize(kWidth, kHeight), 32), surface(bitmap.CreateDrawSurface(nullptr)) {
    surface->SetColor(Pollux::Graphics::CRGBColor(80, 220, 120));
  }
  Pollux::Graphics::CDIBBitmap bitmap;
  std::unique_ptr<Pollux::Graphics::IDrawSurface> surface;
};

void BM_DibPolyline(benchmark::State& state) {
  const std::vector<C2DFloatPoint> points = Curve(static_cast<int>(state.range(0)));
  Target target;
  auto* renderer = dynamic_cast<TDIBSurface<CDIB32BGRIterator>*>(target.surface.get());
  if (renderer == nullptr) {
    state.SkipWithError("no software surface");
    return;
  }
  for (auto _ : state) renderer->DrawPolyline(points.data(), static_cast<int>(points.size()));
  Bench::SetItemsPerIteration(state, double(points.size()));
}

void BM_DibPolylineInteger(benchmark::State& state) {
  const std::vector<C2DFloatPoint> curve = Curve(static_cast<int>(state.range(0)));
  std::vector<C2DPoint> points;
  for (const C2DFloatPoint& p : curve) points.emplace_back(int(std::lround(p.x)), int(std::lround(p.y)));
  Target target;
  for (auto _ : state) target.surface->DrawPolyline(points.data(), static_cast<int>(points.size()));
  Bench::SetItemsPerIteration(state, double(points.size()));
}

void BM_PenPolyline(benchmark::State& state) {
  const std::vector<C2DFloatPoint> points = Curve(static_cast<int>(state.range(0)));
  Target target;
  // The GDI surface on the same memory: anti-aliased through the pen.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, target.bitmap.GetHandle());
  if (previous == nullptr) {
    // The bitmap is selected in the software surface's context: free it.
    target.surface.reset();
    previous = SelectObject(dc, target.bitmap.GetHandle());
  }
  {
    Pollux::Graphics::CDrawSurface pen(dc);
    pen.SetColor(Pollux::Graphics::CRGBColor(80, 220, 120));
    for (auto _ : state) pen.DrawPolyline(points.data(), static_cast<int>(points.size()));
    SelectObject(pen.GetHandle(), previous);
  }
  Bench::SetItemsPerIteration(state, double(points.size()));
}

// The floor's pixels: the colour blended into a bottom-up 32-bit pixel with a
// weight of 0 to 255, the alpha byte taking the weight, as the renderer
// blends.
class CWuTarget {
 public:
  CWuTarget() : m_bitmap(Bench::MakeDib32(kWidth, kHeight, &m_pixels)) {}
  ~CWuTarget() { DeleteObject(m_bitmap); }
  CWuTarget(const CWuTarget&) = delete;
  CWuTarget& operator=(const CWuTarget&) = delete;

  void Blend(int x, int y, float coverage) {
    const int weight = int(255.0f * coverage);
    if (weight == 0) return;
    uint32_t& pixel = m_pixels[size_t(kHeight - 1 - y) * kWidth + size_t(x)];
    const uint32_t c = pixel;
    pixel = (uint32_t(weight) << 24) | (Channel(c >> 16, 80, weight) << 16) | (Channel(c >> 8, 220, weight) << 8) |
            Channel(c, 120, weight);
  }

  // Wu's line from (x0, y0) to (x1, y1).
  void Line(float x0, float y0, float x1, float y1) {
    const bool steep = std::fabs(y1 - y0) > std::fabs(x1 - x0);
    if (steep) {
      std::swap(x0, y0);
      std::swap(x1, y1);
    }
    if (x0 > x1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    const float dx = x1 - x0;
    const float gradient = dx == 0.0f ? 0.0f : (y1 - y0) / dx;
    const auto plot = [&](int major, int minor, float coverage) {
      if (steep)
        Blend(minor, major, coverage);
      else
        Blend(major, minor, coverage);
    };
    // The end points: the part of their pixel the line covers along the
    // major axis, split between two pixels along the minor one.
    const int e0 = int(std::floor(x0 + 0.5f));
    const float yEnd0 = y0 + gradient * (float(e0) - x0);
    const float gap0 = 1.0f - Fraction(x0 + 0.5f);
    const int p0 = int(std::floor(yEnd0));
    plot(e0, p0, (1.0f - Fraction(yEnd0)) * gap0);
    plot(e0, p0 + 1, Fraction(yEnd0) * gap0);
    const int e1 = int(std::floor(x1 + 0.5f));
    const float yEnd1 = y1 + gradient * (float(e1) - x1);
    const float gap1 = Fraction(x1 + 0.5f);
    const int p1 = int(std::floor(yEnd1));
    plot(e1, p1, (1.0f - Fraction(yEnd1)) * gap1);
    plot(e1, p1 + 1, Fraction(yEnd1) * gap1);
    // The interior: two pixels across the line per step along it.
    float y = yEnd0 + gradient;
    for (int x = e0 + 1; x < e1; ++x) {
      const int row = int(std::floor(y));
      const float f = y - float(row);
      plot(x, row, 1.0f - f);
      plot(x, row + 1, f);
      y += gradient;
    }
  }

  const uint32_t* Pixels() const { return m_pixels; }

 private:
  static float Fraction(float v) { return v - std::floor(v); }
  static uint32_t Channel(uint32_t current, int target, int weight) {
    const int c = int(current & 0xFF);
    const int product = (target - c) * weight;
    return uint32_t(c + (product >= 0 ? product / 256 : -((-product + 255) / 256)));
  }

  uint32_t* m_pixels = nullptr;
  HBITMAP m_bitmap;
};

void BM_WuFloor(benchmark::State& state) {
  const std::vector<C2DFloatPoint> points = Curve(static_cast<int>(state.range(0)));
  CWuTarget target;
  for (auto _ : state) {
    for (size_t i = 1; i < points.size(); ++i) target.Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    benchmark::DoNotOptimize(target.Pixels());
  }
  Bench::SetItemsPerIteration(state, double(points.size()));
}

void BM_CairoPolyline(benchmark::State& state) {
  const std::vector<C2DFloatPoint> points = Curve(static_cast<int>(state.range(0)));
  std::vector<uint32_t> pixels(size_t{kWidth} * kHeight, 0);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                 CAIRO_FORMAT_ARGB32, kWidth, kHeight, kWidth * 4);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgb(cr, 80 / 255.0, 220 / 255.0, 120 / 255.0);
  for (auto _ : state) {
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  Bench::SetItemsPerIteration(state, double(points.size()));
}

}  // namespace

BENCHMARK(BM_DibPolyline)->Arg(1000)->Arg(4096)->Arg(48000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WuFloor)->Arg(1000)->Arg(4096)->Arg(48000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoPolyline)->Arg(1000)->Arg(4096)->Arg(48000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DibPolylineInteger)->Arg(1000)->Arg(4096)->Arg(48000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PenPolyline)->Arg(1000)->Arg(4096)->Arg(48000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  return Bench::RunWithRatios(argc, argv,
                              {{"BM_DibPolyline", "BM_WuFloor"},
                               {"BM_DibPolyline", "BM_CairoPolyline"},
                               {"BM_DibPolylineInteger", "BM_WuFloor"},
                               {"BM_PenPolyline", "BM_WuFloor"}},
                              "point");
}
