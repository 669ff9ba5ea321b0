// The line drawer of the GDI drawing surface. It keeps a native pen of the
// current colour and style selected in the device context, a stack of the
// native pens the surface's saved states refer to, and draws the
// anti-aliased (float) operations itself, pixel by pixel through the
// context, always solid. Lines are one pixel wide.
#pragma once

#include "core/geometry/Rectangle2D.h"
#include "graphics/color/RGBColor.h"

#include <windows.h>

#include <cstdint>
#include <deque>

namespace Pollux {
namespace Graphics {

class CPen {
 public:
  // Reads the colour and style of the pen selected in the context; creates
  // nothing.
  explicit CPen(HDC dc);
  CPen(const CPen&) = delete;
  CPen& operator=(const CPen&) = delete;
  // Gives back every saved pen and its own, leaving the context with the pen
  // it had before (a pen still selected cannot be deleted).
  virtual ~CPen();

  virtual void DrawLine(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to);
  // GDI's line: the pixel at to is left out.
  virtual void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to);
  virtual void DrawPolyline(const Core::C2DFloatPoint* points, int count);
  virtual void DrawPolyline(const Core::C2DPoint* points, int count);
  virtual void DrawPoint(const Core::C2DFloatPoint& point);
  virtual void DrawPoint(const Core::C2DPoint& point);
  virtual void DrawPoints(const Core::C2DFloatPoint* points, int count);
  virtual void DrawPoints(const Core::C2DPoint* points, int count);
  // The outline inside the rectangle's pixels, in the pen's colour and style.
  virtual void DrawRectangle(const Core::C2DRectangle& rectangle);

  // A new native pen, unless the selected one has that colour already.
  void SetColor(const CRGBColor& color);
  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot (others: solid); a
  // new native pen unless the selected one has that style already.
  void SetStyle(int32_t style);
  // The colour of the pen selected in the context, black without one.
  CRGBColor GetColor() const;
  // Call before the context's SaveDC and after its RestoreDC.
  void SavePen();
  void RestorePen();

 private:
  void Recreate();
  // Deletes a native pen of this object, selecting the context's original
  // pen first when it is still selected.
  void DeletePen(HPEN pen);

  HPEN m_pen = nullptr;  // the pen this object created and selected last
  HDC m_dc;
  CRGBColor m_color;
  int32_t m_style = 0;
  std::deque<HPEN> m_saved;  // null entries included
  HGDIOBJ m_originalPen;     // selected when this object was made
};

}  // namespace Graphics
}  // namespace Pollux
