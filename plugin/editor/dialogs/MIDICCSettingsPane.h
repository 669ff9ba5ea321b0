// The "Control Input" and "Control Output" pages of the settings dialog: a
// scrollable table with one row per parameter editing its MIDI control
// mapping (automation on the output page, MIDI on or off, channel,
// controller number, "Learn", response curve, control minimum and maximum),
// an "All Parameters" row that sets a column in every row at once, and,
// when a preset is edited, "Use global setting", which disables the whole
// table while it is on.
//
// Every control writes straight into the settings given; writes are kept
// within the fields' ranges (channel 0 or 1 to 16, controller 0 to 127,
// curve code 0 to 12, the parameter's range for minimum and maximum) and a
// NaN writes nothing. "Learn" in a row copies the last message's channel and
// controller number into that row at once and at every new message; it is on
// in one row at most.
//
// The table exists while the page's window does: creating the window builds
// it, destroying it clears it (learning stops first). Nothing given is
// owned; everything must outlive the pane. The last message must announce
// its changes on the GUI thread (the editor's timer-refreshed copy). GUI
// thread only.
#pragma once

#include <memory>
#include <vector>

#include "core/containers/Vector.h"
#include "core/objects/Value.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/midi/MIDIController.h"
#include "graphics/text/Font.h"
#include "gui/controls/ScrollablePane.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"

namespace Pollux {
namespace DataModel {
namespace Objects {
class CCaptureParamLink;
class CMultipleCaptureParamLink;
}  // namespace Objects
}  // namespace DataModel

namespace Layout {
class ILayoutCell;
class CTableLayoutCell;
}  // namespace Layout

namespace Audio {
namespace Plugin {

class CMIDICCSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget {
 public:
  using ParamVector = Containers::IConstVector<DataModel::IConstCaptureParam>;
  using SettingVector = Containers::IVector<IMIDICCSetting>;

  // A null use-global value leaves out "Use global setting".
  CMIDICCSettingsPane(const IConstMIDICCMessage& lastMessage, const ParamVector& params, SettingVector& settings,
                      Core::TValue<bool>* useGlobal);
  CMIDICCSettingsPane(const CMIDICCSettingsPane&) = delete;
  CMIDICCSettingsPane& operator=(const CMIDICCSettingsPane&) = delete;
  ~CMIDICCSettingsPane() override;

  // The output page: an automation column, channels from 1, the curve list
  // from its slow end. Set before the window is created.
  void SetOutput(bool output) { m_output = output; }
  bool IsOutput() const { return m_output; }
  // The lowest channel of the page: 1 on the output page, 0 (any) otherwise.
  int GetChannelLow() const { return m_output ? 1 : 0; }

  GUI::IWidgetEventsTarget* GetEventsTarget() override { return this; }
  bool OnCreate(const GUI::IWindowCreateEvent& event) override;
  void OnDestroy(const GUI::IEvent& event) override;

  // While built: the rows and the table's columns (0 otherwise).
  int GetRowCount() const { return m_rowCount; }
  int GetColumnCount() const { return m_columnCount; }
  GUI::CLightWidgetAdapter& GetContent() { return m_content; }
  // Row's "Learn" value (row -1: none); null outside the rows.
  DataModel::ICaptureParam* GetLearnParam(int row) const;
  // The "All Parameters" values by column: "automation" (output page only),
  // "midi", "channel" and "curve"; null when absent or not built.
  DataModel::ICaptureParam* GetAllRowsParam(const char* column) const;

 private:
  struct CAllRowsColumn;

  bool BuildRows();
  void DestroyRows();
  // The row of the "All Parameters" controls and of parameter row.
  void AddAllRowsRow(Layout::CTableLayoutCell& table);
  void AddParamRow(Layout::CTableLayoutCell& table, int row);
  // Made, kept, created in the content host and registered as enable
  // targets; the cells are new.
  Layout::ILayoutCell* MakeCheckBox(DataModel::ICaptureParam& value, const char* pushText);
  Layout::ILayoutCell* MakeEditBox(DataModel::ICaptureParam& value);
  Layout::ILayoutCell* MakeCurveList(DataModel::ICaptureParam& value, bool reserve);
  Layout::ILayoutCell* MakeRangeControl(DataModel::ICaptureParam& value, const char* unit);
  Layout::ILayoutCell* MakeLabel(const char* text, const Graphics::IFont& font);
  Layout::ILayoutCell* MakeHeader(const char* first, const char* second, bool regularSecond);
  Layout::ILayoutCell* MakeEmpty();
  void AddEnableTarget(Core::IEnable& control);
  DataModel::ICaptureParam* Keep(DataModel::ICaptureParam* value);
  DataModel::Objects::CMultipleCaptureParamLink* NewMultiLink(bool triggerOnModify);

  const IConstMIDICCMessage* m_lastMessage;
  const ParamVector* m_params;
  SettingVector* m_settings;
  Core::TValue<bool>* m_useGlobal;
  bool m_output = false;
  GUI::CLightWidgetAdapter m_content;
  std::vector<std::unique_ptr<GUI::IWidget>> m_widgets;
  std::vector<std::unique_ptr<DataModel::IConstCaptureParam>> m_values;
  std::vector<std::unique_ptr<DataModel::Objects::CCaptureParamLink>> m_singleLinks;
  std::vector<std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink>> m_multiLinks;
  // While built.
  DataModel::IConstCaptureParam* m_messageChannel = nullptr;
  DataModel::IConstCaptureParam* m_messageNumber = nullptr;
  DataModel::Objects::CMultipleCaptureParamLink* m_enableLink = nullptr;
  DataModel::Objects::CMultipleCaptureParamLink* m_learnExclusion = nullptr;
  std::vector<std::unique_ptr<CAllRowsColumn>> m_allRows;
  std::vector<DataModel::ICaptureParam*> m_learnParams;
  std::unique_ptr<Graphics::IFont> m_regularFont;
  std::unique_ptr<Graphics::IFont> m_boldFont;
  std::unique_ptr<Graphics::IFont> m_boldItalicFont;
  int m_rowCount = 0;
  int m_columnCount = 0;
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
