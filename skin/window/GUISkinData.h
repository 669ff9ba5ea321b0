#pragma once

// The skin UI data: the record of everything one loaded skin created (its
// skin model and what the skin builder registers), unloaded in a fixed
// order, and the merged capture state of the skin's controls.

#include <vector>

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/system/MessageLog.h"
#include "core/text/CharString.h"
#include "core/threads/ThreadInvoker.h"
#include "core/timers/TimerProvider.h"
#include "skin/model/SkinModel.h"
#include "skin/window/SkinUI.h"

namespace Pollux {
namespace AppEngine {

// Held by the skin window, and by each item of a skin collection. Empty after
// construction and after every Clear; refreshPriority survives Clear. The
// capture count is not locked: the sources notify on the GUI thread.
class ISkinWidgetOpenList;

class CGUISkinData : public virtual ISkinUI {
 public:
  // The three go to the skin model; none is owned; the log may be null.
  CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker, Core::IMessageLog* log);
  CGUISkinData(const CGUISkinData&) = delete;
  CGUISkinData& operator=(const CGUISkinData&) = delete;
  // Clears first.
  ~CGUISkinData() override;

  // Unloads what the skin built, in this order: the capture sources are let
  // go (the count drops to 0 without events); Disconnect; the skin model is
  // cleared; the layout cells are destroyed, the table rows removed from
  // their tables, the native widgets and then the light widgets destroyed,
  // each newest first; the private fonts are given back, oldest first.
  void Clear();
  // Drops the pending open command of every native widget of the skin,
  // oldest first, from the list (a collection item does so before it goes,
  // so that no queued command opens a widget it destroyed).
  void RemoveOpenWindowCommands(ISkinWidgetOpenList& list);
  // For a part of a skin put aside until it can be destroyed (after
  // Disconnect): every native widget lets go of the mouse capture it holds
  // and hides, newest first, so that it shows nothing and takes no input.
  void TakeOutNativeWidgets();

  // ISkinUI
  void AddFontFile(const char* path) override;
  void AddNativeWidget(GUI::IChildCreate* widget) override;
  void AddLightWidget(GUI::ILightWidget* widget) override;
  void AddLayoutCell(Layout::ILayoutCell* cell) override;
  void AddTableRow(Layout::ITableLayoutRow* row) override;
  void AddDisconnectable(Core::IDisconnect* object) override;
  void AddCaptureSource(const Core::IConstCapture& source) override;
  void RemoveCaptureSource(const Core::IConstCapture& source) override;
  int GetRefreshPriority() const override { return m_refreshPriority; }
  // Only stores: what drives the refresh is the skin window's business.
  void SetRefreshPriority(int priority) override { m_refreshPriority = priority; }
  const CSkinModel& GetSkinModel() const override { return m_skinModel; }
  CSkinModel& GetSkinModel() override { return m_skinModel; }

  // IConstCapture / ICapture: captured while the count is above 0.
  Core::IEventProvider& GetCapturedEvent() const override { return m_capturedEvent; }
  Core::IEventProvider& GetReleasedEvent() const override { return m_releasedEvent; }
  bool IsCaptured() const override { return m_captureCount > 0; }
  void Capture() override { BeginCapture(); }
  void Release() override { EndCapture(); }

  // Cuts the widgets from the model without destroying anything: every
  // layout cell, newest first, stops laying out (so that nothing is laid out
  // while the skin comes apart); the skin model disconnects all its objects
  // (collection items among them); every cell, newest first, leaves its
  // parent; every light widget, newest first, leaves its light parent; every
  // disconnectable, oldest first, is disconnected and destroyed.
  void Disconnect() override;

 private:
  // The count goes up; the first capture notifies capturedEvent.
  void BeginCapture();
  // Nothing at 0; otherwise the count goes down and the last release
  // notifies releasedEvent.
  void EndCapture();

  CSkinModel m_skinModel;
  int m_refreshPriority = 0;
  std::vector<GUI::IChildCreate*> m_nativeWidgets;
  std::vector<GUI::ILightWidget*> m_lightWidgets;
  std::vector<Layout::ILayoutCell*> m_layoutCells;
  std::vector<Layout::ITableLayoutRow*> m_tableRows;
  std::vector<Core::CCharString> m_fontFiles;
  std::vector<const Core::IConstCapture*> m_captureSources;
  std::vector<Core::IDisconnect*> m_disconnectables;
  int m_captureCount = 0;
  mutable Core::CEventProvider m_capturedEvent;
  mutable Core::CEventProvider m_releasedEvent;
  Core::TCommand<CGUISkinData> m_sourceCapturedListener;
  Core::TCommand<CGUISkinData> m_sourceReleasedListener;
};

}  // namespace AppEngine
}  // namespace Pollux
