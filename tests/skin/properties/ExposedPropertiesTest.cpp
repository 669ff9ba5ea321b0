// Every exposed property a skin can name, checked against its description
// in one skin that names them all: the id, the name, the value type, the
// range, the value texts, the default, whether a link can write it, and that
// a write reaches the owner and reads back. Then the rules around them: only
// what the skin names is made, the conversions of writes, the refused second
// window opacity, the properties after disconnection, and the element image
// loader every image set goes through.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/capture/CaptureFunction.h"
#include "gui/opengl/ObjectViewer3D.h"
#include "gui/skinwidgets/knobs/ImageParamKnob.h"
#include "skin/builder/UIElementRegistry.h"
#include "skin/model/SkinModelExposure.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

namespace {

using namespace BuilderTest;
using Pollux::AppEngine::CUIElementRegistration;
using Pollux::AppEngine::EUIPass;
using Pollux::DataModel::IConstCaptureParam;

// NaN does not equal itself, so the marks in the table have to be tested with std::isnan and
// std::isinf, not with ==. kCurrent and kNoWrite are both NaN and are told apart only by the
// column they stand in.
constexpr double kCurrent = std::numeric_limits<double>::quiet_NaN();  // the owner's value at build time
// The owner's value when published, before the layout and the links:
// not compared.
constexpr double kAtBuild = std::numeric_limits<double>::infinity();
constexpr double kNoWrite = std::numeric_limits<double>::quiet_NaN();
// The largest 32-bit int, which a double holds exactly. It is the upper end of the whole-number
// properties that have no narrower range.
constexpr double kIntMax = 2147483647.0;

// Decides whether the harness must find a writable face for the id or only the read-only one.
enum EAccess { kWritable, kReadOnly };

// One row of the property table. name null: named with the id. text: the
// text of the description for sample. mend: where the published
// description departs from the table on purpose.
struct CRow {
  const char* id;
  const char* name;
  // The number GetType returns. In this table 0 goes with on/off properties, 1 with whole numbers
  // and 2 with fractional values.
  int type;
  double minimum;
  double maximum;
  // Only turned into text and compared with the text column; it is not written to the property.
  double sample;
  const char* text;
  // A number to compare with, kCurrent to compare with the value the property has after loading,
  // or kAtBuild to compare nothing.
  double defaultValue;
  // A row marked kReadOnly must have kNoWrite in the next column, because the write loop uses the
  // writable face without checking it for null.
  EAccess access;
  // Should lie inside the range and be a whole number for type 1, since writes are limited and
  // truncated and would then read back differently.
  double write;  // read back as written
  // Shown only in the failure message of its row.
  const char* mend;
};

// The order counts: writes are made row by row on one live skin, and each is read back before the
// next one can move the layout. A new row also needs its widget in EverySkin, which names the ids
// from this table by itself.
const CRow kRows[] = {
    // Group cell of COLUMN g.
    {"g.layout_type", "Layout", 1, 0, 2, 2, "stack", kCurrent, kWritable, 0, nullptr},
    {"g.spacing", "Spacing", 1, -100, 100, 3, "3", kCurrent, kWritable, 5, nullptr},
    {"g.h_margin", "H Margin", 1, -100, 100, 3, "3", kCurrent, kWritable, 6, nullptr},
    {"g.v_margin", "V Margin", 1, -100, 100, 3, "3", kCurrent, kWritable, 7, nullptr},
    {"g.internal_h_align", "Internal H-Align", 1, 0, 2, 2, "right", kCurrent, kWritable, 1, nullptr},
    {"g.internal_v_align", "Internal V-Align", 1, 0, 2, 2, "bottom", kCurrent, kWritable, 2, nullptr},
    {"g.width", "Width", 1, 0, kIntMax, 3, "3", kAtBuild, kWritable, 140, nullptr},
    {"g.height", "Height", 1, 0, kIntMax, 3, "3", kAtBuild, kWritable, 90, nullptr},
    {"g.h_position", "H Position", 1, 0, kIntMax, 3, "3", kAtBuild, kReadOnly, kNoWrite, nullptr},
    {"g.v_position", "V Position", 1, 0, kIntMax, 3, "3", kAtBuild, kReadOnly, kNoWrite, nullptr},
    {"g.h_offset", "Horizontal Offset", 1, 0, kIntMax, 3, "3", 0, kWritable, 5, nullptr},
    {"g.v_offset", "Vertical Offset", 1, 0, kIntMax, 3, "3", 0, kWritable, 6, nullptr},
    // Layout options of g in the root group.
    {"g.h_align", "H Align", 1, 0, 2, 0, "left", kCurrent, kWritable, 2, nullptr},
    {"g.v_align", "V Align", 1, 0, 2, 1, "center", kCurrent, kWritable, 2, nullptr},
    {"g.flex", "Flex", 2, 0, 100, 3, "3", kCurrent, kWritable, 2.5, nullptr},
    // The knob k: widget, widget cell, control, value mapping.
    {"k.mouse_over", nullptr, 0, 0, 1, 1, "1.00", 0, kReadOnly, kNoWrite, nullptr},
    {"k.focus", nullptr, 0, 0, 1, 1, "1.00", 0, kWritable, kNoWrite, nullptr},
    {"k.opacity", nullptr, 2, 0, 1, 0.5, "0.50", kCurrent, kWritable, 0.5, nullptr},
    {"k.visible", nullptr, 0, 0, 1, 1, "Show", kCurrent, kWritable, 0, nullptr},
    {"k.value", nullptr, 2, 0, 1, 0.5, "0.50", kAtBuild, kWritable, 0, "a control's value is type 2"},
    {"k.positions_count", nullptr, 1, -1, kIntMax, 3, "3.00", kCurrent, kWritable, 5,
     "positions counts from -1 (continuous)"},
    {"k.zoom", nullptr, 2, 1, 10, 2, "2.00", kCurrent, kWritable, 2, nullptr},
    {"k.offset", nullptr, 2, 0, 1, 0.25, "0.25", kCurrent, kWritable, 0.25, nullptr},
    // The SKIN element (window.opacity='0.75').
    {"window.opacity", "Window Opacity", 2, 0, 1, 0.5, "0.50", 0.75, kWritable, 0.5, nullptr},
    {"window.loaded", "Window Loaded", 0, 0, 1, 0, "Not loaded", 0, kReadOnly, kNoWrite, nullptr},
    // Buttons, meter, pad.
    {"b.pushed", "Pushed", 0, 0, 1, 1, "down", kCurrent, kReadOnly, kNoWrite,
     "a boolean 0..1, registered through its read-only face"},
    {"b.loop", "Loop", 0, 0, 1, 0, "false", kCurrent, kWritable, 0, nullptr},
    {"ib.loop", "Loop", 0, 0, 1, 1, "true", kCurrent, kWritable, 0, nullptr},
    {"m.value", nullptr, 2, 0, 1, 0.5, "0.50", kAtBuild, kReadOnly, kNoWrite, nullptr},
    {"pad.x_value", nullptr, 2, 0, 1, 0.5, "0.50", kAtBuild, kWritable, 0.5, "a control's value is type 2"},
    {"pad.z_pixel_range", nullptr, 1, 0, kIntMax, 3, "3.00", kCurrent, kWritable, 50, nullptr},
    // Curve displays and graphs.
    {"cg.orientation", nullptr, 0, 0, 1, 1, "vertical", kCurrent, kWritable, 1, nullptr},
    {"cg.x_extra_pixels", nullptr, 1, 0, kIntMax, 3, "3.00", kCurrent, kReadOnly, kNoWrite, nullptr},
    {"cg.anti_alias", nullptr, 0, 0, 1, 1, "On", kCurrent, kWritable, 0, nullptr},
    {"xy.anti_alias", nullptr, 0, 0, 1, 0, "Off", kCurrent, kWritable, 0, nullptr},
    {"xy.graph_style", nullptr, 1, 0, 1, 1, "Curve", kCurrent, kWritable, 1, nullptr},
    {"xy.positions_count", nullptr, 1, 0, kIntMax, 3, "3.00", kCurrent, kWritable, 100, nullptr},
    {"xy.x_curve.orientation", nullptr, 0, 0, 1, 0, "horizontal", kCurrent, kWritable, 1, nullptr},
    {"xy.y_curve.x_zoom", nullptr, 2, 1, 10, 2, "2.00", kCurrent, kWritable, 3, nullptr},
    // 3-D objects and the view.
    {"s.opacity", nullptr, 2, 0, 1, 0.5, "0.50", kCurrent, kWritable, 0.5, nullptr},
    {"s.visible", nullptr, 0, 0, 1, 1, "true", kCurrent, kWritable, 0, nullptr},
    {"s.draw_style", nullptr, 1, 1, 2, 1, "wireframe", kCurrent, kWritable, 1, nullptr},
    {"c3.positions_count", nullptr, 1, 0, kIntMax, 3, "3.00", kCurrent, kWritable, 100, nullptr},
    {"v.x_ratio", nullptr, 2, 0, 1, 0.5, "0.50", kCurrent, kWritable, 0.5, nullptr},
    {"v.transform.rz", nullptr, 2, -180, 180, 90, "90.00", kCurrent, kWritable, 90, nullptr},
    {"v.transform.ty", nullptr, 2, -10, 10, 1.5, "1.50", kCurrent, kWritable, 1.5, nullptr},
    {"v.transform.tz", nullptr, 2, -20, 0, -5, "-5.00", kCurrent, kWritable, -5, nullptr},
    // The cell of g is displayed last: hiding it moves everything.
    {"g.display", "Display", 0, 0, 1, 1, "true", kCurrent, kWritable, 0, nullptr},
};

// These are strings, not parameters, so they are named through TEXT elements and looked up under
// another interface.
const char* const kTexts[] = {"v.vendor", "v.renderer", "v.version"};

// TEST_PROPS_LAST records the native widget the element before it placed.
Pollux::GUI::IWidget* g_lastNative = nullptr;
bool StartLastNative(CSkinUIElementsHandler& handler, const IConstNamedAttributes&) {
  // The handler reports the widget closed most recently, so the probe has to follow directly after
  // the element it is meant for.
  g_lastNative = handler.GetLastClosedNativeWidget();
  return true;
}
// The constructor registers the element during static initialisation, so the name is known before
// any test loads a skin.
const CUIElementRegistration s_lastNative(EUIPass::kParse, "TEST_PROPS_LAST", &StartLastNative);

// An image set that records what it is given.
struct CImageSetRecord {
  struct CCall {
    int index;
    bool alpha;
    // -1 for images set without alpha, a value that the loader does not pass.
    int opacity;
    bool hasMask;
  };
  std::vector<CCall> calls;
  // Filled by the probe element below with what the loader returned, one entry per element,
  // including the failed ones that make no call.
  std::vector<bool> answers;
  void SetImage(int index, const Pollux::Graphics::ISharedImage* image, const Pollux::Graphics::ISharedBitmap* mask) {
    EXPECT_NE(image, nullptr);
    calls.push_back(CCall{index, false, -1, mask != nullptr});
  }
  void SetAlphaImage(int index, const Pollux::Graphics::ISharedImage* image,
                     const Pollux::Graphics::ISharedBitmap* mask, int opacity) {
    EXPECT_NE(image, nullptr);
    calls.push_back(CCall{index, true, opacity, mask != nullptr});
  }
};
// Global because the registered start function is a plain function that receives only the handler
// and the attributes. The test using it has to reset it first.
CImageSetRecord g_imageSet;
// TEST_PROPS_IMAGE loads its "image" as element "index" of g_imageSet.
bool StartImageProbe(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  const char* index = attributes.GetAttribute("index");
  // The index attribute is required in a probe, as atoi cannot take a null pointer. The loader's
  // answer is stored and not returned, so a missing picture does not fail the load and the
  // following probes still run.
  g_imageSet.answers.push_back(handler.LoadElementImage(g_imageSet, attributes, "image", std::atoi(index)));
  return true;
}
const CUIElementRegistration s_imageProbe(EUIPass::kParse, "TEST_PROPS_IMAGE", &StartImageProbe);

std::string Text(const IConstCaptureParam& param, double value) {
  char* text = nullptr;
  // The converter allocates the text with new[] and hands it over through the reference, so it is
  // released here after copying. A null text becomes an empty string.
  param.GetInfo().GetValueToText()->ValueToText(value, text);
  const std::string result = text != nullptr ? text : "";
  delete[] text;
  return result;
}

class ExposedPropertiesTest : public ::testing::Test {
 protected:
  // The surface is declared after the harness and would be destroyed before it. Dropping the
  // harness here ends the model while the surface it points to still exists.
  void TearDown() override { h.reset(); }

