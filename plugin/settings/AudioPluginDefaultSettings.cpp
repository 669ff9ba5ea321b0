/*
 * Holds the skin file, the input and output controller mappings and the output refresh rate, and
 * keeps them in an XML settings file. Initialize has to run before Load, because it sizes the two
 * mapping collections and the readers fill only elements that exist. Load first puts every value
 * back to its default and then lays the file's records over it. The skin file and each mapping
 * have their own lock, while the rate is atomic. Setters notify after releasing their lock; Load
 * changes the values without notifying.
 */
#include "plugin/settings/AudioPluginDefaultSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/serialization/DataStream.h"
#include "core/serialization/VectorSerializer.h"
#include "core/system/FileSystem.h"
#include "core/serialization/XmlDataObject.h"
#include "core/system/DataFolders.h"
#include "core/system/Paths.h"
#include "core/threads/AutoLock.h"

namespace Pollux {
namespace Audio {
namespace Plugin {
namespace {

using DataModel::Objects::IConstParamInfo;

const char* const kRootName = "GlobalSettings";
const char* const kItemPrefix = "item";
const int kNumbersPerChannel = 128;
const int kChannelCount = 16;

// One default setting: what the factory maps parameter i to.
void SetDefault(IMIDICCSetting& setting, int channel, int number, bool automation, const IConstParamInfo& info) {
  setting.SetChannel(channel);
  setting.SetMIDIEnabled(false);
  setting.SetAutomationEnabled(automation);
  setting.SetNumber(number);
  setting.SetMin(info.GetMin());
  setting.SetMax(info.GetMax());
}

// The framework vector a settings collection keeps its elements in.
template <class Settings>
using VectorOf = typename std::remove_reference<decltype(std::declval<Settings&>().GetVector())>::type;

// Adapts a settings collection to WriteObject and holds its lock while the elements are written.
// It keeps references only, so it must not outlive the collection or the lock.
template <class Settings>
class CSettingsWriter : public Serialization::ISerialize {
 public:
  CSettingsWriter(const Settings& settings, Core::ILock& lock) : m_settings(settings), m_lock(lock) {}
  bool Serialize(Serialization::IWriteDataStream& stream) const override {
    Core::CAutoLock lock(m_lock);
    return Serialization::TVectorSerializer<VectorOf<Settings>>(m_settings.GetVector(), kItemPrefix).Serialize(stream);
  }

 private:
  const Settings& m_settings;
  Core::ILock& m_lock;
};

// Reads the records of the settings there are; the count stays.
template <class Settings>
class CSettingsReader : public Serialization::IDeSerialize {
 public:
  CSettingsReader(Settings& settings, Core::ILock& lock) : m_settings(settings), m_lock(lock) {}
  bool DeSerialize(Serialization::IReadDataStream& stream) override {
    Core::CAutoLock lock(m_lock);
    return Serialization::TVectorDeSerializer<VectorOf<Settings>>(m_settings.GetVector(), kItemPrefix)
        .DeSerialize(stream);
  }

