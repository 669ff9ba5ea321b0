// Where the plug-in finds its files: the factory data folder beside the
// library, the user's application-data folder (global settings) and the
// user's documents folder (user skins and presets).
#pragma once

namespace Pollux {
namespace Audio {
namespace Plugin {

// Every path is fixed for the object's lifetime; an empty text means the
// place is unknown.
class IAudioPluginDataPath {
 public:
  virtual const char* GetModelPath() const = 0;
  virtual const char* GetSharedModelPath() const = 0;
  virtual const char* GetManualPath() const = 0;
  virtual const char* GetAboutPath() const = 0;
  virtual const char* GetFactoryPresetsPath() const = 0;
  virtual const char* GetDefaultSkinPath() const = 0;
  virtual const char* GetLegalPath() const = 0;
  virtual const char* GetGlobalSettingsPath() const = 0;
  virtual const char* GetUserDataPath() const = 0;
  virtual const char* GetUserPresetsPath() const = 0;
  virtual const char* GetUserSkinsPath() const = 0;
  virtual ~IAudioPluginDataPath() {}
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
