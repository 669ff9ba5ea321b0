/*
 * Builds a table of controls for MIDI mappings when the page's window is created and clears it
 * when the window is destroyed. A parameter row's controls edit values that wrap the getters and
 * setters of one setting, and the setting's changed event tells those values about changes made
 * elsewhere. Links join the values: the "All Parameters" values feed the rows, the last message
 * feeds a learning row, and the use-global switch feeds the controls' enabled states. The "All
 * Parameters" row must be built before the parameter rows, which look up its links, and teardown
 * follows a fixed order.
 */
#include "plugin/editor/dialogs/MIDICCSettingsPane.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "datamodel/capture/CaptureParam.h"
#include "datamodel/links/CaptureParamLink.h"
#include "datamodel/links/MultipleCaptureLinks.h"
#include "datamodel/wrappers/CaptureValueWrapper.h"
#include "dsp/descriptions/ParamInfo.h"
#include "graphics/text/DefaultFont.h"
#include "gui/layout/GroupLayoutCell.h"
#include "gui/layout/LayoutOptions.h"
#include "gui/layout/TableLayoutCell.h"
#include "gui/layout/WidgetLayoutCell.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"
#include "gui/lightwidgets/TextLightWidget.h"
#include "gui/skinwidgets/native/ParamCheckBox.h"
#include "gui/skinwidgets/native/ParamDropDownList.h"
#include "gui/skinwidgets/native/ParamTextEditBox.h"
#include "gui/skinwidgets/text/ParamTextControl.h"
#include "gui/widgets/Cursor.h"
#include "plugin/editor/dialogs/SettingsPaneSupport.h"
#include "skin/builder/PropertyPublication.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::kParamTypeBoolean;
using DataModel::Objects::kParamTypeInteger;

constexpr int kHLineStep = 5;
constexpr int kVLineStep = 20;
constexpr int kColumnHMargin = 15;
constexpr int kColumnVMargin = 5;
constexpr int kColumnSpacing = 15;
constexpr int kTableColumnSpacing = 10;
constexpr int kTableRowSpacing = 5;
constexpr int kUseGlobalSpacing = 5;
constexpr int kSpacerRowHeight = 5;
constexpr int kFontHeight = 14;
constexpr int kBoldWeight = 700;
// The curve code used as the default, and as the start value of the "All Parameters" list; it lies
// in the middle of the codes 0 to 12.
constexpr int kLinearCurve = 6;
// Only the default in the description of a row's controller number; the number shown comes from
// the setting through GetNumber.
constexpr int kDefaultNumber = 65;
const Core::C2DSize kEditBoxSize(30, 20);
const Core::C2DSize kCurveListSize(72, 22);
const Core::C2DSize kLearnSize(60, 25);
constexpr int kRangeWidth = 70;
constexpr int kRangePixels = 100;
// Zero is a real alignment for Options, which takes only negative values as "not given".
constexpr int kLeft = 0;
constexpr int kTop = 0;

// Describes a value by type, range and default alone; the texts stay empty and the pointers null.
CParamInfo Info(int type, double minimum, double maximum, double defaultValue) {
  return CParamInfo(type, minimum, maximum, defaultValue, "", "", "", nullptr, nullptr);
}
CParamInfo BooleanInfo() { return Info(kParamTypeBoolean, 0, 1, 0); }
// The maximum is the count less one because the value is also a list index: 13 curves give 0 to
// 12, matching the items MakeCurveList adds.
CParamInfo CurveInfo() { return Info(kParamTypeInteger, 0, kResponseCurveCount - 1, kLinearCurve); }

// The parameter's own description, another default and "Min name".
CParamInfo RangeInfo(const DataModel::Objects::IConstParamInfo& param, const char* prefix, double defaultValue) {
  // Works on a copy, so the parameter's own default and name stay as they are while range and unit
  // carry over. With the prefix "Min ", a parameter named "Gain" becomes "Min Gain"; a null name
  // leaves just the prefix.
  CParamInfo info(param);
  info.SetDefault(defaultValue);
  const char* name = param.GetName();
  info.SetName((std::string(prefix) + (name ? name : "")).c_str());
  return info;
}

// A negative argument leaves that direction at the layout's default: Options(kLeft, -1) sets the
// horizontal alignment only.
Layout::CLayoutOptions Options(int hAlign, int vAlign) {
  Layout::CLayoutOptions options;
  if (hAlign >= 0) options.SetHAlign(hAlign);
  if (vAlign >= 0) options.SetVAlign(vAlign);
  return options;
}

