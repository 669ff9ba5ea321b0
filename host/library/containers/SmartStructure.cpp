/*
 * Lays out packed fields by a running length and remembers the structure constructed last.
 */
#include "host/library/containers/SmartStructure.h"

namespace {
CSmartStructure* g_current = nullptr;
}

CSmartStructure::CSmartStructure() : m_length(0) { g_current = this; }

CSmartStructure::~CSmartStructure() {
  // Destroying an older structure must not clear a newer one; an earlier structure is not
  // restored.
  if (g_current == this) g_current = nullptr;
}

CSmartStructure* CSmartStructure::GetCurrent() { return g_current; }

CSmartStructure& CSmartStructure::Declare(int32_t& offset, int32_t size) {
  // Byte, double, long declared in that order get offsets 0, 1 and 9, and the length becomes 13.
  offset = m_length;
  m_length += size;
  return *this;
}

CSmartStructure& CSmartStructure::DeclareByte(int32_t& offset) { return Declare(offset, 1); }
CSmartStructure& CSmartStructure::DeclareDouble(int32_t& offset) { return Declare(offset, 8); }
CSmartStructure& CSmartStructure::DeclareFloat(int32_t& offset) { return Declare(offset, 4); }
CSmartStructure& CSmartStructure::DeclareLong(int32_t& offset) { return Declare(offset, 4); }
CSmartStructure& CSmartStructure::DeclareLongB(int32_t& offset) { return Declare(offset, 4); }
