// A settings dialog over working copies made here: two input and one output
// parameter by default, a last message refreshed by a manual timer, the skin
// path, the rate and the use-global flags. It opens in preset mode (no rate)
// or global mode (no use-global switches) for an owner window, and finds the
// native controls and the labels of a page.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/containers/DynamicCollection.h"
#include "datamodel/capture/CaptureParam.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/lightwidgets/TextLightWidget.h"
#include "plugin/binding/MIDICCMessageTimerProxy.h"
#include "plugin/editor/dialogs/PluginSettingsDialog.h"
#include "plugin/midi/MIDICCSetting.h"
#include "plugin/midi/MIDIController.h"
#include "testdriver/Clock.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/ModalScript.h"
#include "testdriver/User.h"
#include "tests/gui/widgets/support/WidgetTestSupport.h"
#include "tests/support/WindowQueries.h"
#include "tests/support/ManualTimerProvider.h"

namespace SettingsDialogTest {

using Pollux::Audio::Plugin::CMIDICCSetting;
using Pollux::Audio::Plugin::CPluginSettingsDialog;

// The parameters, owned, as the read-only vector the dialog takes.
class Params : public virtual Pollux::Containers::IConstVector<Pollux::DataModel::IConstCaptureParam> {
 public:
  explicit Params(int count) {
    for (int i = 0; i < count; ++i) m_items.emplace_back(new Pollux::DataModel::Objects::CCaptureParam());
  }
  int GetCount() const override { return static_cast<int>(m_items.size()); }
  const Pollux::DataModel::IConstCaptureParam* GetAt(int index) const override {
    return index >= 0 && index < GetCount() ? m_items[index].get() : nullptr;
  }
  Pollux::DataModel::Objects::CCaptureParam* GetItem(int index) { return m_items[index].get(); }

 private:
  std::vector<std::unique_ptr<Pollux::DataModel::Objects::CCaptureParam>> m_items;
};
using Settings = Pollux::CoreUtilities::TDynamicCollection<CMIDICCSetting, Pollux::Audio::Plugin::IMIDICCSetting>;

enum class Mode { Preset, Global };

using TestSupport::ClassOf;
using TestSupport::TextOf;

inline RECT ScreenRectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

inline POINT CentreOf(HWND window) {
  const RECT rect = ScreenRectOf(window);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The direct children of a window of one class (all with an empty name),
// top to bottom, then left to right.
inline std::vector<HWND> ChildrenOf(HWND parent, const char* className = "") {
  std::vector<HWND> found = TestSupport::ChildWindowsOf(parent, className);
  std::sort(found.begin(), found.end(), [](HWND a, HWND b) {
    const RECT ra = ScreenRectOf(a);
    const RECT rb = ScreenRectOf(b);
    return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
  });
  return found;
}

// The texts of the labels on a light-widget host.
inline std::vector<std::string> LabelsOf(Pollux::GUI::CLightWidgetAdapter& host) {
  std::vector<std::string> texts;
  Pollux::GUI::ILightWidget* root = host.GetRootLightWidget();
  std::unique_ptr<Pollux::Containers::I2WaysIterator<Pollux::GUI::ILightWidget>> it(root->CreateChildIterator());
  for (it->Reset(); !it->IsDone(); it->Next()) {
    if (auto* label = dynamic_cast<Pollux::GUI::LightWidgets::CTextLightWidget*>(it->GetCurrent())) {
      const char* text = label->GetText().GetValue();
      texts.push_back(text ? text : "");
    }
  }
  return texts;
}

inline bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class Fixture : public WidgetTest::WindowFixture {
 protected:
  void SetUp() override {
    WidgetTest::WindowFixture::SetUp();
    Win32TestDriver::UseVirtualClock(true);
    Win32TestDriver::ResetModalScript();
    // A modal loop left waiting fails the test instead of hanging it.
    Win32TestDriver::SetNeverBlocking(true);
    owner_ = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, 0, 300, 200);
    MakeParams(2, 1);
  }
  void TearDown() override {
    dialog_.reset();
    WidgetTest::Pump();
    Win32TestDriver::ClearIdleScripts();
    Win32TestDriver::ResetPointer();
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::ResetModalScript();
    Win32TestDriver::UseVirtualClock(false);
    WidgetTest::WindowFixture::TearDown();
  }

  // Parameters "In 0", "In 1" ... in dB from -24 to 12, and "Out 0" ... from
  // 0 to 1 without unit, each with a default setting.
  void MakeParams(int inputs, int outputs) {
    dialog_.reset();
    inputParams_ = std::make_unique<Params>(inputs);
    outputParams_ = std::make_unique<Params>(outputs);
    for (int i = 0; i < inputs; ++i)
      inputParams_->GetItem(i)->GetParamInfo().CopyFrom(Pollux::DataModel::Objects::CParamInfo(
          2, -24.0, 12.0, 0.0, ("In " + std::to_string(i)).c_str(), "dB", "", nullptr, nullptr));
    for (int i = 0; i < outputs; ++i)
      outputParams_->GetItem(i)->GetParamInfo().CopyFrom(Pollux::DataModel::Objects::CParamInfo(
          2, 0.0, 1.0, 0.0, ("Out " + std::to_string(i)).c_str(), "", "", nullptr, nullptr));
    inputSettings_ = std::make_unique<Settings>(inputs);
    outputSettings_ = std::make_unique<Settings>(outputs);
  }

  CPluginSettingsDialog& Open(Mode mode) {
    dialog_.reset();
    const bool preset = mode == Mode::Preset;
    dialog_ = std::make_unique<CPluginSettingsDialog>(
        proxy_, skinPath_, *inputParams_, *inputSettings_, *outputParams_, *outputSettings_,
        preset ? nullptr : &rate_, preset ? &useGlobalSkin_ : nullptr, preset ? &inputUsesGlobal_ : nullptr,
        preset ? &outputUsesGlobal_ : nullptr);
    EXPECT_TRUE(dialog_->Create(owner_));
    // Shown over its owner, as the settings commands show it.
    dialog_->SetPosition(Pollux::Core::C2DPoint(40, 40));
    ShowWindow(dialog_->GetHandle(), SW_SHOW);
    WidgetTest::Pump();
    return *dialog_;
  }

  // Shows the tab's page (its window is made the first time).
  void ShowTab(int tab) {
    dialog_->GetTabs().SelectTab(tab);
    WidgetTest::Pump();
  }

  // A control-change message arrives and the editor's copy follows it.
  void Receive(int channel, int number) {
    message_.SetChannel(channel);
    message_.SetNumber(number);
    message_.SetValue(1);
    timers_.Tick();
  }

  HWND owner_ = nullptr;
  Pollux::Audio::Plugin::CMIDICCMessage message_;
  Pollux::Testing::CManualTimerProvider timers_;
  Pollux::Audio::Plugin::CConstMIDICCMessageTimerProxy proxy_{message_, timers_};
  Pollux::DataModel::CCaptureText skinPath_;
  Pollux::Core::TValue<double> rate_{20.0};
  Pollux::Core::TValue<bool> useGlobalSkin_{false};
  Pollux::Core::TValue<bool> inputUsesGlobal_{false};
  Pollux::Core::TValue<bool> outputUsesGlobal_{false};
  std::unique_ptr<Params> inputParams_;
  std::unique_ptr<Params> outputParams_;
  std::unique_ptr<Settings> inputSettings_;
  std::unique_ptr<Settings> outputSettings_;
  std::unique_ptr<CPluginSettingsDialog> dialog_;
};

}  // namespace SettingsDialogTest
