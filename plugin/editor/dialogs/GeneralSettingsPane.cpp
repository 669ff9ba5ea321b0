/*
 * Lays out a scrollable pane with the skin path and its browse button, plus an optional switch for
 * the global skin and an optional refresh rate. The constructor makes the controls and the
 * wrappers over the caller's values, while the native widgets and the layout come only with the
 * window, from OnCreate through BuildControls. OnDestroy undoes the links in ClearControls, so the
 * pane can be built again. The switch drives a reversed link that enables the path box and the
 * browse button only while it is off. The caller's values are used in place, so they must outlive
 * the pane.
 */
#include "plugin/editor/dialogs/GeneralSettingsPane.h"

#include "core/system/FileSystem.h"
#include "datamodel/links/MultipleCaptureLinks.h"
#include "dsp/descriptions/ParamInfo.h"
#include "gui/dialogs/FileDialogs.h"
#include "gui/layout/GroupLayoutCell.h"
#include "gui/layout/LayoutOptions.h"
#include "gui/layout/WidgetLayoutCell.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"
#include "gui/skinwidgets/native/ParamCheckBox.h"
#include "gui/skinwidgets/native/ParamTextEditBox.h"
#include "plugin/editor/dialogs/SettingsPaneSupport.h"
#include "skin/builder/PropertyPublication.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

using DataModel::Objects::CParamInfo;

constexpr int kColumnMargin = 15;
constexpr int kColumnVMargin = 5;
constexpr int kColumnSpacing = 5;
constexpr int kRowSpacing = 5;
constexpr int kPathRowSpacing = 10;
constexpr int kLeft = 0;

CParamInfo BooleanInfo() { return CParamInfo(DataModel::Objects::kParamTypeBoolean, 0, 1, 0, "", "", "", nullptr, nullptr); }

// 1 to 500 Hz, 20 by default.
CParamInfo RateInfo() { return CParamInfo(DataModel::Objects::kParamTypeReal, 1, 500, 20, "", "", "", nullptr, nullptr); }

// Options for the column's rows, which start at its left edge whatever their width.
Layout::CLayoutOptions LeftOptions() {
  Layout::CLayoutOptions options;
  options.SetHAlign(kLeft);
  return options;
}

Layout::ILayoutCell* WidgetCell(GUI::IWidget& widget) {
  return new GUI::CWidgetLayoutCell(widget, 0, 0, 0, Layout::kVertical);
}

Layout::ILayoutCell* LightCell(GUI::ILightWidget& widget) {
  return new GUI::CLightWidgetLayoutCell(widget, 0, 0, 0, Layout::kVertical);
}

}  // namespace

// A null useGlobalSkin or refreshRate leaves out its wrapper and control, and BuildControls then
// skips that row. The path box and m_skinPath share one value, so a path chosen by browsing and
// one typed in the box end up in the same place.
CGeneralSettingsPane::CGeneralSettingsPane(DataModel::CCaptureText& skinPath, Core::TValue<bool>* useGlobalSkin,
                                           Core::TValue<double>* refreshRate)
    : GUI::CWidgetEventsTarget(GUI::Widgets::CScrollablePane::GetEventsTarget()),
      m_skinPath(&skinPath),
      m_browseListener(this, &CGeneralSettingsPane::OnBrowse),
      m_content(NewWindowColorRoot(), true),
      m_pathBox(skinPath),
      m_pathLabel(true),
      m_useGlobalLabel(true),
      m_rateLabel(true),
      m_unitLabel(true) {
  SetUpLabel(m_pathLabel, "Skin file path:", nullptr);
  SetUpLabel(m_useGlobalLabel, "Use global skin", nullptr);
  SetUpLabel(m_rateLabel, "Output data refresh rate:", nullptr);
  SetUpLabel(m_unitLabel, "Hz", nullptr);
  m_browseButton.SetText(Core::CCharString("Browse..."));
  m_browseButton.GetClickEvent().AppendListener(m_browseListener);
  if (useGlobalSkin) {
    m_enableLink.reset(new DataModel::Objects::CMultipleCaptureParamLink());
    m_enableLink->SetEnabled(true);
    // Reversed: the switch at 1 disables the targets, and at 0 it enables them, since an own path
    // matters only without the global skin.
    m_enableLink->SetReverse(true);
    // The change event is passed along so that a change made elsewhere also reaches the check box
    // and the link.
    m_useGlobalParam.reset(AppEngine::MakeLimitedCaptureValueWrapper(
        useGlobalSkin, BooleanInfo(), &Core::TValue<bool>::GetValue, &Core::TValue<bool>::SetValue,
        &useGlobalSkin->GetValueChangedEvent()));
    m_enableLink->AddSource(m_useGlobalParam.get());
    m_useGlobalCheckBox.reset(new DataModel::GUIWidgets::CGUISysParamCheckBox(*m_useGlobalParam));
  }
  if (refreshRate) {
    // RateInfo's range limits what is written, so 800 typed in the box cannot reach the refresh
    // rate as such.
    m_rateParam.reset(AppEngine::MakeLimitedCaptureValueWrapper(refreshRate, RateInfo(),
                                                                &Core::TValue<double>::GetValue,
                                                                &Core::TValue<double>::SetValue,
                                                                &refreshRate->GetValueChangedEvent()));
    m_rateBox.reset(new DataModel::GUIWidgets::CGUISysParamTextEditBox(*m_rateParam));
  }
}

