/*
 * Shows a small window in which the user edits one MIDI controller setting of a parameter: its
 * switches, channel, number, response curve and range, with a button to learn the controller. The
 * constructor wraps the setting's properties and the learner's switch as values in a private
 * model, and the widgets find them there by id. An edit therefore goes through the value to the
 * setting, and the setting's change event brings other changes back to the widgets. The values
 * live as long as the dialog, while the widgets are built when the window is created and taken
 * down when it is destroyed.
 */
#include "plugin/editor/dialogs/ControlSetupDialog.h"

#include "graphics/drawers/ColorDrawer.h"
#include "graphics/text/DefaultFont.h"
#include "gui/layout/LayoutOptions.h"
#include "gui/layout/TableLayoutCell.h"
#include "gui/layout/WidgetLayoutCell.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/lightwidgets/TextLightWidget.h"
#include "gui/services/SystemColors.h"
#include "gui/skinwidgets/native/ParamCheckBox.h"
#include "gui/skinwidgets/native/ParamDropDownList.h"
#include "gui/skinwidgets/native/ParamTextEditBox.h"
#include "gui/skinwidgets/text/ParamTextControl.h"
#include "gui/widgets/Cursor.h"
#include "plugin/editor/dialogs/SettingsPaneSupport.h"
#include "skin/builder/PropertyPublication.h"
#include "skin/model/ObjectLookup.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::kParamTypeBoolean;
using DataModel::Objects::kParamTypeInteger;

// Registered values: exposed in every way, owned by the model.
constexpr int kValueFlags = 0x01 | 0x02 | 0x04;
constexpr int kOwnedByModel = 1;

constexpr int kHeaderFontHeight = 14;
constexpr int kBoldWeight = 700;
constexpr int kMargin = 10;
constexpr int kColumnSpacing = 10;
constexpr int kRowSpacing = 5;
// The range fields: their width, and the drag that covers the whole range.
constexpr int kRangeWidth = 70;
constexpr int kRangePixels = 100;
// GetSystemColor's kinds.
constexpr int kWindowTextColor = 0;
// Fills the root and lies behind the header texts, so that the two blend.
constexpr int kWindowColor = 2;

// Sets both the upper limit of the curve value and the number of list items, which keeps the two
// in step.
constexpr int kCurveCount = kResponseCurveCount;

CParamInfo ValueInfo(const char* id, int type, double minimum, double maximum, double defaultValue) {
  return CParamInfo(type, minimum, maximum, defaultValue, id, "", "", nullptr, nullptr);
}

// The parameter's own description with another default.
CParamInfo RangeInfo(const DataModel::Objects::IConstParamInfo& paramInfo, double defaultValue) {
  // Works on a copy, so the parameter's own description keeps its default. Limits and unit carry
  // over: for a parameter from -60 to 12, the Min field defaults to -60 and the Max field to 12,
  // and both accept the whole range.
  CParamInfo info(paramInfo);
  info.SetDefault(defaultValue);
  return info;
}

}  // namespace

// Setting, parameter description and capture are kept as pointers and must outlive the dialog. The
// values are registered here, before there is a window, so that the widgets find them whenever it
// is created.
CGUIControlSetupDialog::CGUIControlSetupDialog(IMIDICCSetting& setting, const IConstMIDICCMessage& messageSource,
                                               const DataModel::Objects::IConstParamInfo& paramInfo,
                                               Core::ICapture& paramCapture, bool automationFlag)
    : m_setting(&setting),
      m_paramInfo(&paramInfo),
      m_automationFlag(automationFlag),
      m_eventsTarget(*this, CWindow::GetEventsTarget()),
      m_model(&GetTimerProvider(), &GetThreadInvoker(), nullptr),
      m_learner(messageSource, setting, false),
      m_captureCommand(&paramCapture, &Core::ICapture::Capture),
      m_releaseCommand(&paramCapture, &Core::ICapture::Release) {
  RegisterValues();
}

CGUIControlSetupDialog::~CGUIControlSetupDialog() {
  // Done here, while the members are still whole, because destroying the window calls back into
  // DeleteContent.
  if (m_window) Destroy();
  // Also covers content that no window event has taken down. After the call above it finds
  // everything empty and does no harm.
  DeleteContent();
  // Content put aside earlier holds widgets bound to the values, so it has to be gone before the
  // model is cleared.
  m_oldContent.DeleteAll();
  // The values listen to the learner and the setting: they go first.
  m_model.Clear();
}

