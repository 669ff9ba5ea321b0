/*
 * Stores a child's options and fires the change event after a real change. The scalar setters
 * share Store; the position setters keep a flag as well, since any number is a valid position.
 */
#include "gui/layout/LayoutOptions.h"

namespace Pollux {
namespace Layout {

CLayoutOptions::CLayoutOptions(const CLayoutOptions& other)
    : ILayoutOptions(),
      m_hAlign(other.m_hAlign),
      m_vAlign(other.m_vAlign),
      m_position(other.m_position),
      m_hPositionSet(other.m_hPositionSet),
      m_vPositionSet(other.m_vPositionSet),
      m_relativeWidth(other.m_relativeWidth),
      m_relativeHeight(other.m_relativeHeight),
      m_flex(other.m_flex) {}

template <class T>
void CLayoutOptions::Store(T& field, T value) {
  // NaN differs even from itself, so storing NaN over NaN notifies again.
  if (field == value) return;
  field = value;
  m_changed.Notify();
}

void CLayoutOptions::SetVAlign(int align) { Store(m_vAlign, align); }

void CLayoutOptions::SetHAlign(int align) { Store(m_hAlign, align); }

void CLayoutOptions::SetHPosition(int x) {
  // The flag is tested too: without it, a first position equal to the stored number would return
  // here and never count as set.
  if (m_hPositionSet && m_position.x == x) return;
  m_position.x = x;
  m_hPositionSet = true;
  m_changed.Notify();
}

void CLayoutOptions::SetVPosition(int y) {
  if (m_vPositionSet && m_position.y == y) return;
  m_position.y = y;
  m_vPositionSet = true;
  m_changed.Notify();
}

void CLayoutOptions::SetRelativeWidth(float fraction) { Store(m_relativeWidth, fraction); }

void CLayoutOptions::SetRelativeHeight(float fraction) { Store(m_relativeHeight, fraction); }

void CLayoutOptions::SetFlex(float flex) { Store(m_flex, flex); }

}  // namespace Layout
}  // namespace Pollux