// A row of the table: automatic height unless fixed.
Layout::CTableLayoutCell::CRowOptions RowOptions(int fixedHeight = -1) {
  return Layout::CTableLayoutCell::CRowOptions(-1.0f, fixedHeight, 0.0f);
}

double AlwaysZero(const double*, int) { return 0.0; }

}  // namespace

// One "All Parameters" control: its value, and the link that writes the
// value into the column of every row.
struct CMIDICCSettingsPane::CAllRowsColumn {
  // Points to a string literal from AddAllRowsRow, so it needs no copy and stays valid.
  const char* id;
  // Both pointers are borrowed: m_values owns the value and m_multiLinks the link. DestroyRows
  // drops these entries along with them.
  DataModel::ICaptureParam* value;
  DataModel::Objects::CMultipleCaptureParamLink* link;
};

// The qualified call fetches the scrollable pane's own events target to forward to; this class's
// override returns the pane itself. CScrollablePane is the first base, so it is already
// constructed when the call is made. No controls are made here, which leaves time for SetOutput
// before the window exists.
CMIDICCSettingsPane::CMIDICCSettingsPane(const IConstMIDICCMessage& lastMessage, const ParamVector& params,
                                         SettingVector& settings, Core::TValue<bool>* useGlobal)
    : GUI::CWidgetEventsTarget(GUI::Widgets::CScrollablePane::GetEventsTarget()),
      m_lastMessage(&lastMessage),
      m_params(&params),
      m_settings(&settings),
      m_useGlobal(useGlobal),
      m_content(NewWindowColorRoot(), true) {
  SetHLineStep(kHLineStep);
  SetVLineStep(kVLineStep);
}

// m_content is a member and is destroyed before the CScrollablePane base, so the base must let go
// of it first. DestroyRows is called explicitly because the members' own destruction order would
// delete the values before the widgets that refer to them.
CMIDICCSettingsPane::~CMIDICCSettingsPane() {
  SetContentWidget(nullptr, false);
  DestroyRows();
}

// The forwarded handling runs first; if it fails, no rows are built and the creation fails too.
bool CMIDICCSettingsPane::OnCreate(const GUI::IWindowCreateEvent& event) {
  if (!GUI::CWidgetEventsTarget::OnCreate(event)) return false;
  return BuildRows();
}

// The rows go first, while the window they were created in is still being handled, and only then
// is the event forwarded.
void CMIDICCSettingsPane::OnDestroy(const GUI::IEvent& event) {
  DestroyRows();
  GUI::CWidgetEventsTarget::OnDestroy(event);
}

// Takes ownership in m_values and hands the same pointer back, so a value can be created, kept and
// wired up in one expression. The pointer is good until DestroyRows.
DataModel::ICaptureParam* CMIDICCSettingsPane::Keep(DataModel::ICaptureParam* value) {
  m_values.emplace_back(value);
  return value;
}

// The link is owned by m_multiLinks and is already enabled when the caller adds sources and
// targets. Passing true suppresses the immediate sync, so that adding a target does not write into
// it.
DataModel::Objects::CMultipleCaptureParamLink* CMIDICCSettingsPane::NewMultiLink(bool triggerOnModify) {
  auto* link = new DataModel::Objects::CMultipleCaptureParamLink();
  link->SetTriggerOnModify(triggerOnModify);
  link->SetEnabled(true);
  m_multiLinks.emplace_back(link);
  return link;
}

DataModel::ICaptureParam* CMIDICCSettingsPane::GetLearnParam(int row) const {
  if (row < 0 || row >= static_cast<int>(m_learnParams.size())) return nullptr;
  return m_learnParams[row];
}

// Compares the text and not the pointer, so any string with the right letters finds its column; a
// null column matches nothing.
DataModel::ICaptureParam* CMIDICCSettingsPane::GetAllRowsParam(const char* column) const {
  for (const auto& entry : m_allRows)
    if (column && std::strcmp(entry->id, column) == 0) return entry->value;
  return nullptr;
}

// Without the use-global value the link has no source, so no wrapper is made and the control keeps
// its own state. Otherwise m_enableLink must already exist, which is why BuildRows creates it
// before the first control.
void CMIDICCSettingsPane::AddEnableTarget(Core::IEnable& control) {
  if (!m_useGlobal) return;
  m_enableLink->AddTarget(Keep(NewEnabledStateWrapper(control)));
}

