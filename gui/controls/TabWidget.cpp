/*
 * Pairs the tabs of a native tab control with page widgets and keeps the selected tab's page
 * visible. A tab has the same index in m_pages and in the control, so the control's selection
 * leads straight to the page. With a window, the control decides which tab is current and
 * m_currentTab is refreshed from it; without one, m_currentTab holds the wish that Create carries
 * out. User changes arrive as two notifications, hide then show, while SelectTab does both steps
 * itself.
 */
#include "gui/controls/TabWidget.h"

#include "core/system/ActivationContext.h"
#include "graphics/bitmaps/BitmapInterfaces.h"

namespace Pollux {
namespace GUI {
namespace Widgets {

namespace {

constexpr int kImageSize = 16;
constexpr int kInitialImages = 5;
constexpr int kImageGrowth = 4;

}  // namespace

CTabWidget::CTabWidget() { SetSize(Core::C2DSize(200, 200)); }

CTabWidget::~CTabWidget() { RemoveAllTabs(); }

bool CTabWidget::Create(IWidget* parent) {
  System::CallInActivationContext([] { InitCommonControls(); });
  const bool created =
      CreateControl(0, WC_TABCONTROLA, nullptr, WS_CHILD | WS_TABSTOP, parent ? parent->GetHandle() : nullptr);
  if (!m_window) return created;
  SendMessageA(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  // Tabs added while there was no window.
  for (size_t i = 0; i < m_pages.size(); ++i) InsertIntoControl(static_cast<int>(i), m_pages[i]);
  // The control selects the first tab inserted by itself, so a tab chosen earlier must be selected
  // explicitly.
  if (m_currentTab >= 0) {
    SelectTab(m_currentTab);
  } else {
    ShowCurrentPage();  // the control selected its first tab, if any
  }
  return created;
}

void CTabWidget::HandleNativeEvent(INativeEvent& event) {
  if (event.GetMessage() == kReflectedMessageBase + WM_NOTIFY) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(event.GetLParam());
    if (header && header->code == static_cast<UINT>(TCN_SELCHANGING)) {
      // TCN_SELCHANGING comes before the change, so the control still reports the old tab.
      // TCN_SELCHANGE below comes after it and finds the new one.
      HidePage(GetCurrentTab());
      event.SetResult(0);  // the change may go on
      return;
    }
    if (header && header->code == static_cast<UINT>(TCN_SELCHANGE)) {
      ShowCurrentPage();
      event.SetResult(0);
      return;
    }
  }
  CWidget::HandleNativeEvent(event);
}

void CTabWidget::AddTab(ICreatableWidget* page, const char* title, bool owned, const Graphics::IImage* image) {
  if (!page) return;
  int imageIndex = -1;
  if (image) {
    if (!m_imageList) m_imageList = ImageList_Create(kImageSize, kImageSize, ILC_COLORDDB, kInitialImages, kImageGrowth);
    // The image list copies the bitmap. On failure the result is -1, which the tab item takes as
    // no image.
    if (m_imageList) imageIndex = ImageList_Add(m_imageList, image->GetHandle(), nullptr);
  }
  m_pages.push_back(Page{page, owned, title ? title : "", imageIndex});
  const int index = m_tabCount;
  if (m_window) {
    InsertIntoControl(index, m_pages.back());
    // The first tab put into an empty control becomes the selected one without a notification, so
    // the selection is read again before the page is shown or hidden.
    m_currentTab = static_cast<int>(SendMessageA(m_window, TCM_GETCURSEL, 0, 0));
  }
  if (index == m_currentTab) {
    ShowCurrentPage();
  } else {
    page->SetVisible(false);
  }
  ++m_tabCount;
}

// The range check lets callers pass the control's -1 for no selection and get null.
ICreatableWidget* CTabWidget::GetPage(int index) const {
  return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(index)].widget
                                                                 : nullptr;
}

int CTabWidget::GetCurrentTab() {
  if (m_window) m_currentTab = static_cast<int>(SendMessageA(m_window, TCM_GETCURSEL, 0, 0));
  return m_currentTab;
}

void CTabWidget::SelectTab(int index) {
  m_currentTab = index;
  if (!m_window) return;
  // TCM_SETCURSEL sends no TCN_ notifications, so the pages are switched here. It returns the tab
  // selected before, or -1. If that is the same tab, its page is hidden and then shown again.
  const int previous = static_cast<int>(SendMessageA(m_window, TCM_SETCURSEL, static_cast<WPARAM>(index), 0));
  if (previous != -1) HidePage(previous);
  ShowCurrentPage();
}

void CTabWidget::RemoveAllTabs() {
  if (m_window) SendMessageA(m_window, TCM_DELETEALLITEMS, 0, 0);
  m_tabCount = 0;
  if (m_imageList) {
    ImageList_Destroy(m_imageList);
    m_imageList = nullptr;
  }
  std::vector<Page> pages;
  // The list is emptied before the pages are deleted, so code run by their destructors finds no
  // pages here.
  pages.swap(m_pages);
  for (const Page& page : pages) {
    if (page.owned) delete page.widget;
  }
}

void CTabWidget::SetMultiLine(bool multiLine) {
  // Nothing is remembered without a window, so this must be called after Create.
  if (!m_window) return;
  const LONG style = GetWindowLongA(m_window, GWL_STYLE);
  SetWindowLongA(m_window, GWL_STYLE, multiLine ? (style | TCS_MULTILINE) : (style & ~static_cast<LONG>(TCS_MULTILINE)));
}

bool CTabWidget::IsMultiLine() const { return m_window && (GetWindowLongA(m_window, GWL_STYLE) & TCS_MULTILINE) != 0; }

void CTabWidget::ShowCurrentPage() {
  if (!m_window) return;
  m_currentTab = static_cast<int>(SendMessageA(m_window, TCM_GETCURSEL, 0, 0));
  ICreatableWidget* page = GetPage(m_currentTab);
  if (!page) return;
  // The page's window needs this widget's window as parent, which is why its creation waits until
  // here.
  if (!page->IsCreated()) page->CreateInWidget(this);
  page->SetVisible(true);
}

void CTabWidget::HidePage(int index) {
  if (ICreatableWidget* page = GetPage(index)) page->SetVisible(false);
}

void CTabWidget::InsertIntoControl(int position, const Page& page) {
  TCITEMA item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  // The cast only satisfies the structure's type: on insertion the control copies the text and
  // does not write to it.
  item.pszText = const_cast<char*>(page.title.c_str());
  item.iImage = page.image;
  SendMessageA(m_window, TCM_INSERTITEMA, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item));
}

}  // namespace Widgets
}  // namespace GUI
}  // namespace Pollux
