// The shell's special folders and the data folders built from them. Every
// function returns a new text that the caller frees with delete[].
#pragma once

namespace Pollux {
namespace CoreUtilities {

// The user's application data, the user's documents and the all-users
// application data folders, created when missing; an empty text when the
// shell cannot tell them.
char* GetUserAppDataFolder();
char* GetDocumentsFolder();
char* GetCommonAppDataFolder();

// root\subfolder\name, creating each level (failures to create are ignored);
// a null or empty subfolder is left out.
char* BuildFolderPath(const char* root, const char* subfolder, const char* name);

// (special folder)\subfolder\name; the ...ForPlugin forms use this library's
// file title as the name, the ...ForHost forms the host program's.
char* GetUserAppDataPath(const char* subfolder, const char* name);
char* GetUserAppDataPathForPlugin(const char* subfolder);
char* GetUserAppDataPathForHost(const char* subfolder);
char* GetDocumentsPath(const char* subfolder, const char* name);
char* GetDocumentsPathForPlugin(const char* subfolder);
char* GetDocumentsPathForHost(const char* subfolder);
char* GetCommonAppDataPath(const char* subfolder, const char* name);
char* GetCommonAppDataPathForPlugin(const char* subfolder);
char* GetCommonAppDataPathForHost(const char* subfolder);

// The folder beside this library named "(file title) data", and the same
// beside the host program. Neither is created.
char* GetPluginDataFolder();
char* GetHostDataFolder();

}  // namespace CoreUtilities
}  // namespace Pollux
