// Every family of skin widget that takes input, each made on its own over
// test parameters with pictures of its own, and a listener that deletes the
// widget it is told about: what the test and the fuzz target of widgets
// deleted by their listeners share.
#pragma once

#include "gui/skinwidgets/buttons/ActionButtons.h"
#include "gui/skinwidgets/buttons/ParamButtons.h"
#include "gui/skinwidgets/buttons/ParamDropDownButtons.h"
#include "gui/skinwidgets/knobs/ImageParamKnob.h"
#include "gui/skinwidgets/pads/ImageParamJoystick.h"
#include "gui/skinwidgets/pads/ParamMouseCoordinates.h"
#include "gui/skinwidgets/pads/ParamScratchPad.h"
#include "gui/skinwidgets/pads/XYZoomSelector.h"
#include "gui/skinwidgets/sliders/LinearParamSlider.h"
#include "gui/skinwidgets/text/ParamTextControl.h"
#include "gui/skinwidgets/text/StringTextWidgets.h"

#include "datamodel/actions/Action.h"
#include "datamodel/capture/CaptureString.h"
#include "graphics/bitmaps/Image.h"
#include "tests/datamodel/support/ControlFakes.h"
#include "tests/graphics/support/DibTestSupport.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace SkinWidgetFamilies {

namespace W = Pollux::DataModel::GUIWidgets;
using Pollux::GUI::CLightWidget;
using Pollux::Graphics::CSharedImage;

// What a family's maker gets: the parameter, a string, an action, and
// pictures that outlive the widget.
struct CParts {
  Pollux::Testing::CCountingParam& param;
  Pollux::DataModel::Objects::CCaptureString& string;
  Pollux::DataModel::Objects::CAction& action;
  std::vector<std::unique_ptr<CSharedImage>>& pictures;
  const CSharedImage* Picture(int width, int height) {
    void* bits = nullptr;
    HBITMAP bitmap = GraphicsTest::MakeDib(width, height, 32, &bits);
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int i = 0; i < width * height; ++i) pixels[i] = 0xFF808080u;
    pictures.emplace_back(new CSharedImage(bitmap));
    return pictures.back().get();
  }
};

// A picture of its own for every look of a pushable widget, so that each
// change of the look redraws.
template <class Graphics>
void AllLooks(Graphics& graphics, CParts& parts, int width, int height) {
  for (int look = 0; look < W::PushableWidget::kStatesCount; ++look)
    graphics.SetImage(look, parts.Picture(width, height), nullptr);
}

struct CFamily {
  const char* name;
  std::function<CLightWidget*(CParts&)> make;
  // The inputs that open the fine-edit dialog, which the widget holds: the
  // dialog takes the focus while its window is being made, and a widget
  // deleted then takes the dialog with it while the dialog's own code runs;
  // that is the one case a listener must leave alone (LightWidget.h).
  std::vector<std::string> opensDialog;
  // The value it shows is the string's.
  bool onString = false;
};

