// The plug-in's data paths, computed once from the location of the library
// and the package's names.
#pragma once

#include "core/text/CharString.h"
#include "dsp/descriptions/PackageInfo.h"
#include "plugin/settings/AudioPluginDataPath.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

// The stored paths, all empty until a derived class fills them.
class CAudioPluginFilePathsBase : public IAudioPluginDataPath {
 public:
  CAudioPluginFilePathsBase() = default;
  CAudioPluginFilePathsBase(const CAudioPluginFilePathsBase&) = delete;
  CAudioPluginFilePathsBase& operator=(const CAudioPluginFilePathsBase&) = delete;

  const char* GetModelPath() const override { return m_modelFile.GetCString(); }
  const char* GetSharedModelPath() const override { return m_sharedModelFile.GetCString(); }
  const char* GetManualPath() const override { return m_manualFile.GetCString(); }
  const char* GetAboutPath() const override { return m_aboutFile.GetCString(); }
  const char* GetFactoryPresetsPath() const override { return m_factoryPresetsFolder.GetCString(); }
  const char* GetDefaultSkinPath() const override { return m_defaultSkinFile.GetCString(); }
  const char* GetLegalPath() const override { return m_legalFolder.GetCString(); }
  const char* GetGlobalSettingsPath() const override { return m_globalSettingsFile.GetCString(); }
  const char* GetUserDataPath() const override { return m_userDataFolder.GetCString(); }
  const char* GetUserPresetsPath() const override { return m_userPresetsFolder.GetCString(); }
  const char* GetUserSkinsPath() const override { return m_userSkinsFolder.GetCString(); }

 protected:
  Core::CCharString m_modelFile;
  Core::CCharString m_sharedModelFile;
  Core::CCharString m_manualFile;
  Core::CCharString m_aboutFile;
  Core::CCharString m_defaultSkinFile;
  Core::CCharString m_factoryPresetsFolder;
  Core::CCharString m_legalFolder;
  Core::CCharString m_globalSettingsFile;
  Core::CCharString m_userDataFolder;
  Core::CCharString m_userPresetsFolder;
  Core::CCharString m_userSkinsFolder;
};

// The factory data lie in the folder "(library file title) data" beside the
// library and are never created. The global settings file lies in the
// user's application-data folder \ maker \ library file title. The user data
// folder is the user's documents folder \ maker \ product (the library file
// title without a package), followed by the package's extra name; it and
// its "Skins" and "Presets" folders are created when missing. The maker is
// "Tessaly Audio" unless the package names one. A package with an empty
// product name gives no user data folder, and a user folder the shell cannot
// tell leaves its paths empty.
class CAudioPluginDllFilePaths : public CAudioPluginFilePathsBase {
 public:
  explicit CAudioPluginDllFilePaths(const IPackageInfo* package);
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