// A null pushText gives a plain check box in its natural size; a text gives a push button that
// stays down, as used for "Learn". The fixed size goes to both the widget and its cell, so that
// the layout reserves the same 60 by 25 the button has.
Layout::ILayoutCell* CMIDICCSettingsPane::MakeCheckBox(DataModel::ICaptureParam& value, const char* pushText) {
  auto* box = new DataModel::GUIWidgets::CGUISysParamCheckBox(value);
  m_widgets.emplace_back(box);
  if (pushText) {
    box->SetPushLike(true);
    box->SetText(Core::CCharString(pushText));
    box->SetSize(kLearnSize);
  }
  box->Create(&m_content);
  AddEnableTarget(*box);
  auto* cell = new GUI::CWidgetLayoutCell(*box, 0, 0, 0, Layout::kVertical);
  if (pushText) cell->SetBaseSize(kLearnSize);
  return cell;
}

Layout::ILayoutCell* CMIDICCSettingsPane::MakeEditBox(DataModel::ICaptureParam& value) {
  auto* box = new DataModel::GUIWidgets::CGUISysParamTextEditBox(value);
  m_widgets.emplace_back(box);
  box->GetTextControl().GetFormatter().SetTextTemplate("{value}");
  box->SetSize(kEditBoxSize);
  box->Create(&m_content);
  AddEnableTarget(*box);
  auto* cell = new GUI::CWidgetLayoutCell(*box, 0, 0, 0, Layout::kVertical);
  cell->SetBaseSize(kEditBoxSize);
  return cell;
}

// Items are added in code order, so the index of an item is the curve code it stands for; m_output
// only changes the text asked for. The number of items must match the range in CurveInfo, or some
// values would have no item.
Layout::ILayoutCell* CMIDICCSettingsPane::MakeCurveList(DataModel::ICaptureParam& value, bool reserve) {
  auto* list = new DataModel::GUIWidgets::CGUISysParamDropDownList(value);
  m_widgets.emplace_back(list);
  list->SetFont(*m_regularFont);
  list->SetSize(kCurveListSize);
  list->Create(&m_content);
  if (reserve) list->ReserveItems(kResponseCurveCount, 0);
  for (int i = 0; i < kResponseCurveCount; ++i) list->AddItem(ResponseCurveItemName(i, m_output));
  list->Invalidate();
  AddEnableTarget(*list);
  auto* cell = new GUI::CWidgetLayoutCell(*list, 0, 0, 0, Layout::kVertical);
  cell->SetBaseSize(kCurveListSize);
  return cell;
}

// Unlike the other controls this is a light widget: it belongs to the content's root and not to
// m_widgets, and is deleted by DeleteAllLightWidgets.
Layout::ILayoutCell* CMIDICCSettingsPane::MakeRangeControl(DataModel::ICaptureParam& value, const char* unit) {
  auto* control = new DataModel::GUIWidgets::CGUIParamTextControl(value, true);
  m_content.GetRootLightWidget()->AddChild(control, true);
  DataModel::Objects::CParamDataToText& formatter = control->GetTextViewer().GetFormatter();
  // A null or empty unit drops the unit part together with its space, so that right-aligned
  // numbers do not end in a blank.
  formatter.SetTextTemplate(unit && *unit ? "{text_value} {unit}" : "{text_value}");
  formatter.SetUseUnitPrefix(true);
  Graphics::CTextDrawer& drawer = control->GetTextDrawer();
  drawer.SetFont(*m_regularFont);
  drawer.SetTextFormat(
      Graphics::CTextFormat(Graphics::kTextSingleLine, Graphics::kTextVerticalCenter, Graphics::kTextRight));
  // The width is fixed so that the right-aligned texts line up down the column; the height is
  // taken from the drawer itself.
  drawer.SetAutoSize(false, true);
  drawer.SetSize(Core::C2DSize(kRangeWidth, drawer.GetSize().height));
  drawer.UpdateSize();
  control->SetPixelRange(kRangePixels);
  const std::unique_ptr<GUI::CCursor> cursor(GUI::CCursor::CreateSystemCursor(GUI::kCursorSizeNS));
  control->SetCursor(cursor.get());
  AddEnableTarget(*control);
  return new GUI::CLightWidgetLayoutCell(*control, 0, 0, 0, Layout::kVertical);
}

