// The editor's about box: the data folder's about skin in a modal tool
// window, or, without one, an information box with the same facts.
#include <memory>
#include <string>

#include "core/system/FileSystem.h"
#include "gui/dialogs/MessageBoxes.h"
#include "gui/windows/Window.h"
#include "plugin/editor/AudioPluginSkinGUI.h"
#include "plugin/editor/dialogs/GUISkinAboutDialog.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

// Null becomes an empty text, so the result can be put into a std::string or have its first
// character read.
const char* Text(const char* text) { return text != nullptr ? text : ""; }
// An empty text counts as missing here too: null and "" both give the fallback.
const char* TextOr(const char* text, const char* fallback) {
  return text != nullptr && text[0] != '\0' ? text : fallback;
}

}  // namespace

void CAudioPluginSkinGUI::DisplayAbout() {
  const DataModel::Objects::IConstProductInfo* product = m_connections.GetProductInfo();
  const IAudioPluginDataPath* paths = m_connections.GetDataPaths();
  const char* aboutSkin = paths != nullptr ? paths->GetAboutPath() : nullptr;
  // A missing or empty path, or a path without a file, skips the dialog and goes straight to the
  // message box below.
  if (aboutSkin != nullptr && aboutSkin[0] != '\0' && CoreUtilities::FileExists(aboutSkin)) {
    bool shown = false;
    {
      AppEngine::CGUISkinAboutDialog dialog(aboutSkin);
      // The window stays hidden until the skin has loaded and the window is centred, so it is not
      // seen jumping into place.
      dialog.SetVisible(false);
      // The facts must be set before Create, because the skin is loaded during that call. Without
      // a product the SKIN_ constants are not set at all.
      if (product != nullptr) {
        dialog.SetProductInfo(*product);
        dialog.SetConstant("SKIN_NAME", TextOr(m_skinWindow.GetSkinName(), "No Name"));
        dialog.SetConstant("SKIN_AUTHOR", TextOr(m_skinWindow.GetSkinAuthor(), "Unknown"));
        dialog.SetConstant("SKIN_ENGINE_VERSION", Text(m_skinWindow.GetEngineVersion()));
      }
      // A skin that fails to load leaves no window: the box below follows.
      shown = dialog.Create(m_skinWindow.GetOwnerWindowHandle());
      if (shown) {
        GUI::CenterWindow(dialog);
        dialog.SetVisible(true);
        dialog.RunModal();
      }
    }
    if (shown) return;
  }

  std::string caption = "About ";
  caption += product != nullptr ? Text(product->GetName()) : "This Plug-in";
  std::string text;
  if (product != nullptr) {
    text = std::string(Text(product->GetName())) + " (v" + Text(product->GetVersion()) + ")";
  } else {
    text = "This Plug-in";
  }
  text += std::string("\nby Tessaly Audio (") + kMakerWebSite + ")";
  text += "\n";
  // The skin's name, author and comment each get a line only when there is text for it. With all
  // three empty, the engine version line follows the maker line after one blank line.
  if (Text(m_skinWindow.GetSkinName())[0] != '\0') text += std::string("\nSkin: ") + m_skinWindow.GetSkinName();
  if (Text(m_skinWindow.GetSkinAuthor())[0] != '\0')
    text += std::string("\nSkin design: ") + m_skinWindow.GetSkinAuthor();
  if (Text(m_skinWindow.GetSkinComment())[0] != '\0')
    text += std::string("\nSkin comment: ") + m_skinWindow.GetSkinComment();
  text += std::string("\nSkinning engine version: ") + Text(m_skinWindow.GetEngineVersion());
  if (product != nullptr) text += std::string("\n\nCopyright ") + Text(product->GetCopyright());
  GUI::ShowInfoMessageBox(m_skinWindow.GetHandle(), text.c_str(), caption.c_str());
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
