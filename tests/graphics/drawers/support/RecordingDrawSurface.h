// A drawing surface that writes the outline calls and state changes it gets
// into a list, then draws them as the real surface does.
#pragma once

#include "graphics/surfaces/GdiDrawSurface.h"

#include <string>
#include <vector>

namespace DrawersTest {

class CRecordingDrawSurface : public Pollux::Graphics::CDrawSurface {
 public:
  explicit CRecordingDrawSurface(HDC dc) : CDrawSurface(dc) {}

  void SetColor(const Pollux::Graphics::CRGBColor& color) override {
    Add("color " + std::to_string(color.red) + "," + std::to_string(color.green) + "," + std::to_string(color.blue));
    CDrawSurface::SetColor(color);
  }
  void SetLineStyle(int32_t style) override {
    Add("style " + std::to_string(style));
    CDrawSurface::SetLineStyle(style);
  }
  void SetTextBackgroundTransparent(bool transparent) override {
    Add(transparent ? "transparent" : "opaque");
    CDrawSurface::SetTextBackgroundTransparent(transparent);
  }
  void DrawRectangle(const Pollux::Core::C2DRectangle& r) override {
    Add("rectangle " + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
        std::to_string(r.height));
    CDrawSurface::DrawRectangle(r);
  }
  void OffsetOrigin(const Pollux::Core::C2DVector& offset) override {
    Add("offset " + std::to_string(offset.dx) + "," + std::to_string(offset.dy));
    CDrawSurface::OffsetOrigin(offset);
  }
  void SaveState() override {
    Add("save");
    CDrawSurface::SaveState();
  }
  void RestoreState() override {
    Add("restore");
    CDrawSurface::RestoreState();
  }

  std::vector<std::string> calls;

 private:
  void Add(const std::string& call) { calls.push_back(call); }
};

}  // namespace DrawersTest
