// COLLECTION and FOREACH in a skin's widget section: the model factory makes
// the collection and records the element's content; at the end the content
// becomes an item factory that builds widgets for every item, starting in
// the layout where the element stood.
#include "skin/builder/SkinUICollectionItemFactory.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIElementRegistry.h"
#include "skin/builder/UIVocabulary.h"
#include "skin/elements/CollectionElements.h"

namespace Pollux {
namespace AppEngine {

bool CSkinUIElementsHandler::StartCollectionItem(const IConstNamedAttributes& attributes) {
  const bool result = m_modelFactory.BeginModel(attributes);
  if (m_parentSkinUI != nullptr) m_skinUI->SetRefreshPriority(m_parentSkinUI->GetRefreshPriority());
  return result;
}

bool CSkinUIElementsHandler::StartCollectionElement(const IConstNamedAttributes& attributes) {
  return BeginCollection(m_modelFactory, attributes);
}

bool CSkinUIElementsHandler::StartForEachElement(const IConstNamedAttributes& attributes) {
  return BeginForEach(m_modelFactory, attributes);
}

bool CSkinUIElementsHandler::EndCollectionElement() { return EndCollection(false); }

bool CSkinUIElementsHandler::EndForEachElement() { return EndCollection(true); }

bool CSkinUIElementsHandler::EndCollection(bool forEach) {
  const auto hand = forEach ? &SetPendingForEachItems : &SetPendingCollectionItems;
  int value = 0;
  IParsedTemplate* content = m_parser->StopRecordingContent(value);
  if (content == nullptr) {
    // Nothing to repeat: the collection keeps no item factory.
    hand(m_modelFactory, nullptr);
    EndElement();
    return true;
  }
  // A failed start left nothing waiting: the factory is not made, so that
  // nothing here refers to a discarded one.
  const bool awaited = forEach ? IsForEachItemsAwaited(m_modelFactory) : IsCollectionItemsAwaited(m_modelFactory);
  if (!awaited) {
    delete content;
    EndElement();
    return true;
  }
  ISkinUI& owner = m_parentSkinUI != nullptr ? *m_parentSkinUI : *m_skinUI;
  auto* items = new CSkinUICollectionItemFactory(owner, content, m_imageResources, GetCurrentState(), *m_parser);
  items->SetWidgetList(m_openList);
  m_itemFactories.push_back(items);
  const bool result = hand(m_modelFactory, items);
  EndElement();
  return result;
}

void CSkinUIElementsHandler::CutItemFactories() {
  for (CSkinUICollectionItemFactory* items : m_itemFactories) items->SetWidgetList(nullptr);
  m_itemFactories.clear();
}

namespace {

using H = CSkinUIElementsHandler;
using A = const IConstNamedAttributes&;

const CUIElementRegistration s_collection(EUIPass::kParse, UIWords::kCollection,
                                          [](H& h, A a) { return h.StartCollectionElement(a); },
                                          [](H& h) { return h.EndCollectionElement(); });
const CUIElementRegistration s_forEach(EUIPass::kParse, UIWords::kForEach,
                                       [](H& h, A a) { return h.StartForEachElement(a); },
                                       [](H& h) { return h.EndForEachElement(); });

}  // namespace

}  // namespace AppEngine
}  // namespace Pollux
