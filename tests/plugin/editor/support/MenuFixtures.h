// What the menu and about-box tests add to the editor fixture: an editor
// whose commands the test calls, data paths with a manual, legal folder and
// about skin in a scratch folder, product facts, and a presets manager with
// factory and user presets whose folders count how often they are listed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/containers/ValueVector.h"
#include "dsp/descriptions/ProductInfo.h"
#include "testdriver/ModalScript.h"
#include "testdriver/Shell.h"
#include "tests/plugin/editor/support/EditorFixtures.h"

namespace EditorTest {

using Pollux::Audio::Plugin::IPreset;

// The using-declarations make the base's commands public and add no state, so a test can call one
// directly instead of going through a menu choice.
class CMenuEditor : public CAudioPluginSkinGUI {
 public:
  using CAudioPluginSkinGUI::DisplayAbout;
  using CAudioPluginSkinGUI::OpenGlobalSettings;
  using CAudioPluginSkinGUI::OpenLegalInformation;
  using CAudioPluginSkinGUI::OpenManual;
  using CAudioPluginSkinGUI::OpenMenu;
  using CAudioPluginSkinGUI::OpenPresetSettings;
  using CAudioPluginSkinGUI::OpenPresetsMenu;
  using CAudioPluginSkinGUI::OpenProductWebPage;
  using CAudioPluginSkinGUI::OpenSkinsWebPage;
};

// Each setter overwrites a text inherited from the base paths. MenuFixture puts its one object on
// the connections table, so a test only has to set the paths it needs.
class CMenuTestPaths : public Tests::CTestDataPaths {
 public:
  void SetManualFile(const std::string& path) { m_manualFile.SetText(path.c_str()); }
  void SetLegalFolder(const std::string& path) { m_legalFolder.SetText(path.c_str()); }
  void SetAboutFile(const std::string& path) { m_aboutFile.SetText(path.c_str()); }
};

// Load() is const in the interface, so the counter is mutable. Loading changes nothing but that
// count.
class CTestPreset : public IPreset {
 public:
  explicit CTestPreset(std::string name) : name(std::move(name)) {}
  const char* GetName() const override { return name.c_str(); }
  void Load() const override { ++loads; }
  std::string name;
  mutable int loads = 0;
};

// Owns its presets through pointers, so the reference from Add() stays valid while the list grows.
// GetAt() does not check its index, which must lie in 0 to GetCount() - 1.
class CTestPresetList : public Pollux::Containers::IConstVector<IPreset> {
 public:
  int GetCount() const override { return static_cast<int>(presets.size()); }
  const IPreset* GetAt(int index) const override { return presets[static_cast<size_t>(index)].get(); }
  CTestPreset& Add(const std::string& name) {
    presets.emplace_back(new CTestPreset(name));
    return *presets.back();
  }
  std::vector<std::unique_ptr<CTestPreset>> presets;
};

// A folder that counts its listings (its sub-folders and its items).
class CCountingFolder : public Pollux::Containers::IFolder<int> {
 public:
  explicit CCountingFolder(std::string name) : m_name(std::move(name)) {}
  const char* GetName() const override { return m_name.c_str(); }
  // The count rises once per request for the list, not per item read from it, and belongs to this
  // folder alone: listing a parent leaves its children's counts untouched.
  const Pollux::Containers::IConstValueVector<int>& GetItems() const override {
    ++itemListings;
    return m_items;
  }
  const Pollux::Containers::IConstVector<IFolder<int>>& GetSubFolders() const override {
    ++folderListings;
    return m_subFolders;
  }
  // Returns the new child, so a test can build a nested tree by calling AddFolder() or AddItem()
  // on the result. The reference survives later additions because the children are held by
  // pointer.
  CCountingFolder& AddFolder(const std::string& name) {
    m_subFolders.folders.emplace_back(new CCountingFolder(name));
    return *m_subFolders.folders.back();
  }
  // Stores the number as given; it is not checked against any preset list, and duplicates are
  // kept.
  void AddItem(int index) { m_items.items.push_back(index); }

  mutable int itemListings = 0;
  mutable int folderListings = 0;

