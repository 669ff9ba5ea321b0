// What the editor tests build around an editor: recording stand-ins of the
// plug-in side of a connections table (model, presets, history), a plain
// host window with a second one to move into, skins in a scratch folder and
// the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Value.h"
#include "core/serialization/HistoryManager.h"
#include "core/system/MessageLog.h"
#include "gui/widgets/AdapterRegistry.h"
#include "plugin/connections/PluginGUIDeletion.h"
#include "plugin/editor/AudioPluginSkinGUI.h"
#include "plugin/model/AudioPluginModel.h"
#include "plugin/presets/PresetsManager.h"
#include "skin/model/ObjectLookup.h"
#include "skin/model/SkinModel.h"
#include "testdriver/Clock.h"
#include "testdriver/ModalScript.h"
#include "testdriver/Paths.h"
#include "tests/plugin/support/InstanceFixtures.h"
#include "tests/plugin/support/PluginConnectionsFakes.h"
#include "tests/support/BmpFiles.h"

namespace EditorTest {

using Pollux::Audio::Plugin::CAudioPluginSkinGUI;

struct CCounter : Pollux::Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

// A plug-in model without skin models whose events count their listeners.
class CRecordingPluginModel : public Pollux::Audio::Plugin::IAudioPluginModel, public Pollux::Core::CEnable {
 public:
  const Pollux::AppEngine::ISkinModel* GetModel() const override { return nullptr; }
  Pollux::AppEngine::ISkinModel* GetModel() override { return nullptr; }
  const Pollux::AppEngine::ISkinModel* GetSharedModel() const override { return nullptr; }
  Pollux::AppEngine::ISkinModel* GetSharedModel() override { return nullptr; }
  Pollux::Core::IEventProvider& GetPersistentChangedEvent() const override { return changed; }
  Pollux::Core::IEventProvider& GetPersistentNotifyEvent() const override { return notify; }
  int Listeners() const { return changed.GetListenerCount() + notify.GetListenerCount(); }

  mutable Pollux::Core::CEventProvider changed;
  mutable Pollux::Core::CEventProvider notify;
};

// Presets whose current name the test sets; counts the name reads.
class CFakePresets : public Pollux::Audio::Plugin::IPresetsManager {
 public:
  const Pollux::Containers::IConstVector<Pollux::Audio::Plugin::IPreset>& GetFactoryPresets() const override {
    return m_none;
  }
  const Pollux::Containers::IFolder<int>& GetFactoryPresetsFolder() const override { return *m_folder; }
  std::shared_ptr<const Pollux::Containers::IConstVector<Pollux::Audio::Plugin::IPreset>> GetUserPresets()
      const override {
    return nullptr;
  }
  std::shared_ptr<const Pollux::Containers::IFolder<int>> GetUserPresetsFolder() const override { return nullptr; }
  void RefreshPresets() override {}
  Pollux::Core::CCharString GetCurrentPresetName() const override {
    ++nameReads;
    return Pollux::Core::CCharString(name.c_str());
  }
  void LoadPreviousPreset() override {}
  void LoadNextPreset() override {}
  Pollux::Core::IEventProvider& GetPresetChangedEvent() const override { return changed; }
  bool SavePreset(const char*) override { return false; }
  bool LoadPreset(const char*) override { return false; }
  bool SaveAsDefaultPreset() override { return false; }
  bool LoadDefaultPreset() override { return false; }
  void ResetDefaultPreset() override {}

  std::string name = "Init";
  mutable int nameReads = 0;
  mutable Pollux::Core::CEventProvider changed;

 private:
  struct CNoPresets : Pollux::Containers::IConstVector<Pollux::Audio::Plugin::IPreset> {
    int GetCount() const override { return 0; }
    const Pollux::Audio::Plugin::IPreset* GetAt(int) const override { return nullptr; }
  } m_none;
  const Pollux::Containers::IFolder<int>* m_folder = nullptr;
};

// Counts the steps and synchronisations.
class CFakeHistory : public Pollux::Serialization::IHistoryManager {
 public:
  bool CanRedo() const override { return false; }
  bool CanUndo() const override { return steps > 0; }
  void Redo() override {}
  void Undo() override {}
  void SaveState() override { ++steps; }
  void UpdateState() override { ++updates; }
  void Clear() override {}
  Pollux::Core::IEventProvider& GetCanRedoChangedEvent() override { return redoChanged; }
  Pollux::Core::IEventProvider& GetCanUndoChangedEvent() override { return undoChanged; }