// Labels are not registered as enable targets, so they look the same whether "Use global skin"
// style switches are on or off.
Layout::ILayoutCell* CMIDICCSettingsPane::MakeLabel(const char* text, const Graphics::IFont& font) {
  GUI::LightWidgets::CTextLightWidget* label = AddOwnedLabel(m_content, text, font);
  return new GUI::CLightWidgetLayoutCell(*label, 0, 0, 0, Layout::kVertical);
}

// Stacks one or two lines into a single header cell. The first line is bold; regularSecond sets
// the second in the regular font, as for "Channel" above "(1-16)", while "MIDI" under "Enable"
// stays bold. A null second gives one line.
Layout::ILayoutCell* CMIDICCSettingsPane::MakeHeader(const char* first, const char* second, bool regularSecond) {
  auto* header = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kVertical);
  header->SetFitToContent(true);
  header->AddCell(MakeLabel(first, *m_boldFont), Layout::CLayoutOptions(), true);
  if (second)
    header->AddCell(MakeLabel(second, regularSecond ? *m_regularFont : *m_boldFont), Layout::CLayoutOptions(), true);
  return header;
}

// Table cells are added from left to right without a column number, so a column with nothing in it
// needs this placeholder, or the cells after it would move left.
Layout::ILayoutCell* CMIDICCSettingsPane::MakeEmpty() {
  auto* group = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kVertical);
  group->SetFitToContent(true);
  return group;
}

