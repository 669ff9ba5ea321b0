/*
 * Builds the settings window's content when the window is created, connects its two buttons and
 * hands the user's answer back as a bool. The order of use is constructor, Create, ShowModal:
 * Create leads to OnCreate, which calls BuildContent, and ShowModal then blocks until the window
 * is gone. The tab widget, panes and buttons are members and so outlast the window, but the tab
 * widget only borrows the panes and has to be emptied before they are destroyed. The two setting
 * vectors decide which control tabs exist, and with that what a saved tab index refers to.
 */
#include "plugin/editor/dialogs/PluginSettingsDialog.h"

#include "core/serialization/DataStream.h"
#include "gui/layout/GroupLayoutCell.h"
#include "gui/layout/LayoutOptions.h"
#include "gui/layout/WidgetLayoutCell.h"
#include "gui/widgets/Cursor.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {
constexpr int kRootMargin = 4;
constexpr int kRootSpacing = 4;
constexpr int kButtonRowMargin = 2;
constexpr int kButtonSpacing = 5;
constexpr int kRight = 2;
}  // namespace

// The qualified CWindow::GetEventsTarget() matters: the plain name would find this class's
// override, which returns this object, and events would be forwarded back to their sender. CWindow
// comes before CWidgetEventsTarget in the base list, so it is already built when asked.
CPluginSettingsDialog::CPluginSettingsDialog(const IConstMIDICCMessage& lastMessage, DataModel::CCaptureText& skinPath,
                                             const CMIDICCSettingsPane::ParamVector& inputParams,
                                             CMIDICCSettingsPane::SettingVector& inputSettings,
                                             const CMIDICCSettingsPane::ParamVector& outputParams,
                                             CMIDICCSettingsPane::SettingVector& outputSettings,
                                             Core::TValue<double>* refreshRate, Core::TValue<bool>* useGlobalSkin,
                                             Core::TValue<bool>* inputUsesGlobal,
                                             Core::TValue<bool>* outputUsesGlobal)
    : GUI::CWidgetEventsTarget(&CWindow::GetEventsTarget()),
      m_generalPane(skinPath, useGlobalSkin, refreshRate),
      m_inputPane(lastMessage, inputParams, inputSettings, inputUsesGlobal),
      m_outputPane(lastMessage, outputParams, outputSettings, outputUsesGlobal),
      m_inputSettings(&inputSettings),
      m_outputSettings(&outputSettings) {
  m_outputPane.SetOutput(true);
  m_okButton.SetText(Core::CCharString("Ok"));
  m_cancelButton.SetText(Core::CCharString("Cancel"));
  SetCloseOnEscape(true);
}

// m_tabs is declared before the panes and is therefore destroyed after them, so it must let go of
// its pages here while they still exist. Destroying the window here also lets this class's
// OnDestroy run, which a base destructor could no longer reach.
CPluginSettingsDialog::~CPluginSettingsDialog() {
  if (m_okListener) m_okButton.GetClickEvent().RemoveListener(*m_okListener);
  if (m_cancelListener) m_cancelButton.GetClickEvent().RemoveListener(*m_cancelListener);
  // The window goes first, with the pages' content.
  if (m_window) Destroy();
  m_tabs.RemoveAllTabs();
}

bool CPluginSettingsDialog::Create(HWND owner) { return CreateDialogWindow(owner, 0); }

bool CPluginSettingsDialog::ShowModal() {
  RunModal(true);
  return m_accepted;
}

bool CPluginSettingsDialog::OnCreate(const GUI::IWindowCreateEvent& event) {
  const HCURSOR previous = GetCursor();
  const std::unique_ptr<GUI::CCursor> working(GUI::CCursor::CreateSystemCursor(GUI::kCursorAppStarting));
  if (working) SetCursor(working->GetHandle());
  const bool created = GUI::CWidgetEventsTarget::OnCreate(event);
  // Without a content widget nothing is built and the window stays empty
  // until it is closed.
  if (created) BuildContent();
  // Put back before the working cursor is freed at the end of the scope; a failed creation passes
  // through here too.
  SetCursor(previous);
  return created;
}