 private:
  Settings& m_settings;
  Core::ILock& m_lock;
};

// Infinity would pass the comparison alone, so finiteness is tested as well.
bool IsValidRefreshRate(double hertz) { return std::isfinite(hertz) && hertz > 0.0; }

}  // namespace

// Null data paths are allowed: the default skin is then empty, and Load and Save return false. The
// data folder is the base for the relative skin path in the file.
CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(const IAudioPluginDataPath* dataPaths)
    : m_dataPaths(dataPaths) {
  GetDefaultSkinFile(m_skinFile);
  CoreUtilities::AttachPathBuffer(m_dataFolder, CoreUtilities::GetPluginDataFolder());
}

CAudioPluginDefaultSettings::~CAudioPluginDefaultSettings() {}

// The parameter infos are assigned first because they give the count and the ranges for the
// defaults. MakeDefaultInputCCSettings and its output twin take the same lock again, so these
// locks must be re-entrant.
void CAudioPluginDefaultSettings::Initialize(const Containers::IConstVector<IConstParamInfo>& inputs,
                                             const Containers::IConstVector<IConstParamInfo>& outputs) {
  {
    Core::CAutoLock lock(m_inputCCLock);
    m_inputParamsInfo.Assign(inputs);
    m_inputCCSettings.SetCount(m_inputParamsInfo.GetCount());
    MakeDefaultInputCCSettings(m_inputCCSettings);
  }
  {
    Core::CAutoLock lock(m_outputCCLock);
    m_outputParamsInfo.Assign(outputs);
    m_outputCCSettings.SetCount(m_outputParamsInfo.GetCount());
    MakeDefaultOutputCCSettings(m_outputCCSettings);
  }
}

void CAudioPluginDefaultSettings::SetDefaultOutputRefreshRate(double hertz) { m_defaultOutputRefreshRate = hertz; }

void CAudioPluginDefaultSettings::MakeDefaultInputCCSettings(ISettings& settings) const {
  Core::CAutoLock lock(m_inputCCLock);
  // The caller's collection may differ in size from the parameter list; elements beyond the
  // shorter one are left as they are.
  const int count = std::min(settings.GetCount(), m_inputParamsInfo.GetCount());
  for (int i = 0; i < count; ++i) {
    IMIDICCSetting* setting = settings.GetAt(i);
    if (setting == nullptr) continue;
    int channel = 0, number = i;
    // Up to 128 parameters share channel 0, with the index as the number. Beyond that they are
    // spread over channels from 1: with 200 parameters, index 130 gets channel 2, number 2. After
    // 16 channels the sequence repeats, so index 2048 gets channel 1, number 0, like index 0.
    if (count > kNumbersPerChannel) {
      channel = 1 + (i / kNumbersPerChannel) % kChannelCount;
      number = i % kNumbersPerChannel;
    }
    SetDefault(*setting, channel, number, true, m_inputParamsInfo.GetItem(i));
  }
}

void CAudioPluginDefaultSettings::MakeDefaultOutputCCSettings(ISettings& settings) const {
  Core::CAutoLock lock(m_outputCCLock);
  const int count = std::min(settings.GetCount(), m_outputParamsInfo.GetCount());
  for (int i = 0; i < count; ++i) {
    IMIDICCSetting* setting = settings.GetAt(i);
    if (setting == nullptr) continue;
    // The sequence starts at number 1 of channel 1.
    const int position = i + 1;
    // Outputs are spread over channels whatever their count: index 126 gets channel 1, number 127,
    // and index 127 gets channel 2, number 0. Unlike inputs, they start with automation off.
    SetDefault(*setting, 1 + (position / kNumbersPerChannel) % kChannelCount, position % kNumbersPerChannel, false,
               m_outputParamsInfo.GetItem(i));
  }
}

// A null path counts as empty, and setting the same path again notifies nobody. Comparing and
// storing under one lock keeps another thread from changing the path in between.
void CAudioPluginDefaultSettings::SetSkinFile(const char* path) {
  bool changed;
  {
    Core::CAutoLock lock(m_skinFileLock);
    changed = !m_skinFile.EqualsText(path != nullptr ? path : "");
    if (changed) m_skinFile.SetText(path);
  }
  if (changed) m_skinFileChanged.Notify();
}

void CAudioPluginDefaultSettings::GetSkinFile(Core::CCharString& path) const {
  Core::CAutoLock lock(m_skinFileLock);
  path.SetString(m_skinFile);
}

void CAudioPluginDefaultSettings::GetDefaultSkinFile(Core::CCharString& path) const {
  path.SetText(m_dataPaths != nullptr ? m_dataPaths->GetDefaultSkinPath() : nullptr);
}

// Notifies even when the new settings equal the old ones, unlike SetSkinFile.
void CAudioPluginDefaultSettings::SetInputCCSettings(const IConstSettings& settings) {
  {
    Core::CAutoLock lock(m_inputCCLock);
    CopyMIDICCSettings(settings, m_inputCCSettings);
  }
  m_inputCCSettingsChanged.Notify();
}

void CAudioPluginDefaultSettings::SetOutputCCSettings(const IConstSettings& settings) {
  {
    Core::CAutoLock lock(m_outputCCLock);
    CopyMIDICCSettings(settings, m_outputCCSettings);
  }
  m_outputCCSettingsChanged.Notify();
}

void CAudioPluginDefaultSettings::GetInputCCSettings(ISettings& settings) const {
  Core::CAutoLock lock(m_inputCCLock);
  CopyMIDICCSettings(m_inputCCSettings, settings);
}

void CAudioPluginDefaultSettings::GetOutputCCSettings(ISettings& settings) const {
  Core::CAutoLock lock(m_outputCCLock);
  CopyMIDICCSettings(m_outputCCSettings, settings);
}

void CAudioPluginDefaultSettings::SetOutputRefreshRate(double hertz) {
  // The exchange returns the value it replaced in one step, so when two threads set the same new
  // rate, only the one that made the change notifies.
  const double old = m_outputRefreshRate.exchange(hertz);
  if (!(old == hertz)) m_outputRefreshRateChanged.Notify();
}

bool CAudioPluginDefaultSettings::Load() {
  const char* path = m_dataPaths != nullptr ? m_dataPaths->GetGlobalSettingsPath() : nullptr;
  if (path == nullptr || *path == '\0') return false;

  Core::CCharString skinFile;
  // The defaults are restored before the file is opened, so a missing or damaged file leaves
  // defaults and not earlier values. Without a settings path nothing is reset.
  GetDefaultSkinFile(skinFile);
  {
    Core::CAutoLock lock(m_skinFileLock);
    m_skinFile.SetString(skinFile);
  }
  MakeDefaultInputCCSettings(m_inputCCSettings);
  MakeDefaultOutputCCSettings(m_outputCCSettings);
  m_outputRefreshRate = m_defaultOutputRefreshRate.load();

  Serialization::CXmlDataObject file(kRootName, Serialization::CXmlBaseDataObject::kAttributes);
  // A file that is there but does not load is damaged; a missing one is not.
  m_fileDamaged = false;
  m_fileRefusal.clear();
  CoreUtilities::EFileCheck check = CoreUtilities::EFileCheck::kMissing;
  if (!file.LoadFile(path, &check)) {
    m_fileDamaged = check != CoreUtilities::EFileCheck::kMissing;
    // A refusal text is kept only for something that is not an acceptable regular file. A regular
    // file that fails to parse is marked damaged with an empty text.
    if (m_fileDamaged && check != CoreUtilities::EFileCheck::kRegular) {
      m_fileRefusal = CoreUtilities::DescribeFileCheck(check, Serialization::CXmlDataObject::kMaxFileSize);
    }
    return false;
  }
  // The result is not needed: a record the file lacks keeps the default set above, and the file
  // still counts as loaded.
  DeSerialize(file);
  return true;
}

bool CAudioPluginDefaultSettings::Save() {
  const char* path = m_dataPaths != nullptr ? m_dataPaths->GetGlobalSettingsPath() : nullptr;
  if (path == nullptr || *path == '\0') return false;
  Serialization::CXmlDataObject file(kRootName, Serialization::CXmlBaseDataObject::kAttributes);
  Serialize(file);
  return file.SaveFile(path);
}

// Each write stands before "&& result", so a failed record does not keep the later ones from being
// written.
bool CAudioPluginDefaultSettings::Serialize(Serialization::IWriteDataStream& stream) const {
  bool result = stream.WriteInt("version", kFileVersion);
  {
    Core::CAutoLock lock(m_skinFileLock);
    // Works on a copy, since the member keeps its full path while the file gets one relative to
    // the data folder. DeSerialize reverses this with MakePathAbsolute.
    Core::CCharString skinFile(m_skinFile);
    CoreUtilities::MakePathRelative(skinFile, m_dataFolder.GetCString());
    result = stream.WriteString("skinFile", skinFile.GetCString()) && result;
  }
  result =
      stream.WriteObject("inputCCSettings", CSettingsWriter<InputSettings>(m_inputCCSettings, m_inputCCLock)) && result;
  result =
      stream.WriteObject("outputCCSettings", CSettingsWriter<OutputSettings>(m_outputCCSettings, m_outputCCLock)) &&
      result;
  const double rate = m_outputRefreshRate.load();
  result = stream.WriteDouble("outputRefreshRate", rate) && result;
  return result;
}

bool CAudioPluginDefaultSettings::DeSerialize(Serialization::IReadDataStream& stream) {
  int version = 0;
  bool result = stream.ReadInt("version", version);

  char* text = nullptr;
  if (stream.ReadString("skinFile", text)) {
    // ReadString hands over an array that the caller must free, even when the text is empty and
    // goes unused.
    const std::unique_ptr<char[]> owned(text);
    // An empty path names no skin: the current one stays.
    if (text != nullptr && *text != '\0') {
      Core::CCharString skinFile(text);
      CoreUtilities::MakePathAbsolute(skinFile, m_dataFolder.GetCString());
      Core::CAutoLock lock(m_skinFileLock);
      m_skinFile.SetString(skinFile);
    }
  } else {
    result = false;
  }

  CSettingsReader<InputSettings> inputs(m_inputCCSettings, m_inputCCLock);
  result = stream.ReadObject("inputCCSettings", inputs) && result;
  CSettingsReader<OutputSettings> outputs(m_outputCCSettings, m_outputCCLock);
  result = stream.ReadObject("outputCCSettings", outputs) && result;

  // A missing version reads as 0 and so counts as old. For an old file the rate is not read and
  // the default applies, but an incremental stream has its rate read whatever the version.
  if (version >= kFileVersion || stream.IsIncremental()) {
    double rate = 0.0;
    // A missing or invalid rate leaves the current one in place.
    if (stream.ReadDouble("outputRefreshRate", rate) && IsValidRefreshRate(rate))
      m_outputRefreshRate = rate;
    else
      result = false;
  } else {
    m_outputRefreshRate = m_defaultOutputRefreshRate.load();
  }
  // For an incremental stream a missing record is no failure.
  return result || stream.IsIncremental();
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
