// The editor's part of a saved plug-in state, and the skin the current preset
// shows: the global skin, or a file of its own. A skin that does not load
// leads through a chain of fallbacks (a skin the user picks, the global skin,
// the factory default) with a message at each step.
#include <memory>
#include <vector>

#include "core/system/FileSystem.h"
#include "core/system/Paths.h"
#include "core/threads/AutoLock.h"
#include "gui/dialogs/FileDialogs.h"
#include "gui/dialogs/MessageBoxes.h"
#include "gui/services/ModalLoops.h"
#include "plugin/editor/AudioPluginSkinGUI.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

constexpr int kStateVersion = 1;
constexpr char kChooseSkinText[] = "Could not load skin. Please choose a valid skin file.";
constexpr char kErrorCaption[] = "Error";

// Reads the skin's values into a state without touching the skin model. An
// incremental state read over values still waiting to be applied adds its
// changes to them.
class CSkinStateReader : public Serialization::IDeSerialize {
 public:
  CSkinStateReader(AppEngine::CGUISkinWindow& window, AppEngine::CSkinModel::CState& state, bool waiting)
      : m_window(window), m_state(state), m_waiting(waiting) {}
  bool DeSerialize(Serialization::IReadDataStream& stream) override {
    if (m_waiting && stream.IsIncremental()) {
      stream.ReadObject("state", m_state);
      return true;
    }
    return m_window.ReadState(stream, m_state);
  }

 private:
  AppEngine::CGUISkinWindow& m_window;
  AppEngine::CSkinModel::CState& m_state;
  bool m_waiting;
};

// Writes values not yet applied as the skin window writes its own.
class CSkinStateWriter : public Serialization::ISerialize {
 public:
  CSkinStateWriter(const AppEngine::CGUISkinWindow& window, const AppEngine::CSkinModel::CState& state)
      : m_window(window), m_state(state) {}
  bool Serialize(Serialization::IWriteDataStream& stream) const override { return m_window.WriteState(stream, m_state); }

 private:
  const AppEngine::CGUISkinWindow& m_window;
  const AppEngine::CSkinModel::CState& m_state;
};

// Whether the chain tries file for the first time; records it. A file tried
// before has failed then (the chain ends at the first skin that loads), so
// it is not loaded again, however its path is spelt.
bool FirstTry(std::vector<Core::CCharString>& tried, const Core::CCharString& file) {
  for (const Core::CCharString& earlier : tried)
    if (CoreUtilities::IsSamePath(earlier.GetCString(), file.GetCString())) return false;
  tried.push_back(file);
  return true;
}

}  // namespace

// ------------------------------------------------------------------- state

bool CAudioPluginSkinGUI::Serialize(Serialization::IWriteDataStream& stream) const {
  Core::CAutoLock lock(m_guard->lock);
  if (!WriteState(stream)) ReportFailure("Editor: the skin's state could not be written.");
  return true;
}

bool CAudioPluginSkinGUI::WriteState(Serialization::IWriteDataStream& stream) const {
  stream.WriteInt("version", kStateVersion);
  stream.WriteBool("useDefault", m_useGlobalSkin);
  if (!m_useGlobalSkin) {
    // A skin of the data folder stays found when the folder moves.
    Core::CCharString path(m_skinFile);
    if (m_dataFolder.GetLength() > 0) CoreUtilities::MakePathRelative(path, m_dataFolder.GetCString());
    stream.WriteString("skinFile", path.GetCString());
  }
  stream.WriteBool("changedSincePresetLoaded", m_presetModified);
  // Values read and not yet applied are the ones the skin is about to show.
  if (m_deferredState && m_deferredState->hasSkinState)
    return stream.WriteObject("skin", CSkinStateWriter(m_skinWindow, m_deferredState->skinState));
  return stream.WriteObject("skin", m_skinWindow);
}

