#pragma once

// A widget type that application code adds to the widget section: the type
// name, the application's factory (owned or not, as registered) and the
// elements handler that builds with it. Every element of that name is
// handed to the record, in the pre-parse (probe the widget for the ids it
// needs) and in the parse (build, place and register the widget, its
// connection waiting for the link step).

#include "core/objects/NamedAttributes.h"
#include "core/objects/Ownership.h"
#include "core/text/CharString.h"
#include "skin/actions/CustomActions.h"

namespace Pollux {
namespace AppEngine {

class CSkinUIElementsHandler;

class CCustomWidgetFactoryRecord {
 public:
  // factory may be null (the record then builds nothing); owned: the record
  // destroys it.
  CCustomWidgetFactoryRecord(const char* type, ICustomWidgetFactory* factory, bool owned,
                             CSkinUIElementsHandler& handler);
  CCustomWidgetFactoryRecord(const CCustomWidgetFactoryRecord&) = delete;
  CCustomWidgetFactoryRecord& operator=(const CCustomWidgetFactoryRecord&) = delete;

  const char* GetType() const { return m_type.GetCString(); }
  ICustomWidgetFactory* GetFactory() const { return m_factory.Get(); }
  bool IsFactoryOwned() const { return m_factory.IsOwned(); }

  // The pre-parse: makes a widget in a probe wrapper, lets it connect to a
  // recording view without log (so the objects it asks for are built),
  // disconnects it and destroys the probe. False when the factory makes
  // none.
  bool PreParse(const Containers::IConstNamedAttributes& attributes);
  // The parse, the start of the element (its end is the handler's
  // EndWidgetElement): starts the widget element, makes the widget and its
  // wrapper, queues the wrapper's connection for the link step, places the
  // wrapper with the size of "width" and "height" (else the view's natural
  // one) and the widget's interactivity, and registers the wrapper with the
  // skin model as disconnectable, not owned. False when the factory makes
  // no widget or the placement fails.
  bool Build(const Containers::IConstNamedAttributes& attributes);

 private:
  // The factory's widget; null, said with the type, when there is no
  // factory or it makes none.
  ICustomWidget* MakeWidget(const Containers::IConstNamedAttributes& attributes);

  Core::CCharString m_type;
  Core::TOwnership<ICustomWidgetFactory> m_factory;
  CSkinUIElementsHandler& m_handler;
};

}  // namespace AppEngine
}  // namespace Pollux
