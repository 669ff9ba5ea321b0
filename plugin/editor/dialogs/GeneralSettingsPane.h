// The "General" page of the settings dialog: "Use global skin" (when a preset
// is edited), the skin file path with "Browse...", and the output data
// refresh rate in "Hz" (when the global settings are edited).
//
// Every control writes straight into the value it is bound to; the rate is
// kept within 1 to 500 Hz and a NaN leaves it as it was. While "Use global
// skin" is on, the path box and Browse are disabled.
//
// The page's controls exist while its window does: creating the window
// builds them, destroying it clears them, and a later creation builds them
// again. The values given are not owned and must outlive the pane. GUI
// thread only.
#pragma once

#include <memory>
#include <vector>

#include "core/events/Command.h"
#include "core/objects/Value.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/capture/CaptureText.h"
#include "gui/controls/Button.h"
#include "gui/controls/ScrollablePane.h"
#include "gui/controls/TextEditBox.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/lightwidgets/TextLightWidget.h"

namespace Pollux {
namespace DataModel {
namespace Objects {
class CMultipleCaptureParamLink;
}  // namespace Objects
namespace GUIWidgets {
class CGUISysParamCheckBox;
class CGUISysParamTextEditBox;
}  // namespace GUIWidgets
}  // namespace DataModel

namespace GUI {
namespace Dialogs {
class CFileDialog;
}  // namespace Dialogs
}  // namespace GUI

namespace Audio {
namespace Plugin {

class CGeneralSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget {
 public:
  static constexpr int kPathBoxWidth = 450;
  static constexpr int kPathBoxHeight = 20;
  static constexpr int kRateBoxWidth = 35;

  // A null use-global value leaves out "Use global skin"; a null rate leaves
  // out the rate row.
  CGeneralSettingsPane(DataModel::CCaptureText& skinPath, Core::TValue<bool>* useGlobalSkin,
                       Core::TValue<double>* refreshRate);
  CGeneralSettingsPane(const CGeneralSettingsPane&) = delete;
  CGeneralSettingsPane& operator=(const CGeneralSettingsPane&) = delete;
  ~CGeneralSettingsPane() override;

  GUI::IWidgetEventsTarget* GetEventsTarget() override { return this; }
  bool OnCreate(const GUI::IWindowCreateEvent& event) override;
  void OnDestroy(const GUI::IEvent& event) override;

  // Asks for a skin file, starting at the current path when something is
  // there; a chosen file becomes the path.
  void OnBrowse();

  // The controls (the check box and the rate box are null when left out).
  GUI::Widgets::CTextEditBoxBase& GetPathBox() { return m_pathBox; }
  GUI::Widgets::CButton& GetBrowseButton() { return m_browseButton; }
  DataModel::GUIWidgets::CGUISysParamCheckBox* GetUseGlobalCheckBox() const { return m_useGlobalCheckBox.get(); }
  DataModel::GUIWidgets::CGUISysParamTextEditBox* GetRateBox() const { return m_rateBox.get(); }
  GUI::CLightWidgetAdapter& GetContent() { return m_content; }

 private:
  // Builds the page into the content host; answers true.
  bool BuildControls();
  void ClearControls();
  // The control's enabled state follows "Use global skin" reversed; nothing
  // without that switch.
  void AddEnableTarget(Core::IEnable& control);
  // Starts the file dialog at the skin path when a file or folder is there.
  void PrepareBrowseDialog(GUI::Dialogs::CFileDialog& dialog) const;

  DataModel::CCaptureText* m_skinPath;
  Core::TCommand<CGeneralSettingsPane> m_browseListener;
  GUI::CLightWidgetAdapter m_content;
  GUI::Widgets::CTextEditBoxBase m_pathBox;
  GUI::LightWidgets::CTextLightWidget m_pathLabel;
  GUI::Widgets::CButton m_browseButton;
  GUI::LightWidgets::CTextLightWidget m_useGlobalLabel;
  GUI::LightWidgets::CTextLightWidget m_rateLabel;
  GUI::LightWidgets::CTextLightWidget m_unitLabel;
  // With "Use global skin" only.
  std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink> m_enableLink;
  std::unique_ptr<DataModel::ICaptureParam> m_useGlobalParam;
  std::unique_ptr<DataModel::GUIWidgets::CGUISysParamCheckBox> m_useGlobalCheckBox;
  // With the rate only.
  std::unique_ptr<DataModel::ICaptureParam> m_rateParam;
  std::unique_ptr<DataModel::GUIWidgets::CGUISysParamTextEditBox> m_rateBox;
  std::vector<std::unique_ptr<DataModel::ICaptureParam>> m_enableTargets;
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
