/*
 * Swaps an action's icon, destroying the old one through a process-wide function pointer, held
 * atomically so that threads may set and read it.
 */
#include "datamodel/actions/ActionInfo.h"

#include <atomic>

namespace Pollux {
namespace DataModel {
namespace Objects {

namespace {
std::atomic<CActionInfo::TIconDestroyer> g_iconDestroyer{nullptr};
}  // namespace

void CActionInfo::SetIconDestroyer(TIconDestroyer destroyer) { g_iconDestroyer.store(destroyer); }

void CActionInfo::SetIcon(Graphics::I2DGraphics* icon, bool owned) {
  // Passing the current icon again only updates the ownership flag.
  if (m_iconOwned && m_icon && m_icon != icon) {
    TIconDestroyer destroy = g_iconDestroyer.load();
    if (destroy) destroy(m_icon);
  }
  m_icon = icon;
  m_iconOwned = owned;
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
