// A library group with one type whose processes have three controls and a
// view holding a process control view per control, each with an editor that
// counts the control view's refreshes, created through the group as the host
// creates them; the plug-in's resource file holds the custom views' patterns,
// a dialog template and its item list.
#pragma once

#include "host/library/controls/PluginControl.h"
#include "host/library/entry/LibraryEntry.h"
#include "host/library/group/ProcessGroup.h"
#include "host/library/process/Process.h"
#include "host/library/types/ProcessType.h"
#include "host/library/utilities/HostQueries.h"
#include "host/tdm/DSIAccess.h"
#include "host/views/controls/ControlView.h"
#include "host/views/dialogs/DialogView.h"
#include "tests/host/views/support/TestEditors.h"
#include "hostdriver/Cards.h"
#include "hostdriver/Drawing.h"
#include "hostdriver/Engine.h"
#include "hostdriver/Extension.h"
#include "tests/host/library/support/PlugInResources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace process_test {

constexpr uint32_t kTypeID = MakeOSType('T', 'e', 's', 't');
constexpr OSType kControlIds[3] = {MakeOSType('c', 't', 'l', '1'), MakeOSType('c', 't', 'l', '2'),
                                   MakeOSType('c', 't', 'l', '3')};

// What the next process made does differently.
struct ProcessOptions {
  bool defaultView = false;              // the library's dialog view
  int16_t dialogId = 1;                  // its template
  bool sameNames = false;                // the third control named as the first
  std::vector<uint8_t> pageTable;        // answered for every key when not empty
  std::vector<std::string> otherTokens;  // filled by HandleOtherToken
};

class TestProcess : public CProcess {
 public:
  explicit TestProcess(ProcessOptions& options) : options_(options) {
    AddControl(new CPluginControl_Discrete(kControlIds[0], "Alpha", 0, 10, 5, true));
    AddControl(
        new CPluginControl_OnOff(kControlIds[1], "Beta", 0, true, "A long text for the on state, forty chars", "Off"));
    AddControl(new CPluginControl_Discrete(kControlIds[2], options.sameNames ? "Alpha" : "Gamma", 0, 100, 0, false));
  }
  int32_t GetNumInputs(int16_t* count) override {
    *count = 2;
    return 0;
  }
  int32_t GetNumOutputs(int16_t* count) override {
    *count = 2;
    return 0;
  }
  CPlugInView* CreateView() override {
    if (options_.defaultView) {
      auto* dialog = static_cast<CDialogView*>(CProcess::CreateView());
      dialog->SetDialogId(options_.dialogId);
      return dialog;
    }
    auto* root = new CPlugInView;
    for (OSType id : kControlIds) {
      auto* view = new CProcessControlView;
      view->SetId(id);
      view->SetEnabled(true);
      root->AddSubView(view, false);
    }
    // The editors join their control views when the view opens.
    for (int i = 0; i < 3; ++i) {
      editors_[i] = new CountingEditor(kControlIds[i]);
      root->AddSubView(editors_[i], false);
    }
    return root;
  }
  PageTable GetPageTable(uint32_t key) override {
    if (options_.pageTable.empty()) return CProcess::GetPageTable(key);
    return {options_.pageTable.data(), static_cast<int32_t>(options_.pageTable.size())};
  }
  int32_t HandleOtherToken(SFicSDSToken* token) override {
    const uint32_t codes[2] = {token->type, token->subType};
    std::string text;
    for (uint32_t code : codes)
      for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>(code >> shift);
    options_.otherTokens.push_back(text);
    return 0;
  }

  CProcessControlView* ControlView(int32_t index) {
    return static_cast<CProcessControlView*>(GetView()->FindView(kControlIds[index - 1]));
  }
  // How often the control view told its editors that the value changed,
  // after the first time, when the editor joined it.
  int Refreshes(int32_t index) const { return editors_[index - 1]->valueChanges - 1; }

 private:
  ProcessOptions& options_;
  CountingEditor* editors_[3] = {};
};

class TestType : public CProcessType {
 public:
  explicit TestType(ProcessOptions& options) : options_(options) {}
  int32_t GetTypeID(uint32_t* typeID) override {
    *typeID = kTypeID;
    return 0;
  }
  int32_t GetTypeInputCount(int32_t, int16_t* count) override {
    *count = 2;
    return 0;
  }
  int32_t GetTypeOutputCount(int32_t, int16_t* count) override {
    *count = 2;
    return 0;
  }
  int32_t CreateProcess(int32_t* instance) override {
    int32_t reference = 1;
    while (FindProcess(reference) != nullptr) ++reference;
    auto* process = new TestProcess(options_);
    process->SetOwnerType(this);
    process->SetTypeIndex(GetIndex());
    process->SetInstanceIndex(reference);
    try {
      process->Initialize();
    } catch (const CDAEError& error) {
      process->ResetInstance();
      delete process;
      return error.GetCode();
    }
    Processes().Add(process);
    *instance = reference;
    return 0;
  }