CGeneralSettingsPane::~CGeneralSettingsPane() {
  // The content is a member, so the pane has to let go of it before the members are destroyed.
  SetContentWidget(nullptr, false);
  m_browseButton.GetClickEvent().RemoveListener(m_browseListener);
  ClearControls();
  // The link lets go of its source before the source goes.
  m_enableLink.reset();
  // Each control goes before the wrapper it was built on, here and for the rate below.
  m_useGlobalCheckBox.reset();
  m_useGlobalParam.reset();
  m_rateBox.reset();
  m_rateParam.reset();
}

bool CGeneralSettingsPane::OnCreate(const GUI::IWindowCreateEvent& event) {
  if (!GUI::CWidgetEventsTarget::OnCreate(event)) return false;
  return BuildControls();
}

void CGeneralSettingsPane::OnDestroy(const GUI::IEvent& event) {
  // The targets are dropped before the default handling takes the window down. The check box,
  // boxes and button are members or held by members, so they remain for the next creation.
  ClearControls();
  GUI::CWidgetEventsTarget::OnDestroy(event);
}

bool CGeneralSettingsPane::BuildControls() {
  // The content has to exist first, because the native controls below are created inside it.
  m_content.Create(this);
  SetContentWidget(&m_content, false);
  GUI::ILightWidget& root = *m_content.GetRootLightWidget();

  // This layout is local to the call: the widgets are placed once, by Relayout below, and no later
  // change of size arranges them again.
  Layout::CGroupLayoutCell column(0, 0, kColumnMargin, kColumnVMargin, kColumnSpacing, Layout::kVertical);
  column.SetFitWidthToContent(true);
  column.SetFitHeightToContent(true);
  if (m_useGlobalCheckBox) {
    auto* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, kRowSpacing, Layout::kHorizontal);
    row->SetFitToContent(true);
    m_useGlobalCheckBox->Create(&m_content);
    row->AddCell(WidgetCell(*m_useGlobalCheckBox), Layout::CLayoutOptions(), true);
    root.AddChild(&m_useGlobalLabel, false);
    row->AddCell(LightCell(m_useGlobalLabel), Layout::CLayoutOptions(), true);
    column.AddCell(row, LeftOptions(), true);
  }
  // Nothing in it: one more spacing above the path.
  auto* gap = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kVertical);
  // With a height of 0 it still counts as a cell, so the distance between the switch row and the
  // path label is 5 + 0 + 5 = 10.
  gap->SetFitToContent(true);
  column.AddCell(gap, Layout::CLayoutOptions(), true);

  root.AddChild(&m_pathLabel, false);
  column.AddCell(LightCell(m_pathLabel), LeftOptions(), true);

  auto* pathRow = new Layout::CGroupLayoutCell(0, 0, 0, 0, kPathRowSpacing, Layout::kHorizontal);
  pathRow->SetFitToContent(true);
  m_pathBox.SetSize(Core::C2DSize(kPathBoxWidth, kPathBoxHeight));
  m_pathBox.Create(&m_content);
  // The box and the browse button follow the switch together; the path label is not a target and
  // keeps its look.
  AddEnableTarget(m_pathBox);
  pathRow->AddCell(WidgetCell(m_pathBox), Layout::CLayoutOptions(), true);
  m_browseButton.Create(&m_content);
  AddEnableTarget(m_browseButton);
  pathRow->AddCell(WidgetCell(m_browseButton), Layout::CLayoutOptions(), true);
  column.AddCell(pathRow, LeftOptions(), true);

  if (m_rateBox) {
    auto* rateRow = new Layout::CGroupLayoutCell(0, 0, 0, 0, kRowSpacing, Layout::kHorizontal);
    rateRow->SetFitToContent(true);
    root.AddChild(&m_rateLabel, false);
    rateRow->AddCell(LightCell(m_rateLabel), Layout::CLayoutOptions(), true);
    // Shows whole numbers only: a rate of 29.97 reads "30" although the value keeps its fraction.
    // The unit is left out of the template because a label next to the box shows it.
    m_rateBox->GetTextControl().SetNumberFormat("%.0f");
    m_rateBox->GetTextControl().GetFormatter().SetTextTemplate("{value}");
    // Only the width is set; the height stays the one the box already has.
    m_rateBox->SetSize(Core::C2DSize(kRateBoxWidth, m_rateBox->GetSize().height));
    m_rateBox->Create(&m_content);
    rateRow->AddCell(WidgetCell(*m_rateBox), Layout::CLayoutOptions(), true);
    root.AddChild(&m_unitLabel, false);
    rateRow->AddCell(LightCell(m_unitLabel), Layout::CLayoutOptions(), true);
    column.AddCell(rateRow, LeftOptions(), true);
  }

  // The order matters: the layout needs all its cells, the content takes the size the layout
  // arrives at, and the scroll range follows from the content's size.
  column.Relayout();
  m_content.SetSize(column.GetSize());
  UpdateScrollRange();
  return true;
}

