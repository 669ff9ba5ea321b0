/*
 * Labels an axis with its values, each placed by a position w from 0 to 1. A draw writes the
 * origin's label, then walks away from it in both directions; for each step it chooses, DrawLabel
 * puts the axis's value into the shared label value, whose text the drawer then measures and
 * draws. All labels share that one value, text and drawer, so a corner can be worked out only
 * after its value is set. The three widgets pair this drawer with an axis they hold, connecting it
 * on construction and disconnecting it on destruction.
 */
#include "gui/skinwidgets/displays/Ruler.h"

#include "gui/skinwidgets/displays/AxisSteps.h"
#include "gui/skinwidgets/displays/DisplayTarget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CGUIRulerGraphics::CGUIRulerGraphics(Controls::IParamViewerConfig& axis)
    : m_axis(axis),
      m_labelText(m_labelValue),
      m_labelDrawer(m_labelText),
      m_invalidateCommand(this, &C2DGraphicsBase::Invalidate) {
  m_labelDrawer.SetTransparent(true);
  // The drawer's size has to be that of the current label, because LabelCorner aligns by it and
  // DrawLabel tests visibility with it.
  m_labelDrawer.SetAutoSize(true, true);
  m_axis.GetChangedEvent().AddListener(m_invalidateCommand);
}

// The axis outlives the drawer, so the command must be unhooked before it goes.
CGUIRulerGraphics::~CGUIRulerGraphics() { m_axis.GetChangedEvent().RemoveListener(m_invalidateCommand); }

void CGUIRulerGraphics::SetTextColor(const Graphics::CRGBColor& color) {
  if (color == m_labelDrawer.GetTextColor()) return;
  m_labelDrawer.SetTextColor(color);
  Invalidate();
}

void CGUIRulerGraphics::SetFont(const Graphics::IFont& font) {
  m_labelDrawer.SetFont(font);
  Invalidate();
}

void CGUIRulerGraphics::SetVertical(bool vertical) {
  if (vertical == IsVertical()) return;
  m_vertical = vertical ? 1 : 0;
  Invalidate();
}

void CGUIRulerGraphics::SetMargin(int32_t margin) {
  if (margin == m_margin) return;
  m_margin = margin;
  Invalidate();
}

void CGUIRulerGraphics::SetCentered(bool centered) {
  if (centered == m_centered) return;
  m_centered = centered;
  Invalidate();
}

// SetFont only redraws, so call this again after a font change. The label is measured anew first,
// so that the height belongs to the current font.
void CGUIRulerGraphics::FitHeightToText() {
  m_labelDrawer.UpdateSize();
  const int32_t height = m_labelDrawer.GetSize().height;
  if (height != 0) SetSize(Core::C2DSize(GetSize().width, height));
}

namespace {

// How far along the ruler a label is taken to reach from its anchor, at
// least: labels whose anchors lie further outside the update area are not
// looked at.
constexpr int64_t kLabelReach = 512;

}  // namespace

// A ruler 101 pixels wide without margin gives 100, so w = 1 lands on x = 100, the last column. A
// margin above half the size makes the result negative (margin 60 gives -20), and labels then run
// the other way; Draw allows for this in its sign.
double CGUIRulerGraphics::LabelLength() const {
  const Core::C2DSize size = GetSize();
  return double(IsVertical() ? size.height : size.width) - 2.0 * m_margin - 1.0;
}

// With H = 101, no margin and w = 0.25, along is 25 and a vertical ruler's anchor is y = 76.
// Anchors therefore fall as w grows there, and rise on a horizontal ruler.
int64_t CGUIRulerGraphics::Anchor(double w) const {
  const double along = std::trunc(w * LabelLength() + 0.5);
  if (IsVertical()) return TruncateWide(double(GetSize().height) - along - m_margin);
  return TruncateWide(along + m_margin);
}