 private:
  struct CItems : Pollux::Containers::IConstValueVector<int> {
    int GetCount() const override { return static_cast<int>(items.size()); }
    int GetValue(int index) const override { return items[static_cast<size_t>(index)]; }
    std::vector<int> items;
  };
  struct CFolders : Pollux::Containers::IConstVector<IFolder<int>> {
    int GetCount() const override { return static_cast<int>(folders.size()); }
    const IFolder<int>* GetAt(int index) const override { return folders[static_cast<size_t>(index)].get(); }
    std::vector<std::unique_ptr<CCountingFolder>> folders;
  };
  std::string m_name;
  CItems m_items;
  CFolders m_subFolders;
};

// Replaces the base's empty answers, including its null user lists, with lists the test fills.
// RefreshPresets() only counts, so the contents change only when the test changes them.
class CMenuPresets : public CFakePresets {
 public:
  const Pollux::Containers::IConstVector<IPreset>& GetFactoryPresets() const override { return factory; }
  const Pollux::Containers::IFolder<int>& GetFactoryPresetsFolder() const override { return factoryFolder; }
  // The caller shares ownership of the same list the test edits: presets added later show up in
  // it, and it stays alive if the test puts another list in its place.
  std::shared_ptr<const Pollux::Containers::IConstVector<IPreset>> GetUserPresets() const override { return user; }
  std::shared_ptr<const Pollux::Containers::IFolder<int>> GetUserPresetsFolder() const override { return userFolder; }
  void RefreshPresets() override { ++refreshes; }

  CTestPresetList factory;
  CCountingFolder factoryFolder{"Factory"};
  std::shared_ptr<CTestPresetList> user = std::make_shared<CTestPresetList>();
  std::shared_ptr<CCountingFolder> userFolder = std::make_shared<CCountingFolder>("User");
  int refreshes = 0;
};

// SetUp() puts only the data paths on the table; a test that needs menuPresets or product has to
// attach them itself.
class MenuFixture : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    // Replaces the plain editor the base made. The report switch and the log belong to the editor
    // object, so both are set again. After a call to NewEditor() the editor is a plain one and
    // Editor() must not be used.
    editor.reset(new CMenuEditor);
    editor->GetSkinWindow().SetShowParseReport(false);
    editor->SetMessageLog(&log);
    table.SetDataPaths(&dataPaths);
    Win32TestDriver::ClearShellExecuteCalls();
  }
  void TearDown() override {
    // Closes the editor before the shell calls are cleared; the base's own reset then finds
    // nothing left to delete.
    editor.reset();
    Win32TestDriver::ClearShellExecuteCalls();
    EditorFixture::TearDown();
  }
  // The cast is unchecked and relies on the editor made in SetUp().
  CMenuEditor& Editor() { return static_cast<CMenuEditor&>(*editor); }
  // Opens the editor on a plain skin.
  void OpenEditor() { ASSERT_TRUE(OpenWith("<SKIN width='120' height='80'/>")); }
  // The tree the last pop-up menu showed.
  static std::string LastMenu() {
    // Searches from the newest call backwards, so a message box shown after the menu does not hide
    // it. Without any menu the fixed text makes a failed comparison readable.
    const std::vector<Win32TestDriver::ModalCall> calls = Win32TestDriver::GetModalCalls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->kind == Win32TestDriver::ModalKind::PopupMenu) return it->text;
    return "(no menu)";
  }
  // Has to be called before the menu opens, since the answer must be ready when the modal call
  // asks for it.
  static void ChooseMenuPath(const std::string& path) {
    Win32TestDriver::ModalAnswer answer;
    answer.kind = Win32TestDriver::ModalKind::PopupMenu;
    answer.text = path;
    Win32TestDriver::ScriptModalAnswer(answer);
  }
  // Keeps only the file of each call made since the list was last cleared, which SetUp() does.
  static std::vector<std::string> ShellTargets() {
    std::vector<std::string> targets;
    for (const auto& call : Win32TestDriver::GetShellExecuteCalls()) targets.push_back(call.file);
    return targets;
  }
  // Writes through the Linux path but returns the Windows path of the same file, the form the
  // plug-in's paths take. A failed write marks the test as failed, yet the path is still returned.
  std::string ScratchFile(const std::string& name, const std::string& text) {
    EXPECT_TRUE(Tests::WriteFileBytes(scratch.LinuxPath() + "/" + name, text));
    return scratch.WindowsPath() + "\\" + name;
  }

  CMenuTestPaths dataPaths;
  CMenuPresets menuPresets;
  Pollux::DataModel::Objects::CProductInfo product{"Tessaly Audio", "Tracewell", "2.0.1", "2026 Tessaly Audio",
                                                   "An oscilloscope"};
};

}  // namespace EditorTest
