/*
 * Keeps a factory set and a user set of presets under one numbering, and turns a chosen number
 * into an applied state. BuildFactoryPresets has to run before the numbering means anything,
 * because user numbers start at the factory count. RefreshPresets never edits the user set but
 * swaps in a new one, so whoever shares the old set can go on using it. A load runs from the
 * preset to its owner and comes back as LoadListedPreset, which reads the file, records the number
 * and applies the state. One lock guards the user set, the default preset and the current number.
 */
#include "plugin/presets/PresetsManagerBase.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "core/system/FileSystem.h"
#include "core/system/Paths.h"
#include "core/threads/AutoLock.h"
#include "plugin/presets/AudioPluginLegacyPresets.h"
#include "plugin/presets/DirectoryWalker.h"
#include "plugin/state/PluginStateText.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

const char kPresetExtension[] = ".preset";
const char kDefaultPresetName[] = "Default";
const char kDefaultPresetFile[] = "Default.preset";

bool IsDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// Only the last dot counts and case matters: "a.preset" passes, "a.PRESET" and "a.preset.bak" do
// not.
bool HasPresetExtension(const char* name) {
  const char* dot = std::strrchr(name, '.');
  return dot != nullptr && std::strcmp(dot, kPresetExtension) == 0;
}

Core::CCharString Join(const char* folder, const char* name) {
  Core::CCharString path(folder);
  CoreUtilities::AppendPathComponent(path, name);
  return path;
}

// Both passes share files across the whole recursion, so positions run on through the tree. With
// base 10, one sub-folder holding two presets and one preset beside it, the sub-folder's files get
// positions 0 and 1 (numbers 10 and 11) and the outer file position 2 (number 12).
void Scan(const char* path, CPresetFolder& node, CPresetFiles& files, IPresetOwner* owner, int base, int depth) {
  System::CDirectoryWalker walker(path);
  for (walker.Reset(); !walker.IsDone(); walker.Next()) {
    const char* name = walker.GetValue();
    const DWORD attributes = walker.GetAttributes();
    // Following "." or a junction to a parent would scan the same files again, down to the depth
    // limit.
    if (IsDotEntry(name) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || depth >= kMaxPresetFolderDepth) continue;
    const Core::CCharString child = Join(path, name);
    Scan(child.GetCString(), node.AddSubFolder(name), files, owner, base, depth + 1);
  }
  for (walker.Reset(); !walker.IsDone(); walker.Next()) {
    const char* name = walker.GetValue();
    const DWORD attributes = walker.GetAttributes();
    if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (!HasPresetExtension(name)) continue;
    // A pipe or a device under a preset's name would keep its reader waiting.
    const Core::CCharString file = Join(path, name);
    if (!CoreUtilities::IsRegularFile(file.GetCString())) continue;
    const int position = files.GetCount();
    files.SetCount(position + 1);
    CXMLPresetFile& preset = files.GetItem(position);
    preset.SetOwner(owner);
    preset.Set(base + position, file.GetCString());
    // The node stores the position within files, not the global number; FindDefault looks presets
    // up by it.
    node.AddItem(position);
  }
}

// The first preset named "Default" among the folder's own items.
const IPreset* FindDefault(const CPresetFolder& folder, const Containers::IConstVector<IPreset>& presets) {
  // Sub-folders are not searched, so a "Default" inside one is not found. Items are positions, so
  // folder and presets must come from the same scan.
  const Containers::IConstValueVector<int>& items = folder.GetItems();
  for (int i = 0; i < items.GetCount(); ++i) {
    const IPreset* preset = presets.GetAt(items.GetValue(i));
    if (preset != nullptr && std::strcmp(preset->GetName(), kDefaultPresetName) == 0) return preset;
  }
  return nullptr;
}

}  // namespace

void ScanPresetsFolder(const char* path, CPresetFolder& node, CPresetFiles& files, IPresetOwner* owner, int base) {
  if (path == nullptr || *path == '\0') return;
  Scan(path, node, files, owner, base, 0);
}

// The list and its folder tree live in one object, so a refresh replaces both together and their
// positions always match.
struct CPresetsManagerBase::UserSet {
  CPresetFiles presets;
  CPresetFolder folder{"User Presets"};
};

// Both sets exist but are empty until BuildFactoryPresets runs. The scan cannot happen here, as it
// needs virtual methods that the derived instance supplies.
CPresetsManagerBase::CPresetsManagerBase()
    : m_factoryPresets(new CPresetFiles), m_userSet(std::make_shared<UserSet>()) {}

