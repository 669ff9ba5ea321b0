// The options a group keeps for one of its children.
#pragma once

#include "gui/layout/LayoutInterfaces.h"

namespace Pollux {
namespace Layout {

// Every setter stores and notifies only a real change, except that the
// position setters also notify the first time they mark their axis as set.
// A copy takes every value and a new, empty change event: a group keeps a
// private copy of the options passed to AddCell, so later changes must go
// through the pointer AddCell returned.
class CLayoutOptions : public virtual ILayoutOptions {
 public:
  CLayoutOptions() = default;
  CLayoutOptions(const CLayoutOptions& other);
  CLayoutOptions& operator=(const CLayoutOptions&) = delete;

  void SetVAlign(int align) override;
  void SetHAlign(int align) override;
  void SetHPosition(int x) override;
  void SetVPosition(int y) override;
  void SetRelativeWidth(float fraction) override;
  void SetRelativeHeight(float fraction) override;
  void SetFlex(float flex) override;

  int GetVAlign() const override { return m_vAlign; }
  int GetHAlign() const override { return m_hAlign; }
  int GetHPosition() const override { return m_position.x; }
  int GetVPosition() const override { return m_position.y; }
  float GetRelativeWidth() const override { return m_relativeWidth; }
  float GetRelativeHeight() const override { return m_relativeHeight; }
  float GetFlex() const override { return m_flex; }
  Core::IEventProvider& GetChangedEvent() const override { return m_changed; }

  bool IsHPositionSet() const { return m_hPositionSet; }
  bool IsVPositionSet() const { return m_vPositionSet; }
  // A fraction of 0 or more (NaN counts as unset).
  bool HasRelativeWidth() const { return m_relativeWidth >= 0.0f; }
  bool HasRelativeHeight() const { return m_relativeHeight >= 0.0f; }

 private:
  template <class T>
  void Store(T& field, T value);

  int m_hAlign = Core::Align::kHCenter;
  int m_vAlign = Core::Align::kVCenter;
  Core::C2DPoint m_position;
  bool m_hPositionSet = false;
  bool m_vPositionSet = false;
  float m_relativeWidth = -1.0f;
  float m_relativeHeight = -1.0f;
  float m_flex = 0.0f;
  mutable Core::CEventProvider m_changed;
};

}  // namespace Layout
}  // namespace Pollux
