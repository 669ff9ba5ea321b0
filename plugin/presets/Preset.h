// A preset the instance offers: a preset file or one built into the filter.
#pragma once

namespace Pollux {
namespace Audio {
namespace Plugin {

class IPreset {
 public:
  virtual const char* GetName() const = 0;
  // Makes this preset the instance's current one and applies it.
  virtual void Load() const = 0;
  virtual ~IPreset() {}
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