inline const std::vector<CFamily>& Families() {
  static const std::vector<CFamily> families = {
      {"image knob",
       [](CParts& parts) -> CLightWidget* {
         auto* knob = new W::CGUIImageParamKnob(parts.param);
         knob->GetKnobGraphics().SetImagesCount(4);
         AllLooks(knob->GetKnobGraphics(), parts, 20, 80);
         knob->GetKnobGraphics().FitSizeToFrame();
         return knob;
       },
       {"double click"}},
      {"slider",
       [](CParts& parts) -> CLightWidget* {
         auto* slider = new W::CSkinLinearParamSlider(parts.param);
         W::CSkinParamLinearSliderGraphics& graphics = slider->GetSliderGraphics();
         for (int look = 0; look < 4; ++look) {
           graphics.GetTrack().GetFirstCatalog().SetImage(look, parts.Picture(20, 60), nullptr);
           graphics.GetTrack().GetSecondCatalog().SetImage(look, parts.Picture(20, 60), nullptr);
           graphics.GetThumb().GetCatalog().SetImage(look, parts.Picture(20, 20), nullptr);
         }
         graphics.FitToImages();
         graphics.SetSize(graphics.ComputeSize(graphics.GetTrack().GetSize()));
         return slider;
       },
       {"double click"}},
      {"parameter text control",
       [](CParts& parts) -> CLightWidget* { return new W::CGUIParamTextControl(parts.param, false); },
       {"double click"}},
      {"image parameter button",
       [](CParts& parts) -> CLightWidget* {
         auto* button = new W::CGUIImageParamButton(parts.param);
         AllLooks(button->GetKnobGraphics(), parts, 20, 40);
         return button;
       },
       {}},
      {"invisible parameter button",
       [](CParts& parts) -> CLightWidget* { return new W::CGUIInvisibleParamButton(parts.param); },
       {}},
      {"image toggle switch",
       [](CParts& parts) -> CLightWidget* {
         auto* toggle = new W::CGUIImageParamToggleSwitch(parts.param);
         AllLooks(toggle->GetImageGraphics(), parts, 20, 20);
         return toggle;
       },
       {}},
      {"invisible toggle switch",
       [](CParts& parts) -> CLightWidget* { return new W::CGUIInvisibleParamToggleSwitch(parts.param); },
       {}},
      {"image action button",
       [](CParts& parts) -> CLightWidget* {
         auto* button = new W::CGUIImageActionButton(parts.action);
         AllLooks(button->GetImageGraphics(), parts, 20, 20);
         return button;
       },
       {}},
      {"invisible action button",
       [](CParts& parts) -> CLightWidget* { return new W::CGUIInvisibleActionButton(parts.action); },
       {}},
      {"image menu button",
       [](CParts& parts) -> CLightWidget* {
         auto* menu = new W::CGUIImageParamDropDownList(parts.param);
         AllLooks(menu->GetImageGraphics(), parts, 20, 20);
         return menu;
       },
       {}},
      // The pads drive every axis on the one parameter.
      {"scratch pad",
       [](CParts& parts) -> CLightWidget* { return new W::CParamScratchPad(parts.param, parts.param, parts.param); },
       {"double click"}},
      {"mouse coordinates pad",
       [](CParts& parts) -> CLightWidget* { return new W::CGUIParamMouseCoordinates(parts.param, parts.param); },
       {}},
      {"joystick",
       [](CParts& parts) -> CLightWidget* {
         auto* joystick = new W::CGUIImageParamJoystick(parts.param, parts.param, parts.param);
         AllLooks(joystick->GetJoystickGraphics(), parts, 8, 8);
         return joystick;
       },
       {"double click"}},
      {"editable text field",
       [](CParts& parts) -> CLightWidget* { return new W::CGUIStringEditableViewer(parts.string, false); },
       {"left release", "double click"},
       true},
      {"zoom selector",
       [](CParts& parts) -> CLightWidget* {
         return new W::CGUIXYZoomSelector(parts.param, parts.param, parts.param, parts.param, parts.param,
                                          parts.param);
       },
       {}},
  };
  return families;
}

// What the listener hears of: the widget's own events, the value it
// shows, the capture of what it drives (the parameter's or string's, or an
// action button's own control's) taken or let go, or the action it runs
// running.
enum class ETrigger { kInvalidated, kFocus, kMouseOver, kValue, kCaptured, kReleased, kAction };
constexpr ETrigger kTriggers[] = {ETrigger::kInvalidated, ETrigger::kFocus,    ETrigger::kMouseOver, ETrigger::kValue,
                                  ETrigger::kCaptured,    ETrigger::kReleased, ETrigger::kAction};
constexpr int kTriggersCount = sizeof(kTriggers) / sizeof(kTriggers[0]);

inline const char* Name(ETrigger trigger) {
  switch (trigger) {
    case ETrigger::kInvalidated:
      return "invalidated";
    case ETrigger::kFocus:
      return "focus";
    case ETrigger::kMouseOver:
      return "mouse over";
    case ETrigger::kValue:
      return "value";
    case ETrigger::kCaptured:
      return "captured";
    case ETrigger::kReleased:
      return "released";
    default:
      return "action";
  }
}

