// The preset commands of the skin and the menus: loading and saving preset
// files through dialogs, the default preset, stepping through the presets,
// the MIDI settings of the preset, and the export of the factory presets.
// The presets belong to the presets manager; the editor asks for paths,
// reports failures and keeps its preset-modified flag and the undo history
// in step. A failed load or save leaves the flag as it was, so the edits
// are not taken for saved.
#include <cctype>
#include <string>

#include "core/system/FileSystem.h"
#include "core/system/Paths.h"
#include "gui/dialogs/FileDialogs.h"
#include "gui/dialogs/MessageBoxes.h"
#include "plugin/editor/AudioPluginSkinGUI.h"
#include "plugin/presets/PresetsManager.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

constexpr char kPresetFilterDescription[] = "Presets Files (*.preset)";
constexpr char kPresetFilterPattern[] = "*.preset";
constexpr char kSaveFailedText[] = "Could not save preset file.";
constexpr char kSaveFailedCaption[] = "Save Preset Error";
// Both export steps build the folder from this name, so the folder made in the first step is the
// one the later steps save into.
constexpr char kFactoryFolder[] = "Factory";

// Expects the part of a file name before its first dot, without trailing spaces. The comparison
// ignores ASCII case and covers the whole name: "com1" matches, "COM10" fails on its length and
// "COM0" on its digit.
bool IsReservedDeviceName(std::string base) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // char above 0x7F may have.
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const char* const kNames[] = {"CON", "PRN", "AUX", "NUL"};
  for (const char* name : kNames)
    if (base == name) return true;
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) && base[3] >= '1' &&
         base[3] <= '9';
}

}  // namespace

// Turns a preset's name into a single file name without extension that is never empty. Path
// separators, colons, control characters and bytes above 0x7F each become one underscore, so
// "Bass/Lead: 1" gives "Bass_Lead_ 1". A null name is treated as an empty one and gives "_".
std::string MakePresetFileName(const char* presetName) {
  std::string name;
  for (const char* p = presetName != nullptr ? presetName : ""; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // The test for c < 0x80 comes first so that the locale cannot let isalnum accept other bytes.
    const bool kept = (c < 0x80 && std::isalnum(c)) || c == ' ' || c == '-' || c == '_' || c == '(' || c == ')' ||
                      c == '.';
    name.push_back(kept ? static_cast<char>(c) : '_');
  }
  // Leading dots go, so neither "." nor ".." can come out as a path component. For a name of dots
  // alone the search gives npos, erase removes everything, and the next line supplies "_".
  name.erase(0, name.find_first_not_of('.'));
  if (name.empty()) return "_";
  const size_t dot = name.find('.');
  // Windows takes a device name for the device even with an extension or spaces after it, so only
  // the part before the first dot counts, with its trailing spaces cut off.
  std::string base = name.substr(0, dot);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  // The underscore goes in front of the first dot, or at the end when there is none: "con.lead"
  // becomes "con_.lead" and "NUL" becomes "NUL_".
  if (IsReservedDeviceName(base)) name.insert(dot == std::string::npos ? name.size() : dot, "_");
  return name;
}

void CAudioPluginSkinGUI::LoadPresetDialog() {
  IPresetsManager* presets = m_connections.GetPresetsManager();
  if (presets == nullptr) return;
  GUI::Dialogs::CFileOpenDialog dialog;
  dialog.SetTitle("Load Preset");
  // The paths are optional here: without them the dialog still opens, just with no starting place.
  if (const IAudioPluginDataPath* paths = m_connections.GetDataPaths()) {
    Core::CCharString initialPath(paths->GetUserPresetsPath());
    CoreUtilities::AppendPathComponent(initialPath, "Preset File");
    dialog.SetInitialPath(initialPath.GetCString());
  }
  dialog.AddFilter(kPresetFilterDescription, kPresetFilterPattern);
  char* chosen = nullptr;
  // When the dialog gives no file, the command ends before the flag or the history is touched.
  if (!dialog.Run(&m_skinWindow, chosen)) return;
  if (presets->LoadPreset(chosen)) {
    ClearPresetModified();
  } else {
    GUI::ShowErrorMessageBox(m_skinWindow.GetHandle(), "Could not load preset file. Invalid preset file.",
                             "Load Preset Error");
  }
  // The path comes back as an array that belongs to the caller. It is freed only after the presets
  // manager has used it, whether the load succeeded or not.
  delete[] chosen;
  ScheduleHistoryStep();
}

void CAudioPluginSkinGUI::SavePresetDialog() {
  IPresetsManager* presets = m_connections.GetPresetsManager();
  if (presets == nullptr) return;
  GUI::Dialogs::CFileSaveDialog dialog;
  dialog.SetTitle("Save Preset As");
  if (const IAudioPluginDataPath* paths = m_connections.GetDataPaths()) {
    Core::CCharString initialPath(paths->GetUserPresetsPath());
    // The current preset's name is the suggested file name, inside the user's presets folder.
    CoreUtilities::AppendPathComponent(initialPath, m_currentPresetName.GetCString());
    dialog.SetInitialPath(initialPath.GetCString());
  }
  dialog.AddFilter(kPresetFilterDescription, kPresetFilterPattern);
  dialog.SetDefaultExtension("preset");
  char* chosen = nullptr;
  if (!dialog.Run(&m_skinWindow, chosen)) return;
  if (presets->SavePreset(chosen)) {
    ClearPresetModified();
  } else {
    GUI::ShowErrorMessageBox(m_skinWindow.GetHandle(), kSaveFailedText, kSaveFailedCaption);
  }
  delete[] chosen;
  ScheduleHistoryStep();
}