  // Has to run before Load, and again for each new harness.
  void WritePictures() {
    h->WritePicture("knob.bmp", 20, 40, 0x808080);
    h->WritePicture("button.bmp", 20, 40, 0x404040);
    h->WritePicture("meter.bmp", 20, 40, 0x202020);
  }
  // The widgets of every row, then a PARAM_TEXT for each parameter id and a
  // TEXT for each string: the skin names every property.
  std::string EverySkin() const {
    std::string skin =
        "<SKIN window.opacity='0.75'><MODEL><PARAM id='p' min='0' max='1' default='0.25'/>"
        "<CURVE id='c' x_min='0' x_max='1' y_min='0' y_max='1'/></MODEL>"
        "<COLUMN id='g' h_margin='4' v_margin='3' spacing='2' internal_v_align='center' flex='1'>"
        "<IMAGE_PARAM_KNOB id='k' param_id='p' image='knob.bmp'/>"
        "<IMAGE_PARAM_BUTTON id='b' param_id='p' image='button.bmp'/>"
        "<INVISIBLE_PARAM_BUTTON id='ib' param_id='p' width='10' height='10'/>"
        "<IMAGE_PARAM_METER id='m' param_id='p' image='meter.bmp'/>"
        "<XYZ_PARAM_SCRATCH_PAD id='pad' x_param_id='p' width='20' height='20'/>"
        "<CURVE_GRAPH id='cg' curve_id='c' width='30' height='20'/>"
        "<XY_CURVES_GRAPH id='xy' x_curve_id='c' y_curve_id='c' anti_alias='false' width='30' height='20'/>"
        "<VIEW_3D id='v' width='40' height='30'><COLOR_SURFACE_3D id='s' surface_id='surf'/>"
        "<XY_CURVES_3D id='c3' x_curve_id='c' y_curve_id='c'/></VIEW_3D>"
        "</COLUMN><ROW>";
    // One PARAM_TEXT per row, so a row added to the table is named without a change here.
    for (const CRow& row : kRows) skin += std::string("<PARAM_TEXT param_id='") + row.id + "'/>";
    for (const char* id : kTexts) skin += std::string("<TEXT string_id='") + id + "'/>";
    return skin + "</ROW></SKIN>";
  }

