#pragma once

// One item of a collection in a model section: a small skin model of its
// own, whose objects the link phase of its build adds to the parent model
// (the model that holds the collection), so that they can be found there by
// id.

#include "skin/bounds/SkinBounds.h"
#include "skin/collections/CollectionItems.h"
#include "skin/model/SkinModel.h"

namespace Pollux {
namespace AppEngine {

class CSkinModelCollectionItem : public virtual ISkinCollectionItem {
 public:
  // The item's model runs on the parent's timer provider and thread invoker,
  // without a message log. parent is not owned and must outlive the item.
  explicit CSkinModelCollectionItem(ISkinModel& parent);
  CSkinModelCollectionItem(const CSkinModelCollectionItem&) = delete;
  CSkinModelCollectionItem& operator=(const CSkinModelCollectionItem&) = delete;
  // Takes the item's objects out of the parent model, then destroys the
  // item's model.
  ~CSkinModelCollectionItem() override;

  // Takes the item's objects out of the parent model, then disconnects the
  // item's model. Running it again does no harm.
  void Disconnect() override;

  CSkinModel& GetModel() { return m_model; }
  ISkinModel& GetParentModel() { return m_parent; }
  // What the item's build charged against the skin's bounds, given back
  // when the item goes.
  CHeldSkinCharges& GetCharges() { return m_charges; }

 private:
  CHeldSkinCharges m_charges;
  ISkinModel& m_parent;
  CSkinModel m_model;
};

}  // namespace AppEngine
}  // namespace Pollux