bool CMIDICCSettingsPane::BuildRows() {
  // Clears an earlier build first, so that building twice leaves no duplicates and old controls
  // are gone before the fonts they were given are replaced.
  DestroyRows();
  const int channelLow = GetChannelLow();
  const CParamInfo channelInfo = Info(kParamTypeInteger, channelLow, 16, channelLow);

  // Each font is cloned from the one before, so the height set here carries into the bold and the
  // bold italic font. All three must exist before the first label is made.
  m_regularFont.reset(Graphics::GetDefaultFont().Clone());
  m_regularFont->SetHeight(kFontHeight);
  m_boldFont.reset(m_regularFont->Clone());
  m_boldFont->SetWeight(kBoldWeight);
  m_boldItalicFont.reset(m_boldFont->Clone());
  m_boldItalicFont->SetItalic(true);

  // The last message, read only, for Learn.
  auto* channel = new DataModel::TConstCaptureValueWrapper<const IConstMIDICCMessage, int>(
      m_lastMessage, &IConstMIDICCMessage::GetChannel, &m_lastMessage->GetChangedEvent(), nullptr, nullptr);
  channel->GetWrapperInfo().CopyFrom(channelInfo);
  m_values.emplace_back(channel);
  // Kept as members because every parameter row uses these two values as the sources of its Learn
  // links; they must be set before AddParamRow runs.
  m_messageChannel = channel;
  auto* number = new DataModel::TConstCaptureValueWrapper<const IConstMIDICCMessage, int>(
      m_lastMessage, &IConstMIDICCMessage::GetNumber, &m_lastMessage->GetChangedEvent(), nullptr, nullptr);
  number->GetWrapperInfo().CopyFrom(Info(kParamTypeInteger, 0, 127, 0));
  m_values.emplace_back(number);
  m_messageNumber = number;

  // Switching Learn on in a row writes 0 into every other row's Learn.
  m_learnExclusion = NewMultiLink(true);
  // The result is 0 whatever the sources hold. The link is still empty here; AddParamRow adds each
  // row's Learn as both a source and a target.
  m_learnExclusion->SetMuxFunction(&AlwaysZero);

  // The content host is created before any control, since each of them is created as its child.
  m_content.Create(this);
  SetContentWidget(&m_content, false);

  Layout::CGroupLayoutCell column(0, 0, kColumnHMargin, kColumnVMargin, kColumnSpacing, Layout::kVertical);
  column.SetFitToContent(true);

  m_enableLink = NewMultiLink(false);
  // Reversed because the switch means the opposite of enabled: use-global at 1 gives the controls
  // 0, and at 0 gives them 1.
  m_enableLink->SetReverse(true);
  if (m_useGlobal) {
    DataModel::ICaptureParam* useGlobal = Keep(AppEngine::MakeLimitedCaptureValueWrapper(
        m_useGlobal, BooleanInfo(), &Core::TValue<bool>::GetValue, &Core::TValue<bool>::SetValue,
        &m_useGlobal->GetValueChangedEvent()));
    m_enableLink->AddSource(useGlobal);
    auto* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, kUseGlobalSpacing, Layout::kHorizontal);
    row->SetFitToContent(true);
    // Built here and not through MakeCheckBox, which would register it as an enable target:
    // switching it on would then disable it, and it could not be switched off again.
    auto* box = new DataModel::GUIWidgets::CGUISysParamCheckBox(*useGlobal);
    m_widgets.emplace_back(box);
    box->Create(&m_content);
    row->AddCell(new GUI::CWidgetLayoutCell(*box, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), true);
    row->AddCell(MakeLabel("Use global setting", *m_regularFont), Layout::CLayoutOptions(), true);
    column.AddCell(row, Options(kLeft, -1), true);
  }

  auto* table = new Layout::CTableLayoutCell(0, 0, 0, 0, kTableColumnSpacing, kTableRowSpacing);
  table->SetFitToContent(true);
  column.AddCell(table, Layout::CLayoutOptions(), true);

  // The header.
  table->AddRow(RowOptions());
  const Layout::CLayoutOptions top = Options(-1, kTop);
  table->AddCell(MakeHeader("Parameter Name", nullptr, false), top, true);
  table->AddCell(MakeEmpty(), Layout::CLayoutOptions(), true);
  // The header fixes the column order the other rows must follow: name, gap, automation on the
  // output page only, MIDI, channel, CC, three untitled columns, curve, minimum and maximum. That
  // makes 11 columns, or 12 on the output page. A new column has to be added here, in
  // AddAllRowsRow and in AddParamRow.
  if (m_output) table->AddCell(MakeHeader("Enable", "Autom.", false), top, true);
  table->AddCell(MakeHeader("Enable", "MIDI", false), top, true);
  table->AddCell(MakeHeader("Channel", m_output ? "(1-16)" : "(0-16)", true), top, true);
  table->AddCell(MakeHeader("CC", "(0-127)", true), top, true);
  // The first of the three stands above the "Learn" buttons, the other two are plain gaps.
  for (int gap = 0; gap < 3; ++gap) table->AddCell(MakeEmpty(), Layout::CLayoutOptions(), true);
  table->AddCell(MakeHeader("Control", "Response", false), top, true);
  table->AddCell(MakeHeader("Control", "Min", false), top, true);
  table->AddCell(MakeHeader("Control", "Max", false), top, true);

  table->AddRow(RowOptions());
  AddAllRowsRow(*table);
  table->AddRow(RowOptions(kSpacerRowHeight));

  // Settings and parameters are paired by index, so the shorter list decides: 10 settings and 12
  // parameters give 10 rows.
  const int rows = std::min(m_settings->GetCount(), m_params->GetCount());
  for (int row = 0; row < rows; ++row) AddParamRow(*table, row);
  m_rowCount = rows;

  // The layout must run before the content takes its size from it, and the scroll range is updated
  // last, from the final size. The column is local, so the layout runs just this once; the
  // controls stay where it put them.
  column.Relayout();
  m_columnCount = table->GetColumnCount();
  m_content.SetSize(column.GetSize());
  SetVScrollBar(true);
  SetHScrollBar(true);
  UpdateScrollRange();
  return true;
}

