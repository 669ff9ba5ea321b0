#pragma once

// The drawing of a linear slider or meter: a track whose part between the
// start and the value shows the selected pictures, and a thumb picture
// placed on the value, horizontally or vertically. The template serves the
// slider (four looks from the widget's visual state) and the linear meter
// (two looks: disabled and enabled); StateToImageIndex maps the widget's
// state to the look, which is the index of the pictures shown.
//
// Geometry. Along the axis the value grows left to right, or bottom to top;
// margin before lies at the start (left, bottom), margin after at the end.
// The thumb centre (a point of the thumb picture) travels along the line
// of the track centre (a point of the track picture), from the first pixel
// after margin before (position 0) to the last pixel before margin after
// (position 1); across the axis the two centres line up. A centre
// coordinate of -1 means the middle: (length - 1) / 2 of the track, or of
// the largest thumb picture. Where the thumb reaches past the track's ends
// or sides, the graphics is larger than the track (ComputeSize), and the
// track lies inside it at GetTrackOffset.
//
// A reversed display puts the minimum at the far end: the track then swaps
// its plain and selected pictures in every band, so that the selected part
// still spans from the minimum to the value.
//
// Centres and margins come from skins and may be anything: the geometry
// adds them in 64 bits and holds each result within the int range, and a
// piece whose place lies outside the surface's clip is not drawn.
//
// Redraws: a change of the position or of the reverse flag redraws the
// thumb's old and new rectangles and the track's rectangle; a change of
// look redraws the thumb's and the track's rectangles. The track and thumb
// drawers' own redraw requests are not passed on.
//
// The skin builder sets the centres, margins, orientation and pictures
// through the accessors, then the size. The viewer and the state are not
// owned and must outlive the graphics. GUI thread only.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/events/Command.h"
#include "core/objects/Value.h"
#include "datamodel/controls/ParamViewer.h"
#include "graphics/bitmaps/Region.h"
#include "graphics/images/ImageDrawers.h"
#include "graphics/images/LinearBarDrawer.h"
#include "graphics/raster/PixelCoordinates.h"
#include "graphics/surfaces/DrawSurface.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

template <class TState, int N, class TWidgetState>
class TGUISkinParamLinearMeterGraphics : public Graphics::C2DGraphicsBase {
 public:
  static constexpr int kLooksCount = N;

  TGUISkinParamLinearMeterGraphics(Controls::IParamViewer& viewer, const Core::TIConstValue<TWidgetState>& state)
      : m_viewer(&viewer),
        m_state(&state),
        m_refreshCommand(this, &TGUISkinParamLinearMeterGraphics::Refresh),
        m_stateCommand(this, &TGUISkinParamLinearMeterGraphics::OnStateChanged) {
    m_track.GetFirstCatalog().SetCount(N);
    m_track.GetSecondCatalog().SetCount(N);
    m_thumb.GetCatalog().SetCount(N);
    m_viewer->GetPositionChangedEvent().AddListener(m_refreshCommand);
    m_viewer->GetReverseChangedEvent().AddListener(m_refreshCommand);
    m_state->GetValueChangedEvent().AddListener(m_stateCommand);
  }
  TGUISkinParamLinearMeterGraphics(const TGUISkinParamLinearMeterGraphics&) = delete;
  TGUISkinParamLinearMeterGraphics& operator=(const TGUISkinParamLinearMeterGraphics&) = delete;
  ~TGUISkinParamLinearMeterGraphics() override {
    m_viewer->GetPositionChangedEvent().RemoveListener(m_refreshCommand);
    m_viewer->GetReverseChangedEvent().RemoveListener(m_refreshCommand);
    m_state->GetValueChangedEvent().RemoveListener(m_stateCommand);
  }

  // The look (picture index) of a state of the widget.
  virtual TState StateToImageIndex(TWidgetState state) const = 0;

  // The track: its first catalogue holds the plain pictures, its second the
  // selected ones, N of each; orientation and margins (start = before, end
  // = after). The thumb: N pictures.
  CMultiBitmapLinearDrawer& GetTrack() { return m_track; }
  const CMultiBitmapLinearDrawer& GetTrack() const { return m_track; }
  Graphics::CMultiImageDrawer& GetThumb() { return m_thumb; }
  const Graphics::CMultiImageDrawer& GetThumb() const { return m_thumb; }

  // The centres as set (-1 for the middle) and as resolved.
  void SetTrackCentre(const Core::C2DPoint& centre) { m_trackCentre = centre; }
  void SetThumbCentre(const Core::C2DPoint& centre) { m_thumbCentre = centre; }
  Core::C2DPoint GetTrackCentre() const { return ResolveTrackCentre(m_track.GetSize()); }
  Core::C2DPoint GetThumbCentre() const {
    const Core::C2DSize thumb = m_thumb.GetMaxImageSize();
    return Core::C2DPoint(m_thumbCentre.x == -1 ? Middle(thumb.width) : m_thumbCentre.x,
                          m_thumbCentre.y == -1 ? Middle(thumb.height) : m_thumbCentre.y);
  }

