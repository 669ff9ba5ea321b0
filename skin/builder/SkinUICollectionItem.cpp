#include "skin/builder/SkinUICollectionItem.h"

#include "skin/collections/SubModelObjects.h"

namespace Pollux {
namespace AppEngine {

CSkinUICollectionItem::CSkinUICollectionItem(ISkinUI& owner)
    : m_owner(owner),
      m_data(owner.GetSkinModel().GetTimerProvider(), owner.GetSkinModel().GetThreadInvoker(), nullptr) {
  m_owner.AddCaptureSource(m_data);
  m_registered = true;
}

CSkinUICollectionItem::~CSkinUICollectionItem() {
  if (m_registered) m_owner.RemoveCaptureSource(m_data);
  m_registered = false;
  RemoveSubModelObjects(m_owner.GetSkinModel(), m_data.GetSkinModel());
  m_data.Clear();
}

void CSkinUICollectionItem::Disconnect() {
  if (m_registered) m_owner.RemoveCaptureSource(m_data);
  m_registered = false;
  RemoveSubModelObjects(m_owner.GetSkinModel(), m_data.GetSkinModel());
  m_data.Disconnect();
  // Once nothing of it is bound: an edit box that loses the focus as it
  // hides writes to a placeholder.
  m_data.TakeOutNativeWidgets();
}

}  // namespace AppEngine
}  // namespace Pollux