 private:
  ProcessOptions& options_;
};

class TestGroup : public CProcessGroup {
 public:
  static inline ProcessOptions* options = nullptr;
  int32_t CreateProcessTypes() override {
    AddProcessType(new TestType(*options));
    return 0;
  }
  int32_t GetGroupNameOfLength(char* text, int32_t) override {
    text[0] = 0;
    return 0;
  }
  int32_t GetTypeIdentifiers(int32_t, uint32_t*, uint32_t*, uint32_t*) override { return 0; }
};

inline CProcessGroupInterface* MakeTestGroup() { return new TestGroup; }

inline HostResources::Resource Resource(OSType type, int16_t id, std::vector<uint8_t> data) {
  HostResources::Resource resource;
  resource.type = type;
  resource.id = id;
  resource.data = std::move(data);
  return resource;
}

// Signed 16-bit values as the host's resources hold them (native order).
inline std::vector<uint8_t> Shorts(const std::vector<int16_t>& values) {
  std::vector<uint8_t> bytes(values.size() * 2);
  if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDSIAccessLayer();
    HostTestDriver::ResetCards();
    HostTestDriver::ResetEngineServices();
    HostTestDriver::ResetDrawing();
    ForgetHostPisiService();
    // A dialog template at (40, 40, 240, 340) whose item list is 128, which
    // holds one user item at (10, 10, 30, 50).
    std::vector<int16_t> dialog(10, 0);
    dialog[0] = 40, dialog[1] = 40, dialog[2] = 240, dialog[3] = 340, dialog[9] = 128;
    std::vector<uint8_t> items = Shorts({0, 0, 0, 10, 10, 30, 50});
    items.insert(items.end(), {0, 0});  // type: user item; no data
    TestGroup::options = &options_;
    previous_ = SetProcessGroupFactory(&MakeTestGroup);
    // Opening the library makes its group.
    resources_ = std::make_unique<ScratchPlugInResources>(std::vector<HostResources::Resource>{
        Resource(MakeOSType('p', 'p', 'a', 't'), 1001, {0, 1, 0, 0, 0, 0, 0, 0x1C}),
        Resource(MakeOSType('p', 'p', 'a', 't'), 1002, {0, 1, 0, 0, 0, 0, 0, 0x1C}),
        Resource(MakeOSType('D', 'L', 'O', 'G'), 1, Shorts(dialog)),
        Resource(MakeOSType('D', 'I', 'T', 'L'), 128, items)});
    ASSERT_NE(GetLibraryGroup(), nullptr);
  }
  void TearDown() override {
    // Deleting the last instance closes the resource file and the shared-data objects.
    auto& processes = Group().FindProcessType(kTypeID).Processes();
    while (processes.Size() > 0) Group().DeleteInstance(kTypeID, processes.ElementAt(0)->GetInstanceIndex());
    resources_.reset();  // closes the library with its group
    DestroyProcessGroup();
    SetProcessGroupFactory(previous_);
    EXPECT_EQ(HostTestDriver::LiveSharedDataObjectCount(), 0);
    EXPECT_EQ(HostTestDriver::ReservedNameCount(), 0);
    HostTestDriver::ResetEngineServices();
    HostTestDriver::ResetDrawing();
    HostTestDriver::ResetExtension();
    ForgetHostPisiService();
    ResetDSIAccessLayer();
  }

  CProcessGroup& Group() { return *static_cast<CProcessGroup*>(GetLibraryGroup()); }
  // Creates an instance through the group and answers its process.
  TestProcess& Create() {
    int32_t reference = 0;
    EXPECT_EQ(Group().CreateInstance(kTypeID, &reference), 0);
    return InstanceOf(reference);
  }
  TestProcess& InstanceOf(int32_t reference) {
    return *static_cast<TestProcess*>(Group().FindProcessType(kTypeID).FindProcess(reference));
  }

  ProcessOptions options_;

 private:
  std::unique_ptr<ScratchPlugInResources> resources_;
  ProcessGroupFactory previous_ = nullptr;
};

}  // namespace process_test
