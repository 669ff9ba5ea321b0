/*
 * Hosts the about skin in a frame window and does nearly all its work in the create event. Create
 * raises that event, and OnCreate then sets the title, passes the product facts to the skin as
 * constants, registers the close action and loads the skin. Facts and constants therefore have to
 * be set before Create. Closing runs through the window's thread invoker: the skin's action posts
 * m_closeCommand, which later calls CloseNow. Size changes of the skin come back through a
 * listener that resizes the content widget.
 */
#include "plugin/editor/dialogs/GUISkinAboutDialog.h"

#include "core/threads/ThreadInvoker.h"
#include "datamodel/actions/Action.h"

namespace Pollux {
namespace AppEngine {

namespace {

const char* Text(const char* text) { return text != nullptr ? text : ""; }

// "CloseWindow": hands the dialog's close command to the window's own
// queue, so that the skin's action handler returns before the window (and
// the skin model holding this command) goes.
class CPostedClose : public Core::ICommand {
 public:
  // Both objects are only pointed to, so the invoker and the close command must still exist when
  // the skin runs the action.
  CPostedClose(System::IThreadInvoker& invoker, Core::ICommand& close) : m_invoker(&invoker), m_close(&close) {}
  void Execute() override { m_invoker->InvokeAsync(m_close, false); }

 private:
  System::IThreadInvoker* m_invoker;
  Core::ICommand* m_close;
};

}  // namespace

// The qualified call fetches CWindow's own target. The overridden GetEventsTarget returns this
// object, which would then forward its events to itself.
CGUISkinAboutDialog::CGUISkinAboutDialog(const char* aboutSkinPath)
    : GUI::CWidgetEventsTarget(&CWindow::GetEventsTarget()),
      m_aboutSkinPath(aboutSkinPath),
      m_productInfo("", "", "", "", ""),
      m_skinSizeListener(this, &CGUISkinAboutDialog::OnSkinSizeChanged),
      m_closeCommand(this, &CGUISkinAboutDialog::CloseNow) {
  m_skinWindow.GetSizeChangedEvent().AddListener(m_skinSizeListener);
}

CGUISkinAboutDialog::~CGUISkinAboutDialog() {
  // The listener is removed first, so that nothing during the teardown calls back into
  // OnSkinSizeChanged.
  m_skinWindow.GetSizeChangedEvent().RemoveListener(m_skinSizeListener);
  // The window and the skin in it go before the skin window object.
  Destroy();
}

bool CGUISkinAboutDialog::Create(HWND owner) { return CreateFrameWindow(owner, 0, WS_EX_TOOLWINDOW); }

void CGUISkinAboutDialog::SetProductInfo(const DataModel::Objects::IConstProductInfo& info) {
  m_productInfo.CopyFrom(info);
}

void CGUISkinAboutDialog::SetConstant(const char* name, const char* text) {
  m_skinWindow.GetUIFactory().GetElementsHandler().GetModelFactory().GetConstants().SetAttribute(name, text);
}

bool CGUISkinAboutDialog::OnCreate(const GUI::IWindowCreateEvent& event) {
  SetCloseOnEscape(true);
  if (!GUI::CWidgetEventsTarget::OnCreate(event)) return false;
  Core::CCharString title("About ");
  title.Append(Text(m_productInfo.GetName()), false);
  SetTitle(title);
  GUI::IWidget* content = GetContentWidget();
  if (content == nullptr) return false;
  // These follow whatever the caller set, so for the SOFTWARE_ names the product info wins over an
  // earlier SetConstant.
  SetConstant(kSoftwareName, Text(m_productInfo.GetName()));
  SetConstant(kSoftwareVersion, Text(m_productInfo.GetVersion()));
  SetConstant(kSoftwareCopyright, Text(m_productInfo.GetCopyright()));
  SetConstant(kSoftwareComment, Text(m_productInfo.GetDescription()));
  auto* close = new CPostedClose(GetThreadInvoker(), m_closeCommand);
  // The action goes into the model before the skin loads, so it is already there when the skin's
  // controls are built.
  m_skinWindow.GetSkinUI().GetSkinModel().AddAction(kCloseWindowId, new DataModel::Objects::CAction(close, true), 1);
  return m_skinWindow.LoadSkin(content, m_aboutSkinPath.GetCString(), true);
}

void CGUISkinAboutDialog::CloseNow() { Destroy(); }

void CGUISkinAboutDialog::OnSkinSizeChanged() {
  // There is no content widget while no window exists, and a size change is then ignored.
  if (GUI::IWidget* content = GetContentWidget()) content->SetSize(m_skinWindow.GetSize());
}

}  // namespace AppEngine
}  // namespace Pollux
