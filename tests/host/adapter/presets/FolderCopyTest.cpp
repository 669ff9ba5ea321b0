/*
 * Checks that copying folder trees carries names, items and nested sub-folders and drops what the
 * destination held. Each tree is flattened to one string, so a single comparison covers content
 * and order.
 */
#include "host/adapter/presets/FolderCopy.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace PolluxExt::RTASPlugin;
using Folder = Pollux::Containers::Folder<int, int>;
using IFolder = Pollux::Containers::IFolder<int>;

// "name[items](sub-folders)" of a whole tree.
std::string Describe(const IFolder& folder) {
  // A folder "Deep" holding item 3 and no sub-folders gives "Deep[3,]()", where the recursion
  // ends.
  std::string text = std::string(folder.GetName()) + "[";
  for (int i = 0; i < folder.GetItems().GetCount(); ++i) text += std::to_string(folder.GetItems().GetValue(i)) + ",";
  text += "](";
  for (int i = 0; i < folder.GetSubFolders().GetCount(); ++i) text += Describe(*folder.GetSubFolders().GetAt(i));
  return text + ")";
}

TEST(FolderCopyTest, CopiesEveryLevelAndReplacesWhatTheDestinationHeld) {
  Folder sources[2];
  sources[0].SetName("Factory");
  sources[0].AddItem(1);
  Folder& bass = sources[0].AddSubFolder("Bass");
  bass.AddItem(2);
  bass.AddSubFolder("Deep").AddItem(3);
  sources[0].AddSubFolder("Empty");
  sources[1].SetName("User");

  Folder destinations[2];
  // Leftovers of a copy that merged would show in the description.
  destinations[0].AddSubFolder("Old").AddItem(9);
  destinations[0].AddItem(8);
  CopyFolders(destinations, sources, 2);
  EXPECT_EQ("Factory[1,](Bass[2,](Deep[3,]())Empty[]())", Describe(destinations[0]));
  EXPECT_EQ("User[]()", Describe(destinations[1]));

  // The copy stands on its own.
  bass.AddItem(4);
  EXPECT_EQ("Factory[1,](Bass[2,](Deep[3,]())Empty[]())", Describe(destinations[0]));
  // Copying a folder onto itself must keep its content, which clearing the destination first would
  // lose.
  CopyFolder(destinations[0], destinations[0]);
  EXPECT_EQ("Factory[1,](Bass[2,](Deep[3,]())Empty[]())", Describe(destinations[0]));
}

}  // namespace
