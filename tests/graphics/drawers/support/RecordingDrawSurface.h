// A drawing surface that records what it is asked to do and passes every
// call on to a real surface: a GDI surface on a device context, or the
// software renderer on a 32-bit picture of its own (whose pixels Pixel
// reads). A record-only surface draws nothing: it reports a 1 x 1 bitmap
// with pixel memory, so that displays draw on it directly, or, without
// pixel memory, none, so that they go through their offscreen.
//
// What it records, while record is set (the counters count always, without
// allocating, so that a test can count the allocations of a draw):
//   log        state changes and outlines as text: "color 255,0,0",
//              "style 1", "transparent" or "opaque", "rectangle 0,0 12x6",
//              "offset 12,20", "save", "restore";
//   calls      the drawing calls in order (CDrawCall);
//   lines      the integer lines, with the colour and style they were drawn in;
//   labels     the texts, with where their corner fell (origin included);
//   stretches  the stretched bitmaps; clips the clip rectangles intersected.
#pragma once

#include "graphics/bitmaps/Bitmap.h"
#include "graphics/bitmaps/Region.h"
#include "graphics/surfaces/GdiDrawSurface.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace DrawersTest {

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
// widened; a bitmap's source corner), and for a bitmap or a copy the
// destination rectangle and the opacity (-1 for the form without).
struct CDrawCall {
  std::string op;
  bool antiAliased = false;
  std::vector<C2DFloatPoint> points;
  C2DRectangle rectangle;
  int opacity = -1;
};

// An integer line, with the colour and style it was drawn in.
struct CLine {
  C2DPoint from;
  C2DPoint to;
  CRGBColor color;
  int style;
};

// A text: where its rectangle's top-left corner fell, the surface's origin
// included, and the rectangle's size (0 x 0 for a text drawn at a point).
struct CLabel {
  std::string text;
  C2DPoint corner;
  C2DSize size;
};

// A stretched picture: the native bitmap, the source and the destination.
struct CStretch {
  HBITMAP bitmap;
  C2DRectangle source;
  C2DRectangle destination;
};

class CRecordingDrawSurface : public IDrawSurface {
 public:
  // Records only, reporting pixel memory or none.
  CRecordingDrawSurface() : CRecordingDrawSurface(true) {}
  explicit CRecordingDrawSurface(bool pixelMemory) : m_bitmap(pixelMemory ? C2DSize(1, 1) : C2DSize(0, 0), 32) {}
  // Draws with GDI on the device context.
  explicit CRecordingDrawSurface(HDC dc) : m_inner(new Pollux::Graphics::CDrawSurface(dc)) {}
  // Draws with the software renderer on a cleared width x height picture.
  CRecordingDrawSurface(int width, int height)
      : m_bitmap(C2DSize(width, height), 32), m_inner(m_bitmap.CreateDrawSurface(nullptr)) {}
  CRecordingDrawSurface(const CRecordingDrawSurface&) = delete;
  CRecordingDrawSurface& operator=(const CRecordingDrawSurface&) = delete;
  // The surface goes before its picture.
  ~CRecordingDrawSurface() override { m_inner.reset(); }

  bool record = true;
  std::vector<std::string> log;
  std::vector<CDrawCall> calls;
  std::vector<CLine> lines;
  std::vector<CLabel> labels;
  std::vector<CStretch> stretches;
  std::vector<C2DRectangle> clips;
  int polylines = 0;
  int lineCalls = 0;
  int pointCalls = 0;
  int bitmaps = 0;
  int copies = 0;
  int saves = 0;
  int restores = 0;
  // The current colour and line style (-1 before any).
  CRGBColor color;
  int lineStyle = -1;
  bool transparentBackground = false;
  // Blue, green, red, alpha of the pixels of the bitmaps drawn unstretched,
  // top row first, and their native bitmaps.
  std::vector<std::vector<uint32_t>> bitmapPixels;
  std::vector<HBITMAP> bitmapHandles;

  int DrawingCalls() const { return polylines + lineCalls + pointCalls + bitmaps; }
  // The calls of one operation.
  std::vector<CDrawCall> Calls(const std::string& op) const {
    std::vector<CDrawCall> found;
    for (const CDrawCall& call : calls)
      if (call.op == op) found.push_back(call);
    return found;
  }
  // The columns of the vertical lines and the rows of the horizontal ones,
  // in drawing order, of one colour (any colour when null).
  std::vector<int> Columns(const CRGBColor* only = nullptr) const {
    std::vector<int> found;
    for (const CLine& line : lines)
      if (line.from.x == line.to.x && (only == nullptr || line.color == *only)) found.push_back(line.from.x);
    return found;
  }
  std::vector<int> Rows(const CRGBColor* only = nullptr) const {
    std::vector<int> found;
    for (const CLine& line : lines)
      if (line.from.y == line.to.y && (only == nullptr || line.color == *only)) found.push_back(line.from.y);
    return found;
  }
  std::vector<int> LabelXs() const {
    std::vector<int> found;
    for (const CLabel& label : labels) found.push_back(label.corner.x);
    return found;
  }
  std::vector<int> LabelYs() const {
    std::vector<int> found;
    for (const CLabel& label : labels) found.push_back(label.corner.y);
    return found;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> found;
    for (const CLabel& label : labels) found.push_back(label.text);
    return found;
  }
  // Red, green, blue (0xRRGGBB) of (x, y) of the surface's own picture, y
  // from the top.
  uint32_t Pixel(int x, int y) const {
    const C2DSize size = m_bitmap.GetSize();
    return static_cast<const uint32_t*>(m_bitmap.GetBits())[size_t(size.height - 1 - y) * size.width + x] & 0x00FFFFFFu;
  }

