// The tab widget: the common tab control ("SysTabControl32") with one page
// widget per tab. Only the selected tab's page is shown, and a page's window
// is made the first time its tab is shown. The owner places and sizes the
// pages; the tab widget does not lay them out.
#pragma once

#include "gui/widgets/NativeWidget.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace Pollux {
namespace Graphics {
class IImage;
}  // namespace Graphics

namespace GUI {
namespace Widgets {

class CTabWidget : public CWidget {
 public:
  // 200 x 200, no tabs.
  CTabWidget();
  // Removes every tab (owned pages are destroyed).
  ~CTabWidget() override;

  using CWidget::Create;
  // The tab control under the parent's window, in the default GUI font; the
  // tabs added so far are put into it and the current tab is selected (the
  // control's first tab when none was chosen).
  bool Create(IWidget* parent) override;
  // Hides the old page when the user's press is about to change the tab and
  // shows the new one after it did.
  void HandleNativeEvent(INativeEvent& event) override;

  // Appends a tab titled title whose page is page (refused when null); with
  // an image, its picture is shown at 16 x 16 before the title. The page is
  // shown if its tab is the current one, else hidden. An owned page is
  // destroyed with its tab.
  void AddTab(ICreatableWidget* page, const char* title, bool owned, const Graphics::IImage* image = nullptr);
  int GetTabCount() const { return m_tabCount; }
  // The page of a tab; null outside the tabs.
  ICreatableWidget* GetPage(int index) const;
  // The selected tab (read from the control when the window exists); -1 for none.
  int GetCurrentTab();
  // Selects the tab and shows its page, hiding the previous one; without a
  // window the index is only kept for Create. -1 selects nothing.
  void SelectTab(int index);
  // Removes every tab, destroying the owned pages and the image list.
  void RemoveAllTabs();
  // Tabs in as many rows as the width needs (TCS_MULTILINE on the window).
  void SetMultiLine(bool multiLine);
  bool IsMultiLine() const;

 private:
  struct Page {
    ICreatableWidget* widget;
    bool owned;
    // Kept so that tabs added before the window exists can be put into it.
    std::string title;
    int image;
  };

  // Creates the page of the current tab when it has no window yet, then
  // shows it. Nothing without a window or without a current tab.
  void ShowCurrentPage();
  void HidePage(int index);
  void InsertIntoControl(int position, const Page& page);

  int m_tabCount = 0;
  HIMAGELIST m_imageList = nullptr;
  std::vector<Page> m_pages;
  int m_currentTab = -1;
};

}  // namespace Widgets
}  // namespace GUI
}  // namespace Pollux