  // Both drawers take the size of their largest pictures.
  void FitToImages() {
    m_track.FitSizeToImages();
    m_thumb.FitSizeToImages();
  }

  // The size of the whole graphics for a track of the given size.
  Core::C2DSize ComputeSize(const Core::C2DSize& trackSize) const {
    const Core::C2DSize thumb = m_thumb.GetMaxImageSize();
    const Core::C2DPoint trackCentre = ResolveTrackCentre(trackSize);
    const Core::C2DPoint thumbCentre = GetThumbCentre();
    int before = 0, after = 0;
    GetOverhangs(before, after);
    const auto across = [](int64_t track, int64_t trackC, int64_t thumbLength, int64_t thumbC) {
      return Clamp(std::max(track - trackC, thumbLength - thumbC) + std::max(trackC, thumbC));
    };
    if (m_track.IsHorizontal()) {
      return Core::C2DSize(Clamp(int64_t{trackSize.width} + before + after),
                           across(trackSize.height, trackCentre.y, thumb.height, thumbCentre.y));
    }
    return Core::C2DSize(across(trackSize.width, trackCentre.x, thumb.width, thumbCentre.x),
                         Clamp(int64_t{trackSize.height} + before + after));
  }

  // Where the track's top-left corner lies in the graphics.
  Core::C2DPoint GetTrackOffset() const {
    const Core::C2DPoint thumbCentre = GetThumbCentre();
    const Core::C2DPoint trackCentre = GetTrackCentre();
    if (m_track.IsHorizontal()) {
      return Core::C2DPoint(Excess(thumbCentre.x, m_track.GetStartMargin()), Excess(thumbCentre.y, trackCentre.y));
    }
    return Core::C2DPoint(Excess(thumbCentre.x, trackCentre.x), Excess(thumbCentre.y, m_track.GetEndMargin()));
  }

  // The thumb picture's top-left corner in the graphics for the track's
  // position.
  Core::C2DPoint GetThumbPosition() const {
    const Core::C2DSize track = m_track.GetSize();
    const Core::C2DPoint offset = GetTrackOffset();
    const Core::C2DPoint thumbCentre = GetThumbCentre();
    const Core::C2DPoint trackCentre = GetTrackCentre();
    const int64_t before = m_track.GetStartMargin(), after = m_track.GetEndMargin();
    const float p = m_track.GetPosition();
    // The rounded float product, as an int.
    const auto half = [](int64_t length, float p) {
      return int64_t{Graphics::SaturatedInt(static_cast<float>(length) * p + 0.5f)};
    };
    if (m_track.IsHorizontal()) {
      const int64_t length = track.width - after - before - 1;
      return Core::C2DPoint(Clamp(half(length, p) - thumbCentre.x + before + offset.x),
                            Excess(std::max(thumbCentre.y, trackCentre.y), thumbCentre.y));
    }
    const int64_t length = track.height - before - after - 1;
    return Core::C2DPoint(Excess(std::max(thumbCentre.x, trackCentre.x), thumbCentre.x),
                          Clamp(half(length, 1.0f - p) - thumbCentre.y + after + offset.y));
  }

  Core::C2DRectangle GetThumbRectangle() const {
    return Core::C2DRectangle(GetThumbPosition(), m_thumb.GetMaxImageSize());
  }
  Core::C2DRectangle GetTrackRectangle() const { return Core::C2DRectangle(GetTrackOffset(), m_track.GetSize()); }

  // Whether the point (graphics coordinates) hits the thumb's current
  // picture.
  bool HitTestThumb(const Core::C2DPoint& point) const {
    return m_thumb.HitTest(Relative(point, GetThumbPosition()));
  }

  // The viewer's position or reverse flag changed.
  // Each redraw asked for may destroy the widget, and this graphics with
  // it (Graphics2D.h): the steps stop there.
  void Refresh() {
    const Graphics::CGraphicsWatch self(*this);
    InvalidateRect(GetThumbRectangle());
    if (self.Gone()) return;
    m_track.SetPosition(static_cast<float>(m_viewer->GetPosition()));
    if (self.Gone()) return;
    m_track.SetSwapped(m_viewer->IsReverse());
    if (self.Gone()) return;
    InvalidateRect(GetThumbRectangle());
    if (self.Gone()) return;
    InvalidateRect(GetTrackRectangle());
  }

  // The state changed: the pictures of its look.
  void OnStateChanged() {
    const int index = static_cast<int>(StateToImageIndex(m_state->GetValue()));
    const Graphics::CGraphicsWatch self(*this);
    m_track.SetImageIndex(index);
    if (self.Gone()) return;
    m_thumb.SetIndex(index);
    if (self.Gone()) return;
    InvalidateRect(GetThumbRectangle());
    if (self.Gone()) return;
    InvalidateRect(GetTrackRectangle());
  }

