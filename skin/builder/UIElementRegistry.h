// The element handlers of a skin's widget section, registered once per
// program by the code that builds each element and installed into the skin
// parser by every elements handler, for each of the two passes over a skin:
// the pre-parse pass, whose handlers only record the ids a skin refers to,
// and the parse pass, which builds. Each pass has at most one start and one
// end handler per element name; the first registration of a name in a pass
// stands and a later one is refused.
//
// The names of the widget vocabulary are installed in the vocabulary's order
// (GetVocabulary), any other registered name after them in registration
// order. SKIN is the skin UI factory's own element; IMAGE_ACTIVATE_BUTTON
// and SCENE_3D stand in the vocabulary without a handler: registrations of
// these three are refused, so the parser skips the last two with its
// message.
//
// Registration happens during static initialisation, through a
// CUIElementRegistration object at namespace scope next to the handlers:
//
//   bool StartKnob(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes);
//   static CUIElementRegistration s_knob(EUIPass::kParse, UIWords::kImageParamKnob, &StartKnob,
//                                        &EndWidgetElement);
#pragma once

#include <vector>

#include "core/objects/NamedAttributes.h"

namespace Pollux {
namespace AppEngine {

class CSkinUIElementsHandler;

enum class EUIPass { kPreParse, kParse };

// A start handler takes the element's attributes and answers whether every
// step succeeded; an end handler takes nothing and finishes with the
// handler's EndElement (EndWidgetElement does).
using UIStartHandler = bool (*)(CSkinUIElementsHandler& handler,
                                const Containers::IConstNamedAttributes& attributes);
using UIEndHandler = bool (*)(CSkinUIElementsHandler& handler);

struct CUIElementHandlers {
  EUIPass pass;
  const char* name;      // a constant text
  UIStartHandler start;  // may be null
  UIEndHandler end;      // may be null
};

// The end handler of every widget element (CSkinUIElementsHandler::
// EndWidgetElement).
bool EndWidgetElement(CSkinUIElementsHandler& handler);

class CUIElementRegistry {
 public:
  static CUIElementRegistry& Get();

  // False when the name already has handlers in that pass, is null, or is
  // one of the three names no handler may take.
  bool Register(const CUIElementHandlers& handlers);
  // Null when the name has none in that pass.
  const CUIElementHandlers* Find(EUIPass pass, const char* name) const;
  // The pass's registrations in installation order: the vocabulary's names
  // first, in its order, then the others as registered.
  std::vector<const CUIElementHandlers*> GetInstallOrder(EUIPass pass) const;

  // The element names of a pass in the order their handlers are installed.
  static const std::vector<const char*>& GetVocabulary(EUIPass pass);

 private:
  CUIElementRegistry() = default;
  std::vector<CUIElementHandlers> m_handlers;
};

class CUIElementRegistration {
 public:
  CUIElementRegistration(EUIPass pass, const char* name, UIStartHandler start, UIEndHandler end = nullptr) {
    m_registered = CUIElementRegistry::Get().Register({pass, name, start, end});
  }
  bool IsRegistered() const { return m_registered; }

 private:
  bool m_registered;
};

}  // namespace AppEngine
}  // namespace Pollux