// These values belong to no setting. They start at fixed values, off, the lowest channel and the
// linear curve, and do not show what the rows hold; a change made here is what goes out to the
// rows.
void CMIDICCSettingsPane::AddAllRowsRow(Layout::CTableLayoutCell& table) {
  table.AddRow(RowOptions());
  table.AddCell(MakeLabel("All Parameters ", *m_boldItalicFont), Options(kLeft, -1), true);
  table.AddCell(MakeEmpty(), Layout::CLayoutOptions(), true);
  const int channelLow = GetChannelLow();
  struct CColumnSpec {
    const char* id;
    CParamInfo info;
    double start;
  };
  std::vector<CColumnSpec> specs;
  // Present under the same condition as in AddParamRow, which looks this entry up only on the
  // output page.
  if (m_output) specs.push_back({"automation", BooleanInfo(), 0});
  specs.push_back({"midi", BooleanInfo(), 0});
  specs.push_back({"channel", Info(kParamTypeInteger, channelLow, 16, channelLow), static_cast<double>(channelLow)});
  specs.push_back({"curve", CurveInfo(), kLinearCurve});
  for (const CColumnSpec& spec : specs) {
    auto* value = new DataModel::Objects::CCaptureParam();
    value->GetParamInfo().CopyFrom(spec.info);
    value->SetValue(spec.start);
    Keep(value);
    // Suppressed immediate sync: building writes nothing into the rows.
    DataModel::Objects::CMultipleCaptureParamLink* link = NewMultiLink(true);
    link->AddSource(value);
    // Recorded so that the parameter rows can find the link by its id and add their own values as
    // targets.
    m_allRows.emplace_back(new CAllRowsColumn{spec.id, value, link});
    const std::string id = spec.id;
    if (id == "curve") {
      // Fills the columns that have no common control: CC, Learn and the two gaps. On the input
      // page label, gap, MIDI and channel take columns 0 to 3, these take 4 to 7, and the curve
      // lands in column 8 under its header.
      for (int gap = 0; gap < 4; ++gap) table.AddCell(MakeEmpty(), Layout::CLayoutOptions(), true);
      table.AddCell(MakeCurveList(*value, false), Layout::CLayoutOptions(), true);
    } else if (id == "channel") {
      table.AddCell(MakeEditBox(*value), Layout::CLayoutOptions(), true);
    } else {
      table.AddCell(MakeCheckBox(*value, nullptr), Layout::CLayoutOptions(), true);
    }
  }
}

