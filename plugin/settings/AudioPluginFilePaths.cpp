/*
 * Works out where the plug-in's files lie and stores the paths in the fields its base class hands
 * out. The constructor takes three roots: the plug-in data folder for the factory files, the
 * application-data folder for the settings file, and the documents folder for the user's skins and
 * presets. A user root that is unknown stays empty, and the paths that hang on it then stay empty
 * too. The user folders are created on the way, so constructing the object touches the disk.
 */
#include "plugin/settings/AudioPluginFilePaths.h"

#include <memory>

#include "core/system/DataFolders.h"
#include "core/system/FileSystem.h"
#include "core/system/Paths.h"

namespace Pollux {
namespace Audio {
namespace Plugin {
namespace {

using CoreUtilities::AppendPathComponent;

const char* const kDefaultMaker = "Tessaly Audio";

// Adopts a new[] text from the data-folder helpers. A path that is not
// absolute means the shell could not tell the folder: it becomes empty, so
// nothing is ever read or written relative to the current folder.
Core::CCharString AbsoluteOrEmpty(char* text) {
  Core::CCharString path;
  CoreUtilities::AttachPathBuffer(path, text);
  if (!CoreUtilities::IsAbsolutePath(path)) path.Clear(true);
  return path;
}

// Works on a copy, so the caller's folder can serve for several paths. An empty folder is not
// caught here: the user and settings paths are tested for length before the call.
Core::CCharString Under(const Core::CCharString& folder, const char* first, const char* second = nullptr) {
  Core::CCharString path(folder);
  AppendPathComponent(path, first);
  if (second != nullptr) AppendPathComponent(path, second);
  return path;
}

}  // namespace

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths(const IPackageInfo* package) {
  Core::CCharString dataFolder;
  CoreUtilities::AttachPathBuffer(dataFolder, CoreUtilities::GetPluginDataFolder());

  // The maker has to be settled before the two folder lookups that build on it.
  Core::CCharString maker(kDefaultMaker);
  if (package != nullptr) maker.SetText(package->GetCompanyName());

  const Core::CCharString appDataFolder =
      AbsoluteOrEmpty(CoreUtilities::GetUserAppDataPathForPlugin(maker.GetCString()));

  m_modelFile = Under(dataFolder, "Model", "model.model");
  m_sharedModelFile = Under(dataFolder, "Model", "shared.model");
  m_manualFile = Under(dataFolder, "manual.pdf");
  m_aboutFile = Under(dataFolder, "About", "about.xml");
  m_factoryPresetsFolder = Under(dataFolder, "Presets");
  m_defaultSkinFile = Under(dataFolder, "Skins", "default.xml");
  m_legalFolder = Under(dataFolder, "Legal");

  if (package == nullptr) {
    m_userDataFolder = AbsoluteOrEmpty(CoreUtilities::GetDocumentsPathForPlugin(maker.GetCString()));
  } else {
    const char* product = package->GetProductName();
    // A null or empty product leaves the folder empty, which skips the creation of user folders
    // below.
    if (product != nullptr && *product != '\0')
      m_userDataFolder = AbsoluteOrEmpty(CoreUtilities::GetDocumentsPath(maker.GetCString(), product));
  }
  if (m_userDataFolder.GetLength() > 0) {
    const char* extra = package != nullptr ? package->GetExtraName() : nullptr;
    // The extra name goes on before "Skins" and "Presets" are derived, so both lie inside the
    // extended folder.
    AppendPathComponent(m_userDataFolder, extra != nullptr ? extra : "");
    CoreUtilities::CreateFolderPath(m_userDataFolder.GetCString());
    m_userSkinsFolder = Under(m_userDataFolder, "Skins");
    CoreUtilities::CreateFolderPath(m_userSkinsFolder.GetCString());
    m_userPresetsFolder = Under(m_userDataFolder, "Presets");
    CoreUtilities::CreateFolderPath(m_userPresetsFolder.GetCString());
  }

  // Without this test an unknown folder would give a bare "global.pref", relative to the current
  // folder.
  if (appDataFolder.GetLength() > 0) m_globalSettingsFile = Under(appDataFolder, "global.pref");
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
