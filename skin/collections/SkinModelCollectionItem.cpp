/*
 * Gives a collection item its own model, and withdraws that model's objects from the parent both
 * on disconnect and on destruction.
 */
#include "skin/collections/SkinModelCollectionItem.h"

#include "skin/collections/SubModelObjects.h"

namespace Pollux {
namespace AppEngine {

CSkinModelCollectionItem::CSkinModelCollectionItem(ISkinModel& parent)
    : m_parent(parent), m_model(parent.GetTimerProvider(), parent.GetThreadInvoker(), nullptr) {}

// Members are destroyed after this body, so m_model still exists during the removal.
CSkinModelCollectionItem::~CSkinModelCollectionItem() { RemoveSubModelObjects(m_parent, m_model); }

void CSkinModelCollectionItem::Disconnect() {
  RemoveSubModelObjects(m_parent, m_model);
  m_model.DisconnectAll();
}

}  // namespace AppEngine
}  // namespace Pollux