  int steps = 0;
  int updates = 0;
  Pollux::Core::CEventProvider redoChanged, undoChanged;
};

struct CRecordingLog : Pollux::Core::IMessageLog {
  void AddMessage(int type, const char* text, unsigned int) override {
    if (type == kError) errors.push_back(text);
  }
  std::vector<std::string> errors;
};

inline void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Two plain host windows, default settings whose skin file the test writes,
// the plug-in objects a table may point to, and one editor. The virtual clock runs; parse reports are not shown.
class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Win32TestDriver::UseVirtualClock(true);
    Win32TestDriver::ResetModalScript();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hInstance = kInstance();
    wc.lpszClassName = kHostClass;
    RegisterClassA(&wc);
    host = CreateWindowExA(0, kHostClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, kInstance(),
                           nullptr);
    otherHost = CreateWindowExA(0, kHostClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                kInstance(), nullptr);
    settings.reset(new Pollux::Audio::Plugin::CAudioPluginDefaultSettings(&paths));
    table.SetDefaultSettings(settings.get());
    NewEditor();
  }
  void TearDown() override {
    editor.reset();
    DestroyWindow(host);
    DestroyWindow(otherHost);
    Pollux::GUI::ReleaseRegisteredAdapters();
    UnregisterClassA(kHostClass, kInstance());
    Win32TestDriver::ResetModalScript();
    Win32TestDriver::UseVirtualClock(false);
  }

  void NewEditor() {
    editor.reset(new CAudioPluginSkinGUI);
    editor->GetSkinWindow().SetShowParseReport(false);
    editor->SetMessageLog(&log);
  }
  // Writes the skin and makes it the global skin file of the next
  // connection.
  std::string WriteSkin(const std::string& text, const std::string& file = "skin.xml") {
    EXPECT_TRUE(Tests::WriteFileBytes(scratch.LinuxPath() + "/" + file, text));
    const std::string path = scratch.WindowsPath() + "\\" + file;
    settings->SetSkinFile(path.c_str());
    return path;
  }
  void Connect() { editor->SetConnections(&table); }
  // Connects with the skin and opens the editor in the host window.
  bool OpenWith(const std::string& skin) {
    WriteSkin(skin);
    Connect();
    return editor->Open(host);
  }
  void Advance(uint32_t ms) {
    Win32TestDriver::AdvanceVirtualClock(ms);
    Pump();
  }
  Pollux::AppEngine::ISkinModel& Model() { return editor->GetSkinWindow().GetSkinUI().GetSkinModel(); }
  template <class I>
  I* Find(const char* id) {
    return Pollux::AppEngine::GetObjectAs<I>(Model().GetObjects(), id, false);
  }
  bool SkinLoaded() const { return editor->GetSkinWindow().IsSkinLoaded(); }

  static HINSTANCE kInstance() { return reinterpret_cast<HINSTANCE>(0x9B20); }
  static constexpr const char* kHostClass = "EditorTestHost";

  Win32TestDriver::ScratchFolder scratch;
  HWND host = nullptr;
  HWND otherHost = nullptr;
  Tests::CTestDataPaths paths;
  std::unique_ptr<Pollux::Audio::Plugin::CAudioPluginDefaultSettings> settings;
  Pollux::Audio::Plugin::CGUIConnections table;
  CRecordingLog log;
  // What tables may point to; they outlive the editor.
  CRecordingPluginModel model;
  CFakePresets presets;
  CFakeHistory history;
  Tests::CFakeMIDIController controller;
  // Its owner deletes it as the plug-in's internals do: inside a dispatch,
  // once no code of it can run.
  std::unique_ptr<CAudioPluginSkinGUI, Pollux::Audio::Plugin::CPluginGUIDeleter> editor;
};

}  // namespace EditorTest
