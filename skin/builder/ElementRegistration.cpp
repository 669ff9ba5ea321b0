// The handlers of the two passes over a skin, installed into the parser from
// the element registry, and the registrations of the elements built in this
// folder: the layout elements and LOAD_FONT.
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIElementRegistry.h"
#include "skin/builder/UIVocabulary.h"

namespace Pollux {
namespace AppEngine {

namespace W = UIWords;

namespace {

// The parser's commands calling a registered handler with the elements
// handler.
class CUIStartCommand : public CSkinParser::StartCommand {
 public:
  // The command keeps the handler as a bare pointer and does not own it, so the handler must still
  // exist whenever the parser executes the command.
  CUIStartCommand(CSkinUIElementsHandler* handler, UIStartHandler start) : m_handler(handler), m_start(start) {}
  // The registered handler's answer goes back to the parser unchanged, so a false from, say,
  // StartTableElement reaches it as the command's own result.
  bool Execute(const IConstNamedAttributes& attributes) override { return m_start(*m_handler, attributes); }

 private:
  CSkinUIElementsHandler* m_handler;
  UIStartHandler m_start;
};

class CUIEndCommand : public CSkinParser::EndCommand {
 public:
  CUIEndCommand(CSkinUIElementsHandler* handler, UIEndHandler end) : m_handler(handler), m_end(end) {}
  bool Execute() override { return m_end(*m_handler); }

 private:
  CSkinUIElementsHandler* m_handler;
  UIEndHandler m_end;
};

// Turns the registry's entries for one pass into parser commands, added in the order
// GetInstallOrder gives. Every command is bound to the same handler, so start and end of an
// element work on shared state. The new commands are handed to the parser and no pointer to them
// is kept here.
void Install(CSkinParser& parser, CSkinUIElementsHandler& handler, EUIPass pass) {
  for (const CUIElementHandlers* handlers : CUIElementRegistry::Get().GetInstallOrder(pass)) {
    // An entry may lack either handler, and no command is added for the missing one, so the
    // commands can call theirs without a null check.
    if (handlers->start != nullptr)
      parser.AddStartElementHandler(handlers->name, new CUIStartCommand(&handler, handlers->start));
    if (handlers->end != nullptr)
      parser.AddEndElementHandler(handlers->name, new CUIEndCommand(&handler, handlers->end));
  }
}

using H = CSkinUIElementsHandler;
using A = const IConstNamedAttributes&;

// Registered with a start handler alone: nothing is done here when the element closes.
const CUIElementRegistration s_loadFont(EUIPass::kParse, W::kLoadFont,
                                        [](H& h, A a) { return h.StartLoadFontElement(a); });
const CUIElementRegistration s_column(EUIPass::kParse, W::kColumn, [](H& h, A a) { return h.StartColumnElement(a); },
                                      [](H& h) { return h.EndColumnElement(); });
const CUIElementRegistration s_row(EUIPass::kParse, W::kRow, [](H& h, A a) { return h.StartRowElement(a); },
                                   [](H& h) { return h.EndRowElement(); });
const CUIElementRegistration s_cell(EUIPass::kParse, W::kCell, [](H& h, A a) { return h.StartCellElement(a); },
                                    [](H& h) { return h.EndCellElement(); });
const CUIElementRegistration s_layerStack(EUIPass::kParse, W::kLayerStack,
                                          [](H& h, A a) { return h.StartLayerStackElement(a); },
                                          [](H& h) { return h.EndLayerStackElement(); });
const CUIElementRegistration s_table(EUIPass::kParse, W::kTable, [](H& h, A a) { return h.StartTableElement(a); },
                                     [](H& h) { return h.EndTableElement(); });
const CUIElementRegistration s_tableRow(EUIPass::kParse, W::kTableRow,
                                        [](H& h, A a) { return h.StartTableRowElement(a); },
                                        [](H& h) { return h.EndTableRowElement(); });

}  // namespace

// The registrations in this file are all for kParse, so the layout elements and LOAD_FONT get no
// command from Install in this pass.
void CSkinUIElementsHandler::RegisterPreParseHandlers() {
  m_modelFactory.RegisterPreParseHandlers();
  Install(*m_parser, *this, EUIPass::kPreParse);
}

// Installs the layout elements, LOAD_FONT, COLLECTION and FOREACH, after the model factory has
// registered its own handlers. m_parser must already be set, as it is dereferenced unchecked.
void CSkinUIElementsHandler::RegisterParseHandlers() {
  m_modelFactory.RegisterParseHandlers();
  Install(*m_parser, *this, EUIPass::kParse);
}

}  // namespace AppEngine
}  // namespace Pollux
