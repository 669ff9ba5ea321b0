/*
 * Ties a listed preset to its file: loading hands the stored number and path to the owner, which
 * does the reading and applying.
 */
#include "plugin/presets/XMLPresetFile.h"

#include "core/system/Paths.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

void CXMLPresetFile::Set(int index, const char* path) {
  m_index = index;
  m_path = path;
  m_name.Attach(CoreUtilities::GetPathFileTitle(m_path));
}

void CXMLPresetFile::Load() const {
  if (m_owner == nullptr) return;
  m_owner->LoadListedPreset(m_index, m_path.GetCString());
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
