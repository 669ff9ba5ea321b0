// The instance's factory and user presets, one numbering across both sets
// (factory presets first), the current preset and preset files.
#pragma once

#include <memory>

#include "core/containers/Folder.h"
#include "core/containers/Vector.h"
#include "core/events/EventProvider.h"
#include "core/text/CharString.h"
#include "plugin/presets/Preset.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

class IPresetsManager {
 public:
  // The factory set is fixed for the instance's life.
  virtual const Containers::IConstVector<IPreset>& GetFactoryPresets() const = 0;
  virtual const Containers::IFolder<int>& GetFactoryPresetsFolder() const = 0;
  // The user set as it was at the last refresh; a later refresh builds a new
  // set and leaves the one a caller holds intact.
  virtual std::shared_ptr<const Containers::IConstVector<IPreset>> GetUserPresets() const = 0;
  virtual std::shared_ptr<const Containers::IFolder<int>> GetUserPresetsFolder() const = 0;
  // Rescans the user presets folder and finds the default preset.
  virtual void RefreshPresets() = 0;
  // A copy of the current preset's name.
  virtual Core::CCharString GetCurrentPresetName() const = 0;
  // Step through both sets, wrapping at either end.
  virtual void LoadPreviousPreset() = 0;
  virtual void LoadNextPreset() = 0;
  virtual Core::IEventProvider& GetPresetChangedEvent() const = 0;
  // Writes the whole state as a preset file; false when it cannot be written
  // (a previous file at the path is then kept).
  virtual bool SavePreset(const char* path) = 0;
  // Applies a preset file; false, with the instance unchanged, when it does
  // not parse.
  virtual bool LoadPreset(const char* path) = 0;
  // "Default.preset" in the user presets folder.
  virtual bool SaveAsDefaultPreset() = 0;
  // The default preset, or the built-in defaults when there is none.
  virtual bool LoadDefaultPreset() = 0;
  // Deletes the user "Default.preset".
  virtual void ResetDefaultPreset() = 0;
  virtual ~IPresetsManager() {}
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