  // Held by pointer so that a test can replace it and start again with an empty model.
  std::unique_ptr<CFactoryHarness> h{new CFactoryHarness};
  Pollux::DataModel::Objects::CCaptureSurface surface;
};

TEST_F(ExposedPropertiesTest, OneSkinNamingEveryPropertyGetsEachWithItsDescription) {
  WritePictures();
  // The COLOR_SURFACE_3D in the skin looks this id up while loading, so it has to be there first.
  ASSERT_TRUE(h->Model().AddConstSurface("surf", &surface, 0x01, 0));
  ASSERT_TRUE(h->Load(EverySkin())) << ::testing::PrintToString(h->Messages());

  std::vector<double> defaults;
  for (const CRow& row : kRows) {
    // Names the row in each failure message, as all rows share the same checks.
    SCOPED_TRACE(std::string(row.id) + (row.mend != nullptr ? std::string(" (mend: ") + row.mend + ")" : ""));
    IConstCaptureParam* param = h->ConstParam(row.id);
    ASSERT_NE(param, nullptr);
    // Read-only rows have no writable face for a link to use.
    EXPECT_EQ(h->Param(row.id) != nullptr, row.access == kWritable);
    const auto& info = param->GetInfo();
    EXPECT_STREQ(info.GetName(), row.name != nullptr ? row.name : row.id);
    EXPECT_EQ(info.GetType(), row.type);
    EXPECT_EQ(info.GetMin(), row.minimum);
    EXPECT_EQ(info.GetMax(), row.maximum);
    EXPECT_EQ(Text(*param, row.sample), row.text);
    // Nothing is compared for kAtBuild rows: layout and links have changed the value since the
    // default was taken.
    if (std::isinf(row.defaultValue)) {
    } else if (std::isnan(row.defaultValue)) {
      // Valid only because nothing has been written yet, so this loop has to stay ahead of the one
      // that writes.
      EXPECT_EQ(info.GetDefault(), param->GetValue());
    } else {
      EXPECT_EQ(info.GetDefault(), row.defaultValue);
    }
  }
  for (const char* id : kTexts) {
    auto* text = Pollux::AppEngine::GetObjectAs<Pollux::DataModel::IConstCaptureString>(h->Model().GetObjects(), id,
                                                                                       false);
    ASSERT_NE(text, nullptr) << id;
    EXPECT_STREQ(text->GetInfo().GetName(), id);
  }

  // A write inside the range reaches the owner and reads back from it.
  for (const CRow& row : kRows) {
    // Rows without a write value are skipped; this covers all read-only rows and k.focus.
    if (std::isnan(row.write)) continue;
    SCOPED_TRACE(row.id);
    Pollux::DataModel::ICaptureParam* param = h->Param(row.id);
    param->SetValue(row.write);
    // The fractional write values, such as 0.5, 2.5 and 0.25, are exact in a float as well, so an
    // owner that stores floats gives them back unchanged.
    EXPECT_DOUBLE_EQ(param->GetValue(), row.write);
  }
  // Looks at the owner itself: the skin started it at 0.75 and the row wrote 0.5.
  EXPECT_EQ(h->window.opacity, 0.5);
  auto* draw = h->ConstParam("s.draw_style");
  // The range is 1 to 2, so the first label, "wireframe", belongs to 1 and the second to 2.
  EXPECT_EQ(Text(*draw, 2), "solid");  // labels from 1
}

TEST_F(ExposedPropertiesTest, FortyKnobsOfWhichOnlyAMaximumIsNamedMakeOneWrapper) {
  h->WritePicture("knob.bmp", 20, 40, 0x808080);
  std::string knobs;
  for (int i = 0; i < 40; ++i) knobs += "<IMAGE_PARAM_KNOB id='k" + std::to_string(i) + "' param_id='p' image='knob.bmp'/>";
  const std::string model = "<MODEL><PARAM id='p'/></MODEL>";

  // Counts every object that the same skin adds when no property is named. The second load differs
  // only in its PARAM_TEXT, so the difference between the two counts is what naming one property
  // costs.
  CAddedCounter plain;
  h->Model().GetObjects().GetObjectAddedEvent().AddListener(plain);
  ASSERT_TRUE(h->Load("<SKIN>" + model + knobs + "</SKIN>"));
  h->Model().GetObjects().GetObjectAddedEvent().RemoveListener(plain);

  // A new harness gives an empty model, so the ids of the first load cannot collide with those of
  // the second. The picture has to be written again for it.
  h.reset(new CFactoryHarness);
  h->WritePicture("knob.bmp", 20, 40, 0x808080);
  CAddedCounter named;
  h->Model().GetObjects().GetObjectAddedEvent().AddListener(named);
  ASSERT_TRUE(h->Load("<SKIN>" + model + knobs + "<PARAM_TEXT param_id='k7.value.max'/></SKIN>"));
  // The counter is a local while the harness lives until TearDown, so the listener is removed
  // before the counter goes out of scope.
  h->Model().GetObjects().GetObjectAddedEvent().RemoveListener(named);
  EXPECT_EQ(named.count, plain.count + 1);
  // The id k7.value.max is split into the property k7.value and its part max, and only that part
  // is marked for exposure.
  EXPECT_EQ(h->Model().GetExposure().GetParamMask("k7.value"), Pollux::AppEngine::kExposeMax);
  // Naming the maximum does not create the value's own wrapper as a side effect.
  EXPECT_FALSE(h->Model().GetObjects().GetObject("k7.value") != nullptr);
  auto* max = h->ConstParam("k7.value.max");
  ASSERT_NE(max, nullptr);
  EXPECT_EQ(max->GetValue(), 1.0);
}

TEST_F(ExposedPropertiesTest, WritesTruncateAndACellsWidthKeepsItsHeight) {
  // Refer marks an id as named without a PARAM_TEXT in the skin. It has to come before Load, where
  // the properties are made.
  for (const char* id : {"g.h_margin", "g.width", "g.height"}) h->Refer(id);
  ASSERT_TRUE(h->Load("<SKIN><COLUMN id='g' h_margin='4' width='50' height='30'/></SKIN>"));
  auto* margin = h->Param("g.h_margin");
  ASSERT_NE(margin, nullptr);
  // Truncation goes toward zero, so -1.9 gives -1 and not -2. The NaN write changes nothing, and
  // its expected -1 is left over from the write before it, so the order of the pairs matters. 1e9
  // stops at the maximum of 100.
  const std::pair<double, double> writes[] = {{1.7, 1}, {-0.5, 0}, {-1.9, -1}, {std::nan(""), -1}, {1e9, 100}};
  for (const auto& write : writes) {
    margin->SetValue(write.first);
    EXPECT_EQ(margin->GetValue(), write.second) << write.first;
  }
  auto* width = h->Param("g.width");
  auto* height = h->Param("g.height");
  // Read and not assumed to be 30, because the check is only that writing the width leaves the
  // height as it was.
  const double before = height->GetValue();
  width->SetValue(77);
  EXPECT_EQ(width->GetValue(), 77);
  EXPECT_EQ(height->GetValue(), before);
}

TEST_F(ExposedPropertiesTest, AReadOnlyPropertyCannotBeTheTargetOfALink) {
  h->WritePicture("button.bmp", 20, 40, 0x404040);
  // The links of a MODEL written after the widgets see their properties.
  EXPECT_FALSE(h->Load(
      "<SKIN><MODEL><PARAM id='p'/></MODEL><IMAGE_PARAM_BUTTON id='b' param_id='p' image='button.bmp'/>"
      "<MODEL><PARAM_LINK from='p' to='b.pushed'/></MODEL></SKIN>"));
  // Read and linked from, it is fine.
  h.reset(new CFactoryHarness);
  h->WritePicture("button.bmp", 20, 40, 0x404040);
  ASSERT_TRUE(h->Load(
      "<SKIN><MODEL><PARAM id='p'/><PARAM id='a'/></MODEL><IMAGE_PARAM_BUTTON id='b' param_id='p' image='button.bmp'/>"
      "<MODEL><PARAM_LINK from='b.pushed' to='a'/></MODEL></SKIN>"))
      << ::testing::PrintToString(h->Messages());
  // Nobody has pressed the button, so it reads 0 through the read-only face.
  EXPECT_EQ(h->ConstParam("b.pushed")->GetValue(), 0.0);
}

TEST_F(ExposedPropertiesTest, ASecondWindowOpacityIsRefusedAndItsWrapperFreed) {
  // One reference is enough for both loads, as they run on the same harness.
  h->Refer("window.opacity");
  ASSERT_TRUE(h->Load("<SKIN window.opacity='0.5'/>"));
  // A second SKIN element built into the same model.
  EXPECT_FALSE(h->Load("<SKIN window.opacity='0.25'/>"));
  EXPECT_TRUE(h->Logged("'window.opacity' : this object identifier already exists, use another identifier."));
  // The first one still drives the window.
  auto* opacity = h->Param("window.opacity");
  ASSERT_NE(opacity, nullptr);
  // 0.5 is the first element's value. Had the second replaced it, this would be 0.25.
  EXPECT_EQ(opacity->GetInfo().GetDefault(), 0.5);
  opacity->SetValue(0.75);
  EXPECT_EQ(h->window.opacity, 0.75);
}

TEST_F(ExposedPropertiesTest, TheViewsRotationNotifiesAndItsRatioDoesNot) {
  h->Refer("v.transform.rz");
  h->Refer("v.x_ratio");
  // The probe stands right after the view and so records the view's native widget.
  ASSERT_TRUE(h->Load("<SKIN><VIEW_3D id='v' width='40' height='30'/><TEST_PROPS_LAST/></SKIN>"));
  auto* view = dynamic_cast<Pollux::GUI::OpenGL::CGUI3DObjectViewer*>(g_lastNative);
  ASSERT_NE(view, nullptr);
  auto* rz = h->Param("v.transform.rz");
  auto* ratio = h->Param("v.x_ratio");
  CCounter rzChanges, ratioChanges;
  rz->GetValueChangedEvent().AddListener(rzChanges);
  ratio->GetValueChangedEvent().AddListener(ratioChanges);
  // The view is changed directly and not through the parameters, so a count of 1 means that the
  // view told its wrapper about the rotation.
  view->SetAngleZ(45);
  view->SetScaleX(0.25f);
  EXPECT_EQ(rzChanges.count, 1);
  EXPECT_EQ(rz->GetValue(), 45);
  EXPECT_EQ(ratioChanges.count, 0);
  // The wrapper keeps no copy of the ratio: it asks the view each time, so the new value is there
  // even without a notification.
  EXPECT_EQ(ratio->GetValue(), 0.25);  // seen when read again
  // Both counters are locals and the parameters outlive them, so the listeners have to be removed
  // here.
  rz->GetValueChangedEvent().RemoveListener(rzChanges);
  ratio->GetValueChangedEvent().RemoveListener(ratioChanges);
}

TEST_F(ExposedPropertiesTest, AfterDisconnectionPropertiesReadTheirDefaults) {
  h->Refer("b.opacity");
  h->Refer("b.loop");
  ASSERT_TRUE(h->Load("<SKIN><MODEL><PARAM id='p'/></MODEL>"
                      "<INVISIBLE_PARAM_BUTTON id='b' param_id='p' opacity='0.6' loop='false'/></SKIN>"));
  auto* opacity = h->Param("b.opacity");
  ASSERT_NE(opacity, nullptr);
  opacity->SetValue(0.3);
  // The tolerance is needed because 0.3 has no exact binary form and changes slightly when it is
  // stored as a float.
  EXPECT_NEAR(opacity->GetValue(), 0.3, 1e-6);
  // Cuts the properties off from their widgets. The wrappers stay in the model, so the pointer
  // taken above remains usable and now answers with the default from the skin, 0.6.
  h->window.skinUI.Disconnect();
  EXPECT_NEAR(opacity->GetValue(), 0.6, 1e-6);
  opacity->SetValue(0.9);  // reaches nothing
  EXPECT_NEAR(opacity->GetValue(), 0.6, 1e-6);
  // loop='false' in the skin made 0 the default, so this too is the described value and not one
  // read from the button.
  EXPECT_EQ(h->Param("b.loop")->GetValue(), 0.0);
  h->window.skinUI.Disconnect();  // a second time does nothing more
}

TEST(PropertyWrapper, KeepsItsDescriptionAfterTheSourceIsGone) {
  struct COwner {
    int Get() const { return value; }
    void Set(int v) { value = v; }
    int value = 1;
  } owner;
  // Allocated on the heap so that it can be deleted while the wrapper lives on. The arguments are
  // name, type, minimum, maximum, default and the labels for 0, 1 and 2.
  auto* source = new Pollux::DataModel::Objects::CParamInfo(Pollux::AppEngine::MakePropertyInfo(
      "Mode", 1, 0, 2, 1, Pollux::AppEngine::NewLabelsText("off;low;high")));
  // The wrapper calls the getter and setter on the owner through a pointer, so the owner is
  // declared first and outlives it.
  std::unique_ptr<Pollux::AppEngine::CParamWrapper> wrapper(
      Pollux::AppEngine::MakeLimitedCaptureValueWrapper(&owner, *source, &COwner::Get, &COwner::Set));
  // From here on each answer must come from the wrapper's own description, including the label
  // text.
  delete source;
  const auto& info = wrapper->GetInfo();
  EXPECT_STREQ(info.GetName(), "Mode");
  EXPECT_EQ(info.GetMin(), 0);
  EXPECT_EQ(info.GetMax(), 2);
  EXPECT_EQ(info.GetDefault(), 1);
  EXPECT_EQ(Text(*wrapper, 2), "high");
  // 2.9 lies above the maximum of 2 and the setter takes an int, so the owner receives 2.
  wrapper->SetValue(2.9);
  EXPECT_EQ(owner.value, 2);
}

TEST_F(ExposedPropertiesTest, EveryElementImageGoesThroughOneLoader) {
  // Clears what an earlier run in the same process may have left in the global record.
  g_imageSet = CImageSetRecord();
  h->WritePicture("plain.bmp", 4, 4, 0x808080);
  // The last argument gives the picture an alpha channel at half strength, which sends it through
  // SetAlphaImage.
  h->WritePicture("alpha.bmp", 4, 4, 0x808080, 128);
  h->WritePicture("mask.bmp", 4, 4, 0xFFFFFF);
  // Missing files, the last with a mask that is loaded alone and dropped.
  EXPECT_TRUE(h->Load("<SKIN><TEST_PROPS_IMAGE index='1' image='plain.bmp'/><TEST_PROPS_IMAGE index='3' image='alpha.bmp'/>"
                      "<TEST_PROPS_IMAGE index='2' image='nothing.bmp'/>"
                      "<TEST_PROPS_IMAGE index='0' image='nothing.bmp' image_mask='mask.bmp'/><TEST_PROPS_IMAGE index='4'/>"
                      "</SKIN>"));
  EXPECT_EQ(g_imageSet.answers, (std::vector<bool>{true, true, false, false, false}));
  ASSERT_EQ(g_imageSet.calls.size(), 2u);  // the failed elements are left alone
  // Calls arrive in document order, so the indexes are 1 and then 3, as written in the skin.
  EXPECT_EQ(g_imageSet.calls[0].index, 1);
  EXPECT_FALSE(g_imageSet.calls[0].alpha);
  EXPECT_EQ(g_imageSet.calls[1].index, 3);
  EXPECT_TRUE(g_imageSet.calls[1].alpha);
  // The element opacity is full; the half strength of the pixels stays in the picture's own alpha.
  EXPECT_EQ(g_imageSet.calls[1].opacity, 255);
  EXPECT_TRUE(g_imageSet.calls[1].hasMask);  // the mouse mask from the alpha
}

}  // namespace
