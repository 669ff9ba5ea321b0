#include "skin/builder/CustomWidgetFactories.h"

#include <memory>

#include "skin/actions/AppModelConnect.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIVocabulary.h"
#include "skin/customwidgets/CustomWidgetWrapper.h"

namespace Pollux {
namespace AppEngine {

CCustomWidgetFactoryRecord::CCustomWidgetFactoryRecord(const char* type, ICustomWidgetFactory* factory, bool owned,
                                                       CSkinUIElementsHandler& handler)
    : m_type(type), m_factory(factory, owned), m_handler(handler) {}

bool CCustomWidgetFactoryRecord::PreParse(const Containers::IConstNamedAttributes& attributes) {
  if (m_factory.Get() == nullptr) return false;
  ICustomWidget* widget = m_factory->CreateWidget(attributes);
  if (widget == nullptr) return false;
  std::unique_ptr<CCustomWidgetWrapper> probe(new CCustomWidgetWrapper(widget));
  Core::IMessageLog* previous = widget->SetMessageLog(nullptr);
  CPreProGuiConnect view(m_handler.GetModelFactory(), probe.get());
  widget->Connect(view);
  probe->Disconnect();
  widget->SetMessageLog(previous);
  return true;
}

bool CCustomWidgetFactoryRecord::Build(const Containers::IConstNamedAttributes& attributes) {
  m_handler.PushTextStyle(attributes);
  if (m_factory.Get() == nullptr) return false;
  ICustomWidget* widget = m_factory->CreateWidget(attributes);
  if (widget == nullptr) return false;
  auto* wrapper = new CCustomWidgetWrapper(widget);
  CSkinModelFactory& modelFactory = m_handler.GetModelFactory();
  modelFactory.AddLinkCommand(new CCustomWidgetConnect(modelFactory, *wrapper));

  // A dimension the element leaves open takes the view's natural one; one
  // still -1 (the view has no natural size there) is fitted to the content.
  int width = GetIntAttribute(attributes, UIWords::kWidth, -1);
  int height = GetIntAttribute(attributes, UIWords::kHeight, -1);
  const ICustomWidgetView* view = widget->GetView();
  if (width == -1) width = view != nullptr ? view->GetWidth() : 0;
  if (height == -1) height = view != nullptr ? view->GetHeight() : 0;
  const bool fitWidth = width == -1;
  const bool fitHeight = height == -1;
  // The wrapper belongs to its light parent (or its native host) from here
  // on, whatever the placement answers.
  const bool placed = m_handler.PlaceWidget(wrapper, attributes, widget->IsInteractive(), Core::C2DSize(width, height),
                                            fitWidth, fitHeight, true);
  m_handler.GetSkinModel().AddDisconnectable(wrapper, 0);
  return placed;
}

bool CSkinUIElementsHandler::AddCustomWidgetFactory(const char* name, ICustomWidgetFactory* factory, bool owned) {
  Core::TOwnership<ICustomWidgetFactory> held(factory, owned);
  if (name == nullptr || name[0] == '\0') return false;
  m_customWidgetFactories.emplace_back(new CCustomWidgetFactoryRecord(name, held.Detach(), owned, *this));
  return true;
}

}  // namespace AppEngine
}  // namespace Pollux