// Gives each value a getter, a setter and the event that announces a change. The setting has one
// event for all its properties, so a change to one of them notifies every value bound to it.
void CGUIControlSetupDialog::RegisterValues() {
  using AppEngine::MakeLimitedCaptureValueWrapper;
  IMIDICCSetting* setting = m_setting;
  Core::IEventProvider* changed = &m_setting->GetChangedEvent();
  // BuildContent tests the same flag before it makes the column, so the two conditions must stay
  // alike.
  if (m_automationFlag) {
    m_model.AddDisconnectableParam(
        kAutomationEnabledId,
        MakeLimitedCaptureValueWrapper(setting, ValueInfo(kAutomationEnabledId, kParamTypeBoolean, 0, 1, 0),
                                       &IMIDICCSetting::IsAutomationEnabled, &IMIDICCSetting::SetAutomationEnabled,
                                       changed),
        kValueFlags, kOwnedByModel);
  }
  m_model.AddDisconnectableParam(
      kMIDIEnabledId,
      MakeLimitedCaptureValueWrapper(setting, ValueInfo(kMIDIEnabledId, kParamTypeBoolean, 0, 1, 0),
                                     &IMIDICCSetting::IsMIDIEnabled, &IMIDICCSetting::SetMIDIEnabled, changed),
      kValueFlags, kOwnedByModel);
  // With automation the channel runs from 1 to 16, otherwise from 0 to 16, and the lower end is
  // the default. The column's header text in BuildContent states the same range.
  const int firstChannel = m_automationFlag ? 1 : 0;
  m_model.AddDisconnectableParam(
      kChannelId,
      MakeLimitedCaptureValueWrapper(setting, ValueInfo(kChannelId, kParamTypeInteger, firstChannel, 16, firstChannel),
                                     &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel, changed),
      kValueFlags, kOwnedByModel);
  // 0 to 127 is the full range of a MIDI controller number.
  m_model.AddDisconnectableParam(
      kNumberId,
      MakeLimitedCaptureValueWrapper(setting, ValueInfo(kNumberId, kParamTypeInteger, 0, 127, 65),
                                     &IMIDICCSetting::GetNumber, &IMIDICCSetting::SetNumber, changed),
      kValueFlags, kOwnedByModel);
  // The value is an index into the response curves, so its maximum is one below their count.
  m_model.AddDisconnectableParam(
      kCurveId,
      MakeLimitedCaptureValueWrapper(setting, ValueInfo(kCurveId, kParamTypeInteger, 0, kCurveCount - 1, 6),
                                     &IMIDICCSetting::GetCurve, &IMIDICCSetting::SetCurve, changed),
      kValueFlags, kOwnedByModel);
  m_model.AddDisconnectableParam(
      kMinId,
      MakeLimitedCaptureValueWrapper(setting, RangeInfo(*m_paramInfo, m_paramInfo->GetMin()), &IMIDICCSetting::GetMin,
                                     &IMIDICCSetting::SetMin, changed),
      kValueFlags, kOwnedByModel);
  m_model.AddDisconnectableParam(
      kMaxId,
      MakeLimitedCaptureValueWrapper(setting, RangeInfo(*m_paramInfo, m_paramInfo->GetMax()), &IMIDICCSetting::GetMax,
                                     &IMIDICCSetting::SetMax, changed),
      kValueFlags, kOwnedByModel);
  // This value belongs to the learner and not to the setting, hence the other target and the other
  // event. It lets the button follow when the learner switches itself.
  m_model.AddDisconnectableParam(
      kLearnId,
      MakeLimitedCaptureValueWrapper(&m_learner, ValueInfo(kLearnId, kParamTypeBoolean, 0, 1, 0),
                                     &CMIDILearner::IsEnabled, &CMIDILearner::SetEnabled,
                                     &m_learner.GetEnabledChangedEvent()),
      kValueFlags, kOwnedByModel);
}

// The content is not made here but in OnCreate, which the new window triggers. The tool window
// style gives a small caption and no taskbar button.
bool CGUIControlSetupDialog::Create(HWND owner) { return CreateFrameWindow(owner, 0, WS_EX_TOOLWINDOW); }

bool CGUIControlSetupDialog::CEventsTarget::OnCreate(const GUI::IWindowCreateEvent& event) {
  if (!CWidgetEventsTarget::OnCreate(event)) return false;
  // Without content widget the window stays empty.
  m_dialog->BuildContent();
  return true;
}