bool CAudioPluginSkinGUI::ReadSettings(Serialization::IReadDataStream& stream) {
  const Core::CCharString previousFile(m_skinFile);
  const bool previousUseGlobal = m_useGlobalSkin;
  int version = 0;
  if (!stream.ReadInt("version", version)) version = 0;
  bool useDefault = m_useGlobalSkin;
  const bool useDefaultRead = stream.ReadBool("useDefault", useDefault);
  if (useDefaultRead) m_useGlobalSkin = useDefault;
  char* text = nullptr;
  if (useDefaultRead && !useDefault && stream.ReadString("skinFile", text)) {
    Core::CCharString path;
    CoreUtilities::AttachPathBuffer(path, text);
    CoreUtilities::NormalizePath(path);
    CoreUtilities::MakePathAbsolute(path, m_dataFolder.GetCString());
    m_skinFile = path;
  }
  if (m_useGlobalSkin) GetGlobalSkinFile(m_skinFile);
  if (version >= 1) {
    bool modified = m_presetModified;
    if (stream.ReadBool("changedSincePresetLoaded", modified)) SetPresetModified(modified);
  }
  if (m_skinWindow.GetHandle() == nullptr) return false;
  if (m_useGlobalSkin != previousUseGlobal) return true;
  return !m_skinFile.Equals(previousFile);
}

void CAudioPluginSkinGUI::ReadSkinState(Serialization::IReadDataStream& stream) {
  if (ReadSettings(stream)) LoadSkinWithFallback();
  // A complete state without the skin's part empties the skin's values.
  if (!stream.ReadObject("skin", m_skinWindow) && !stream.IsIncremental()) {
    Serialization::CMemDataObject none;
    m_skinWindow.DeSerialize(none);
  }
}

bool CAudioPluginSkinGUI::DeSerialize(Serialization::IReadDataStream& stream) {
  Core::CAutoLock lock(m_guard->lock);
  if (!m_skinWindow.IsCreated()) {
    // Nothing shows: the choice and the values wait for the next Open.
    KeepDeferredValues();
    ReadSkinState(stream);
    return true;
  }
  // The skin shows: the windows and the skin model change on the GUI thread.
  // A state read before and not applied yet is on its way already; this one
  // joins it.
  const bool onItsWay = m_deferredState != nullptr;
  if (!onItsWay) m_deferredState.reset(new CTempState);
  CTempState& state = *m_deferredState;
  state.skinChanged = ReadSettings(stream) || state.skinChanged;
  const bool incremental = stream.IsIncremental();
  CSkinStateReader reader(m_skinWindow, state.skinState, state.hasSkinState);
  bool valuesRead = stream.ReadObject("skin", reader);
  if (!valuesRead && !incremental) {
    state.skinState.Clear();
    valuesRead = true;
  }
  if (valuesRead) {
    // Changes read over complete values leave them complete.
    state.incremental = incremental && (!state.hasSkinState || state.incremental);
    state.hasSkinState = true;
  }
  if (!state.skinChanged && !state.hasSkinState) {
    m_deferredState.reset();
  } else if (!onItsWay) {
    Post([](CAudioPluginSkinGUI& editor) { editor.ApplyDeferredState(); });
  }
  return true;
}

void CAudioPluginSkinGUI::ApplyDeferredState() {
  Core::CAutoLock lock(m_guard->lock);
  if (!m_deferredState) return;
  if (GUI::IsInModalLoop()) {
    // A command of the skin runs below this loop: a new skin would delete it.
    PostAfterModalLoops([](CAudioPluginSkinGUI& editor) { editor.ApplyDeferredState(); });
    return;
  }
  std::unique_ptr<CTempState> state(std::move(m_deferredState));
  if (state->skinChanged && m_skinWindow.IsCreated()) LoadSkinWithFallback();
  if (!m_skinWindow.IsCreated()) {
    // No skin shows (every one failed): the values wait for the next.
    m_deferredState = std::move(state);
    KeepDeferredValues();
  } else if (state->hasSkinState) {
    m_skinWindow.ApplyState(state->skinState, state->incremental);
  }
}

// ------------------------------------------------------------ skin choice

void CAudioPluginSkinGUI::SetGlobalSkinFile(const char* path) {
  IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings();
  if (settings == nullptr) return;
  settings->SetSkinFile(path);
  if (!settings->Save()) ReportFailure("Editor: the global preferences could not be saved.");
}

void CAudioPluginSkinGUI::GetFactoryDefaultSkinFile(Core::CCharString& path) const {
  if (IAudioPluginDefaultSettings* settings = m_connections.GetDefaultSettings()) settings->GetDefaultSkinFile(path);
}