CPresetsManagerBase::~CPresetsManagerBase() = default;

// The factory folder is scanned only when the filter has no presets of its own. Legacy presets
// form a flat list in which item i is preset i.
void CPresetsManagerBase::BuildFactoryPresets() {
  m_factoryPresetsFolder.Clear();
  const int legacyCount = GetLegacyPresets().GetCount();
  if (legacyCount > 0) {
    m_factoryPresets.reset(new CAudioPluginLegacyPresets(*this));
    for (int i = 0; i < legacyCount; ++i) m_factoryPresetsFolder.AddItem(i);
  } else {
    auto files = std::make_unique<CPresetFiles>();
    ScanPresetsFolder(GetDataPath().GetFactoryPresetsPath(), m_factoryPresetsFolder, *files, this, 0);
    m_factoryPresets = std::move(files);
  }
  // Comes last because the user presets are numbered from the final factory count.
  RefreshPresets();
}

std::shared_ptr<const Containers::IConstVector<IPreset>> CPresetsManagerBase::GetUserPresets() const {
  Core::CAutoLock lock(m_presetsLock);
  // The returned pointer addresses the list but shares ownership of the whole UserSet, so it stays
  // valid after a refresh.
  return std::shared_ptr<const Containers::IConstVector<IPreset>>(m_userSet, &m_userSet->presets);
}

std::shared_ptr<const Containers::IFolder<int>> CPresetsManagerBase::GetUserPresetsFolder() const {
  Core::CAutoLock lock(m_presetsLock);
  return std::shared_ptr<const Containers::IFolder<int>>(m_userSet, &m_userSet->folder);
}

void CPresetsManagerBase::RefreshPresets() {
  Core::CAutoLock lock(m_presetsLock);
  auto set = std::make_shared<UserSet>();
  ScanPresetsFolder(GetDataPath().GetUserPresetsPath(), set->folder, set->presets, this, m_factoryPresets->GetCount());
  m_userSet = set;
  if (const IPreset* preset = FindDefault(set->folder, set->presets)) {
    // Shares ownership of the new set, so the default preset lives as long as this pointer does.
    m_defaultPreset = std::shared_ptr<const IPreset>(set, preset);
  } else if (const IPreset* factory = FindDefault(m_factoryPresetsFolder, *m_factoryPresets)) {
    // The factory preset belongs to m_factoryPresets, so this pointer owns nothing. It is still
    // non-null, which is what LoadDefaultPreset tests.
    m_defaultPreset = std::shared_ptr<const IPreset>(std::shared_ptr<const void>(), factory);
  } else {
    m_defaultPreset.reset();
  }
}

Core::CCharString CPresetsManagerBase::GetCurrentPresetName() const { return ReadPresetName(); }

Core::CCharString CPresetsManagerBase::ReadPresetName() const {
  Core::CAutoLock lock(m_presetsLock);
  return m_currentPresetName;
}

void CPresetsManagerBase::StorePresetName(const char* name) {
  Core::CAutoLock lock(m_presetsLock);
  m_currentPresetName = name ? name : "";
}

int CPresetsManagerBase::GetCurrentPresetIndex() const {
  Core::CAutoLock lock(m_presetsLock);
  return m_currentPresetIndex;
}

void CPresetsManagerBase::SetCurrentPresetName(const char* name) {
  if (std::strcmp(ReadPresetName().GetCString(), name ? name : "") == 0) return;
  StorePresetName(name);
  NotifyPresetChanged();
}

// With 10 factory presets, number 12 is user position 2. The copied set keeps the preset alive
// once the lock is released, even if a refresh replaces m_userSet before its name is read.
void CPresetsManagerBase::SetCurrentPreset(int index) {
  std::shared_ptr<const UserSet> set;
  const IPreset* preset = nullptr;
  {
    Core::CAutoLock lock(m_presetsLock);
    m_currentPresetIndex = index;
    set = m_userSet;
    const int factoryCount = m_factoryPresets->GetCount();
    preset = index < factoryCount ? m_factoryPresets->GetAt(index) : set->presets.GetAt(index - factoryCount);
  }
  if (preset != nullptr) StorePresetName(preset->GetName());
  NotifyPresetChanged();
}

