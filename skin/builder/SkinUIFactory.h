// The skin UI factory: turns a skin file (root element SKIN) into the content
// of one skin window. Two passes run over the file through the window's
// parser: a pre-parse pass whose handlers only record the ids the skin refers
// to, and the parse pass, in which the elements handler's model factory reads
// the model elements and the elements handler builds the widget section. The
// factory handles SKIN itself: it configures the window, makes the skin's
// root layout cell and, at its end, completes the skin (links the model, then
// creates the queued native windows). GUI thread only.
#pragma once

#include <memory>

#include "core/system/MessageLog.h"

#include "skin/bounds/SkinBounds.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/window/SkinWindow.h"

namespace Pollux {
namespace Graphics {
class CGraphicResourcesManager;
}  // namespace Graphics

namespace AppEngine {

class CSkinUIFactory {
 public:
  // Nothing is owned; log (may be null), parser and window must outlive the
  // factory. The handler is built over the window's skin UI; SKIN and the
  // parse handlers are registered.
  CSkinUIFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinWindow* window,
                 Graphics::CGraphicResourcesManager* imageResources);
  CSkinUIFactory(const CSkinUIFactory&) = delete;
  CSkinUIFactory& operator=(const CSkinUIFactory&) = delete;
  // Reset first.
  ~CSkinUIFactory();

  // The pre-parse pass alone: only the ids the skin refers to are recorded.
  // Logs "Fatal error: skin parsing failed" when it fails.
  bool PreParseFile(const char* path);
  // Loads a skin: the pre-parse pass unless PreParseFile ran just before,
  // then the parse pass. On failure "Fatal error: skin parsing failed" is
  // logged and the factory is reset, so that the next load starts clean
  // (what the failed one built stays with the skin UI and the window).
  bool ParseFile(const char* path);
  // A fresh base state (default font, black text, light mode on) and an
  // empty handler: no stack, record or pending command. The window calls it
  // after loading a skin, so that the factory keeps no reference to what it
  // built.
  void Reset();
  // The window's skin UI changed (the last one was put aside): the next
  // load builds into the one it answers now.
  void FollowSkinUI() { m_handler.SetSkinUI(&m_window->GetSkinUI()); }

  // SKIN: the model part, the window's settings, the background and the
  // root cell, the base state, the window's opacity and the two published
  // window properties.
  // The pre-parse pass: records the id of the right click's action.
  bool PreParseSkinElement(const IConstNamedAttributes& attributes);
  bool StartSkinElement(const IConstNamedAttributes& attributes);
  // Pops what SKIN pushed, then completes the skin (FinishSkin).
  bool EndSkinElement();

  CSkinUIElementsHandler& GetElementsHandler() { return m_handler; }
  // The bounds the loads count against from now on, made by whoever loads
  // the skin (the skin window, one per load) and handed to the parser for
  // the parse pass, and through it to every collection item and to the
  // pictures the skin's objects keep. Null: each load makes bounds of its
  // own with the default limits.
  void SetBounds(std::shared_ptr<CSkinBounds> bounds) {
    m_bounds = std::move(bounds);
    m_ownBounds = !m_bounds;
  }
  // The bounds of the load running or last run (null before any).
  const std::shared_ptr<CSkinBounds>& GetBounds() const { return m_bounds; }
  bool IsPreParsed() const { return m_preParsed; }
  // Whether the skin's content lies in a background light widget (else the
  // window itself parents it).
  bool IsHostedContent() const { return m_hostedContent; }

 private:
  // Steps shared by the passes: the parser's handlers reset and the root
  // name set.
  void PrepareParser();
  // SKIN, then the elements handler's parse handlers.
  void RegisterParseHandlers();
  bool RunPreParse(const char* path);
  void Log(int type, const char* text) const;
  // The right-click action of the window from right_click_action.
  void ApplyRightClickAction(const IConstNamedAttributes& attributes);
  // window.opacity and window.loaded, when the skin refers to them.
  bool PublishWindowProperties(double opacity);

  Core::IMessageLog* m_log;
  CSkinParser* m_parser;
  bool m_preParsed = false;
  ISkinWindow* m_window;
  bool m_hostedContent = false;
  std::shared_ptr<CSkinBounds> m_bounds;
  bool m_ownBounds = true;
  CSkinUIElementsHandler m_handler;
};

}  // namespace AppEngine
}  // namespace Pollux
