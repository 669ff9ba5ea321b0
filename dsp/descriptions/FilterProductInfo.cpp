/*
 * Stores six texts and a kind number and notifies listeners when one of them changes. The text
 * setters share Replace, which compares before it writes; SetKind does the same for the number.
 * CopyFrom takes the same path field by field, so a listener called midway sees new and old values
 * mixed, and its closing notification comes once all are in place.
 */
#include "dsp/descriptions/FilterProductInfo.h"

namespace Pollux {
namespace Audio {
namespace DSP {

CFilterProductInfo::CFilterProductInfo(const char* manufacturer, const char* name, const char* version,
                                       const char* copyright, const char* description, int kind, const char* shortName)
    : m_manufacturer(manufacturer),
      m_name(name),
      m_shortName(shortName),
      m_version(version),
      m_copyright(copyright),
      m_description(description),
      m_kind(kind) {}

// Reads through the getters, so a CFilterProductInfo source named "Echo" with an empty short name
// gives a copy whose short name is "Echo", and a later SetName on the copy leaves it at that.
CFilterProductInfo::CFilterProductInfo(const IConstFilterProductInfo& source)
    : m_manufacturer(source.GetManufacturer()),
      m_name(source.GetName()),
      m_shortName(source.GetShortName()),
      m_version(source.GetVersion()),
      m_copyright(source.GetCopyright()),
      m_description(source.GetDescription()),
      m_kind(source.GetKind()) {}

CFilterProductInfo::CFilterProductInfo(const CFilterProductInfo& source)
    : CFilterProductInfo(static_cast<const IConstFilterProductInfo&>(source)) {}

const char* CFilterProductInfo::GetShortName() const {
  // Decided at each call, so with an empty short name SetName changes this result too.
  return m_shortName.GetLength() > 0 ? m_shortName.GetCString() : m_name.GetCString();
}

bool CFilterProductInfo::Replace(Core::CCharString& field, const char* text) {
  if (field.EqualsText(text)) return false;
  field.SetText(text);
  m_changed.Notify();
  return true;
}

void CFilterProductInfo::SetManufacturer(const char* text) { Replace(m_manufacturer, text); }
void CFilterProductInfo::SetName(const char* text) { Replace(m_name, text); }
void CFilterProductInfo::SetShortName(const char* text) { Replace(m_shortName, text); }
void CFilterProductInfo::SetVersion(const char* text) { Replace(m_version, text); }
void CFilterProductInfo::SetCopyright(const char* text) { Replace(m_copyright, text); }
void CFilterProductInfo::SetDescription(const char* text) { Replace(m_description, text); }

void CFilterProductInfo::SetKind(int kind) {
  if (m_kind == kind) return;
  m_kind = kind;
  m_changed.Notify();
}

// An equal source causes one notification; if all seven fields differ there are eight.
void CFilterProductInfo::CopyFrom(const IConstFilterProductInfo& source) {
  Replace(m_description, source.GetDescription());
  Replace(m_copyright, source.GetCopyright());
  Replace(m_manufacturer, source.GetManufacturer());
  Replace(m_name, source.GetName());
  Replace(m_shortName, source.GetShortName());
  Replace(m_version, source.GetVersion());
  SetKind(source.GetKind());
  m_changed.Notify();
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
