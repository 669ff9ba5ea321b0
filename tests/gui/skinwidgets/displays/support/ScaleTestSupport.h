// Helpers of the grid, ruler and colour display tests: a surface that
// records the lines, labels and stretched pictures drawn through it (and
// passes every call on to a real surface on a 32-bit DIB section, so that
// pixels can be read too), surfaces of any function that count their
// evaluations, and a counter of notifications.
#pragma once

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "datamodel/capture/CaptureFunction.h"
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/surfaces/DrawSurface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ScaleTest {

using Pollux::Core::C2DFloatPoint;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Core::C2DVector;
using Pollux::Graphics::CRGBColor;
using Pollux::Graphics::IBitmap;
using Pollux::Graphics::IDrawSurface;
using Pollux::Graphics::IImage;

// A line, with the colour and style it was drawn in.
struct CLine {
  C2DPoint from;
  C2DPoint to;
  CRGBColor color;
  int style;
};

// A label: its text and where its rectangle's top-left corner fell, the
// surface's origin included.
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

// The recording surface on a 32-bit picture of its own.
class CRecordingSurface : public IDrawSurface {
 public:
  CRecordingSurface(int width, int height)
      : m_bitmap(C2DSize(width, height), 32), m_inner(m_bitmap.CreateDrawSurface(nullptr)) {}

  std::vector<CLine> lines;
  std::vector<CLabel> labels;
  std::vector<CStretch> stretches;
  std::vector<C2DRectangle> clips;
  int saves = 0;
  int restores = 0;
  int colorChanges = 0;
  bool transparentText = false;

  // The columns of the vertical lines and the rows of the horizontal ones,
  // in drawing order, of one colour (any colour when null).
  std::vector<int> Columns(const CRGBColor* color = nullptr) const {
    std::vector<int> found;
    for (const CLine& line : lines)
      if (line.from.x == line.to.x && (color == nullptr || line.color == *color)) found.push_back(line.from.x);
    return found;
  }
  std::vector<int> Rows(const CRGBColor* color = nullptr) const {
    std::vector<int> found;
    for (const CLine& line : lines)
      if (line.from.y == line.to.y && (color == nullptr || line.color == *color)) found.push_back(line.from.y);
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
  // Blue, green, red of (x, y), y from the top.
  uint32_t Pixel(int x, int y) const {
    const C2DSize size = m_bitmap.GetSize();
    return static_cast<const uint32_t*>(m_bitmap.GetBits())[size_t(size.height - 1 - y) * size.width + x] &
           0x00FFFFFFu;
  }

  HDC GetHandle() const override { return m_inner->GetHandle(); }
  void SetColor(const CRGBColor& color) override {
    ++colorChanges;
    m_color = color;
    m_inner->SetColor(color);
  }
  void SetLineStyle(int32_t style) override {
    m_style = style;
    m_inner->SetLineStyle(style);
  }
  void DrawLine(const C2DFloatPoint& from, const C2DFloatPoint& to) override { m_inner->DrawLine(from, to); }
  void DrawLine(const C2DPoint& from, const C2DPoint& to) override {
    lines.push_back({from, to, m_color, m_style});
    m_inner->DrawLine(from, to);
  }
  void DrawPolyline(const C2DFloatPoint* points, int count) override { m_inner->DrawPolyline(points, count); }
  void DrawPolyline(const C2DPoint* points, int count) override { m_inner->DrawPolyline(points, count); }
  void DrawPoint(const C2DFloatPoint& point) override { m_inner->DrawPoint(point); }
  void DrawPoint(const C2DPoint& point) override { m_inner->DrawPoint(point); }
  void DrawPoints(const C2DFloatPoint* points, int count) override { m_inner->DrawPoints(points, count); }
  void DrawPoints(const C2DPoint* points, int count) override { m_inner->DrawPoints(points, count); }
  void DrawRectangle(const C2DRectangle& rectangle) override { m_inner->DrawRectangle(rectangle); }
  void SetFillColor(const CRGBColor& color) override { m_inner->SetFillColor(color); }
  void FillRectangle(const C2DRectangle& rectangle) override { m_inner->FillRectangle(rectangle); }
  void DrawImage(const IImage& image, const C2DPoint& source, const C2DPoint& destination,
                 const C2DSize& size) override {
    m_inner->DrawImage(image, source, destination, size);
  }
  void DrawImage(const IImage& image, const C2DPoint& source, const C2DPoint& destination, const C2DSize& size,
                 uint32_t opacity) override {
    m_inner->DrawImage(image, source, destination, size, opacity);
  }
  void DrawImageScaled(const IImage& image, const C2DRectangle& source, const C2DRectangle& destination) override {
    m_inner->DrawImageScaled(image, source, destination);
  }
  void DrawBitmap(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination,
                  const C2DSize& size) override {
    m_inner->DrawBitmap(bitmap, source, destination, size);
  }
  void DrawBitmap(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination, const C2DSize& size,
                  uint32_t opacity) override {
    m_inner->DrawBitmap(bitmap, source, destination, size, opacity);
  }
  void DrawBitmapScaled(const IBitmap& bitmap, const C2DRectangle& source,
                        const C2DRectangle& destination) override {
    stretches.push_back({bitmap.GetHandle(), source, destination});
    m_inner->DrawBitmapScaled(bitmap, source, destination);
  }
  void DrawImage(const IImage& image, const C2DPoint& destination) override { m_inner->DrawImage(image, destination); }
  void DrawImage(const IImage& image, const C2DPoint& destination, uint32_t opacity) override {
    m_inner->DrawImage(image, destination, opacity);
  }
  void DrawImageScaled(const IImage& image, const C2DRectangle& destination) override {
    m_inner->DrawImageScaled(image, destination);
  }
  void CopySurface(IDrawSurface& source, const C2DPoint& from, const C2DPoint& to, const C2DSize& size) override {
    m_inner->CopySurface(source, from, to, size);
  }
  void DrawText(const char* text, const C2DPoint& position) override {
    const C2DVector origin = GetOrigin();
    labels.push_back({text, C2DPoint(position.x + origin.dx, position.y + origin.dy), C2DSize(0, 0)});
    m_inner->DrawText(text, position);
  }
  void DrawTextInRectangle(const char* text, const C2DRectangle& rectangle,
                           const Pollux::Graphics::CTextFormat& format) override {
    const C2DVector origin = GetOrigin();
    labels.push_back({text, C2DPoint(rectangle.x + origin.dx, rectangle.y + origin.dy),
                      C2DSize(rectangle.width, rectangle.height)});
    m_inner->DrawTextInRectangle(text, rectangle, format);
  }
  void SetFont(Pollux::Graphics::IFont& font) override { m_inner->SetFont(font); }
  void SetTextBackgroundTransparent(bool transparent) override {
    transparentText = transparent;
    m_inner->SetTextBackgroundTransparent(transparent);
  }
  C2DSize GetTextSize(const char* text) override { return m_inner->GetTextSize(text); }
  C2DSize GetWrappedTextSize(const char* text, const Pollux::Graphics::CTextFormat& format, int32_t width) override {
    return m_inner->GetWrappedTextSize(text, format, width);
  }
  void OffsetOrigin(const C2DVector& offset) override { m_inner->OffsetOrigin(offset); }
  C2DVector GetOrigin() const override { return m_inner->GetOrigin(); }
  C2DRectangle GetClipRectangle() const override { return m_inner->GetClipRectangle(); }
  void IntersectClipRectangle(const C2DRectangle& rectangle) override {
    clips.push_back(rectangle);
    m_inner->IntersectClipRectangle(rectangle);
  }
  void SaveState() override {
    ++saves;
    m_inner->SaveState();
  }
  void RestoreState() override {
    ++restores;
    m_inner->RestoreState();
  }
  const IBitmap* GetBitmap() const override { return m_inner->GetBitmap(); }
  IBitmap* GetBitmap() override { return m_inner->GetBitmap(); }

 private:
  Pollux::Graphics::CDIBBitmap m_bitmap;
  std::unique_ptr<IDrawSurface> m_inner;
  CRGBColor m_color;
  int m_style = -1;
};

// 0xRRGGBB as a 32-bit picture stores it (alpha left out).
constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) { return (red << 16) | (green << 8) | blue; }

// z = f(x, y) for any f, counting its evaluations.
class CTestBinaryFunction : public Pollux::Math::IBinaryFunction {
 public:
  explicit CTestBinaryFunction(std::function<double(double, double)> function) : m_function(std::move(function)) {}
  double Evaluate(double x, double y) const override {
    ++calls;
    return m_function(x, y);
  }
  IBinaryFunction* Clone() const override { return new CTestBinaryFunction(*this); }
  const char* GetClassId() const override { return "{test-scale-surface}"; }
  bool Serialize(Pollux::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(Pollux::Serialization::IReadDataStream&) override { return true; }

  mutable int calls = 0;

 private:
  std::function<double(double, double)> m_function;
};

// A surface holding a function it does not own, whose change a test
// announces.
class CAnnouncingSurface : public Pollux::DataModel::Objects::CConstCaptureSurface {
 public:
  explicit CAnnouncingSurface(const Pollux::Math::IBinaryFunction* function) : CConstCaptureSurface(function, false) {}
  void AnnounceChange() { NotifyValueChanged(); }
};

// A surface of a test function (held, not cloned, so that its evaluations
// can be counted) over real axes: x and y in [0, 1], z in [zMin, zMax].
struct CTestSurface {
  explicit CTestSurface(std::function<double(double, double)> f, double zMin = 0, double zMax = 1)
      : function(std::move(f)) {
    using Pollux::DataModel::Objects::CParamInfo;
    surface.GetSurfaceInfo().SetXInfo(CParamInfo(2, 0, 1, 0, "x", "", "", nullptr, nullptr));
    surface.GetSurfaceInfo().SetYInfo(CParamInfo(2, 0, 1, 0, "y", "", "", nullptr, nullptr));
    surface.GetSurfaceInfo().SetZInfo(CParamInfo(2, zMin, zMax, zMin, "z", "", "", nullptr, nullptr));
  }

  CTestBinaryFunction function;
  CAnnouncingSurface surface{&function};
};

// Counts the notifications of the providers it listens to.
class CCounter : public Pollux::Core::ICommand {
 public:
  CCounter() = default;
  explicit CCounter(Pollux::Core::IEventProvider& provider) : m_provider(&provider) { provider.AddListener(*this); }
  ~CCounter() override {
    if (m_provider) m_provider->RemoveListener(*this);
  }
  CCounter(const CCounter&) = delete;
  CCounter& operator=(const CCounter&) = delete;
  void Execute() override { ++count; }
  int count = 0;

 private:
  Pollux::Core::IEventProvider* m_provider = nullptr;
};

// Counts the redraw requests of a graphics object.
class CRedrawCounter : public Pollux::Core::TIArgCommand<const C2DRectangle&> {
 public:
  explicit CRedrawCounter(Pollux::Graphics::I2DGraphics& graphics) : m_graphics(graphics) {
    m_graphics.GetRedrawEvent().AddListener(*this);
  }
  ~CRedrawCounter() override { m_graphics.GetRedrawEvent().RemoveListener(*this); }
  CRedrawCounter(const CRedrawCounter&) = delete;
  CRedrawCounter& operator=(const CRedrawCounter&) = delete;
  void Execute(const C2DRectangle&) override { ++count; }
  int count = 0;

 private:
  Pollux::Graphics::I2DGraphics& m_graphics;
};

}  // namespace ScaleTest
