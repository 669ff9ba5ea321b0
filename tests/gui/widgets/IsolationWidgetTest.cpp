// The isolation widget: a plain child window, made under a widget or straight
// under a native window, that carries its content along when it moves to
// another parent.
#include "gui/widgets/IsolationWidget.h"
#include "tests/gui/widgets/support/NativeWidgetTestSupport.h"

#include <string>

namespace {

using namespace Pollux::GUI;
using WidgetTest::C2DPoint;
using WidgetTest::C2DRectangle;
using WidgetTest::C2DSize;
using WidgetTest::CTestWidget;

using IsolationWidgetTest = WidgetTest::NativeWidgetFixture;

std::string ClassOf(HWND window) {
  // The buffer starts zeroed, so a failed call gives an empty string.
  char name[256] = {};
  GetClassNameA(window, name, sizeof(name));
  return name;
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test has to come first: for a text shorter than the ending, the unsigned subtraction
  // would wrap and compare would throw out_of_range.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(IsolationWidgetTest, IsAPlainChildClippingItsSiblingsOnly) {
  CTestWidget host;
  Make(host, top_, C2DRectangle(0, 0, 200, 150));
  CIsolationWidget underWindow, underWidget;
  underWindow.SetSize(C2DSize(120, 80));
  // Set before the window exists, so it must carry over into the creation: this widget is made
  // without WS_VISIBLE, the other with it.
  underWidget.SetVisible(false);
  ASSERT_TRUE(underWindow.CreateInWindow(top_));
  ASSERT_TRUE(static_cast<IChildCreate&>(underWidget).CreateInWidget(&host));
  EXPECT_EQ(GetParent(underWindow.GetHandle()), top_);
  EXPECT_EQ(GetParent(underWidget.GetHandle()), host.GetHandle());

  for (const CIsolationWidget* widget : {&underWindow, &underWidget}) {
    const LONG_PTR style = GetWindowLongPtrA(widget->GetHandle(), GWL_STYLE);
    // The mask names four styles and the result only two, so one comparison proves WS_CHILD and
    // WS_CLIPSIBLINGS set and WS_CLIPCHILDREN and WS_DISABLED clear.
    EXPECT_EQ(style & (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DISABLED), WS_CHILD | WS_CLIPSIBLINGS);
    EXPECT_EQ((style & WS_VISIBLE) != 0, widget == &underWindow);
    const std::string name = ClassOf(widget->GetHandle());
    EXPECT_TRUE(EndsWith(name, kChildWindowClassSuffix)) << name;
  }
  EXPECT_EQ(underWindow.GetClientSize(), C2DSize(120, 80));
}

TEST_F(IsolationWidgetTest, MovedUnderAnotherParentItKeepsItsContent) {
  CIsolationWidget isolation;
  isolation.SetSize(C2DSize(150, 100));
  ASSERT_TRUE(isolation.CreateInWindow(top_));
  CTestWidget content;
  Make(content, isolation.GetHandle(), C2DRectangle(5, 6, 70, 40));
  // The text and the handle mark this very window: one destroyed and made again during the move
  // would lose the text.
  SetWindowTextA(content.GetHandle(), "scope view");
  const HWND contentWindow = content.GetHandle();
  // Drops what the log gathered while the content was made, so the loop at the end sees only the
  // move.
  content.log.clear();

  HWND otherHost = Create(WS_POPUP | WS_VISIBLE, nullptr, 400, 300, 300, 200);
  SetParent(isolation.GetHandle(), otherHost);
  WidgetTest::Pump();

  EXPECT_EQ(GetParent(isolation.GetHandle()), otherHost);
  EXPECT_EQ(content.GetHandle(), contentWindow);
  EXPECT_TRUE(IsWindow(contentWindow));
  EXPECT_EQ(GetParent(contentWindow), isolation.GetHandle());
  // Measured against the isolation window, which is still the parent, so moving that window leaves
  // it unchanged.
  EXPECT_EQ(content.GetPositionInParent(), C2DPoint(5, 6));
  EXPECT_EQ(content.GetClientSize(), C2DSize(70, 40));
  char text[32] = {};
  GetWindowTextA(contentWindow, text, sizeof(text));
  EXPECT_STREQ(text, "scope view");
  for (const std::string& entry : content.log) {
    EXPECT_NE(entry, "Create");
    EXPECT_NE(entry, "Destroy");
  }
}

}  // namespace
