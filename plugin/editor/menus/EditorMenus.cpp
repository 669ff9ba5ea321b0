// The editor's two pop-up menus (the main menu and the presets menu) and the
// commands that open things outside the editor: the manual, the legal
// information folder and the maker's web pages. Both menus are built anew
// at every opening; their entries run inside Track, while the menu's own
// short-lived actions still exist.
#include <memory>

#include "core/system/FileSystem.h"
#include "datamodel/actions/Action.h"
#include "datamodel/actions/ActionWrapper.h"
#include "gui/menus/Menus.h"
#include "plugin/editor/AudioPluginSkinGUI.h"
#include "plugin/presets/PresetsManager.h"

#include <windows.h>

namespace Pollux {
namespace Audio {
namespace Plugin {

using DataModel::Objects::CAction;
using DataModel::Objects::TActionWrapper;

namespace {

constexpr const char* kNone = "(None)";

// The command of a preset entry: loads that preset through the editor.
class CPresetEntryCommand : public Core::ICommand {
 public:
  // The loader comes as a member pointer because access is checked where the pointer is formed,
  // inside the editor; this class can then call it without being a friend.
  CPresetEntryCommand(CAudioPluginSkinGUI& editor, const IPreset* preset, void (CAudioPluginSkinGUI::*load)(const IPreset*))
      : m_editor(&editor), m_preset(preset), m_load(load) {}
  void Execute() override { (m_editor->*m_load)(m_preset); }