  HDC GetHandle() const override { return m_inner ? m_inner->GetHandle() : nullptr; }
  void SetColor(const CRGBColor& value) override {
    color = value;
    Log([&] {
      return std::string("color " + std::to_string(value.red) + "," + std::to_string(value.green) + "," +
                         std::to_string(value.blue));
    });
    if (m_inner) m_inner->SetColor(value);
  }
  void SetLineStyle(int32_t style) override {
    lineStyle = style;
    Log([&] { return std::string("style " + std::to_string(style)); });
    if (m_inner) m_inner->SetLineStyle(style);
  }
  void DrawLine(const C2DFloatPoint& from, const C2DFloatPoint& to) override {
    ++lineCalls;
    if (record) Add("line", true, {from, to});
    if (m_inner) m_inner->DrawLine(from, to);
  }
  void DrawLine(const C2DPoint& from, const C2DPoint& to) override {
    ++lineCalls;
    if (record) {
      Add("line", false, {Widen(from), Widen(to)});
      lines.push_back({from, to, color, lineStyle});
    }
    if (m_inner) m_inner->DrawLine(from, to);
  }
  void DrawPolyline(const C2DFloatPoint* points, int count) override {
    ++polylines;
    Add("polyline", true, points, count);
    if (m_inner) m_inner->DrawPolyline(points, count);
  }
  void DrawPolyline(const C2DPoint* points, int count) override {
    ++polylines;
    Add("polyline", false, points, count);
    if (m_inner) m_inner->DrawPolyline(points, count);
  }
  void DrawPoint(const C2DFloatPoint& point) override {
    ++pointCalls;
    if (record) Add("point", true, {point});
    if (m_inner) m_inner->DrawPoint(point);
  }
  void DrawPoint(const C2DPoint& point) override {
    ++pointCalls;
    if (record) Add("point", false, {Widen(point)});
    if (m_inner) m_inner->DrawPoint(point);
  }
  void DrawPoints(const C2DFloatPoint* points, int count) override {
    ++pointCalls;
    Add("points", true, points, count);
    if (m_inner) m_inner->DrawPoints(points, count);
  }
  void DrawPoints(const C2DPoint* points, int count) override {
    ++pointCalls;
    Add("points", false, points, count);
    if (m_inner) m_inner->DrawPoints(points, count);
  }
  void DrawRectangle(const C2DRectangle& r) override {
    Log([&] {
      return std::string("rectangle " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                         std::to_string(r.width) + "x" + std::to_string(r.height));
    });
    if (m_inner) m_inner->DrawRectangle(r);
  }
  void SetFillColor(const CRGBColor& value) override {
    if (m_inner) m_inner->SetFillColor(value);
  }
  void FillRectangle(const C2DRectangle& rectangle) override {
    if (m_inner) m_inner->FillRectangle(rectangle);
  }
  void DrawImage(const IImage& image, const C2DPoint& source, const C2DPoint& destination,
                 const C2DSize& size) override {
    if (m_inner) m_inner->DrawImage(image, source, destination, size);
  }
  void DrawImage(const IImage& image, const C2DPoint& source, const C2DPoint& destination, const C2DSize& size,
                 uint32_t opacity) override {
    if (m_inner) m_inner->DrawImage(image, source, destination, size, opacity);
  }
  void DrawImageScaled(const IImage& image, const C2DRectangle& source, const C2DRectangle& destination) override {
    if (m_inner) m_inner->DrawImageScaled(image, source, destination);
  }
  void DrawBitmap(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination,
                  const C2DSize& size) override {
    AddBitmap(bitmap, source, destination, size, -1);
    if (m_inner) m_inner->DrawBitmap(bitmap, source, destination, size);
  }
  void DrawBitmap(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination, const C2DSize& size,
                  uint32_t opacity) override {
    AddBitmap(bitmap, source, destination, size, int(opacity));
    if (m_inner) m_inner->DrawBitmap(bitmap, source, destination, size, opacity);
  }
  void DrawBitmapScaled(const IBitmap& bitmap, const C2DRectangle& source, const C2DRectangle& destination) override {
    if (record) stretches.push_back({bitmap.GetHandle(), source, destination});
    if (m_inner) m_inner->DrawBitmapScaled(bitmap, source, destination);
  }
  void DrawImage(const IImage& image, const C2DPoint& destination) override {
    if (m_inner) m_inner->DrawImage(image, destination);
  }
  void DrawImage(const IImage& image, const C2DPoint& destination, uint32_t opacity) override {
    if (m_inner) m_inner->DrawImage(image, destination, opacity);
  }
  void DrawImageScaled(const IImage& image, const C2DRectangle& destination) override {
    if (m_inner) m_inner->DrawImageScaled(image, destination);
  }
  void CopySurface(IDrawSurface& source, const C2DPoint& from, const C2DPoint& to, const C2DSize& size) override {
    ++copies;
    if (record) {
      CDrawCall call;
      call.op = "copy";
      call.rectangle = C2DRectangle(to, size);
      calls.push_back(call);
    }
    if (m_inner) m_inner->CopySurface(source, from, to, size);
  }
  void DrawText(const char* text, const C2DPoint& position) override {
    const C2DVector origin = GetOrigin();
    if (record) labels.push_back({text, C2DPoint(position.x + origin.dx, position.y + origin.dy), C2DSize(0, 0)});
    if (m_inner) m_inner->DrawText(text, position);
  }
  void DrawTextInRectangle(const char* text, const C2DRectangle& rectangle,
                           const Pollux::Graphics::CTextFormat& format) override {
    const C2DVector origin = GetOrigin();
    if (record) {
      labels.push_back({text, C2DPoint(rectangle.x + origin.dx, rectangle.y + origin.dy),
                        C2DSize(rectangle.width, rectangle.height)});
    }
    if (m_inner) m_inner->DrawTextInRectangle(text, rectangle, format);
  }
  void SetFont(Pollux::Graphics::IFont& font) override {
    if (m_inner) m_inner->SetFont(font);
  }
  void SetTextBackgroundTransparent(bool transparent) override {
    transparentBackground = transparent;
    Log([&] { return std::string(transparent ? "transparent" : "opaque"); });
    if (m_inner) m_inner->SetTextBackgroundTransparent(transparent);
  }
  C2DSize GetTextSize(const char* text) override { return m_inner ? m_inner->GetTextSize(text) : C2DSize(0, 0); }
  C2DSize GetWrappedTextSize(const char* text, const Pollux::Graphics::CTextFormat& format, int32_t width) override {
    return m_inner ? m_inner->GetWrappedTextSize(text, format, width) : C2DSize(0, 0);
  }
  void OffsetOrigin(const C2DVector& offset) override {
    Log([&] { return std::string("offset " + std::to_string(offset.dx) + "," + std::to_string(offset.dy)); });
    if (m_inner) m_inner->OffsetOrigin(offset);
  }
  C2DVector GetOrigin() const override { return m_inner ? m_inner->GetOrigin() : C2DVector(0, 0); }
  C2DRectangle GetClipRectangle() const override {
    return m_inner ? m_inner->GetClipRectangle() : C2DRectangle(-100000, -100000, 200000, 200000);
  }
  void IntersectClipRectangle(const C2DRectangle& rectangle) override {
    if (record) clips.push_back(rectangle);
    if (m_inner) m_inner->IntersectClipRectangle(rectangle);
  }
  void SaveState() override {
    ++saves;
    Log([&] { return std::string("save"); });
    if (m_inner) m_inner->SaveState();
  }
  void RestoreState() override {
    ++restores;
    Log([&] { return std::string("restore"); });
    if (m_inner) m_inner->RestoreState();
  }
  const IBitmap* GetBitmap() const override {
    if (m_inner) return m_inner->GetBitmap();
    return m_bitmap.GetHandle() ? &m_bitmap : nullptr;
  }
  IBitmap* GetBitmap() override {
    if (m_inner) return m_inner->GetBitmap();
    return m_bitmap.GetHandle() ? &m_bitmap : nullptr;
  }