Core::C2DPoint CGUIRulerGraphics::LabelCorner(double w) const {
  const Core::C2DSize size = GetSize();
  const Core::C2DSize label = m_labelDrawer.GetSize();
  const double length = LabelLength();
  const double margin = m_margin;
  if (IsVertical()) {
    const double y = double(size.height) - std::trunc(w * length + 0.5) - margin;
    return Core::C2DPoint(size.width - label.width - 1, TruncatePixel(y));
  }
  double x = std::trunc(w * length + 0.5) + margin;
  // Integer halving: a label 15 pixels wide moves 7 to the left.
  if (m_centered) x -= label.width / 2;
  return Core::C2DPoint(TruncatePixel(x), 0);
}

void CGUIRulerGraphics::DrawLabel(Graphics::IDrawSurface& surface, double w, const CLabelArea& area,
                                  Core::C2DPoint& at) {
  m_labelValue.SetValue(m_axis.PositionToValue(w));
  const Core::C2DPoint corner = LabelCorner(w);
  // The surface's origin already includes the shift while the visible area does not, so the shift
  // is added for this test only and left out of the offset below.
  const Core::C2DRectangle place(corner.x, corner.y + area.shift, m_labelDrawer.GetSize().width,
                                 m_labelDrawer.GetSize().height);
  const Core::C2DRectangle seen = Core::C2DRectangle::Intersection(place, area.visible);
  // Leaving before the origin moves keeps at equal to where the surface's origin really is, so the
  // next offset stays right.
  if (seen.width <= 0 || seen.height <= 0) return;
  // Offsets are relative to the last label drawn: corners at x = 40 and then 90 move the origin by
  // 40 and then by 50.
  surface.OffsetOrigin(Core::C2DVector(corner.x - at.x, corner.y - at.y));
  at = corner;
  m_labelDrawer.Draw(surface, nullptr);
}

void CGUIRulerGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  surface.SetTextBackgroundTransparent(true);
  double count = m_axis.GetVisiblePositionsCount();
  if (count == -1.0) count = GetSize().width;
  // Written as a negation so that a NaN count stops here too; beyond this line count - 1 is above
  // 0 and the step is finite.
  if (!(count > 1.0)) return;
  CLabelArea area;
  area.visible = GetVisibleArea(surface, region, GetSize());
  if (area.visible.width <= 0 || area.visible.height <= 0) return;
  m_labelValue.GetParamInfo().CopyFrom(m_axis.GetParamInfo());
  const double step = 1.0 / (count - 1.0);
  const double origin = m_axis.GetDefaultPosition(false);
  if (!std::isfinite(origin)) return;

  // The origin's label; a centred vertical ruler moves up by half its
  // height, for every label.
  m_labelValue.SetValue(m_axis.PositionToValue(origin));
  m_labelText.UpdateText();
  const Core::C2DSize first = m_labelDrawer.GetSize();
  if (IsVertical() && m_centered) {
    area.shift = -(first.height / 2);
    surface.OffsetOrigin(Core::C2DVector(0, area.shift));
  }
  Core::C2DPoint at(0, 0);
  // The origin's label is not held to the range around 0 to 1 that limits the steps; only the
  // visible area decides whether it appears.
  DrawLabel(surface, origin, area, at);

  // The steps whose labels lie within half a step of [0, 1] and whose
  // anchors lie within reach of the update area, one per pixel where they
  // lie closer than that.
  const bool vertical = IsVertical();
  // The origin's label stands in for the size of the others: 40 pixels wide keeps the reach at
  // 512, 300 wide raises it to 600.
  const int64_t reach = std::max<int64_t>(kLabelReach, 2 * int64_t{vertical ? first.height : first.width});
  const int64_t visibleLow = vertical ? area.visible.y : area.visible.x;
  const int64_t visibleHigh = visibleLow + (vertical ? area.visible.height : area.visible.width);
  const double length = LabelLength();
  // The product is the distance between steps in pixels: over a length of 100, 11 positions lie 10
  // apart and 1001 lie 0.1 apart.
  const bool dense = IsDense(step * std::fabs(length));
  // Half a step of slack absorbs the rounding of the step positions. With 11 positions the range
  // is -0.05 to 1.05, which keeps a step that comes out just above 1 and leaves out 1.1.
  const double low = -step / 2.0;
  const double high = 1.0 + step / 2.0;
  for (int direction : {+1, -1}) {
    const CAxisWalk walk(origin, step, direction);
    if (!walk.IsUsable()) continue;
    // The anchor counted so that it grows along the walk.
    const int sign = direction * (vertical ? -1 : 1) * (length >= 0.0 ? 1 : -1);
    const auto along = [&](double w) { return sign * Anchor(w); };
    // Mirroring a half-open range of integers swaps its ends and adds 1: anchors from -512 up to
    // but not including 612 become -611 up to but not including 513.
    const int64_t alongLow = sign > 0 ? visibleLow - reach : 1 - (visibleHigh + reach);
    const int64_t alongHigh = sign > 0 ? visibleHigh + reach : 1 - (visibleLow - reach);
    int64_t first = CAxisWalk::kNever;
    int64_t end = CAxisWalk::kNever;
    if (direction > 0) {
      // Each condition changes from false to true once along the walk, so first and end bound the
      // steps in range, end excluded. Walking down swaps the two limits.
      first = walk.FirstReaching([low](double w) { return w >= low; });
      end = walk.FirstReaching([high](double w) { return w > high; });
    } else {
      first = walk.FirstReaching([high](double w) { return w <= high; });
      end = walk.FirstReaching([low](double w) { return w < low; });
    }
    if (first == CAxisWalk::kNever || end == CAxisWalk::kNever) continue;
    // These searches rely on along never decreasing, which the sign ensures; near skips the steps
    // before the update area and far cuts off those behind it.
    const int64_t near = walk.FirstReaching(first, [&](double w) { return along(w) >= alongLow; });
    const int64_t far = walk.FirstReaching(first, [&](double w) { return along(w) >= alongHigh; });
    if (near == CAxisWalk::kNever) continue;
    if (far != CAxisWalk::kNever && far < end) end = far;
    // Starting from the origin's pixel keeps dense steps from writing over the origin's label.
    int64_t previous = along(origin);
    for (int64_t k = near; k != CAxisWalk::kNever && k < end;) {
      const double w = walk.At(k);
      if (!dense) {
        DrawLabel(surface, w, area, at);
        ++k;
        continue;
      }
      // One label per pixel, the first of those that fall on it.
      if (along(w) != previous) DrawLabel(surface, w, area, at);
      previous = along(w);
      // Moves on by pixel rather than by step; at 0.1 pixels apart, about ten steps are passed at
      // once.
      k = walk.NextPixelStep(k, along);
    }
  }
}

// The axis is declared before the graphics, which registers with it on construction and
// unregisters on destruction; keep that order.
CGUIRuler::CGUIRuler(const Objects::IConstParamInfo& info) : m_axis(info), m_graphics(m_axis) {
  ConnectGraphics();
  SetMouseSensitive(false);
}

CGUIRuler::~CGUIRuler() { DisconnectGraphics(); }

// The graphics refers to an axis inside the viewer, so the viewer must stay declared first.
CGUIXCurveRuler::CGUIXCurveRuler(IConstCaptureCurve& curve) : m_viewer(curve), m_graphics(m_viewer.GetXAxis()) {
  m_graphics.SetVertical(false);
  SetMouseSensitive(false);
  ConnectGraphics();
}

CGUIXCurveRuler::~CGUIXCurveRuler() { DisconnectGraphics(); }

CGUIYCurveRuler::CGUIYCurveRuler(IConstCaptureCurve& curve) : m_viewer(curve), m_graphics(m_viewer.GetYAxis()) {
  m_graphics.SetVertical(true);
  SetMouseSensitive(false);
  ConnectGraphics();
}

CGUIYCurveRuler::~CGUIYCurveRuler() { DisconnectGraphics(); }

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
