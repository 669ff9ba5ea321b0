#include "skin/builder/CustomWidgetFactories.h"

#include <memory>
#include <string>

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

ICustomWidget* CCustomWidgetFactoryRecord::MakeWidget(const Containers::IConstNamedAttributes& attributes) {
  ICustomWidget* widget = m_factory.Get() != nullptr ? m_factory->CreateWidget(attributes) : nullptr;
  if (widget == nullptr) {
    const std::string text =
        std::string("Cannot create widget of type ") + m_type.GetCString() + ": its factory made none.";
    m_handler.Log(0, text.c_str());
  }
  return widget;
}

bool CCustomWidgetFactoryRecord::PreParse(const Containers::IConstNamedAttributes& attributes) {
  ICustomWidget* widget = MakeWidget(attributes);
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
  ICustomWidget* widget = MakeWidget(attributes);
  if (widget == nullptr) return false;
  auto* wrapper = new CCustomWidgetWrapper(widget);
  CSkinModelFactory& modelFactory = m_handler.GetModelFactory();
  modelFactory.AddLinkCommand(new CCustomWidgetConnect(modelFactory, *wrapper));

  // The widget's own size is its view's natural one, -1 in a dimension the
  // view has no natural size in and in both without a view. A dimension the
  // element gives replaces it; one still -1 is fitted to the content.
  const ICustomWidgetView* view = widget->GetView();
  const bool ownSizeComplete = view != nullptr && view->GetWidth() != -1 && view->GetHeight() != -1;
  int width = GetIntAttribute(attributes, UIWords::kWidth, -1);
  int height = GetIntAttribute(attributes, UIWords::kHeight, -1);
  if (width == -1) width = view != nullptr ? view->GetWidth() : -1;
  if (height == -1) height = view != nullptr ? view->GetHeight() : -1;
  const Core::C2DSize size(width, height);
  // A widget whose own size covers both dimensions is sized now, and its
  // cell takes that size when the layout first computes; otherwise the cell
  // is given the size, its open dimensions fitted.
  if (ownSizeComplete) wrapper->SetSize(size);
  // The wrapper belongs to its light parent (or its native host) from here
  // on, whatever the placement answers.
  const bool placed = m_handler.PlaceWidget(wrapper, attributes, widget->IsInteractive(), size, width == -1,
                                            height == -1, !ownSizeComplete);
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
