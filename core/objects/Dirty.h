// A dirty flag, clean after construction; it announces nothing.
#pragma once

namespace Pollux {
namespace Core {

class IDirty {
 public:
  virtual bool IsDirty() const = 0;
  virtual void ClearDirty() = 0;
  virtual void SetDirty() = 0;
  virtual ~IDirty() = default;
};

class CDirty final : public virtual IDirty {
 public:
  bool IsDirty() const override { return m_dirty; }
  void ClearDirty() override { m_dirty = false; }
  void SetDirty() override { m_dirty = true; }

 private:
  bool m_dirty = false;
};

}  // namespace Core
}  // namespace Pollux
