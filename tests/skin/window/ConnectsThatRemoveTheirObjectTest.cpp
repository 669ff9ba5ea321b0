// A binding whose own connect removes the object it binds: a connection's
// first synchronisation, a link's first write or an animated link's first
// step writes a nested count, whose new items link a value back to the
// outer count, and the item that holds the object goes while the binding is
// still being made. The binding hears it all the same and lets go before
// the item is freed: nothing reads the item's objects afterwards, through
// input, the clock, a write to the other end or the unload (AddressSanitizer
// sees any reach).
#include "skin/window/GUISkinWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "core/threads/DispatchScope.h"
#include "tests/skin/support/SkinWindowFixture.h"

namespace {

using Pollux::GUI::ILightWidget;
using Tests::Pump;
using Win32TestDriver::MouseButton;

// Two items of c, each with a parameter and a nested collection d of
// none; each item of d holds a formula of the window's loaded state (0.25
// while the model links) that a link carries to c's count. The binder
// comes last, after n (3).
std::string Skin(const std::string& outside, const std::string& binder) {
  return R"(<SKIN><ROW>)" + outside + R"(</ROW><MODEL>
  <COLLECTION id='c' count='2' max_count='5'><PARAM id='$item_id$.p' default='0.5'/>
    <COLLECTION id='$item_id$.d' item_name='d_id' count='0' max_count='3'>
      <FORMULA_PARAM id='$d_id$.m0' formula='window.loaded * 0.5 + 0.25'/>
      <PARAM_LINK from='$d_id$.m0' to='c.count'/>
    </COLLECTION>
  </COLLECTION>
  <PARAM id='n' default='3' max='4'/>
  )" + binder +
         R"(
</MODEL></SKIN>)";
}

const char kOutside[] =
    R"(<IMAGE_PARAM_KNOB param_id='c[0].p' image='k.bmp' images_count='4'/><PARAM_TEXT param_id='c[1].p'/>)";

struct Binder {
  const char* name;
  const char* element;
  // Whether the binder writes the nested count as it links; otherwise its
  // first synchronisation the other way does, when n is written.
  bool writesAtLoad;
};

const Binder kBinders[] = {
    {"a connection", R"(<PARAM_CONNECTION id1='n' id2='c[0].d.count'/>)", true},
    {"a connection the other way", R"(<PARAM_CONNECTION id1='c[0].d.count' id2='n'/>)", false},
    {"a constrained connection the other way", R"(<PARAM_CONNECTION id1='c[0].d.count' id2='n' constraint='true'/>)",
     false},
    {"a link", R"(<PARAM_LINK from='n' to='c[0].d.count'/>)", true},
    {"a multi-link", R"(<PARAM_MULTI_LINK from='n;n' to='c[0].d.count'/>)", true},
    {"an animated link", R"(<PARAM_ANIMATED_LINK from='n' to='c[0].d.count' duration_ms='100'/>)", true},
};

class ConnectsThatRemoveTheirObjectTest : public Tests::CSkinWindowFixture {
 protected:
  // Runs the clock, writes n as a control does, paints and turns and
  // clicks every widget: nothing of the items that went may be read.
  void Exercise() {
    for (int i = 0; i < 4; ++i) {
      Win32TestDriver::AdvanceVirtualClock(60);
      Pump();
    }
    ASSERT_NE(Param("n"), nullptr);
    for (double value : {4.0, 1.0, 3.0}) {
      {
        // As input does: what the write removes waits until it has ended.
        const Pollux::Core::CDispatchScope input;
        Param("n")->Capture();
        Param("n")->SetValue(value);
        Param("n")->Release();
      }
      Pump();
    }
    InvalidateRect(host, nullptr, TRUE);
    UpdateWindow(host);
    Pump();
    for (ILightWidget* widget : Widgets()) {
      if (!widget->IsMouseSensitive() || !widget->IsVisible()) continue;
      const Pollux::Core::C2DPoint corner = Pollux::GUI::GetWidgetScreenPosition(*widget);
      const POINT at{corner.x + widget->GetSize().width / 2, corner.y + widget->GetSize().height / 2};
      Win32TestDriver::MovePointer(at);
      Pump();
      Win32TestDriver::TurnWheel(-WHEEL_DELTA, at);
      Win32TestDriver::ClickButton(MouseButton::Left, at);
      Pump();
    }
  }
};