void CPluginSettingsDialog::AddPage(GUI::Widgets::CScrollablePane& page, const char* title) {
  // The page fits inside the 700 by 540 tab widget: 5 + 685 = 690 across and 24 + 510 = 534 down.
  page.SetSize(Core::C2DSize(kPageWidth, kPageHeight));
  page.SetPosition(Core::C2DPoint(kPageX, kPageY));
  m_tabs.AddTab(&page, title, false);
}

bool CPluginSettingsDialog::BuildContent() {
  GUI::IWidget* content = GetContentWidget();
  if (!content) return false;

  // This cell lives only for the length of the call, so positions are worked out once, by
  // Relayout, when both rows are in.
  GUI::CWidgetLayoutCell root(*content, kRootMargin, kRootMargin, kRootSpacing, Layout::kVertical);
  root.SetFitWidthToContent(true);
  root.SetFitHeightToContent(true);

  // A repeated build starts from an empty tab widget; otherwise the same panes would be added
  // twice.
  m_tabs.RemoveAllTabs();
  m_tabs.Create(content);
  auto* tabsCell = new GUI::CWidgetLayoutCell(m_tabs, 0, 0, 0, Layout::kVertical);
  AddPage(m_generalPane, "General");
  // Indexes follow the order of adding: without input settings the output page is tab 1, not tab
  // 2.
  if (m_inputSettings->GetCount() > 0) AddPage(m_inputPane, "Control Input");
  if (m_outputSettings->GetCount() > 0) AddPage(m_outputPane, "Control Output");
  m_tabs.SetSize(Core::C2DSize(kTabsWidth, kTabsHeight));
  root.AddCell(tabsCell, Layout::CLayoutOptions(), true);

  m_okButton.Create(content);
  m_cancelButton.Create(content);
  auto* buttons = new Layout::CGroupLayoutCell(0, 0, kButtonRowMargin, kButtonRowMargin, kButtonSpacing,
                                               Layout::kHorizontal);
  buttons->SetFitToContent(true);
  buttons->AddCell(new GUI::CWidgetLayoutCell(m_okButton, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(),
                   true);
  buttons->AddCell(new GUI::CWidgetLayoutCell(m_cancelButton, 0, 0, 0, Layout::kVertical),
                   Layout::CLayoutOptions(), true);
  Layout::CLayoutOptions right;
  right.SetHAlign(kRight);
  root.AddCell(buttons, right, true);
  root.Relayout();

  // Once: a second build registers nothing twice.
  if (!m_okListener) {
    m_okListener.reset(new Core::TCommand<CPluginSettingsDialog>(this, &CPluginSettingsDialog::OnOk));
    m_okButton.GetClickEvent().AppendListener(*m_okListener);
  }
  if (!m_cancelListener) {
    m_cancelListener.reset(new Core::TCommand<CPluginSettingsDialog>(this, &CPluginSettingsDialog::OnCancel));
    m_cancelButton.GetClickEvent().AppendListener(*m_cancelListener);
  }
  return true;
}

void CPluginSettingsDialog::OnDestroy(const GUI::IEvent& event) {
  m_tabs.RemoveAllTabs();
  GUI::CWidgetEventsTarget::OnDestroy(event);
}

void CPluginSettingsDialog::OnOk() {
  // Stored before Destroy, since ShowModal reads it as soon as the window's end has stopped the
  // modal loop.
  m_accepted = true;
  Destroy();
}

void CPluginSettingsDialog::OnCancel() {
  m_accepted = false;
  Destroy();
}

bool CPluginSettingsDialog::Serialize(Serialization::IWriteDataStream& stream) const {
  const int version = 0;
  const int tab = m_tabs.GetCurrentTab();
  const bool versionWritten = stream.WriteInt("v", version);
  const bool tabWritten = stream.WriteInt("tab", tab);
  return versionWritten && tabWritten;
}

bool CPluginSettingsDialog::DeSerialize(Serialization::IReadDataStream& stream) {
  int version = 0;
  int tab = 0;
  const bool versionRead = stream.ReadInt("v", version);
  const bool tabRead = stream.ReadInt("tab", tab);
  // Both values must be present. A saved 2 with only two tabs fails the 2 < 2 test below, yet
  // still counts as read.
  if (!versionRead || !tabRead) return false;
  // A tab that does not exist leaves the current one shown.
  if (tab >= 0 && tab < m_tabs.GetTabCount()) m_tabs.SelectTab(tab);
  return true;
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
