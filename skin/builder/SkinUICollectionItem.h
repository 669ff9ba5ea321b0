#pragma once

// One item of a collection in a skin's widget section: the widgets, cells
// and model objects built from the collection's recorded content for that
// item, held in skin data of its own. The item's model objects are added to
// the owning skin UI's model, so the skin finds them by id; its widgets sit
// in the owning skin's layout. While registered, the item's skin data is a
// capture source of the owning skin UI, so a control grabbed inside the
// item counts as a gesture of the whole skin. GUI thread only.

#include "skin/bounds/SkinBounds.h"
#include "skin/collections/CollectionItems.h"
#include "skin/window/GUISkinData.h"

namespace Pollux {
namespace AppEngine {

class CSkinUICollectionItem : public virtual ISkinCollectionItem {
 public:
  // The item's skin data runs on the owner's model's timer provider and
  // thread invoker, without a log; it is registered with owner at once.
  // owner is not owned and must outlive the item.
  explicit CSkinUICollectionItem(ISkinUI& owner);
  CSkinUICollectionItem(const CSkinUICollectionItem&) = delete;
  CSkinUICollectionItem& operator=(const CSkinUICollectionItem&) = delete;
  // Disconnects when still needed, then unloads the item's skin data.
  ~CSkinUICollectionItem() override;

  // Unregisters the item from the owner, takes its model objects out of the
  // owner's model, cuts its widgets from the model and the layout, and then
  // takes its native widgets off the screen and the input (the capture let
  // go, the windows hidden). The items of the collections it holds are
  // disconnected with its model, so they go off the screen with it. Running
  // it again does no harm.
  void Disconnect() override;

  CGUISkinData& GetSkinData() { return m_data; }
  ISkinUI& GetOwner() { return m_owner; }
  // What the item's build charged against the skin's bounds, given back
  // when the item goes.
  CHeldSkinCharges& GetCharges() { return m_charges; }

 private:
  CHeldSkinCharges m_charges;
  ISkinUI& m_owner;
  CGUISkinData m_data;
  bool m_registered = false;
};

}  // namespace AppEngine
}  // namespace Pollux
