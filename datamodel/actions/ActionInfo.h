#pragma once

#include "dsp/descriptions/ObjectInfo.h"

namespace Pollux {
namespace Graphics {
class I2DGraphics;
}  // namespace Graphics

namespace DataModel {
namespace Objects {

// The description of an action: name, description text and an icon.
class IConstActionInfo : public virtual IConstObjectInfo {
 public:
  // May be null.
  virtual Graphics::I2DGraphics* GetIcon() const = 0;
};

class IActionInfo : public virtual IConstActionInfo, public virtual IObjectInfo {
 public:
  // An owned current icon that differs from the new one is destroyed. Does
  // not notify.
  virtual void SetIcon(Graphics::I2DGraphics* icon, bool owned) = 0;
};

class CActionInfo : public CObjectInfo, public virtual IActionInfo {
 public:
  // Destroys an owned icon. Installed once, at start-up, by the library that
  // knows the complete graphics type (through its virtual destructor); the
  // data model itself never sees it.
  typedef void (*TIconDestroyer)(Graphics::I2DGraphics* icon);
  static void SetIconDestroyer(TIconDestroyer destroyer);

  explicit CActionInfo(const char* name = nullptr, const char* description = nullptr,
                       Graphics::I2DGraphics* icon = nullptr, bool owned = false)
      : CObjectInfo(name, description), m_icon(icon), m_iconOwned(owned) {}
  CActionInfo(const CActionInfo&) = delete;
  CActionInfo& operator=(const CActionInfo&) = delete;
  ~CActionInfo() override { SetIcon(nullptr, false); }

  Graphics::I2DGraphics* GetIcon() const override { return m_icon; }
  void SetIcon(Graphics::I2DGraphics* icon, bool owned) override;

 private:
  Graphics::I2DGraphics* m_icon;
  bool m_iconOwned;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
