// The stacks of the elements handler and the records of the open elements.
#include "skin/builder/SkinUIElementsHandler.h"

#include <cstdint>

namespace Pollux {
namespace AppEngine {

// Keeps the nesting state of the skin elements being read: group cells, tables, parent widgets, 3D
// containers and text styles, each on its own stack. A push also counts itself in the record of
// the current element, and a pop goes through only if that record still has a push to undo, so an
// element cannot remove what an outer one pushed. EndElement then undoes whatever is left over.
// With an empty stack, the getters answer from m_baseState.
uint64_t CSkinUIElementsHandler::CurrentElementId() const { return m_parser->GetCurrentElementId(); }

CSkinUIElementsHandler::CElementRecord* CSkinUIElementsHandler::FindOpenRecord() {
  // Only the top record is looked at. If an inner element 7 is still recorded while 5 closes, 5
  // finds nothing here, its own pops do nothing, and EndElement unwinds both.
  if (m_records.empty() || m_records.back().element != CurrentElementId()) return nullptr;
  return &m_records.back();
}

void CSkinUIElementsHandler::EndElement() {
  // Elements close innermost first: records of elements opened after this
  // one belong to elements that ended without closing theirs.
  const uint64_t element = CurrentElementId();
  // Relies on ids growing in opening order: closing 5 with records 3, 5, 7 drops 7, then 5, and
  // keeps 3.
  while (!m_records.empty() && m_records.back().element >= element) {
    // A copy, because pop_back destroys the record whose counts the loops below still need.
    const CElementRecord record = m_records.back();
    m_records.pop_back();
    for (int i = 0; i < record.parents && !m_parents.empty(); ++i) {
      // The last parent popped stays in m_lastClosed, so after several leftovers it is the
      // outermost one.
      m_lastClosed = m_parents.back();
      m_parents.pop_back();
    }
    for (int i = 0; i < record.textStyles && !m_textStyles.empty(); ++i) m_textStyles.pop_back();
    for (int i = 0; i < record.groupCells && !m_groupCells.empty(); ++i) m_groupCells.pop_back();
    for (int i = 0; i < record.tables && !m_tables.empty(); ++i) m_tables.pop_back();
    for (int i = 0; i < record.containers3D && !m_containers3D.empty(); ++i) m_containers3D.pop_back();
  }
}

void CSkinUIElementsHandler::CountPush(int CElementRecord::*field) {
  CElementRecord* record = FindOpenRecord();
  if (record == nullptr) {
    // The record is made on the first push, so an element that pushes nothing has none and
    // EndElement has nothing to undo for it.
    m_records.emplace_back();
    record = &m_records.back();
    record->element = CurrentElementId();
  }
  ++(record->*field);
}

bool CSkinUIElementsHandler::TakePop(int CElementRecord::*field, size_t stackSize) {
  CElementRecord* record = FindOpenRecord();
  if (record == nullptr || record->*field <= 0) return false;
  // The count goes down even when the stack is already empty; the result then tells the caller not
  // to call pop_back.
  --(record->*field);
  return stackSize > 0;
}

Layout::IGroupLayoutCell* CSkinUIElementsHandler::GetCurrentGroupCell() const {
  return m_groupCells.empty() ? m_baseState.groupCell : m_groupCells.back();
}

Layout::CTableLayoutCell* CSkinUIElementsHandler::GetCurrentTable() const {
  return m_tables.empty() ? m_baseState.table : m_tables.back();
}

GUI::IWidget* CSkinUIElementsHandler::GetCurrentNativeParent() const {
  return m_parents.empty() ? m_baseState.nativeParent : m_parents.back().first;
}

GUI::ILightWidget* CSkinUIElementsHandler::GetCurrentLightParent() const {
  return m_parents.empty() ? m_baseState.lightParent : m_parents.back().second;
}

GUI::OpenGL::I3DObject* CSkinUIElementsHandler::GetCurrent3DContainer() const {
  return m_containers3D.empty() ? m_baseState.container3D : m_containers3D.back();
}

const Graphics::CSharedFont& CSkinUIElementsHandler::GetCurrentFont() const {
  // A pushed style must hold a font, since it is dereferenced here without a check.
  return m_textStyles.empty() ? m_baseState.font : *m_textStyles.back().font;
}

Graphics::CRGBColor CSkinUIElementsHandler::GetCurrentTextColor() const {
  return m_textStyles.empty() ? m_baseState.textColor : m_textStyles.back().color;
}

CSkinUIElementsHandler::CStackDepths CSkinUIElementsHandler::GetStackDepths() const {
  // The sizes are passed by position, so their order has to match that of CStackDepths.
  return CStackDepths{m_groupCells.size(), m_tables.size(),       m_parents.size(),
                      m_containers3D.size(), m_textStyles.size(), m_records.size()};
}

void CSkinUIElementsHandler::PushParentWidget(GUI::IWidget* nativeParent, GUI::ILightWidget* lightParent) {
  m_parents.emplace_back(nativeParent, lightParent);
  CountPush(&CElementRecord::parents);
}

void CSkinUIElementsHandler::PopParentWidget() {
  // Does the work of TakePop by hand, because m_lastClosed must also be set when the stack is
  // empty. Without a counted push, m_lastClosed keeps its former value.
  CElementRecord* record = FindOpenRecord();
  if (record == nullptr || record->parents <= 0) return;
  --record->parents;
  if (m_parents.empty()) {
    m_lastClosed = CParentPair(m_baseState.nativeParent, m_baseState.lightParent);
    return;
  }
  m_lastClosed = m_parents.back();
  m_parents.pop_back();
}

void CSkinUIElementsHandler::PopTextStyle() {
  if (TakePop(&CElementRecord::textStyles, m_textStyles.size())) m_textStyles.pop_back();
}

void CSkinUIElementsHandler::PopCellAndTextStyle() {
  // Each of the two pops checks its own count, so an element that pushed only a style loses only
  // that.
  PopTextStyle();
  if (TakePop(&CElementRecord::groupCells, m_groupCells.size())) m_groupCells.pop_back();
}

void CSkinUIElementsHandler::PushGroupCell(Layout::IGroupLayoutCell* cell) {
  m_groupCells.push_back(cell);
  CountPush(&CElementRecord::groupCells);
}

void CSkinUIElementsHandler::PushTable(Layout::CTableLayoutCell* table) {
  m_tables.push_back(table);
  CountPush(&CElementRecord::tables);
}

void CSkinUIElementsHandler::PopTable() {
  if (TakePop(&CElementRecord::tables, m_tables.size())) m_tables.pop_back();
}

void CSkinUIElementsHandler::Push3DContainer(GUI::OpenGL::I3DObject* container) {
  m_containers3D.push_back(container);
  CountPush(&CElementRecord::containers3D);
}

void CSkinUIElementsHandler::Pop3DContainer() {
  if (TakePop(&CElementRecord::containers3D, m_containers3D.size())) m_containers3D.pop_back();
}

}  // namespace AppEngine
}  // namespace Pollux