// Without a switch there is no link, and the control is left as it is. Otherwise m_enableTargets
// keeps the wrapper and the link gets its plain pointer, so the link must be disconnected before
// that list is cleared.
void CGeneralSettingsPane::AddEnableTarget(Core::IEnable& control) {
  if (!m_enableLink) return;
  m_enableTargets.emplace_back(NewEnabledStateWrapper(control));
  m_enableLink->AddTarget(m_enableTargets.back().get());
}

// Runs on window destruction and again from the destructor; the second time there are no targets
// left to drop.
void CGeneralSettingsPane::ClearControls() {
  if (m_enableLink) {
    // Only the targets go: the switch stays the link's source.
    m_enableLink->Disconnect();
    // Disconnect takes the source off as well, so it is added again for the next BuildControls.
    if (m_useGlobalParam) m_enableLink->AddSource(m_useGlobalParam.get());
  }
  m_enableTargets.clear();
  m_content.DeleteAllLightWidgets();
}

void CGeneralSettingsPane::PrepareBrowseDialog(GUI::Dialogs::CFileDialog& dialog) const {
  const char* path = m_skinPath->GetValue();
  // With a null or empty path, or one whose file is gone, the dialog keeps its own starting place.
  if (!path || !*path || !CoreUtilities::FileExists(path)) return;
  dialog.SetInitialPath(path);
}

void CGeneralSettingsPane::OnBrowse() {
  GUI::Dialogs::CFileOpenDialog dialog;
  dialog.AddFilter("Skin Files (*.xml)", "*.xml");
  PrepareBrowseDialog(dialog);
  char* chosen = nullptr;
  // A cancelled dialog leaves the path unchanged.
  if (!dialog.Run(this, chosen)) return;
  m_skinPath->SetValue(chosen);
  // The chosen text is an array this method has to free, and only after the value has taken it
  // over.
  delete[] chosen;
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