void CGUIControlSetupDialog::CEventsTarget::OnDestroy(const GUI::IEvent& event) {
  // The content goes first, while the window it sits in can still be used; the base class finishes
  // the event afterwards.
  m_dialog->DeleteContent();
  CWidgetEventsTarget::OnDestroy(event);
}

// Gives null for an id that was not registered. The functions that make cells pass the null on,
// and BuildContent then fills the place with an empty cell. The model keeps ownership.
DataModel::ICaptureParam* CGUIControlSetupDialog::FindValue(const char* id) const {
  return AppEngine::GetObjectAs<DataModel::ICaptureParam>(m_model.GetObjects(), id, false);
}

// Grabbing a control in this dialog captures the parameter itself, and letting go releases it. The
// source is remembered because DeleteContent has to remove the listeners again, so it must stay
// alive until then.
void CGUIControlSetupDialog::ForwardCapture(const Core::IConstCapture& source) {
  source.GetCapturedEvent().AddListener(m_captureCommand);
  source.GetReleasedEvent().AddListener(m_releaseCommand);
  m_captureSources.push_back(&source);
}

// Needs m_adapter, whose root light widget takes ownership of the text; the caller only borrows
// the pointer for its layout cell.
GUI::LightWidgets::CTextLightWidget* CGUIControlSetupDialog::MakeHeaderText(const char* text,
                                                                            const Graphics::IFont& font) {
  auto* widget = new GUI::LightWidgets::CTextLightWidget(true);
  Graphics::CTextDrawer& drawer = widget->GetTextDrawer();
  drawer.SetFont(font);
  drawer.SetTextColor(GUI::GetSystemColor(kWindowTextColor));
  drawer.SetBackgroundColor(GUI::GetSystemColor(kWindowColor));
  widget->GetText().SetValue(text);
  m_adapter->GetRootLightWidget()->AddChild(widget, true);
  return widget;
}

// A text turns the box into a push button that stays down, which is how Learn is shown; without
// one it is a plain check box. The caller takes over the cell, while the box stays with the
// dialog.
Layout::ILayoutCell* CGUIControlSetupDialog::MakeCheckBoxCell(const char* id, const char* text,
                                                              const Core::C2DSize* size) {
  DataModel::ICaptureParam* value = FindValue(id);
  if (!value) return nullptr;
  auto* box = new DataModel::GUIWidgets::CGUISysParamCheckBox(*value);
  // From here on the dialog's list frees the box, and the pointer below is only borrowed.
  m_ownedWidgets.emplace_back(box);
  if (text) {
    box->SetPushLike(true);
    box->SetText(Core::CCharString(text));
  }
  box->Create(m_adapter);
  box->Invalidate();
  ForwardCapture(box->GetControl());
  auto* cell = new GUI::CWidgetLayoutCell(*box, 0, 0, 0, Layout::kVertical);
  if (size) cell->SetBaseSize(*size);
  return cell;
}

Layout::ILayoutCell* CGUIControlSetupDialog::MakeEditBoxCell(const char* id) {
  DataModel::ICaptureParam* value = FindValue(id);
  if (!value) return nullptr;
  auto* box = new DataModel::GUIWidgets::CGUISysParamTextEditBox(*value);
  m_ownedWidgets.emplace_back(box);
  // Shows the bare number, without a unit.
  box->GetTextControl().GetFormatter().SetTextTemplate("{value}");
  box->Create(m_adapter);
  ForwardCapture(box->GetTextControl());
  auto* cell = new GUI::CWidgetLayoutCell(*box, 0, 0, 0, Layout::kVertical);
  cell->SetBaseSize(Core::C2DSize(30, 20));
  return cell;
}

Layout::ILayoutCell* CGUIControlSetupDialog::MakeCurveListCell() {
  DataModel::ICaptureParam* value = FindValue(kCurveId);
  if (!value) return nullptr;
  auto* list = new DataModel::GUIWidgets::CGUISysParamDropDownList(*value);
  m_ownedWidgets.emplace_back(list);
  list->SetFont(*m_regularFont);
  list->Create(m_adapter);
  // Items go in by rising index, so that item i stands for curve value i. The names may differ
  // with the automation flag.
  for (int i = 0; i < kCurveCount; ++i) list->AddItem(ResponseCurveItemName(i, m_automationFlag));
  list->Invalidate();
  ForwardCapture(list->GetControl());
  auto* cell = new GUI::CWidgetLayoutCell(*list, 0, 0, 0, Layout::kVertical);
  cell->SetBaseSize(Core::C2DSize(72, 22));
  return cell;
}