TEST_F(ConnectsThatRemoveTheirObjectTest, TheBindingLetsGoOfTheItemItsConnectRemoved) {
  for (const Binder& binder : kBinders) {
    for (const char* outside : {"", kOutside}) {
      SCOPED_TRACE(std::string(binder.name) + (*outside != '\0' ? ", with widgets outside" : ""));
      ASSERT_TRUE(Load(Skin(outside, binder.element)));
      for (int i = 0; i < 4; ++i) {
        Win32TestDriver::AdvanceVirtualClock(60);
        Pump();
      }
      ASSERT_NE(Param("c.count"), nullptr);
      if (binder.writesAtLoad) {
        EXPECT_EQ(Param("c.count")->GetValue(), 0.0) << "the new items took the count to 0";
        EXPECT_EQ(Param("c[0].d.count"), nullptr);
        EXPECT_EQ(Param("c[0].p"), nullptr);
      }
      Exercise();
      EXPECT_EQ(Param("c.count")->GetValue(), 0.0) << "the binder, let go, writes nothing more";
      EXPECT_EQ(Param("c[0].p"), nullptr);
      EXPECT_FALSE(Param("n")->IsCaptured());
      window.reset();
      Pump();
    }
  }
}

// The same when the binding's end is a FOREACH's source: the FOREACH's
// items, made while it connects, take the count of the collection that
// holds the source to 0.
TEST_F(ConnectsThatRemoveTheirObjectTest, AForEachWhoseItemsRemoveItsSourceHasNoItems) {
  ASSERT_TRUE(Load(R"(<SKIN><ROW><PARAM_TEXT param_id='n'/></ROW><MODEL>
  <PARAM id='zero' default='0'/>
  <COLLECTION id='c' count='2' max_count='5'><PARAM id='$item_id$.p' default='0.5'/>
    <COLLECTION id='$item_id$.d' item_name='d_id' count='2' max_count='3'><PARAM id='$d_id$.q'/></COLLECTION>
  </COLLECTION>
  <COLLECTION id='e' count='1'>
    <FOREACH id='$item_id$.f' collection_id='c[0].d'><PARAM_LINK from='zero' to='c.count'/></FOREACH>
  </COLLECTION>
  <PARAM id='n' default='3' max='4'/>
</MODEL></SKIN>)"));
  EXPECT_EQ(Param("c.count")->GetValue(), 0.0);
  EXPECT_EQ(Param("c[0].d.count"), nullptr);
  Exercise();
  window.reset();
  Pump();
}

// A framework caller writes a nested count outside every dispatch: the
// nested item it builds links a value that takes the outer count down, so
// that the outer item, whose nested collection is still building, goes
// while it builds. It is put aside until the build has returned.
TEST_F(ConnectsThatRemoveTheirObjectTest, AnItemThatGoesWhileACallerOutsideEveryDispatchBuildsInItIsPutAside) {
  ASSERT_TRUE(Load(Skin(R"(<PARAM_TEXT param_id='c[1].p'/><PARAM_TEXT param_id='c[1].d.count'/>)",
                        R"(<PARAM id='z' max='4'/><PARAM_LINK from='n' to='z'/>)")));
  ASSERT_FALSE(Pollux::Core::CDispatchScope::IsDispatching());
  ASSERT_NE(Param("c[1].d.count"), nullptr);
  Param("c[1].d.count")->SetValue(2.0);
  EXPECT_EQ(Param("c.count")->GetValue(), 0.0);
  EXPECT_EQ(Param("c[1].p"), nullptr);
  Exercise();
  window.reset();
  Pump();
}

}  // namespace