bool CAudioPluginSkinGUI::LoadSkinWithFallback() {
  HWND owner = m_isolationWidget.GetHandle();
  if (m_skinFile.GetLength() == 0 || m_useGlobalSkin) {
    GetGlobalSkinFile(m_skinFile);
    m_useGlobalSkin = true;
  }
  // Each distinct file is loaded once: the preset's skin, the global skin and
  // the factory skin are often one file, and a refused skin may be costly.
  std::vector<Core::CCharString> tried;
  bool loaded = FirstTry(tried, m_skinFile) && LoadSkin();
  if (!loaded) {
    GUI::ShowErrorMessageBox(owner, kChooseSkinText, kErrorCaption);
    loaded = ChooseSkinDialog(&tried);
  }
  if (!loaded && !m_useGlobalSkin) {
    m_useGlobalSkin = true;
    GUI::ShowInfoMessageBox(owner, "Loading global skin.", "Information");
    GetGlobalSkinFile(m_skinFile);
    loaded = FirstTry(tried, m_skinFile) && LoadSkin();
    if (!loaded)
      GUI::ShowErrorMessageBox(owner, "Could not load global skin. Loading factory default skin instead.",
                               kErrorCaption);
  }
  if (!loaded) {
    GetFactoryDefaultSkinFile(m_skinFile);
    // The factory skin stands for the global skin unless it is the global
    // skin, which has just failed.
    Core::CCharString globalFile;
    GetGlobalSkinFile(globalFile);
    m_useGlobalSkin = !globalFile.Equals(m_skinFile);
    loaded = FirstTry(tried, m_skinFile) && LoadSkin();
    if (!loaded)
      GUI::ShowErrorMessageBox(owner, "Could not load factory default skin. Please reinstall the software.",
                               kErrorCaption);
  }
  if (loaded && m_useGlobalSkin) SetGlobalSkinFile(m_skinFile.GetCString());
  if (!loaded) {
    Core::CCharString text;
    text.Format("Editor: no skin could be loaded; the last tried was \"%s\".", m_skinFile.GetCString());
    ReportFailure(text.GetCString());
  }
  return loaded;
}

bool CAudioPluginSkinGUI::ChooseSkinDialog(std::vector<Core::CCharString>* tried) {
  const Core::CCharString initialPath(m_skinFile);
  for (;;) {
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.SetTitle(m_useGlobalSkin ? "Choose global skin" : "Choose skin for current preset");
    dialog.AddFilter("Skin Files (*.xml)", "*.xml");
    if (initialPath.GetLength() > 0 && CoreUtilities::FileExists(initialPath.GetCString()))
      dialog.SetInitialPath(initialPath.GetCString());
    char* chosen = nullptr;
    if (!dialog.Run(&m_isolationWidget, chosen)) return false;
    CoreUtilities::AttachPathBuffer(m_skinFile, chosen);
    // The user's choice always loads (the file may have been mended since).
    if (tried != nullptr) FirstTry(*tried, m_skinFile);
    if (LoadSkin()) return true;
    GUI::ShowErrorMessageBox(m_isolationWidget.GetHandle(), kChooseSkinText, kErrorCaption);
  }
}

void CAudioPluginSkinGUI::SetPresetSkin() {
  const Core::CCharString previousFile(m_skinFile);
  const bool previousUseGlobal = m_useGlobalSkin;
  const Core::C2DPoint position = m_skinWindow.GetPositionInParent();
  m_useGlobalSkin = false;
  if (!ChooseSkinDialog()) {
    // A chosen file that failed left the window without a skin.
    bool reloaded = false;
    if (!m_skinFile.Equals(previousFile)) {
      m_skinFile = previousFile;
      reloaded = LoadSkinWithFallback();
    }
    if (!reloaded) {
      m_useGlobalSkin = previousUseGlobal;
      return;
    }
  }
  m_useGlobalSkin = false;
  m_skinWindow.SetPosition(position);
  MarkPresetModified();
  AddHistoryStep();
}

void CAudioPluginSkinGUI::UseGlobalSkin() {
  if (m_useGlobalSkin) return;
  m_useGlobalSkin = true;
  const Core::CCharString previousFile(m_skinFile);
  GetGlobalSkinFile(m_skinFile);
  if (m_skinFile.Equals(previousFile)) return;
  LoadSkinWithFallback();
  MarkPresetModified();
  AddHistoryStep();
}

bool CAudioPluginSkinGUI::SetSkinFile(const char* path) {
  m_useGlobalSkin = false;
  m_skinFile.SetText(path);
  return LoadSkinWithFallback();
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