void CMIDICCSettingsPane::AddParamRow(Layout::CTableLayoutCell& table, int row) {
  using AppEngine::MakeLimitedCaptureValueWrapper;
  IMIDICCSetting* setting = m_settings->GetAt(row);
  const DataModel::IConstCaptureParam* param = m_params->GetAt(row);
  if (!setting || !param) return;
  const DataModel::Objects::IConstParamInfo& paramInfo = param->GetInfo();
  // All wrappers of the row share this event, so a change to the setting, whether from Learn, from
  // the "All Parameters" row or from elsewhere, reaches each of them.
  Core::IEventProvider* changed = &setting->GetChangedEvent();
  const int channelLow = GetChannelLow();
  // The result is used without a null check, so every id asked for below must have been added by
  // AddAllRowsRow under the same spelling.
  auto column = [this](const char* id) -> DataModel::Objects::CMultipleCaptureParamLink* {
    for (const auto& entry : m_allRows)
      if (std::strcmp(entry->id, id) == 0) return entry->link;
    return nullptr;
  };

  table.AddRow(RowOptions());
  table.AddCell(MakeLabel(paramInfo.GetName() ? paramInfo.GetName() : "", *m_regularFont), Options(kLeft, -1), true);
  table.AddCell(MakeEmpty(), Layout::CLayoutOptions(), true);
  if (m_output) {
    DataModel::ICaptureParam* automation =
        Keep(MakeLimitedCaptureValueWrapper(setting, BooleanInfo(), &IMIDICCSetting::IsAutomationEnabled,
                                            &IMIDICCSetting::SetAutomationEnabled, changed));
    column("automation")->AddTarget(automation);
    table.AddCell(MakeCheckBox(*automation, nullptr), Layout::CLayoutOptions(), true);
  }
  DataModel::ICaptureParam* midi = Keep(MakeLimitedCaptureValueWrapper(
      setting, BooleanInfo(), &IMIDICCSetting::IsMIDIEnabled, &IMIDICCSetting::SetMIDIEnabled, changed));
  column("midi")->AddTarget(midi);
  table.AddCell(MakeCheckBox(*midi, nullptr), Layout::CLayoutOptions(), true);

  DataModel::ICaptureParam* channel = Keep(MakeLimitedCaptureValueWrapper(
      setting, Info(kParamTypeInteger, channelLow, 16, channelLow), &IMIDICCSetting::GetChannel,
      &IMIDICCSetting::SetChannel, changed));
  column("channel")->AddTarget(channel);
  table.AddCell(MakeEditBox(*channel), Layout::CLayoutOptions(), true);

  // Has no "All Parameters" column, so it is not added to any common link; it changes through its
  // own box or through Learn.
  DataModel::ICaptureParam* number =
      Keep(MakeLimitedCaptureValueWrapper(setting, Info(kParamTypeInteger, 0, 127, kDefaultNumber),
                                          &IMIDICCSetting::GetNumber, &IMIDICCSetting::SetNumber, changed));
  table.AddCell(MakeEditBox(*number), Layout::CLayoutOptions(), true);

  // Learn: two links from the last message, switched by the row's toggle.
  auto* channelLink = new DataModel::Objects::CCaptureParamLink(m_messageChannel, channel);
  m_singleLinks.emplace_back(channelLink);
  auto* numberLink = new DataModel::Objects::CCaptureParamLink(m_messageNumber, number);
  m_singleLinks.emplace_back(numberLink);
  // A value of the page only; it is not stored in the setting and is gone when the table is
  // destroyed.
  auto* learn = new DataModel::Objects::CCaptureParam();
  learn->GetParamInfo().CopyFrom(BooleanInfo());
  Keep(learn);
  // One toggle drives the enabled state of both links, so channel and number are always learned
  // together. Passing false leaves the immediate sync on, so the links take the toggle's state
  // while the row is built.
  DataModel::Objects::CMultipleCaptureParamLink* learnLink = NewMultiLink(false);
  learnLink->AddSource(learn);
  learnLink->AddTarget(Keep(NewEnabledStateWrapper(*channelLink)));
  learnLink->AddTarget(Keep(NewEnabledStateWrapper(*numberLink)));
  // Being source and target lets any row switch off the others: if row 0 is learning and Learn
  // goes on in row 2, row 0's toggle gets 0, and through its own learnLink both of its message
  // links are disabled.
  m_learnExclusion->AddSource(learn);
  m_learnExclusion->AddTarget(learn);
  m_learnParams.push_back(learn);
  table.AddCell(MakeCheckBox(*learn, "Learn"), Layout::CLayoutOptions(), true);

  for (int gap = 0; gap < 2; ++gap) table.AddCell(MakeEmpty(), Layout::CLayoutOptions(), true);
  DataModel::ICaptureParam* curve = Keep(MakeLimitedCaptureValueWrapper(
      setting, CurveInfo(), &IMIDICCSetting::GetCurve, &IMIDICCSetting::SetCurve, changed));
  column("curve")->AddTarget(curve);
  table.AddCell(MakeCurveList(*curve, true), Layout::CLayoutOptions(), true);

  // Both limits keep the parameter's full range and differ only in default: for a range of -60 to
  // 12, the minimum defaults to -60 and the maximum to 12.
  DataModel::ICaptureParam* minimum =
      Keep(MakeLimitedCaptureValueWrapper(setting, RangeInfo(paramInfo, "Min ", paramInfo.GetMin()),
                                          &IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin, changed));
  table.AddCell(MakeRangeControl(*minimum, paramInfo.GetUnit()), Layout::CLayoutOptions(), true);
  DataModel::ICaptureParam* maximum =
      Keep(MakeLimitedCaptureValueWrapper(setting, RangeInfo(paramInfo, "Max ", paramInfo.GetMax()),
                                          &IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax, changed));
  table.AddCell(MakeRangeControl(*maximum, paramInfo.GetUnit()), Layout::CLayoutOptions(), true);
}

// Called before each build, on window destruction and by the destructor; when nothing is built,
// the loops and clears have nothing to act on.
void CMIDICCSettingsPane::DestroyRows() {
  // The wrappers listen to the controls and links they wrap: they let go
  // first. Then learning stops before anything it writes into goes.
  for (auto& value : m_values)
    if (auto* wrapper = dynamic_cast<Core::IDisconnect*>(value.get())) wrapper->Disconnect();
  for (auto& link : m_singleLinks) link->Disconnect();
  for (auto& link : m_multiLinks) link->Disconnect();
  m_singleLinks.clear();
  m_multiLinks.clear();
  // These entries and the pointers below refer to links and values owned by other lists, so they
  // are dropped here and not left dangling.
  m_allRows.clear();
  m_learnParams.clear();
  m_enableLink = nullptr;
  m_learnExclusion = nullptr;
  // Widgets and light widgets were made with references to the values, so both kinds are deleted
  // before m_values is cleared.
  m_widgets.clear();
  m_content.DeleteAllLightWidgets();
  m_values.clear();
  m_messageChannel = nullptr;
  m_messageNumber = nullptr;
  m_rowCount = 0;
  m_columnCount = 0;
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
