// The process settings an instance is made with in tests and fuzz targets:
// data paths the caller chooses (every path empty unless set, so no data
// file is read) and the default settings over them.
#pragma once

#include <string>

#include "plugin/instance/AudioPluginInternals.h"
#include "plugin/settings/AudioPluginDefaultSettings.h"
#include "plugin/settings/AudioPluginFilePaths.h"

namespace Tests {

using Pollux::Audio::Plugin::CAudioPluginInternalsBase;

// Data paths whose model files, global settings file, user presets folder and
// factory default skin the test chooses; every other path empty.
class CTestDataPaths : public Pollux::Audio::Plugin::CAudioPluginFilePathsBase {
 public:
  void SetModelFile(const std::string& path) { m_modelFile.SetText(path.c_str()); }
  void SetSharedModelFile(const std::string& path) { m_sharedModelFile.SetText(path.c_str()); }
  void SetGlobalSettingsFile(const std::string& path) { m_globalSettingsFile.SetText(path.c_str()); }
  void SetUserPresetsFolder(const std::string& path) { m_userPresetsFolder.SetText(path.c_str()); }
  void SetDefaultSkinFile(const std::string& path) { m_defaultSkinFile.SetText(path.c_str()); }
};

class CTestStaticSettings : public CAudioPluginInternalsBase::IStaticSettings {
 public:
  CTestStaticSettings() : m_defaults(&m_paths) {}
  void Load(const CAudioPluginInternalsBase::IParamsInfo& inputs,
            const CAudioPluginInternalsBase::IParamsInfo& outputs) override {
    if (m_loaded) return;
    m_defaults.Initialize(inputs, outputs);
    m_defaults.Load();
    m_loaded = true;
  }
  Pollux::Audio::Plugin::CAudioPluginDefaultSettings& GetDefaultSettings() override { return m_defaults; }
  const Pollux::Audio::Plugin::IAudioPluginDataPath& GetDataPaths() const override { return m_paths; }
  CTestDataPaths& Paths() { return m_paths; }

 private:
  bool m_loaded = false;
  CTestDataPaths m_paths;
  Pollux::Audio::Plugin::CAudioPluginDefaultSettings m_defaults;
};

}  // namespace Tests