void CAudioPluginSkinGUI::SaveAsDefaultPreset() {
  IPresetsManager* presets = m_connections.GetPresetsManager();
  if (presets == nullptr) return;
  if (presets->SaveAsDefaultPreset()) {
    ClearPresetModified();
  } else {
    GUI::ShowErrorMessageBox(m_skinWindow.GetHandle(), kSaveFailedText, kSaveFailedCaption);
  }
  ScheduleHistoryStep();
}

// Unlike the commands around it, this one leaves the preset-modified flag and the undo history
// alone.
void CAudioPluginSkinGUI::ResetDefaultPreset() {
  if (IPresetsManager* presets = m_connections.GetPresetsManager()) presets->ResetDefaultPreset();
}

void CAudioPluginSkinGUI::NextPreset() {
  IPresetsManager* presets = m_connections.GetPresetsManager();
  if (presets == nullptr) return;
  presets->LoadNextPreset();
  ClearPresetModified();
  ScheduleHistoryStep();
}

void CAudioPluginSkinGUI::PreviousPreset() {
  IPresetsManager* presets = m_connections.GetPresetsManager();
  if (presets == nullptr) return;
  presets->LoadPreviousPreset();
  ClearPresetModified();
  ScheduleHistoryStep();
}

void CAudioPluginSkinGUI::LoadPresetEntry(const IPreset* preset) {
  if (preset == nullptr) return;
  preset->Load();
  ClearPresetModified();
  ScheduleHistoryStep();
}

// Copies the default controller settings over those in use, inputs and outputs alike. All four
// objects are checked before the first write, so the reset happens completely or not at all.
void CAudioPluginSkinGUI::ResetPresetMIDISettings() {
  IMIDIController* controller = m_connections.GetMIDIController();
  IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
  Core::TIValue<bool>* inputDefault = m_connections.GetMIDIInputDefaultFlag();
  Core::TIValue<bool>* outputDefault = m_connections.GetMIDIOutputDefaultFlag();
  if (controller == nullptr || settings == nullptr || inputDefault == nullptr || outputDefault == nullptr) return;
  settings->GetInputCCSettings(controller->GetInputSettings());
  settings->GetOutputCCSettings(controller->GetOutputSettings());
  // The flags are raised only after the settings hold the defaults they vouch for.
  inputDefault->SetValue(true);
  outputDefault->SetValue(true);
  AddHistoryStep();
}

// Exports by loading each preset into the running plug-in and saving what is then loaded, one
// preset per posted step. With three presets, this call loads preset 0; the next steps save 0 and
// load 1, save 1 and load 2, then save 2 and stop.
void CAudioPluginSkinGUI::ExportFactoryPresets() {
  IPresetsManager* presets = m_connections.GetPresetsManager();
  const IAudioPluginDataPath* paths = m_connections.GetDataPaths();
  if (presets == nullptr || paths == nullptr || presets->GetFactoryPresets().GetCount() < 1) return;
  Core::CCharString folder(paths->GetUserPresetsPath());
  CoreUtilities::AppendPathComponent(folder, kFactoryFolder);
  if (!CoreUtilities::CreateFolderPath(folder.GetCString())) {
    ReportFailure("Editor: the folder for the factory presets could not be created.");
    return;
  }
  m_factoryExportIndex = 0;
  if (const IPreset* first = presets->GetFactoryPresets().GetAt(0)) first->Load();
  // Saved in the next step, once what the load posted has run.
  Post([](CAudioPluginSkinGUI& editor) { editor.ExportNextFactoryPreset(); });
}

// Saves the preset loaded by the step before, then loads the next and posts itself again. The
// connections are asked anew in each step, since time passes between posting and running.
void CAudioPluginSkinGUI::ExportNextFactoryPreset() {
  IPresetsManager* presets = m_connections.GetPresetsManager();
  const IAudioPluginDataPath* paths = m_connections.GetDataPaths();
  if (presets == nullptr || paths == nullptr) return;
  // Refreshes m_currentPresetName after the load, because the file below is named after it.
  PollPresetName();
  Core::CCharString folder(paths->GetUserPresetsPath());
  CoreUtilities::AppendPathComponent(folder, kFactoryFolder);
  Core::CCharString path(folder);
  CoreUtilities::AppendPathComponent(path, (MakePresetFileName(m_currentPresetName.GetCString()) + ".preset").c_str());
  // A second check on top of MakePresetFileName. A name that fails it costs only its own preset;
  // the chain goes on.
  if (CoreUtilities::IsPathInsideFolder(path.GetCString(), folder.GetCString())) {
    presets->SavePreset(path.GetCString());
  } else {
    ReportFailure("Editor: a factory preset's name gives no file inside the export folder.");
  }
  ++m_factoryExportIndex;
  const Containers::IConstVector<IPreset>& factory = presets->GetFactoryPresets();
  // The chain ends here, with the last factory preset still loaded in the plug-in.
  if (m_factoryExportIndex >= factory.GetCount()) return;
  if (const IPreset* next = factory.GetAt(m_factoryExportIndex)) next->Load();
  Post([](CAudioPluginSkinGUI& editor) { editor.ExportNextFactoryPreset(); });
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