  // The track takes the size along the axis less the thumb's overhangs (at
  // least 0) and keeps its size across.
  void SetSize(const Core::C2DSize& size) override {
    const Graphics::CGraphicsWatch self(*this);
    C2DGraphicsBase::SetSize(size);
    if (self.Gone()) return;
    const Core::C2DSize total = GetSize();
    int before = 0, after = 0;
    GetOverhangs(before, after);
    Core::C2DSize track = m_track.GetSize();
    if (m_track.IsHorizontal()) {
      track.width = Excess(total.width, int64_t{before} + after);
    } else {
      track.height = Excess(total.height, int64_t{before} + after);
    }
    m_track.SetSize(track);
  }

  // The track, then the thumb over it; nothing else is painted. Either is
  // left out where it lies outside the clip.
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override {
    const Core::C2DRectangle clip = surface.GetClipRectangle();
    const Core::C2DPoint offset = GetTrackOffset();
    if (Meets(GetTrackRectangle(), clip)) {
      if (region != nullptr) {
        std::unique_ptr<Graphics::ISimple2DRegion> area(region->Clone());
        area->Offset(Core::C2DVector(-offset.x, -offset.y));
        DrawAt(surface, offset, m_track, area.get());
      } else {
        Graphics::CSimple2DRegion area(Core::C2DRectangle(Core::C2DPoint(-offset.x, -offset.y), GetSize()));
        DrawAt(surface, offset, m_track, &area);
      }
    }
    const Core::C2DRectangle thumb = GetThumbRectangle();
    if (Meets(thumb, clip)) DrawAt(surface, Core::C2DPoint(thumb.x, thumb.y), m_thumb, nullptr);
  }

  bool HitTest(const Core::C2DPoint& point) const override {
    if (m_track.HitTest(Relative(point, GetTrackOffset()))) return true;
    return HitTestThumb(point);
  }

  // The track is transparent, or the thumb reaches past it.
  bool IsTransparent() const override {
    if (m_track.IsTransparent()) return true;
    const Core::C2DSize track = m_track.GetSize();
    const Core::C2DSize total = ComputeSize(track);
    return total.width > track.width || total.height > track.height;
  }

 protected:
  Controls::IParamViewer& GetViewer() const { return *m_viewer; }

 private:
  static int Clamp(int64_t value) { return Core::Geometry2DDetail::ClampToInt(value); }
  // value - less, or 0 when that is negative.
  static int Excess(int64_t value, int64_t less) { return Clamp(std::max<int64_t>(value - less, 0)); }
  // (length - 1) / 2: the middle pixel.
  static int Middle(int64_t length) { return Clamp((length - 1) / 2); }
  // The point in the coordinates of something whose corner lies at origin.
  static Core::C2DPoint Relative(const Core::C2DPoint& point, const Core::C2DPoint& origin) {
    return Core::C2DPoint(Clamp(int64_t{point.x} - origin.x), Clamp(int64_t{point.y} - origin.y));
  }
  static bool Meets(const Core::C2DRectangle& place, const Core::C2DRectangle& clip) {
    const Core::C2DRectangle overlap = Core::C2DRectangle::Intersection(place, clip);
    return overlap.width > 0 && overlap.height > 0;
  }

  Core::C2DPoint ResolveTrackCentre(const Core::C2DSize& track) const {
    return Core::C2DPoint(m_trackCentre.x == -1 ? Middle(track.width) : m_trackCentre.x,
                          m_trackCentre.y == -1 ? Middle(track.height) : m_trackCentre.y);
  }

  // How far the thumb reaches past the track's ends; 0 without thumb.
  void GetOverhangs(int& before, int& after) const {
    const Core::C2DSize thumb = m_thumb.GetMaxImageSize();
    const Core::C2DPoint centre = GetThumbCentre();
    const bool horizontal = m_track.IsHorizontal();
    const int64_t length = horizontal ? thumb.width : thumb.height;
    const int64_t c = horizontal ? centre.x : centre.y;
    before = after = 0;
    if (length == 0) return;
    before = Excess(c, m_track.GetStartMargin());
    after = Excess(length - 1 - c, m_track.GetEndMargin());
  }

  static void DrawAt(Graphics::IDrawSurface& surface, const Core::C2DPoint& at, Graphics::I2DDrawer& drawer,
                     const Graphics::ISimple2DRegion* area) {
    surface.OffsetOrigin(Core::C2DVector(at.x, at.y));
    drawer.Draw(surface, area);
    surface.OffsetOrigin(Core::C2DVector(-at.x, -at.y));
  }

  Core::C2DPoint m_trackCentre{-1, -1};
  Core::C2DPoint m_thumbCentre{-1, -1};
  CMultiBitmapLinearDrawer m_track;
  Graphics::CMultiImageDrawer m_thumb;
  Controls::IParamViewer* m_viewer;
  const Core::TIConstValue<TWidgetState>* m_state;
  Core::TCommand<TGUISkinParamLinearMeterGraphics> m_refreshCommand;
  Core::TCommand<TGUISkinParamLinearMeterGraphics> m_stateCommand;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