 private:
  static C2DFloatPoint Widen(const C2DPoint& point) { return C2DFloatPoint(float(point.x), float(point.y)); }
  // Builds the entry only while recording.
  template <class MakeEntry>
  void Log(MakeEntry make) {
    if (record) log.push_back(make());
  }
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

  // The record-only surface's reported bitmap, or the software renderer's
  // picture.
  Pollux::Graphics::CDIBBitmap m_bitmap{C2DSize(0, 0), 32};
  std::unique_ptr<IDrawSurface> m_inner;
};

// The pixels (0xRRGGBB, rows from the top) of a width x height picture that
// draw(surface, region) painted: whole (no region) when the pieces' size is
// 0 x 0, else piece by piece, each through a region of its own with the
// surface's clip narrowed to it.
inline std::vector<uint32_t> PaintedPixels(
    int width, int height, C2DSize piece,
    const std::function<void(IDrawSurface&, const Pollux::Graphics::ISimple2DRegion*)>& draw) {
  CRecordingDrawSurface surface(width, height);
  if (piece.width <= 0 || piece.height <= 0) {
    draw(surface, nullptr);
  } else {
    for (int top = 0; top < height; top += piece.height) {
      for (int left = 0; left < width; left += piece.width) {
        const C2DRectangle part(left, top, piece.width, piece.height);
        const Pollux::Graphics::CSimple2DRegion region(part);
        surface.SaveState();
        surface.IntersectClipRectangle(part);
        draw(surface, &region);
        surface.RestoreState();
      }
    }
  }
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(surface.Pixel(x, y));
  return pixels;
}

}  // namespace DrawersTest
