// The MIDI and automation settings of one parameter: a small tool window
// built in code that edits the parameter's MIDI control-change setting
// (automation, MIDI on or off, channel, controller number, learning, the
// response curve and the value range).
//
// The dialog's values live in a skin model of its own, run on the window's
// timers and thread invoker: "automationEnabled" (only with the automation
// flag), "midiEnabled", "channel", "number", "curve", "min", "max" and
// "learn", each a wrapper over the setting (over the dialog's learner for
// "learn") whose writes are limited to its range; a NaN writes nothing. With
// the automation flag the channel counts from 1 and the curve list starts at
// its slow end; item i of the list is curve code i either way.
//
// Creating the window builds the content (a header row and a row of
// controls in a table, on a light-widget host); each control's edit gesture
// is forwarded to the parameter's capture, so the host sees a touch and a
// release around every change. Destroying the window deletes the content,
// or, while a dispatch runs (a list of it waits for the user as the host's
// window, its owner, goes), puts it aside until no code of it can run; the
// dialog stays and builds it again at the next creation.
//
// The setting, the message source, the description and the capture are not
// owned and must outlive the dialog. The message source must announce its
// changes on the GUI thread. GUI thread only.
#pragma once

#include <memory>
#include <vector>

#include "core/events/Command.h"
#include "core/objects/Capture.h"
#include "core/threads/DispatchScope.h"
#include "datamodel/midi/MIDIController.h"
#include "dsp/descriptions/ParamInfo.h"
#include "graphics/text/Font.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/windows/Window.h"
#include "plugin/midi/MIDILearner.h"
#include "skin/model/SkinModel.h"

namespace Pollux {
namespace GUI {
class CLightWidgetAdapter;
namespace LightWidgets {
class CTextLightWidget;
}  // namespace LightWidgets
}  // namespace GUI

namespace Layout {
class ILayoutCell;
}  // namespace Layout

namespace Audio {
namespace Plugin {

class CGUIControlSetupDialog : public GUI::CWindow {
 public:
  // The ids of the dialog's values in its skin model.
  static constexpr const char* kAutomationEnabledId = "automationEnabled";
  static constexpr const char* kMIDIEnabledId = "midiEnabled";
  static constexpr const char* kChannelId = "channel";
  static constexpr const char* kNumberId = "number";
  static constexpr const char* kCurveId = "curve";
  static constexpr const char* kMinId = "min";
  static constexpr const char* kMaxId = "max";
  static constexpr const char* kLearnId = "learn";

  CGUIControlSetupDialog(IMIDICCSetting& setting, const IConstMIDICCMessage& messageSource,
                         const DataModel::Objects::IConstParamInfo& paramInfo, Core::ICapture& paramCapture,
                         bool automationFlag);
  CGUIControlSetupDialog(const CGUIControlSetupDialog&) = delete;
  CGUIControlSetupDialog& operator=(const CGUIControlSetupDialog&) = delete;
  // The window goes first (with its content), then the model's values.
  ~CGUIControlSetupDialog() override;

  // A tool window (WS_EX_TOOLWINDOW) owned by the given window.
  bool Create(HWND owner) override;
  GUI::IWidgetEventsTarget& GetEventsTarget() override { return m_eventsTarget; }

  bool HasAutomationFlag() const { return m_automationFlag; }
  AppEngine::CSkinModel& GetSkinModel() { return m_model; }
  CMIDILearner& GetLearner() { return m_learner; }
  // While the window exists: the light-widget host and the number of
  // columns of the built table (0 otherwise).
  GUI::CLightWidgetAdapter* GetContentAdapter() const { return m_adapter; }
  int GetColumnCount() const { return m_columnCount; }

 private:
  // The window's create and destroy events reach the dialog, everything
  // else the window's default handling.
  class CEventsTarget : public GUI::CWidgetEventsTarget {
   public:
    CEventsTarget(CGUIControlSetupDialog& dialog, GUI::IWidgetEventsTarget& defaultTarget)
        : GUI::CWidgetEventsTarget(&defaultTarget), m_dialog(&dialog) {}
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

   private:
    CGUIControlSetupDialog* m_dialog;
  };

  void RegisterValues();
  // Builds the content into the window's content widget; false without one.
  bool BuildContent();
  void DeleteContent();
  // The columns' controls, each made, created in the host and bound; a
  // value missing from the model leaves its control out.
  Layout::ILayoutCell* MakeCheckBoxCell(const char* id, const char* text, const Core::C2DSize* size);
  Layout::ILayoutCell* MakeEditBoxCell(const char* id);
  Layout::ILayoutCell* MakeCurveListCell();
  Layout::ILayoutCell* MakeRangeControlCell(const char* id);
  GUI::LightWidgets::CTextLightWidget* MakeHeaderText(const char* text, const Graphics::IFont& font);
  // The control's gesture is forwarded to the parameter's capture.
  void ForwardCapture(const Core::IConstCapture& source);
  DataModel::ICaptureParam* FindValue(const char* id) const;

  IMIDICCSetting* m_setting;
  const DataModel::Objects::IConstParamInfo* m_paramInfo;
  bool m_automationFlag;
  CEventsTarget m_eventsTarget;
  AppEngine::CSkinModel m_model;
  CMIDILearner m_learner;
  Core::TCommand<Core::ICapture> m_captureCommand;
  Core::TCommand<Core::ICapture> m_releaseCommand;
  // While the window exists.
  GUI::CLightWidgetAdapter* m_adapter = nullptr;
  std::vector<const Core::IConstCapture*> m_captureSources;
  // The native widgets made for the content, the host first.
  std::vector<std::unique_ptr<GUI::IWidget>> m_ownedWidgets;
  std::unique_ptr<Graphics::IFont> m_regularFont;
  std::unique_ptr<Graphics::IFont> m_boldFont;
  int m_columnCount = 0;
  // Content put aside; its controls use the values above, so it goes first.
  struct CContent {
    std::vector<std::unique_ptr<GUI::IWidget>> widgets;
    std::unique_ptr<Graphics::IFont> regularFont;
    std::unique_ptr<Graphics::IFont> boldFont;
    // The controls first, the host they live in last.
    ~CContent() {
      while (!widgets.empty()) widgets.pop_back();
    }
  };
  Core::TDeferredDeletion<CContent> m_oldContent;
  // The moment the content was built.
  uint64_t m_contentMade = 0;
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
