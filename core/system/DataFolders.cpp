/*
 * Builds data folder paths under the shell's special folders or beside a module. The public path
 * getters go through PathUnder, which fetches the root and passes it to BuildFolderPath, where
 * each level is created; the plug-in and host forms first take the name from a module's file
 * title. The forms beside a module only compose the text. Intermediate new[] texts are held in
 * Text, so the caller has just the returned one to free.
 */
#include "core/system/DataFolders.h"

#include <shlobj.h>

#include <memory>

#include "core/text/CharString.h"
#include "core/system/FileSystem.h"
#include "core/system/ModulePath.h"
#include "core/system/Paths.h"

namespace Pollux {
namespace CoreUtilities {
namespace {

using Text = std::unique_ptr<char[]>;

// Any result other than S_OK gives an empty text, not null, so callers have a buffer to read and
// free either way. The buffer has MAX_PATH characters because the shell call takes no size and
// expects that many.
char* SpecialFolder(int folder) {
  char* path = new char[MAX_PATH];
  if (SHGetFolderPathA(nullptr, folder | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) path[0] = '\0';
  return path;
}

char* ModuleFileTitle(bool host) {
  ModulePath module;
  if (host)
    ConstructHostModulePath(module);
  else
    ConstructModulePath(module);
  return GetPathFileTitle(Core::CCharString(GetModulePathText(module)));
}

char* PathUnder(char* (*root)(), const char* subfolder, const char* name) {
  Text rootText(root());
  return BuildFolderPath(rootText.get(), subfolder, name);
}

char* PathUnderForModule(char* (*root)(), const char* subfolder, bool host) {
  // Owns the buffer that PathUnder reads through a raw pointer, so it must live until that call
  // returns.
  Text title(ModuleFileTitle(host));
  return PathUnder(root, subfolder, title.get());
}

char* DataFolderBeside(bool host) {
  ModulePath module;
  if (host)
    ConstructHostModulePath(module);
  else
    ConstructModulePath(module);
  const Core::CCharString modulePath(GetModulePathText(module));
  Text title(GetPathFileTitle(modulePath));
  Core::CCharString folder;
  AttachPathBuffer(folder, GetPathFolder(modulePath));
  // A file title of "Synth" makes the folder name "Synth data".
  Core::CCharString name(title.get());
  name.Append(" data", false);
  AppendPathComponent(folder, name.GetCString());
  return folder.Duplicate();
}

}  // namespace

char* GetUserAppDataFolder() { return SpecialFolder(CSIDL_APPDATA); }
char* GetDocumentsFolder() { return SpecialFolder(CSIDL_PERSONAL); }
char* GetCommonAppDataFolder() { return SpecialFolder(CSIDL_COMMON_APPDATA); }

// The path grows one level at a time and is created after each step: root "C:\Data" with subfolder
// "Presets" and name "Synth" ends as C:\Data\Presets\Synth, and with a null subfolder as
// C:\Data\Synth. The path is returned even when a folder could not be created, so a result does
// not prove that the folder exists.
char* BuildFolderPath(const char* root, const char* subfolder, const char* name) {
  Core::CCharString path(root);
  CreateFolderPath(path.GetCString());
  if (subfolder != nullptr && *subfolder != '\0') {
    AppendPathComponent(path, subfolder);
    CreateFolderPath(path.GetCString());
  }
  AppendPathComponent(path, name);
  CreateFolderPath(path.GetCString());
  return path.Duplicate();
}

char* GetUserAppDataPath(const char* subfolder, const char* name) {
  return PathUnder(GetUserAppDataFolder, subfolder, name);
}
char* GetUserAppDataPathForPlugin(const char* subfolder) {
  return PathUnderForModule(GetUserAppDataFolder, subfolder, false);
}
char* GetUserAppDataPathForHost(const char* subfolder) {
  return PathUnderForModule(GetUserAppDataFolder, subfolder, true);
}

char* GetDocumentsPath(const char* subfolder, const char* name) {
  return PathUnder(GetDocumentsFolder, subfolder, name);
}
char* GetDocumentsPathForPlugin(const char* subfolder) {
  return PathUnderForModule(GetDocumentsFolder, subfolder, false);
}
char* GetDocumentsPathForHost(const char* subfolder) { return PathUnderForModule(GetDocumentsFolder, subfolder, true); }

char* GetCommonAppDataPath(const char* subfolder, const char* name) {
  return PathUnder(GetCommonAppDataFolder, subfolder, name);
}
char* GetCommonAppDataPathForPlugin(const char* subfolder) {
  return PathUnderForModule(GetCommonAppDataFolder, subfolder, false);
}
char* GetCommonAppDataPathForHost(const char* subfolder) {
  return PathUnderForModule(GetCommonAppDataFolder, subfolder, true);
}

char* GetPluginDataFolder() { return DataFolderBeside(false); }
char* GetHostDataFolder() { return DataFolderBeside(true); }

}  // namespace CoreUtilities
}  // namespace Pollux
