// Helpers of the data display tests: a drawing surface that records what is
// drawn on it (with or without pixel memory of its own, so that displays
// draw on it directly or through their offscreen), curves made of any
// function that count their evaluations, and 32-bit pictures to draw into,
// with or without a surface that reaches their pixels.
#pragma once

#include "datamodel/capture/CaptureFunction.h"
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/surfaces/GdiDrawSurface.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DisplayTest {

using Pollux::Core::C2DFloatPoint;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Core::C2DVector;
using Pollux::Graphics::CRGBColor;
using Pollux::Graphics::IBitmap;
using Pollux::Graphics::IDrawSurface;
using Pollux::Graphics::IImage;

// One drawing call: its operation ("polyline", "line", "points", "point",
// "bitmap", "copy"), whether it took float points, its points (integer ones
// widened), and for a bitmap or a copy the destination rectangle and the
// opacity (-1 for the form without).
struct CDrawCall {
  std::string op;
  bool antiAliased = false;
  std::vector<C2DFloatPoint> points;
  C2DRectangle rectangle;
  int opacity = -1;
};

// Records the drawing calls in order (when record is set) and counts them
// (always, without allocating), with the colour and style they were drawn in.
// With pixels it reports a bitmap with pixel memory, so that a display
// draws on it directly; without, it reports none.
class CRecordingSurface : public IDrawSurface {
 public:
  explicit CRecordingSurface(bool pixels = true) : m_bitmap(pixels ? C2DSize(1, 1) : C2DSize(0, 0), 32) {}

  std::vector<CDrawCall> calls;
  bool record = true;
  int polylines = 0;
  int lines = 0;
  int pointCalls = 0;
  int bitmaps = 0;
  int copies = 0;
  int saves = 0;
  int restores = 0;
  CRGBColor color;
  int lineStyle = -1;
  bool transparentBackground = false;
  // Blue, green, red, alpha of the pixels of the bitmaps drawn, top row
  // first (when record is set).
  std::vector<std::vector<uint32_t>> bitmapPixels;
  // The native bitmaps drawn (when record is set).
  std::vector<HBITMAP> bitmapHandles;

  int DrawingCalls() const { return polylines + lines + pointCalls + bitmaps; }
  // The calls of one operation.
  std::vector<CDrawCall> Calls(const std::string& op) const {
    std::vector<CDrawCall> found;
    for (const CDrawCall& call : calls)
      if (call.op == op) found.push_back(call);
    return found;
  }

  HDC GetHandle() const override { return nullptr; }
  void SetColor(const CRGBColor& value) override { color = value; }
  void SetLineStyle(int32_t style) override { lineStyle = style; }
  void DrawLine(const C2DFloatPoint& from, const C2DFloatPoint& to) override {
    ++lines;
    if (record) Add("line", true, {from, to});
  }
  void DrawLine(const C2DPoint& from, const C2DPoint& to) override {
    ++lines;
    if (record) Add("line", false, {Widen(from), Widen(to)});
  }
  void DrawPolyline(const C2DFloatPoint* points, int count) override {
    ++polylines;
    Add("polyline", true, points, count);
  }
  void DrawPolyline(const C2DPoint* points, int count) override {
    ++polylines;
    Add("polyline", false, points, count);
  }
  void DrawPoint(const C2DFloatPoint& point) override {
    ++pointCalls;
    if (record) Add("point", true, {point});
  }
  void DrawPoint(const C2DPoint& point) override {
    ++pointCalls;
    if (record) Add("point", false, {Widen(point)});
  }
  void DrawPoints(const C2DFloatPoint* points, int count) override {
    ++pointCalls;
    Add("points", true, points, count);
  }
  void DrawPoints(const C2DPoint* points, int count) override {
    ++pointCalls;
    Add("points", false, points, count);
  }
  void DrawRectangle(const C2DRectangle&) override {}
  void SetFillColor(const CRGBColor&) override {}
  void FillRectangle(const C2DRectangle&) override {}
  void DrawImage(const IImage&, const C2DPoint&, const C2DPoint&, const C2DSize&) override {}
  void DrawImage(const IImage&, const C2DPoint&, const C2DPoint&, const C2DSize&, uint32_t) override {}
  void DrawImageScaled(const IImage&, const C2DRectangle&, const C2DRectangle&) override {}
  void DrawBitmap(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination,
                  const C2DSize& size) override {
    AddBitmap(bitmap, source, destination, size, -1);
  }
  void DrawBitmap(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination, const C2DSize& size,
                  uint32_t opacity) override {
    AddBitmap(bitmap, source, destination, size, int(opacity));
  }
  void DrawBitmapScaled(const IBitmap&, const C2DRectangle&, const C2DRectangle&) override {}
  void DrawImage(const IImage&, const C2DPoint&) override {}
  void DrawImage(const IImage&, const C2DPoint&, uint32_t) override {}
  void DrawImageScaled(const IImage&, const C2DRectangle&) override {}
  void CopySurface(IDrawSurface&, const C2DPoint&, const C2DPoint& to, const C2DSize& size) override {
    ++copies;
    if (!record) return;
    CDrawCall call;
    call.op = "copy";
    call.rectangle = C2DRectangle(to, size);
    calls.push_back(call);
  }
  void DrawText(const char*, const C2DPoint&) override {}
  void DrawTextInRectangle(const char*, const C2DRectangle&, const Pollux::Graphics::CTextFormat&) override {}
  void SetFont(Pollux::Graphics::IFont&) override {}
  void SetTextBackgroundTransparent(bool transparent) override { transparentBackground = transparent; }
  C2DSize GetTextSize(const char*) override { return C2DSize(0, 0); }
  C2DSize GetWrappedTextSize(const char*, const Pollux::Graphics::CTextFormat&, int32_t) override {
    return C2DSize(0, 0);
  }
  void OffsetOrigin(const C2DVector&) override {}
  C2DVector GetOrigin() const override { return C2DVector(0, 0); }
  C2DRectangle GetClipRectangle() const override { return C2DRectangle(-100000, -100000, 200000, 200000); }
  void IntersectClipRectangle(const C2DRectangle&) override {}
  void SaveState() override { ++saves; }
  void RestoreState() override { ++restores; }
  const IBitmap* GetBitmap() const override { return m_bitmap.GetHandle() ? &m_bitmap : nullptr; }
  IBitmap* GetBitmap() override { return m_bitmap.GetHandle() ? &m_bitmap : nullptr; }

 private:
  static C2DFloatPoint Widen(const C2DPoint& point) { return C2DFloatPoint(float(point.x), float(point.y)); }
  void Add(const char* op, bool antiAliased, std::vector<C2DFloatPoint> points) {
    if (!record) return;
    CDrawCall call;
    call.op = op;
    call.antiAliased = antiAliased;
    call.points = std::move(points);
    calls.push_back(std::move(call));
  }
  void Add(const char* op, bool antiAliased, const C2DFloatPoint* points, int count) {
    if (record) Add(op, antiAliased, std::vector<C2DFloatPoint>(points, points + count));
  }
  void Add(const char* op, bool antiAliased, const C2DPoint* points, int count) {
    if (!record) return;
    std::vector<C2DFloatPoint> widened;
    for (int i = 0; i < count; ++i) widened.push_back(Widen(points[i]));
    Add(op, antiAliased, std::move(widened));
  }
  void AddBitmap(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination, const C2DSize& size,
                 int opacity) {
    ++bitmaps;
    if (!record) return;
    CDrawCall call;
    call.op = "bitmap";
    call.points = {Widen(source)};
    call.rectangle = C2DRectangle(destination, size);
    call.opacity = opacity;
    calls.push_back(call);
    bitmapHandles.push_back(bitmap.GetHandle());
    std::vector<uint32_t> pixels;
    const C2DSize bitmapSize = bitmap.GetSize();
    const auto* bits = static_cast<const uint32_t*>(bitmap.GetBits());
    if (bits != nullptr && bitmap.GetBitsPerPixel() == 32)
      for (int y = 0; y < bitmapSize.height; ++y)
        for (int x = 0; x < bitmapSize.width; ++x)
          pixels.push_back(bits[size_t(bitmapSize.height - 1 - y) * bitmapSize.width + x]);
    bitmapPixels.push_back(std::move(pixels));
  }

  Pollux::Graphics::CDIBBitmap m_bitmap;
};

// y = f(x) for any f, counting its evaluations.
class CTestFunction : public Pollux::Math::IFunction {
 public:
  explicit CTestFunction(std::function<double(double)> function) : m_function(std::move(function)) {}
  double Evaluate(double x) const override {
    ++calls;
    lastX = x;
    return m_function(x);
  }
  IFunction* Clone() const override { return new CTestFunction(*this); }
  const char* GetClassId() const override { return "{test-display-function}"; }
  bool Serialize(Pollux::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(Pollux::Serialization::IReadDataStream&) override { return true; }

  mutable int calls = 0;
  mutable double lastX = 0.0;

 private:
  std::function<double(double)> m_function;
};

// A curve holding a function it does not own, whose change a test announces.
class CTestCaptureCurve : public Pollux::DataModel::Objects::CConstCaptureCurve {
 public:
  explicit CTestCaptureCurve(const Pollux::Math::IFunction* function) : CConstCaptureCurve(function, false) {}
  void AnnounceChange() { NotifyValueChanged(); }
};

// A curve of a test function over real axes x in [xMin, xMax] and y in
// [yMin, yMax], y's default yDefault. The curve holds the function itself
// (no clone), so its evaluations can be counted.
struct CTestCurve {
  CTestCurve(std::function<double(double)> f, double xMin = 0, double xMax = 1, double yMin = 0, double yMax = 1,
             double yDefault = 0)
      : function(std::move(f)) {
    curve.GetCurveInfo().SetXInfo(Pollux::DataModel::Objects::CParamInfo(2, xMin, xMax, xMin, "x", "", "", nullptr,
                                                                          nullptr));
    curve.GetCurveInfo().SetYInfo(Pollux::DataModel::Objects::CParamInfo(2, yMin, yMax, yDefault, "y", "", "",
                                                                          nullptr, nullptr));
  }

  CTestFunction function;
  CTestCaptureCurve curve{&function};
};

// 0xRRGGBB as a 32-bit picture stores it (alpha left out).
constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) { return (red << 16) | (green << 8) | blue; }

// A 32-bit DIB section, cleared, with a surface on it: the software
// renderer's (pixel memory at hand) or, without pixels, the plain GDI
// surface, which reports no bitmap so that displays go through their
// offscreen.
class CPicture {
 public:
  CPicture(int width, int height, bool pixels = true) : bitmap(C2DSize(width, height), 32) {
    if (pixels) {
      surface.reset(bitmap.CreateDrawSurface(nullptr));
    } else {
      HDC dc = CreateCompatibleDC(nullptr);
      m_previous = SelectObject(dc, bitmap.GetHandle());
      surface.reset(new Pollux::Graphics::CDrawSurface(dc));
    }
  }
  ~CPicture() {
    if (m_previous != nullptr) SelectObject(surface->GetHandle(), m_previous);
    surface.reset();
  }
  CPicture(const CPicture&) = delete;
  CPicture& operator=(const CPicture&) = delete;

  // Blue, green, red, alpha of (x, y), y from the top.
  uint32_t Pixel(int x, int y) const {
    const C2DSize size = bitmap.GetSize();
    return static_cast<const uint32_t*>(bitmap.GetBits())[size_t(size.height - 1 - y) * size.width + x];
  }
  // Fills every pixel with value.
  void Fill(uint32_t value) {
    const C2DSize size = bitmap.GetSize();
    auto* bits = static_cast<uint32_t*>(bitmap.GetBits());
    for (int i = 0; i < size.width * size.height; ++i) bits[i] = value;
  }
  // "x,y" of the pixels other than background, in row order.
  std::vector<std::string> Drawn(uint32_t background = 0) const {
    std::vector<std::string> drawn;
    const C2DSize size = bitmap.GetSize();
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x)
        if (Pixel(x, y) != background) drawn.push_back(std::to_string(x) + "," + std::to_string(y));
    return drawn;
  }

  Pollux::Graphics::CDIBBitmap bitmap;
  std::unique_ptr<IDrawSurface> surface;

 private:
  HGDIOBJ m_previous = nullptr;
};

}  // namespace DisplayTest
