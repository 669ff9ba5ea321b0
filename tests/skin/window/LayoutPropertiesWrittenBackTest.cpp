// A published layout property of a widget in a collection item may be
// linked to anything, the count of the collection that holds the widget or
// of an outer one included, while the layout changes: as the skin loads
// (automatic layout switched on releases what the cells held), on the clock
// and under the user's hand. The count's change removes the very cells the
// layout is walking and builds new ones. The skin loads, draws and takes
// input, every tree is whole, and the count keeps the items it has.
#include "skin/window/GUISkinWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/threads/DispatchScope.h"
#include "tests/skin/support/SkinWindowFixture.h"

namespace {

// The properties a widget's cell publishes, and the value each is written
// (a link from w, which starts at 0 and goes up to 30). Positions are
// read-only: the width of the text before it moves them.
struct SProperty {
  const char* name;
  bool readOnly;
};

const SProperty kProperties[] = {
    {"width", false},         {"height", false},           {"h_offset", false},         {"v_offset", false},
    {"visible", false},       {"display", false},          {"flex", false},             {"h_align", false},
    {"v_align", false},       {"h_margin", false},         {"v_margin", false},         {"internal_h_align", false},
    {"internal_v_align", false}, {"spacing", false},       {"layout_type", false},      {"opacity", false},
    {"h_position", true},     {"v_position", true},
};

enum class ECount { kOwn, kOuter };
enum class EWriter { kLoad, kGlide, kInput };

// Each item's w writes the property of its text, which writes the count;
// connections both ways to n, whose range the count cannot reach, refill
// the collection whenever it empties. The outer collection's items hold the
// collection whose items write the outer count.
std::string Skin(const SProperty& property, ECount count, EWriter writer, bool nativeWindows) {
  const std::string p = property.name;
  const std::string written = property.readOnly ? "width" : p;
  const std::string id = count == ECount::kOwn ? "$item_id$" : "$c_id$";
  const std::string counted = count == ECount::kOwn ? "c" : "o";
  std::string item = "<PARAM id='" + id + ".w' default='0' max='30'/>" +
                     "<PARAM_LINK from='" + id + ".w' to='" + id + ".t." + written + "'/>" +
                     "<TEXT id='" + id + ".t' value='z' width='20' height='20'/>" +
                     "<PARAM_LINK from='" + id + ".t." + p + "' to='" + counted + ".count'/>";
  if (writer == EWriter::kGlide) {
    item += "<PARAM_ANIMATED_LINK from='g' to='" + id + ".w' duration_ms='100'/>";
  } else if (writer == EWriter::kInput) {
    item += "<IMAGE_PARAM_KNOB param_id='" + id + ".w' image='k.bmp' images_count='4'/>";
  }
  const std::string body =
      count == ECount::kOwn
          ? "<ROW><COLLECTION id='c' count='2' max_count='2'>" + item + "</COLLECTION></ROW>"
          : "<ROW><COLLECTION id='o' count='1' max_count='2'><COLUMN>"
            "<COLLECTION id='$item_id$.c' item_name='c_id' count='2' max_count='2'>" + item +
                "</COLLECTION></COLUMN></COLLECTION></ROW>";
  return std::string("<SKIN width='300' height='200'") + (nativeWindows ? " light_mode='false'" : "") + ">" + body +
         "<MODEL><PARAM id='g' max='30'/><PARAM id='n' min='3' default='3' max='4'/>"
         "<PARAM_CONNECTION id1='n' id2='" + counted + ".count'/><PARAM_CONNECTION id1='" + counted +
         ".count' id2='n'/></MODEL></SKIN>";
}

class LayoutPropertiesWrittenBackTest : public Tests::CSkinWindowFixture {
 protected:
  void Paint() {
    InvalidateRect(host, nullptr, TRUE);
    UpdateWindow(host);
    Tests::Pump();
  }
  // The items of a collection there are, by the parameter each holds.
  int Items(const std::string& collection) {
    int items = 0;
    while (Param((collection + "[" + std::to_string(items) + "].w").c_str()) != nullptr) ++items;
    return items;
  }
  void Run(const SProperty& property, ECount count, EWriter writer, bool nativeWindows, bool inDispatch) {
    const std::string skin = Skin(property, count, writer, nativeWindows);
    SCOPED_TRACE(skin);
    {
      // The editor loads its skin inside a host's call, a dispatch.
      std::unique_ptr<Pollux::Core::CDispatchScope> dispatch(inDispatch ? new Pollux::Core::CDispatchScope : nullptr);
      ASSERT_TRUE(Load(skin));
    }
    ASSERT_TRUE(window->IsSkinLoaded());
    Widgets();  // every tree whole
    Paint();
    if (writer == EWriter::kGlide) {
      Param("g")->SetValue(30.0);
      for (int step = 0; step < 8; ++step) {
        Win32TestDriver::AdvanceVirtualClock(20);
        Tests::Pump();
      }
    } else if (writer == EWriter::kInput) {
      for (int turn = 0; turn < 3; ++turn) {
        const std::vector<Pollux::GUI::ILightWidget*> widgets = Widgets();
        if (nativeWindows || widgets.size() < 2) break;
        Tests::WheelDownAt(LastCentre());
      }
    }
    Widgets();
    Paint();
    if (count == ECount::kOwn) {
      EXPECT_EQ(Items("c"), static_cast<int>(Param("c.count")->GetValue())) << "the count keeps its items";
    }
    window.reset();
    Tests::Pump();
  }
};

TEST_F(LayoutPropertiesWrittenBackTest, EveryPropertyMayWriteTheCountOfItsCollectionOrAnOuterOneAsTheSkinLoads) {
  for (const SProperty& property : kProperties) {
    for (ECount count : {ECount::kOwn, ECount::kOuter}) {
      for (bool inDispatch : {false, true}) Run(property, count, EWriter::kLoad, false, inDispatch);
    }
  }
}

TEST_F(LayoutPropertiesWrittenBackTest, TheSizeAndVisibilityMayWriteTheCountOnTheClockUnderInputAndInWindows) {
  for (const char* name : {"width", "height", "visible", "display", "h_position"}) {
    const SProperty property{name, std::string(name) == "h_position"};
    for (EWriter writer : {EWriter::kLoad, EWriter::kGlide, EWriter::kInput}) {
      for (bool nativeWindows : {false, true}) Run(property, ECount::kOwn, writer, nativeWindows, true);
    }
  }
}

}  // namespace