// Makes a text field that changes its value by dragging. It is a light widget, so the adapter's
// root owns it and not m_ownedWidgets, as with the native controls.
Layout::ILayoutCell* CGUIControlSetupDialog::MakeRangeControlCell(const char* id) {
  DataModel::ICaptureParam* value = FindValue(id);
  if (!value) return nullptr;
  auto* control = new DataModel::GUIWidgets::CGUIParamTextControl(*value, true);
  m_adapter->GetRootLightWidget()->AddChild(control, true);
  const char* unit = m_paramInfo->GetUnit();
  DataModel::Objects::CParamDataToText& formatter = control->GetTextViewer().GetFormatter();
  // A null or empty unit gets the shorter template, which avoids a trailing space after the value.
  formatter.SetTextTemplate(unit && *unit ? "{text_value} {unit}" : "{text_value}");
  formatter.SetUseUnitPrefix(true);
  Graphics::CTextDrawer& drawer = control->GetTextDrawer();
  drawer.SetFont(*m_regularFont);
  drawer.SetTextFormat(Graphics::CTextFormat(Graphics::kTextSingleLine, Graphics::kTextVerticalCenter,
                                             Graphics::kTextRight));
  drawer.SetAutoSize(false, true);
  // Only the width is set, to the same 70 for both range fields; the height stays what the drawer
  // has.
  drawer.SetSize(Core::C2DSize(kRangeWidth, drawer.GetSize().height));
  drawer.UpdateSize();
  control->SetPixelRange(kRangePixels);
  const std::unique_ptr<GUI::CCursor> cursor(GUI::CCursor::CreateSystemCursor(GUI::kCursorSizeNS));
  control->SetCursor(cursor.get());
  ForwardCapture(control->GetControl());
  return new GUI::CLightWidgetLayoutCell(*control, 0, 0, 0, Layout::kVertical);
}

