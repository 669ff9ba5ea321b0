/*
 * Stores the descriptive texts of a product and tells listeners when they are set. Four texts are
 * raw owned copies that the destructor frees, and the other two are string objects that can be
 * compared before they are replaced. The setters notify through one shared event provider, and
 * CopyFrom is built entirely on them.
 */
#include "dsp/descriptions/ProductInfo.h"

#include "dsp/descriptions/OwnedText.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// The short name starts empty, so GetShortName answers with the name until one is set.
CProductInfo::CProductInfo(const char* manufacturer, const char* name, const char* version, const char* copyright,
                           const char* description)
    : m_manufacturer(manufacturer),
      m_name(CopyOwnedText(name)),
      m_version(CopyOwnedText(version)),
      m_copyright(CopyOwnedText(copyright)),
      m_description(CopyOwnedText(description)) {}

// The source's GetShortName has already applied its fallback. A source named "Echo" without a
// short name therefore gives a copy whose stored short name is "Echo", and a later SetName on the
// copy no longer changes it. Listeners are not copied.
CProductInfo::CProductInfo(const IConstProductInfo& source)
    : m_manufacturer(source.GetManufacturer()),
      m_name(CopyOwnedText(source.GetName())),
      m_version(CopyOwnedText(source.GetVersion())),
      m_copyright(CopyOwnedText(source.GetCopyright())),
      m_description(CopyOwnedText(source.GetDescription())),
      m_shortName(source.GetShortName()) {}

CProductInfo::CProductInfo(const CProductInfo& source) : CProductInfo(static_cast<const IConstProductInfo&>(source)) {}

CProductInfo::~CProductInfo() {
  delete[] m_name;
  delete[] m_version;
  delete[] m_copyright;
  delete[] m_description;
}

const char* CProductInfo::GetShortName() const {
  return m_shortName.GetLength() > 0 ? m_shortName.GetCString() : m_name;
}

void CProductInfo::SetManufacturer(const char* manufacturer) {
  if (m_manufacturer.EqualsText(manufacturer)) return;
  m_manufacturer.SetText(manufacturer);
  m_changed.Notify();
}

void CProductInfo::SetShortName(const char* shortName) {
  // The comparison is with the stored text, not with the fallback, so setting a short name equal
  // to the name still stores it and notifies. Storing an empty text brings the fallback back.
  if (m_shortName.EqualsText(shortName)) return;
  m_shortName.SetText(shortName);
  m_changed.Notify();
}

void CProductInfo::SetName(const char* name) {
  ReplaceOwnedText(m_name, name);
  m_changed.Notify();
}

void CProductInfo::SetVersion(const char* version) {
  ReplaceOwnedText(m_version, version);
  m_changed.Notify();
}

void CProductInfo::SetCopyright(const char* copyright) {
  ReplaceOwnedText(m_copyright, copyright);
  m_changed.Notify();
}

void CProductInfo::SetDescription(const char* description) {
  ReplaceOwnedText(m_description, description);
  m_changed.Notify();
}

// Listeners are called five to seven times: four setters notify every time, two only on a change,
// and the last call follows. Only that last one is certain to find all fields copied.
void CProductInfo::CopyFrom(const IConstProductInfo& source) {
  SetDescription(source.GetDescription());
  SetCopyright(source.GetCopyright());
  SetName(source.GetName());
  SetShortName(source.GetShortName());
  SetVersion(source.GetVersion());
  SetManufacturer(source.GetManufacturer());
  m_changed.Notify();
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
