// A named tree of folders whose items are values (for example indices into a
// flat list kept elsewhere).
#pragma once

#include <memory>
#include <vector>

#include "core/containers/ValueVector.h"
#include "core/containers/Vector.h"
#include "core/text/CharString.h"

namespace Pollux {
namespace Containers {

template <class V>
class IFolder {
 public:
  virtual const char* GetName() const = 0;
  virtual const IConstValueVector<V>& GetItems() const = 0;
  virtual const IConstVector<IFolder<V>>& GetSubFolders() const = 0;
  virtual ~IFolder() {}
};

// Items are stored as X. Sub-folders are owned and keep their addresses while
// others are appended.
template <class V, class X = V>
class Folder : public virtual IFolder<V> {
 public:
  explicit Folder(const char* name = "") : m_name(name) {}
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  const char* GetName() const override { return m_name.GetCString(); }
  void SetName(const char* name) { m_name = name; }
  const IConstValueVector<V>& GetItems() const override { return m_items; }
  const IConstVector<IFolder<V>>& GetSubFolders() const override { return m_subFolders; }

  void AddItem(V value) {
    const int count = m_items.GetCount();
    m_items.SetCount(count + 1);
    m_items.SetValue(count, value);
  }
  Folder& AddSubFolder(const char* name) {
    m_subFolders.folders.push_back(std::make_unique<Folder>(name));
    return *m_subFolders.folders.back();
  }
  Folder& GetSubFolder(int index) { return *m_subFolders.folders[index]; }
  void Clear() {
    m_items.SetCount(0);
    m_subFolders.folders.clear();
  }

 private:
  struct SubFolders : public virtual IConstVector<IFolder<V>> {
    int GetCount() const override { return static_cast<int>(folders.size()); }
    const IFolder<V>* GetAt(int index) const override {
      return index >= 0 && index < GetCount() ? folders[index].get() : nullptr;
    }
    std::vector<std::unique_ptr<Folder>> folders;
  };

  Core::CCharString m_name;
  ValueVector<V, X> m_items;
  SubFolders m_subFolders;
};

}  // namespace Containers
}  // namespace Pollux