// What an action button captures: its own control.
inline Pollux::Core::CCapture* ActionCaptureOf(CLightWidget& widget) {
  auto* button = dynamic_cast<W::CActionButtonWidgetBase*>(&widget);
  return button ? &button->GetControl() : nullptr;
}

// The event a trigger names (none for the action, whose command is the
// listener).
inline Pollux::Core::IEventProvider* EventOf(ETrigger trigger, CLightWidget& widget, const CFamily& family,
                                              CParts& parts) {
  Pollux::Core::IConstCapture* capture = ActionCaptureOf(widget);
  if (capture == nullptr) capture = family.onString ? static_cast<Pollux::Core::IConstCapture*>(&parts.string)
                                                    : static_cast<Pollux::Core::IConstCapture*>(&parts.param);
  switch (trigger) {
    case ETrigger::kInvalidated:
      return &widget.GetInvalidatedEvent();
    case ETrigger::kFocus:
      return &widget.GetFocusChangedEvent();
    case ETrigger::kMouseOver:
      return &widget.GetMouseOverChangedEvent();
    case ETrigger::kValue:
      return family.onString ? &parts.string.GetValueChangedEvent() : &parts.param.GetValueChangedEvent();
    case ETrigger::kCaptured:
      return &capture->GetCapturedEvent();
    case ETrigger::kReleased:
      return &capture->GetReleasedEvent();
    default:
      return nullptr;
  }
}

// The windows the frame or the adapter in it owns, hidden or not: the
// widget's fine-edit dialogs.
inline std::vector<HWND> OwnedWindows(HWND frame, HWND adapter) {
  std::vector<HWND> owned;
  for (HWND each = GetWindow(frame, GW_HWNDFIRST); each != nullptr; each = GetWindow(each, GW_HWNDNEXT)) {
    const HWND owner = GetWindow(each, GW_OWNER);
    if (owner == frame || owner == adapter) owned.push_back(each);
  }
  return owned;
}

// Deletes the widget when it hears of anything for the nth time once armed,
// unless spare() says to leave it be this time.
struct CDeleter : Pollux::Core::ICommand {
  void Execute() override {
    if (!armed || widget == nullptr || (spare && spare()) || --countdown > 0) return;
    CLightWidget* gone = widget;
    widget = nullptr;
    armed = false;
    delete gone;
  }
  CLightWidget* widget = nullptr;
  bool armed = false;
  int countdown = 1;
  std::function<bool()> spare;
};

// The deleter listens to what the trigger names on a live widget.
inline void Listen(ETrigger trigger, CDeleter& deleter, CLightWidget& widget, const CFamily& family, CParts& parts) {
  if (Pollux::Core::IEventProvider* event = EventOf(trigger, widget, family, parts)) {
    event->AddListener(deleter);
  } else {
    parts.action.SetCommand(&deleter, false);
  }
}

// The deleter stops listening; widget is null once it has gone, and its
// own events with it.
inline void StopListening(ETrigger trigger, CDeleter& deleter, CLightWidget* widget, const CFamily& family,
                          CParts& parts) {
  if (trigger == ETrigger::kAction) {
    parts.action.SetCommand(nullptr, false);
    return;
  }
  // The value and the capture of a parameter or string outlive the widget;
  // through a dead widget only they are asked for.
  if (widget != nullptr) {
    EventOf(trigger, *widget, family, parts)->RemoveListener(deleter);
  } else if (trigger == ETrigger::kValue || trigger == ETrigger::kCaptured || trigger == ETrigger::kReleased) {
    Pollux::Core::IConstCapture& capture =
        family.onString ? static_cast<Pollux::Core::IConstCapture&>(parts.string) : parts.param;
    if (trigger == ETrigger::kValue) {
      (family.onString ? parts.string.GetValueChangedEvent() : parts.param.GetValueChangedEvent())
          .RemoveListener(deleter);
    } else {
      (trigger == ETrigger::kCaptured ? capture.GetCapturedEvent() : capture.GetReleasedEvent())
          .RemoveListener(deleter);
    }
  }
}

}  // namespace SkinWidgetFamilies