void CPresetsManagerBase::StepPreset(int step) {
  // The preset is chosen under the lock and loaded after it: loading may wait
  // for the model's thread, which may need the lock meanwhile.
  std::shared_ptr<const UserSet> set;
  const IPreset* preset = nullptr;
  {
    Core::CAutoLock lock(m_presetsLock);
    set = m_userSet;
    const int factoryCount = m_factoryPresets->GetCount();
    const int total = factoryCount + set->presets.GetCount();
    // With 5 presets, 4 + 1 gives 5 and wraps to 0, and 0 - 1 gives -1 and wraps to 4. From the
    // initial -1, a step forward gives 0 and a step back gives -2, hence 4.
    int index = m_currentPresetIndex + step;
    if (index >= total) index = 0;
    if (index < 0) index = total > 0 ? total - 1 : 0;
    // The number moves before the load, so the next step goes on from here even when this preset's
    // file cannot be read.
    m_currentPresetIndex = index;
    preset = index < factoryCount ? m_factoryPresets->GetAt(index) : set->presets.GetAt(index - factoryCount);
  }
  if (preset != nullptr) preset->Load();
}

bool CPresetsManagerBase::SavePreset(const char* path) {
  if (path == nullptr) return false;
  {
    const Core::CCharString full(path);
    Core::CCharString title;
    title.Attach(CoreUtilities::GetPathFileTitle(full));
    // Stored before SerializeState runs, so a state that includes the preset name gets the new
    // one.
    StorePresetName(title.GetCString());
  }
  Serialization::CXmlDataObject document("Preset", 0);
  // With state saving disabled, the bare "Preset" document is still written.
  const bool ok = (!IsStateSavingEnabled() || SerializeState(document)) && document.SaveFile(path);
  // Rescanning puts a file saved in the user folder into the list, and makes a new "Default" the
  // default preset.
  RefreshPresets();
  NotifyPresetChanged();
  return ok;
}

bool CPresetsManagerBase::ReadPresetFile(const char* path, Serialization::CXmlDataObject& document) {
  if (path == nullptr) return false;
  // Stays at missing unless LoadFile finds something at the path, and a missing file is not
  // reported.
  CoreUtilities::EFileCheck check = CoreUtilities::EFileCheck::kMissing;
  if (document.LoadFile(path, &check) && IsStateDocument(document)) return true;
  // A missing file is no damage; anything else there is named.
  if (check != CoreUtilities::EFileCheck::kMissing) {
    const std::string reason =
        check == CoreUtilities::EFileCheck::kRegular
            ? std::string()
            : CoreUtilities::DescribeFileCheck(check, Serialization::CXmlDataObject::kMaxFileSize);
    ReportUnreadablePreset(path, reason.c_str());
  }
  return false;
}

bool CPresetsManagerBase::LoadPreset(const char* path) {
  Serialization::CXmlDataObject document("Preset", 0);
  return ReadPresetFile(path, document) && DeSerializeState(document);
}

bool CPresetsManagerBase::LoadListedPreset(int index, const char* path) {
  Serialization::CXmlDataObject document("Preset", 0);
  if (!ReadPresetFile(path, document)) return false;
  // Recorded after the read, so an unreadable file leaves the current preset alone, and before the
  // state is applied, so a name set by the state loader comes last.
  SetCurrentPreset(index);
  return DeSerializeState(document);
}

Core::CCharString CPresetsManagerBase::GetDefaultPresetPath() const {
  const char* folder = GetDataPath().GetUserPresetsPath();
  if (folder == nullptr || *folder == '\0') return Core::CCharString();
  return Join(folder, kDefaultPresetFile);
}

bool CPresetsManagerBase::SaveAsDefaultPreset() {
  const Core::CCharString path = GetDefaultPresetPath();
  if (path.GetLength() == 0) return false;
  // The user folder may not exist yet, and the file could not be created without it.
  CoreUtilities::CreateFolderPath(GetDataPath().GetUserPresetsPath());
  return SavePreset(path.GetCString());
}

bool CPresetsManagerBase::LoadDefaultPreset() {
  std::shared_ptr<const IPreset> preset;
  {
    Core::CAutoLock lock(m_presetsLock);
    // The copy keeps a user preset alive during the load, which runs outside the lock for the
    // reason given in StepPreset.
    preset = m_defaultPreset;
  }
  if (preset)
    preset->Load();
  else
    ResetToDefaults();
  return true;
}

void CPresetsManagerBase::ResetDefaultPreset() {
  const Core::CCharString path = GetDefaultPresetPath();
  if (path.GetLength() > 0) DeleteFileA(path.GetCString());
  // With the user file gone, a factory "Default" takes over if there is one, otherwise the
  // built-in defaults.
  RefreshPresets();
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