 private:
  CAudioPluginSkinGUI* m_editor;
  // Not owned. The preset has to stay alive until the menu holding this entry is gone.
  const IPreset* m_preset;
  void (CAudioPluginSkinGUI::*m_load)(const IPreset*);
};

Core::C2DPoint MousePosition() {
  // The zeros remain as the position if GetCursorPos fails. The result is in screen coordinates.
  POINT cursor{0, 0};
  GetCursorPos(&cursor);
  return Core::C2DPoint(cursor.x, cursor.y);
}

// The action's name is the menu text.
std::unique_ptr<TActionWrapper<CAudioPluginSkinGUI>> MakeMenuAction(CAudioPluginSkinGUI* editor,
                                                                   void (CAudioPluginSkinGUI::*command)(),
                                                                   const char* name) {
  // The caller keeps the action. Menus receive it with a false flag, so it must be declared before
  // the menu and outlive it.
  std::unique_ptr<TActionWrapper<CAudioPluginSkinGUI>> action(new TActionWrapper<CAudioPluginSkinGUI>(editor, command));
  action->GetActionInfo().SetName(name);
  return action;
}

}  // namespace

// ------------------------------------------------------------------ menus

void CAudioPluginSkinGUI::OpenMenu() {
  auto setPresetSkin = MakeMenuAction(this, &CAudioPluginSkinGUI::SetPresetSkin, "Set Preset Skin...");
  auto useGlobalSkin = MakeMenuAction(this, &CAudioPluginSkinGUI::UseGlobalSkin, "Use Global Skin");
  // The entry can be chosen only while the preset has its own skin; once the global skin is in use
  // it is greyed and, further down, ticked.
  useGlobalSkin->SetEnabled(!m_useGlobalSkin);
  auto presetSettings = MakeMenuAction(this, &CAudioPluginSkinGUI::OpenPresetSettings, "Preset Settings...");
  auto globalSettings = MakeMenuAction(this, &CAudioPluginSkinGUI::OpenGlobalSettings, "Global Settings...");
  auto skinsPage = MakeMenuAction(this, &CAudioPluginSkinGUI::OpenSkinsWebPage, "Get More Skins");

  // The presets submenu lives until the pop-up menu, which only detaches it,
  // has gone.
  GUI::CMenu presetsMenu("Presets");
  GUI::CPopupMenu menu;
  // Read before the preset folders are scanned, so the menu opens where the pointer was at the
  // request even if it moves meanwhile.
  const Core::C2DPoint point = MousePosition();
  // Items are addressed by position and separators count. Without presets the order is "Set Preset
  // Skin..." 0, "Use Global Skin" 1; the submenu and its separator push the latter to 3. Anything
  // new placed above it must change these numbers.
  int useGlobalSkinPosition = 1;
  if (m_connections.GetPresetsManager() != nullptr) {
    FillPresetsMenu(presetsMenu);
    menu.AddSubMenu(&presetsMenu, false);
    menu.AddSeparator();
    useGlobalSkinPosition = 3;
  }
  menu.AddItem(setPresetSkin.get(), false);
  menu.AddItem(useGlobalSkin.get(), false);
  menu.AddSeparator();
  // Undo and redo may be absent. They stand below "Use Global Skin", so leaving them out does not
  // shift its position.
  if (m_undoAction) menu.AddItem(m_undoAction.get(), false);
  if (m_redoAction) menu.AddItem(m_redoAction.get(), false);
  menu.AddSeparator();
  menu.AddItem(presetSettings.get(), false);
  menu.AddItem(globalSettings.get(), false);
  menu.AddSeparator();
  Core::CCharString path;
  GetManualPath(path);
  // The manual is offered only when its path is known and the file is there.
  if (path.GetLength() > 0 && CoreUtilities::FileExists(path.GetCString())) menu.AddItem(&m_manualAction, false);
  menu.AddItem(&m_productWebPageAction, false);
  menu.AddItem(skinsPage.get(), false);
  menu.AddSeparator();
  // Both lookups share this buffer, and GetLegalFolder writes nothing when there are no data
  // paths; clearing it makes the test below depend on the legal path alone.
  path.SetText("");
  GetLegalFolder(path);
  if (path.GetLength() > 0 && CoreUtilities::FileExists(path.GetCString()))
    menu.AddItem(&m_legalInformationAction, false);
  menu.AddItem(&m_aboutAction, false);
  menu.SetItemChecked(useGlobalSkinPosition, m_useGlobalSkin);
  menu.Track(m_skinWindow, point);
}

void CAudioPluginSkinGUI::OpenPresetsMenu() {
  GUI::CPopupMenu menu;
  // Taken before filling, which rescans the presets and may take a while.
  const Core::C2DPoint point = MousePosition();
  FillPresetsMenu(menu);
  menu.Track(m_skinWindow, point);
}

// Expects an empty menu, because the placeholder is greyed by position 0. Factory presets go into
// a submenu of their own, while the user's folders and presets are placed directly in the given
// menu.
void CAudioPluginSkinGUI::FillPresetsMenu(GUI::IMenu& menu) {
  IPresetsManager* presets = m_connections.GetPresetsManager();
  if (presets == nullptr) return;
  const Containers::IConstVector<IPreset>& factoryPresets = presets->GetFactoryPresets();
  const bool anyFactoryPreset = factoryPresets.GetCount() > 0;
  {
    // The user presets as they were before the rescan below.
    std::shared_ptr<const Containers::IConstVector<IPreset>> userPresets = presets->GetUserPresets();
    // The placeholder is needed only when neither kind of preset exists. The enclosing braces give
    // up this hold on the old set before the rescan.
    if (!anyFactoryPreset && (userPresets == nullptr || userPresets->GetCount() == 0)) {
      menu.AddTextItem(kNone);
      menu.SetItemEnabled(0, false);
    }
  }
  if (anyFactoryPreset) AddPresetFolderMenu(menu, presets->GetFactoryPresetsFolder(), factoryPresets);
  presets->RefreshPresets();
  // The entries point into this set; the manager keeps a set someone holds
  // intact, and the menu is gone before the caller lets go of it.
  std::shared_ptr<const Containers::IConstVector<IPreset>> userPresets = presets->GetUserPresets();
  std::shared_ptr<const Containers::IFolder<int>> userFolder = presets->GetUserPresetsFolder();
  if (userPresets != nullptr && userFolder != nullptr) {
    // The entries keep bare preset pointers and are chosen in Track, after this method has
    // returned, so a member has to hold the set; the local pointer would end too early.
    m_menuUserPresets = userPresets;
    FillPresetFolderMenu(menu, *userFolder, *userPresets);
  }
  menu.AddSeparator();
  // Loading and saving need an object whose state can be serialized; without one these entries are
  // left out.
  if (m_connections.GetStateSerializable() != nullptr) {
    menu.AddItem(&m_loadPresetAction, false);
    menu.AddItem(&m_savePresetAction, false);
    menu.AddSeparator();
    menu.AddItem(&m_saveAsDefaultPresetAction, false);
    menu.AddItem(&m_resetDefaultPresetAction, false);
  }
}

// Works in recursion with FillPresetFolderEntries: this method makes the submenu for one folder,
// and that one calls back here for each subfolder, so the menu nests as deep as the folders do.
void CAudioPluginSkinGUI::AddPresetFolderMenu(GUI::IMenu& menu, const Containers::IFolder<int>& folder,
                                              const Containers::IConstVector<IPreset>& presets) {
  auto* subMenu = new GUI::CMenu(folder.GetName());
  menu.AddSubMenu(subMenu, true);
  const Containers::IConstVector<Containers::IFolder<int>>& subFolders = folder.GetSubFolders();
  const Containers::IConstValueVector<int>& items = folder.GetItems();
  // An empty folder still gets its submenu, with a greyed placeholder at position 0.
  if (subFolders.GetCount() == 0 && items.GetCount() == 0) {
    subMenu->AddTextItem(kNone);
    subMenu->SetItemEnabled(0, false);
    return;
  }
  FillPresetFolderEntries(*subMenu, subFolders, items, presets);
}

void CAudioPluginSkinGUI::FillPresetFolderMenu(GUI::IMenu& menu, const Containers::IFolder<int>& folder,
                                               const Containers::IConstVector<IPreset>& presets) {
  FillPresetFolderEntries(menu, folder.GetSubFolders(), folder.GetItems(), presets);
}

// Subfolders come first, then the presets. The items are indexes into the complete preset list,
// which is passed unchanged to every level, and not positions within the folder.
void CAudioPluginSkinGUI::FillPresetFolderEntries(GUI::IMenu& menu,
                                                  const Containers::IConstVector<Containers::IFolder<int>>& subFolders,
                                                  const Containers::IConstValueVector<int>& items,
                                                  const Containers::IConstVector<IPreset>& presets) {
  const int folderCount = subFolders.GetCount();
  for (int i = 0; i < folderCount; ++i) {
    if (const Containers::IFolder<int>* subFolder = subFolders.GetAt(i)) AddPresetFolderMenu(menu, *subFolder, presets);
  }
  const int presetCount = presets.GetCount();
  const int itemCount = items.GetCount();
  for (int i = 0; i < itemCount; ++i) {
    const int index = items.GetValue(i);
    // Indexes that do not fit the list are skipped. With 5 presets, the items 4, 5 and -1 give one
    // entry, for preset 4.
    if (index < 0 || index >= presetCount) continue;
    const IPreset* preset = presets.GetAt(index);
    if (preset == nullptr) continue;
    // Nothing here keeps the entry: the true flags hand the command to the action and the action
    // to the menu, so both last as long as the menu does.
    auto* entry = new CAction(new CPresetEntryCommand(*this, preset, &CAudioPluginSkinGUI::LoadPresetEntry), true);
    entry->GetActionInfo().SetName(preset->GetName());
    menu.AddItem(entry, true);
  }
}

// ------------------------------------------------------- shell openings

void CAudioPluginSkinGUI::GetManualPath(Core::CCharString& path) const {
  // Without data paths the text is left as it was, so callers pass an empty string and take an
  // empty result as "no manual".
  if (const IAudioPluginDataPath* paths = m_connections.GetDataPaths()) path.SetText(paths->GetManualPath());
}

void CAudioPluginSkinGUI::GetLegalFolder(Core::CCharString& path) const {
  if (const IAudioPluginDataPath* paths = m_connections.GetDataPaths()) path.SetText(paths->GetLegalPath());
}

void CAudioPluginSkinGUI::OpenManual() {
  Core::CCharString path;
  GetManualPath(path);
  // Only an existing manual goes to the shell.
  if (path.GetLength() == 0 || !CoreUtilities::FileExists(path.GetCString())) {
    ReportFailure("Editor: there is no user manual to open.");
    return;
  }
  CoreUtilities::OpenWithShell(path.GetCString());
}

void CAudioPluginSkinGUI::OpenLegalInformation() {
  Core::CCharString path;
  GetLegalFolder(path);
  // The test is repeated because the path can disappear after the menu was built. Unlike
  // OpenManual, this returns without a report.
  if (path.GetLength() == 0 || !CoreUtilities::FileExists(path.GetCString())) return;
  CoreUtilities::OpenWithShell(path.GetCString());
}

// The address is a constant, so no existence test is made as for the local paths.
void CAudioPluginSkinGUI::OpenProductWebPage() { CoreUtilities::OpenWithShell(kProductWebPage); }

void CAudioPluginSkinGUI::OpenSkinsWebPage() { CoreUtilities::OpenWithShell(kSkinsWebPage); }

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