// Builds the widgets, arranges them in a table of two rows, headers above controls, and throws the
// table away once everything has its place. Returns false, with nothing made, if the window has no
// content widget.
bool CGUIControlSetupDialog::BuildContent() {
  GUI::IWidget* content = GetContentWidget();
  if (!content) return false;
  // Noted before the first widget exists, so that DeleteContent can tell calls that may run inside
  // the widgets from older ones.
  m_contentMade = Core::CDispatchScope::Now();
  const char* name = m_paramInfo->GetName();
  Core::CCharString title;
  title.Format("\"%s\" - MIDI & Automation Setttings", name ? name : "");
  SetTitle(title);

  // Clones are changed here, never the shared default font. The bold one is cloned after the
  // height is set and so has the same height.
  m_regularFont.reset(Graphics::GetDefaultFont().Clone());
  m_regularFont->SetHeight(kHeaderFontHeight);
  m_boldFont.reset(m_regularFont->Clone());
  m_boldFont->SetWeight(kBoldWeight);

  auto* root = new GUI::LightWidgets::CGraphicsLightWidget(
      new Graphics::CColorDrawer(GUI::GetSystemColor(kWindowColor)), true);
  m_adapter = new GUI::CLightWidgetAdapter(root, true);
  // The list owns the adapter and m_adapter only points to it. It must be created before the
  // columns below, since their controls are made inside it.
  m_ownedWidgets.emplace_back(m_adapter);
  m_adapter->Create(content);

  // The columns, left to right: the header's two lines (the ranges' second
  // line in the regular font) and the control.
  struct CColumn {
    const char* first;
    const char* second;
    bool regularSecond;
    // Null for a column without a control and for a value that was not found.
    Layout::ILayoutCell* control;
  };
  const Core::C2DSize learnSize(60, 25);
  std::vector<CColumn> columns;
  if (m_automationFlag) {
    columns.push_back({"Enable", "Autom.", false, MakeCheckBoxCell(kAutomationEnabledId, nullptr, nullptr)});
  }
  columns.push_back({"Enable", "MIDI", false, MakeCheckBoxCell(kMIDIEnabledId, nullptr, nullptr)});
  columns.push_back({"Channel", m_automationFlag ? "(1-16)" : "(0-16)", true, MakeEditBoxCell(kChannelId)});
  columns.push_back({"CC", "(0-127)", true, MakeEditBoxCell(kNumberId)});
  columns.push_back({"", "", false, MakeCheckBoxCell(kLearnId, "Learn", &learnSize)});
  // Two empty columns set the response and range fields apart from the MIDI fields. That makes ten
  // columns with automation and nine without.
  columns.push_back({"", "", false, nullptr});
  columns.push_back({"", "", false, nullptr});
  columns.push_back({"Control", "Response", false, MakeCurveListCell()});
  columns.push_back({"Control", "Min", false, MakeRangeControlCell(kMinId)});
  columns.push_back({"Control", "Max", false, MakeRangeControlCell(kMaxId)});

  Layout::CTableLayoutCell table(0, 0, 0, 0, kColumnSpacing, kRowSpacing);
  table.SetFitWidthToContent(true);
  table.SetFitHeightToContent(true);
  table.AddRow(Layout::CTableLayoutCell::CRowOptions());
  for (const CColumn& column : columns) {
    auto* header = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kVertical);
    header->SetFitWidthToContent(true);
    header->SetFitHeightToContent(true);
    for (int line = 0; line < 2; ++line) {
      // The first line is bold throughout; the second is regular only where it states a range, as
      // in "(0-127)".
      const bool regular = line == 1 && column.regularSecond;
      GUI::LightWidgets::CTextLightWidget* text =
          MakeHeaderText(line == 0 ? column.first : column.second, regular ? *m_regularFont : *m_boldFont);
      header->AddCell(new GUI::CLightWidgetLayoutCell(*text, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(),
                      true);
    }
    table.AddCell(header, Layout::CLayoutOptions(), true);
  }
  table.AddRow(Layout::CTableLayoutCell::CRowOptions());
  for (const CColumn& column : columns) {
    // Each column needs a cell in this row too, otherwise the controls after a gap would slide
    // under the wrong headers.
    Layout::ILayoutCell* cell = column.control;
    // An empty column, or a control left out, keeps its place.
    if (!cell) cell = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kVertical);
    table.AddCell(cell, Layout::CLayoutOptions(), true);
  }

  GUI::CWidgetLayoutCell host(*m_adapter, kMargin, kMargin, 0, Layout::kVertical);
  host.SetFitWidthToContent(true);
  host.SetFitHeightToContent(true);
  // The table, the host and the window cell are local objects, so they are added without
  // ownership, unlike the cells made with new above.
  host.AddCell(&table, Layout::CLayoutOptions(), false);
  GUI::CWidgetLayoutCell window(*content, 0, 0, 0, Layout::kVertical);
  window.SetFitWidthToContent(true);
  window.SetFitHeightToContent(true);
  window.AddCell(&host, Layout::CLayoutOptions(), false);
  // Runs on the outermost cell, after the whole nesting is in place, so that table, host and
  // window all fit their content.
  window.Relayout();
  // Read now, as the table ends with this function.
  m_columnCount = table.GetColumnCount();
  // Laid out once: the cells go now, the outer ones first.
  window.RemoveContentCell(&host);
  // The outer cells must not be left pointing at inner ones when the locals are destroyed. The
  // widgets stay where the layout put them.
  host.RemoveContentCell(&table);
  return true;
}

// Takes the content down and leaves the dialog ready for another BuildContent. Calling it twice is
// fine, since the first call empties all it works on.
void CGUIControlSetupDialog::DeleteContent() {
  for (const Core::IConstCapture* source : m_captureSources) {
    // The listeners are removed first, while the controls that raise the events still exist.
    source->GetCapturedEvent().RemoveListener(m_captureCommand);
    source->GetReleasedEvent().RemoveListener(m_releaseCommand);
  }
  m_captureSources.clear();
  // Widgets and fonts move into one object, so that the fonts last as long as the widgets that
  // were given them, even if deletion has to wait.
  std::unique_ptr<CContent> content(new CContent);
  content->widgets.swap(m_ownedWidgets);
  content->regularFont = std::move(m_regularFont);
  content->boldFont = std::move(m_boldFont);
  // At once when nothing of it can run; its light widgets go with the host.
  if (m_adapter && !Core::CDispatchScope::PutsAside()) m_adapter->DeleteAllLightWidgets();
  // The adapter now belongs to the content object; clearing the pointer keeps a second call away
  // from it.
  m_adapter = nullptr;
  m_columnCount = 0;
  // Code of it runs only in what was called after it was built.
  m_oldContent.Delete(std::move(content), m_contentMade);
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
