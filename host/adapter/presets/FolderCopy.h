// Copies of preset folder trees: names, items and every level of sub-folders.
#pragma once

#include "core/containers/Folder.h"

namespace PolluxExt {
namespace RTASPlugin {

// destination becomes a copy of source: its name, then its sub-folders
// (recursively, as many as the source has), then its items. Copying a folder
// onto itself leaves it as it is.
template <class V, class X>
void CopyFolder(Pollux::Containers::Folder<V, X>& destination, const Pollux::Containers::IFolder<V>& source) {
  if (static_cast<const Pollux::Containers::IFolder<V>*>(&destination) == &source) return;
  destination.Clear();
  destination.SetName(source.GetName());
  const auto& subFolders = source.GetSubFolders();
  for (int i = 0; i < subFolders.GetCount(); ++i) {
    const Pollux::Containers::IFolder<V>* sub = subFolders.GetAt(i);
    auto& copy = destination.AddSubFolder("");
    if (sub != nullptr) CopyFolder(copy, *sub);
  }
  const auto& items = source.GetItems();
  for (int i = 0; i < items.GetCount(); ++i) destination.AddItem(items.GetValue(i));
}

// Copies count folders, element by element.
template <class V, class X>
void CopyFolders(Pollux::Containers::Folder<V, X>* destination, const Pollux::Containers::Folder<V, X>* source,
                 int count) {
  for (int i = 0; i < count; ++i) CopyFolder(destination[i], source[i]);
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
