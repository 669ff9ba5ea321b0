// The attributes of native text boxes, applied to a real text box: the
// inherited text style, the normal and the editing background, the edges,
// the live update and the placed size.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "gui/controls/TextEditBox.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

using BuilderTest::CHandlerHarness;
using Pollux::Containers::CNamedAttributes;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::Graphics::CRGBColor;
using Pollux::GUI::Widgets::CTextEditBox;

namespace {

// Keeps the pairs in the order given; an empty list gives an empty set, with which the first case
// below pins down the defaults.
CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  CNamedAttributes attributes;
  for (const auto& pair : pairs) attributes.SetAttribute(pair.first, pair.second);
  return attributes;
}

}  // namespace

TEST(EditBoxAttributes, ColoursEdgesLiveUpdateAndSize) {
  // Read from a fresh box, so the expectations for cases without background_color follow the
  // control's own default instead of repeating its value here.
  const CRGBColor initial = CTextEditBox().GetBackgroundColor();
  const CRGBColor red(0x10, 0x20, 0x30), blue(0x40, 0x50, 0x60);
  struct Case {
    CNamedAttributes attributes;
    // The editing colour falls back to the normal background but not the other way round:
    // background_color alone turns both red, while background_edit_color alone leaves the normal
    // one at its initial value.
    CRGBColor background, editing;
    bool border, live;
    C2DSize size;
  };
  // Boolean words are case-sensitive. "False" and "True" leave the defaults, a border and no live
  // update, where "false" and "true" switch both. Without width and height the box is 100 by 20.
  const Case cases[] = {
      {Attributes({}), initial, initial, true, false, C2DSize(100, 20)},
      {Attributes({{"background_color", "#102030"}}), red, red, true, false, C2DSize(100, 20)},
      {Attributes({{"background_edit_color", "#405060"}}), initial, blue, true, false, C2DSize(100, 20)},
      {Attributes({{"background_color", "#102030"}, {"background_edit_color", "#405060"}}), red, blue, true, false,
       C2DSize(100, 20)},
      {Attributes({{"show_edges", "false"}, {"change_on_type", "true"}}), initial, initial, false, true,
       C2DSize(100, 20)},
      {Attributes({{"show_edges", "False"}, {"change_on_type", "True"}}), initial, initial, true, false,
       C2DSize(100, 20)},
      {Attributes({{"width", "50"}, {"height", "30"}}), initial, initial, true, false, C2DSize(50, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.size) + " " + std::to_string(c.border));
    CHandlerHarness h;
    auto* box = new CTextEditBox;  // the skin UI's once placed
    ASSERT_TRUE(h.handler.ApplyEditBoxAttributes(*box, c.attributes));
    EXPECT_EQ(box->GetBackgroundColor(), c.background);
    EXPECT_EQ(box->GetTextBackgroundColor(), c.editing);
    EXPECT_EQ(box->HasBorder(), c.border);
    EXPECT_EQ(box->IsLiveTextUpdate(), c.live);
    ASSERT_EQ(h.root.children.size(), 1u);
    // The size is read from the cell that was added to the root, after a layout pass has placed
    // it.
    h.root.LayoutAt(C2DPoint(0, 0));
    EXPECT_EQ(h.root.children[0]->GetSize(), c.size);
  }
}

TEST(EditBoxAttributes, TheBoxTakesTheCurrentTextStyleAndTheCommonProperties) {
  CHandlerHarness h;
  h.Refer("e.mouse_over");
  const CNamedAttributes style = Attributes({{"text_color", "#AA0000"}, {"font_weight", "bold"}});
  // The box's own attributes name neither a colour nor a font, so the red text and the bold weight
  // of 700 checked below can only come from this pushed style.
  h.handler.PushTextStyle(style);
  auto* box = new CTextEditBox;
  ASSERT_TRUE(h.handler.ApplyEditBoxAttributes(*box, Attributes({{"id", "e"}, {"visible", "false"}})));
  EXPECT_EQ(box->GetTextColor(), CRGBColor(0xAA, 0, 0));
  ASSERT_NE(box->GetFont(), nullptr);
  EXPECT_EQ(box->GetFont()->GetWeight(), 700);
  EXPECT_FALSE(box->IsVisible());
  EXPECT_TRUE(h.Has("e.mouse_over"));
  h.handler.EndElement();
}
