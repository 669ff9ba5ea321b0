/*
 * Records what a loaded skin registers and takes it apart again in stages. The Add methods fill
 * the lists, Disconnect cuts the links between the objects, and Clear runs Disconnect before it
 * destroys what is left. A skin put aside goes through Disconnect and TakeOutNativeWidgets first
 * and is cleared later, so Disconnect has to bear a second run. Capture events of the registered
 * sources feed one shared count, from which the skin's own events are raised.
 */
#include "skin/window/GUISkinData.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "gui/interfaces/LightWidget.h"
#include "gui/interfaces/Widget.h"
#include "gui/layout/LayoutInterfaces.h"
#include "gui/widgets/ResourcesManager.h"
#include "skin/builder/SkinWidgetOpenList.h"

namespace Pollux {
namespace AppEngine {

namespace {

// Empties the list, then destroys its objects, newest first.
template <class T>
void DestroyNewestFirst(std::vector<T*>& list) {
  std::vector<T*> objects;
  // The owner's list is already empty while the destructors run, so code they call back finds no
  // pointer to a dying object there.
  objects.swap(list);
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) delete *it;
}

}  // namespace

CGUISkinData::CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                           Core::IMessageLog* log)
    : m_skinModel(timerProvider, threadInvoker, log),
      m_sourceCapturedListener(this, &CGUISkinData::BeginCapture),
      m_sourceReleasedListener(this, &CGUISkinData::EndCapture) {}

// Runs while the two listener members still exist, since the sources must drop them first.
CGUISkinData::~CGUISkinData() { Clear(); }

void CGUISkinData::AddFontFile(const char* path) {
  if (path) m_fontFiles.emplace_back(path);
}

// Takes ownership: Clear deletes each entry, so a widget may be registered only once.
void CGUISkinData::AddNativeWidget(GUI::IChildCreate* widget) {
  if (widget) m_nativeWidgets.push_back(widget);
}

void CGUISkinData::AddLightWidget(GUI::ILightWidget* widget) {
  if (widget) m_lightWidgets.push_back(widget);
}

void CGUISkinData::AddLayoutCell(Layout::ILayoutCell* cell) {
  if (cell) m_layoutCells.push_back(cell);
}

void CGUISkinData::AddTableRow(Layout::ITableLayoutRow* row) {
  if (row) m_tableRows.push_back(row);
}

void CGUISkinData::AddDisconnectable(Core::IDisconnect* object) {
  if (object) m_disconnectables.push_back(object);
}

// Keeps the address, not a copy: the source must stay alive until RemoveCaptureSource or Clear,
// which both call it.
void CGUISkinData::AddCaptureSource(const Core::IConstCapture& source) {
  m_captureSources.push_back(&source);
  source.GetCapturedEvent().AddListener(m_sourceCapturedListener);
  source.GetReleasedEvent().AddListener(m_sourceReleasedListener);
}

void CGUISkinData::RemoveCaptureSource(const Core::IConstCapture& source) {
  m_captureSources.erase(std::remove(m_captureSources.begin(), m_captureSources.end(), &source),
                         m_captureSources.end());
  source.GetCapturedEvent().RemoveListener(m_sourceCapturedListener);
  source.GetReleasedEvent().RemoveListener(m_sourceReleasedListener);
}

void CGUISkinData::BeginCapture() {
  // With two overlapping captures the count goes 0, 1, 2, 1, 0: only the first step up and the
  // last step down notify.
  if (m_captureCount++ == 0) m_capturedEvent.Notify();
}

void CGUISkinData::EndCapture() {
  // A surplus release must not take the count to -1: the next capture would then start from -1,
  // not 0, and raise no event.
  if (m_captureCount <= 0) return;
  if (--m_captureCount == 0) m_releasedEvent.Notify();
}

void CGUISkinData::Disconnect() {
  // The cells stop laying out before anything leaves them: otherwise each
  // collection item cut from the model below would lay its group out again
  // for the items still in it, a pass per item over all the others.
  for (auto it = m_layoutCells.rbegin(); it != m_layoutCells.rend(); ++it) (*it)->EnableAutoLayout(false);
  m_skinModel.DisconnectAll();
  for (auto it = m_layoutCells.rbegin(); it != m_layoutCells.rend(); ++it) (*it)->RemoveFromParent();
  for (auto it = m_lightWidgets.rbegin(); it != m_lightWidgets.rend(); ++it) (*it)->SetParent(nullptr, false);
  // Swapped out before the loop, so that a second Disconnect, such as the one in Clear, finds
  // nothing to delete twice.
  std::vector<Core::IDisconnect*> disconnectables;
  disconnectables.swap(m_disconnectables);
  for (Core::IDisconnect* object : disconnectables) {
    object->Disconnect();
    delete object;
  }
}

// Has to run before Clear, which empties the widget list this walks.
void CGUISkinData::RemoveOpenWindowCommands(ISkinWidgetOpenList& list) {
  for (GUI::IChildCreate* widget : m_nativeWidgets) list.RemoveOpenCommand(widget);
}

void CGUISkinData::TakeOutNativeWidgets() {
  for (auto it = m_nativeWidgets.rbegin(); it != m_nativeWidgets.rend(); ++it) {
    auto* widget = dynamic_cast<GUI::IWidget*>(*it);
    if (widget == nullptr) continue;
    HWND window = widget->GetHandle();
    if (window == nullptr) continue;
    // The capture is held by the window or by a window in it.
    const HWND desktop = GetDesktopWindow();
    // Climbs from the capturing window through its parents: for an edit box in a panel in this
    // window, the third step matches. A capture elsewhere ends at the desktop or null and is left
    // alone.
    for (HWND capture = GetCapture(); capture != nullptr && capture != desktop;
         capture = GetAncestor(capture, GA_PARENT)) {
      if (capture != window) continue;
      ReleaseCapture();
      break;
    }
    // At once: the widget's own SetVisible would hide it after the current
    // message, and the widget is gone by then.
    ShowWindow(window, SW_HIDE);
  }
}

void CGUISkinData::Clear() {
  // Unsubscribed first, so that a source letting go during the unload no longer reaches
  // EndCapture.
  for (const Core::IConstCapture* source : m_captureSources) {
    source->GetCapturedEvent().RemoveListener(m_sourceCapturedListener);
    source->GetReleasedEvent().RemoveListener(m_sourceReleasedListener);
  }
  m_captureSources.clear();
  m_captureCount = 0;

  Disconnect();
  m_skinModel.Clear();

  DestroyNewestFirst(m_layoutCells);
  std::vector<Layout::ITableLayoutRow*> rows;
  rows.swap(m_tableRows);
  // Unlike the cells and widgets, the rows are not deleted here, only told to leave their tables.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) (*it)->RemoveFromTable();
  DestroyNewestFirst(m_nativeWidgets);
  DestroyNewestFirst(m_lightWidgets);

  // Fonts go after the widgets that may still use them. A path added twice is also given back
  // twice.
  std::vector<Core::CCharString> fonts;
  fonts.swap(m_fontFiles);
  for (const Core::CCharString& font : fonts) GUI::RemovePrivateFont(font.GetCString());
}

}  // namespace AppEngine
}  // namespace Pollux
