/*
 * Keeps a skin's window creations waiting while its document is parsed, then carries them out
 * together. Element handlers queue a creation command under the current light or native parent,
 * provided the skin's window bound has room. FinishSkin then links the model and runs the commands
 * in the order they were queued. The state functions at the end save and restore the place where
 * new cells and widgets attach, which combines the base state, the stacks and the cursors held by
 * the layout cells. Reset drops a load's leftovers and is also the last thing the destructor
 * needs.
 */
#include "skin/builder/SkinUIElementsHandler.h"

#include <type_traits>

#include "graphics/text/DefaultFont.h"
#include "gui/layout/TableLayoutCell.h"
#include "skin/actions/BuiltInCustomActions.h"
#include "skin/actions/CustomActionFactories.h"

namespace Pollux {
namespace AppEngine {

// ---------------------------------------------------------------- the state

CSkinUIElementsHandler::CHandlerState::CHandlerState()
    : font(GUI::GetFontManager(), Graphics::GetDefaultFontDescription()) {
  font.SetWeight(400);
  font.SetUnderline(false);
}

// Members are listed by hand here and in operator=. A new field must go into both, or copied
// states silently keep its default or old value.
CSkinUIElementsHandler::CHandlerState::CHandlerState(const CHandlerState& other)
    : groupCell(other.groupCell),
      currentCell(other.currentCell),
      table(other.table),
      currentRow(other.currentRow),
      nativeParent(other.nativeParent),
      lightParent(other.lightParent),
      lastClosedNative(other.lastClosedNative),
      lastClosedLight(other.lastClosedLight),
      container3D(other.container3D),
      font(other.font),
      textColor(other.textColor),
      lightMode(other.lightMode) {}

CSkinUIElementsHandler::CHandlerState& CSkinUIElementsHandler::CHandlerState::operator=(const CHandlerState& other) {
  groupCell = other.groupCell;
  currentCell = other.currentCell;
  table = other.table;
  currentRow = other.currentRow;
  nativeParent = other.nativeParent;
  lightParent = other.lightParent;
  lastClosedNative = other.lastClosedNative;
  lastClosedLight = other.lastClosedLight;
  container3D = other.container3D;
  // The cast selects assignment from a font description, so the existing font object takes over
  // the other's attributes.
  font.Assign(static_cast<const Graphics::IFontDescription&>(other.font));
  textColor = other.textColor;
  lightMode = other.lightMode;
  return *this;
}

// ---------------------------------------------------------- the handler

CSkinUIElementsHandler::CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser* parser, ISkinUI* skinUI,
                                               Graphics::CGraphicResourcesManager* imageResources,
                                               ISkinUI* parentSkinUI)
    : m_log(log),
      m_parser(parser),
      m_skinUI(skinUI),
      m_parentSkinUI(parentSkinUI),
      m_imageResources(imageResources),
      m_modelFactory(log, parser, &skinUI->GetSkinModel(),
                     parentSkinUI != nullptr ? &parentSkinUI->GetSkinModel() : nullptr, nullptr),
      m_openList(this) {
  Reset();
  AddCustomActionFactory(m_modelFactory, kFileOpenDialogActionType, new CLaunchFileOpenDialogActionFactory, true);
  AddCustomActionFactory(m_modelFactory, kMessageBoxActionType, new CShowMessageBoxActionFactory, true);
  RegisterParseHandlers();
}

// Runs while the members are still alive, so the item factories are cut from this open list before
// the list is destroyed.
CSkinUIElementsHandler::~CSkinUIElementsHandler() { Reset(); }

// The auto layout flag, the chosen open list and the custom widget factories survive, along with
// the base state, so the handler can serve another load.
void CSkinUIElementsHandler::Reset() {
  m_openCommands.clear();
  CutItemFactories();
  m_groupCells.clear();
  m_tables.clear();
  m_parents.clear();
  m_containers3D.clear();
  m_textStyles.clear();
  m_records.clear();
  // QueueOpenWidget passes this pair's native half as the previous sibling, so a leftover would
  // tie a new window to a widget of the earlier load.
  m_lastClosed = CParentPair(nullptr, nullptr);
  m_modelFactory.Reset();
}

void CSkinUIElementsHandler::Log(int type, const char* text) const {
  if (m_log != nullptr) m_log->AddMessage(type, text, 0);
}

// ---------------------------------------------------------------- open list

void CSkinUIElementsHandler::AddOpenCommand(const void* key, Core::ICommand* command) {
  // Ownership passes to the list here. Keys are not checked for duplicates, so one key may have
  // several entries.
  if (command != nullptr) m_openCommands.emplace_back(key, std::unique_ptr<Core::ICommand>(command));
}

bool CSkinUIElementsHandler::RemoveOpenCommand(const void* key) {
  // Removes only the oldest entry with the key and destroys its command unexecuted. With keys A,
  // B, A, removing A leaves B, A in that order.
  for (auto it = m_openCommands.begin(); it != m_openCommands.end(); ++it) {
    if (it->first != key) continue;
    m_openCommands.erase(it);
    return true;
  }
  return false;
}

bool CSkinUIElementsHandler::ChargeNativeWindow() {
  if (GetBounds().ChargeNativeWindow()) return true;
  SayNativeWindowRefused();
  return false;
}

void CSkinUIElementsHandler::SayNativeWindowRefused() {
  CSkinBounds& bounds = GetBounds();
  bounds.SayRefusal(ESkinBound::kNativeWindows,
                    bounds.DescribeRefusal(ESkinBound::kNativeWindows, m_parser->GetCurrentElementName(),
                                           "the window", "it draws nothing"));
}

CWindowFailureReport CSkinUIElementsHandler::MakeWindowFailureReport() const {
  return CWindowFailureReport(m_parser->GetBounds(), m_parser->GetCurrentElementName());
}

// make is called with either parent type, so it must accept both. It runs at most once, and before
// this function returns.
template <class MakeCommand>
bool CSkinUIElementsHandler::QueueInCurrentParent(const void* key, MakeCommand make) {
  GUI::ILightWidget* light = GetCurrentLightParent();
  GUI::IWidget* native = light == nullptr ? GetCurrentNativeParent() : nullptr;
  // The parent test comes first, so a widget without a parent uses up none of the bound and logs
  // no refusal.
  if ((light == nullptr && native == nullptr) || !ChargeNativeWindow()) return false;
  if (light != nullptr) {
    m_openList->AddOpenCommand(key, make(*light));
  } else {
    m_openList->AddOpenCommand(key, make(*native));
  }
  return true;
}

bool CSkinUIElementsHandler::QueueOpenWidget(GUI::ICreatableWidget& widget) {
  // Keys are compared as raw addresses, and a base class part may lie at another address than the
  // widget. Whoever removes the command must therefore pass the IChildCreate address too.
  GUI::IChildCreate& key = widget;
  // Read now because later elements change the last closed pair before the command runs.
  GUI::IWidget* previous = m_lastClosed.first;
  return QueueInCurrentParent(&key, [&](auto& parent) -> Core::ICommand* {
    using Parent = std::remove_reference_t<decltype(parent)>;
    // The report is made at queue time, while the parser still stands on this element; at
    // execution its current element would be another.
    return new TOpenWidgetCommand<Parent>(widget, parent, previous, MakeWindowFailureReport());
  });
}

bool CSkinUIElementsHandler::QueueOpenWindow(GUI::IChildCreate& window, std::function<void()> opened) {
  return QueueInCurrentParent(&window, [&](auto& parent) -> Core::ICommand* {
    using Parent = std::remove_reference_t<decltype(parent)>;
    // Moving out of the captured callback is fine because make is called once at most. If the
    // window is refused, the callback is dropped without running.
    return new TOpenWindowCommand<Parent>(window, parent, MakeWindowFailureReport(), std::move(opened));
  });
}

void CSkinUIElementsHandler::OpenQueuedWidgets() {
  // Commands queued while these run stay for the next call.
  std::vector<std::pair<const void*, std::unique_ptr<Core::ICommand>>> pending;
  // Swapping first keeps the loop valid: a running command may call AddOpenCommand, which can
  // reallocate m_openCommands.
  pending.swap(m_openCommands);
  for (auto& entry : pending) entry.second->Execute();
}

bool CSkinUIElementsHandler::FinishSkin() {
  // The model first: every native window is created once what it shows is
  // bound.
  const bool linked = m_modelFactory.Link();
  // A collection item leaves its group as the collection's resize keeps it
  // (new cells start without automatic layout): switching would walk the
  // whole group once per item.
  if (m_baseState.groupCell != nullptr && m_autoLayout) m_baseState.groupCell->EnableAutoLayout(true);
  Log(2, "Building widgets...");
  // Runs this handler's own list only. Commands that a collection item's handler queued in another
  // list wait for that list's owner.
  OpenQueuedWidgets();
  // A command that queued another while it ran leaves it unrun: the skin is
  // complete.
  m_openCommands.clear();
  CutItemFactories();
  // A failed link does not stop the widgets from being opened; it only shows in the answer.
  return linked;
}

// ------------------------------------------------------------------- states

void CSkinUIElementsHandler::SetBaseState(const CHandlerState& state) {
  m_baseState = state;
  // The insertion cursor lives in the group itself, so copying the pointers is not enough and the
  // group has to be moved as well. The table's row cursor below works the same way.
  if (state.groupCell != nullptr) state.groupCell->MoveToNextCell(state.currentCell);
  if (state.table != nullptr) state.table->MoveToNextRow(state.currentRow);
  m_lastClosed = CParentPair(state.lastClosedNative, state.lastClosedLight);
}

CSkinUIElementsHandler::CHandlerState CSkinUIElementsHandler::GetBaseState() const {
  // The cursors stored in m_baseState date from SetBaseState and fall behind as cells and rows are
  // added, so both are replaced with live values.
  CHandlerState state(m_baseState);
  state.currentCell = state.groupCell != nullptr ? state.groupCell->GetCurrentCell() : nullptr;
  state.currentRow = state.table != nullptr ? state.table->GetCurrentRow() : nullptr;
  return state;
}

CSkinUIElementsHandler::CHandlerState CSkinUIElementsHandler::GetCurrentState() const {
  // Starting from the base state matters for lightMode, the one field not overwritten below.
  CHandlerState state(m_baseState);
  state.groupCell = GetCurrentGroupCell();
  state.currentCell = state.groupCell != nullptr ? state.groupCell->GetCurrentCell() : nullptr;
  state.table = GetCurrentTable();
  state.currentRow = state.table != nullptr ? state.table->GetCurrentRow() : nullptr;
  state.nativeParent = GetCurrentNativeParent();
  state.lightParent = GetCurrentLightParent();
  state.lastClosedNative = m_lastClosed.first;
  state.lastClosedLight = m_lastClosed.second;
  state.container3D = GetCurrent3DContainer();
  state.font.Assign(static_cast<const Graphics::IFontDescription&>(GetCurrentFont()));
  state.textColor = GetCurrentTextColor();
  return state;
}

}  // namespace AppEngine
}  // namespace Pollux
