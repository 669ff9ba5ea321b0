// The skin UI factory over a fake skin window: the two passes and their
// messages, the pre-parse collectors, the SKIN element's settings of the
// window, the background and the root of the content, the published window
// properties, the right-click action, the completion of a skin (link, then
// the native windows in creation order), image attributes and loads after a
// failed one. Test elements (TEST_BOX, TEST_PROBE, TEST_IMAGE) join the
// widget vocabulary through the element registry.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/drawers/ColorDrawer.h"
#include "graphics/images/ImageGraphics.h"
#include "gui/layout/WidgetLayoutCell.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/UIElementRegistry.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"
#include "tests/support/FifoWriter.h"

using BuilderTest::CFactoryHarness;
using BuilderTest::InOrder;
using Pollux::AppEngine::CSkinUIElementsHandler;
using Pollux::AppEngine::CUIElementRegistration;
using Pollux::AppEngine::CUIElementRegistry;
using Pollux::AppEngine::EUIPass;
using Pollux::Containers::IConstNamedAttributes;
using Pollux::Core::C2DSize;
using Pollux::Graphics::CRGBColor;

namespace {

// What the test elements saw.
struct CRecord {
  // TEST_BOX: each box's native host (light mode off) or light parent, and
  // whether the host window existed when the link ran.
  std::vector<Pollux::GUI::IWidget*> hosts;
  // Filled in step with hosts, one entry for each box in document order, so the same index names
  // the same box in both. The record owns neither.
  std::vector<Pollux::GUI::ILightWidget*> boxes;
  std::vector<bool> createdAtLink;
  // TEST_PROBE: the current parents and stack depths.
  Pollux::GUI::IWidget* nativeParent = nullptr;
  Pollux::GUI::ILightWidget* lightParent = nullptr;
  // Zeroed, so a probe that never ran shows as depths of 0.
  CSkinUIElementsHandler::CStackDepths depths{};
  // TEST_IMAGE: LoadImageAttribute on "image".
  bool transparent = false;
  bool hasImage = false;
  bool hasMouseMask = false;
  C2DSize imageSize;
  C2DSize maskSize;
};
// Element handlers are plain function pointers without state of their own, so they reach the
// running test's record through this pointer. It is valid only between SetUp and TearDown.
CRecord* g_record = nullptr;

// Records at link time whether a window exists.
class CCreatedAtLink : public Pollux::AppEngine::CLinkCommand {
 public:
  // The host is only borrowed and must outlive the link.
  explicit CCreatedAtLink(Pollux::GUI::IWidget* host) : m_host(host) {}
  bool Execute() override {
    // Only looks at the handle and creates nothing, so it shows the state in which the link found
    // the window. It returns true so that recording cannot fail the load.
    g_record->createdAtLink.push_back(m_host->GetHandle() != nullptr);
    return true;
  }

 private:
  Pollux::GUI::IWidget* m_host;
};

bool StartBox(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  // The style is pushed before the widget is placed; the end handler registered with this element
  // closes what is opened here.
  handler.PushTextStyle(attributes);
  auto* box = new Pollux::GUI::LightWidgets::CGraphicsLightWidget(
      new Pollux::Graphics::CColorDrawer(CRGBColor(200, 0, 0), true), true);
  box->SetSize(C2DSize(20, 20));
  // The result is kept and returned last, so that the box is recorded even when its placement
  // fails.
  const bool placed = handler.PlaceWidget(box, attributes, true, C2DSize(20, 20), false, false, true);
  g_record->boxes.push_back(box);
  // The host can be asked for only after the placement, which gives the box its place in the
  // widget tree.
  Pollux::GUI::IWidget* host = box->GetHostWidget();
  g_record->hosts.push_back(host);
  // The command is queued during the parse and runs at the link, after the whole document has been
  // read.
  if (host != nullptr) handler.GetModelFactory().AddLinkCommand(new CCreatedAtLink(host));
  return placed;
}

// Overwrites the record, so with several probes in a skin the last one counts. It pushes nothing
// and therefore needs no end handler.
bool StartProbe(CSkinUIElementsHandler& handler, const IConstNamedAttributes&) {
  g_record->nativeParent = handler.GetCurrentNativeParent();
  g_record->lightParent = handler.GetCurrentLightParent();
  g_record->depths = handler.GetStackDepths();
  return true;
}

bool StartImage(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  std::unique_ptr<Pollux::Graphics::ISharedImage> image;
  std::unique_ptr<Pollux::Graphics::ISharedBitmap> mask;
  // The image and the mouse mask come back through the two pointers, and the result tells whether
  // the picture has transparency. Both are released when the handler returns, so their sizes are
  // copied into the record first.
  g_record->transparent = handler.LoadImageAttribute(attributes, "image", image, mask);
  g_record->hasImage = image != nullptr;
  g_record->hasMouseMask = mask != nullptr;
  if (image) {
    // The size is asked of the bitmap handle itself, so it is that of the picture really loaded.
    // The zeroed structure gives 0 x 0 if the query fails.
    BITMAP info{};
    GetObjectA(image->GetHandle(), sizeof(info), &info);
    g_record->imageSize = C2DSize(info.bmWidth, info.bmHeight);
  }
  if (mask) {
    BITMAP info{};
    GetObjectA(mask->GetHandle(), sizeof(info), &info);
    g_record->maskSize = C2DSize(info.bmWidth, info.bmHeight);
  }
  return true;
}

// These objects register the elements during static initialization, before any test runs. Only the
// box leaves something open for its children, so only the box has an end handler.
const CUIElementRegistration s_box(EUIPass::kParse, "TEST_BOX", &StartBox, &Pollux::AppEngine::EndWidgetElement);
const CUIElementRegistration s_probe(EUIPass::kParse, "TEST_PROBE", &StartProbe);
const CUIElementRegistration s_image(EUIPass::kParse, "TEST_IMAGE", &StartImage);

class SkinUIFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record is connected before the harness exists, so no handler can run without it.
    g_record = &record;
    h.reset(new CFactoryHarness);
  }
  void TearDown() override {
    // The harness goes first, while g_record still points to a live record.
    h.reset();
    g_record = nullptr;
  }
  // A fresh factory and window for one case of a table.
  void Renew() {
    // The old widgets go before the record that points to them is cleared. The record is assigned
    // in place and keeps its address, so g_record needs no update.
    h.reset();
    record = CRecord();
    h.reset(new CFactoryHarness);
  }

  CRecord record;
  std::unique_ptr<CFactoryHarness> h;
};

}  // namespace

// ------------------------------------------------------------------ passes

TEST_F(SkinUIFactoryTest, ASkinLoadsInTwoPassesAndAnotherRootFails) {
  EXPECT_TRUE(h->Load("<SKIN/>"));
  EXPECT_TRUE(InOrder(h->Messages(2), {"Pre-Parsing the model...", "Parsing the skin...", "Building widgets..."}));
  EXPECT_TRUE(h->Messages(0).empty());
  // A load uses up the pre-parsed state, so the factory is ready for another file.
  EXPECT_FALSE(h->factory.IsPreParsed());

  Renew();
  // The root is checked in the pre-parse pass, which is why the parse pass never announces itself
  // below.
  EXPECT_FALSE(h->Load("<MODEL/>"));
  EXPECT_EQ(h->Messages(0), (std::vector<std::string>{"Invalid file: root element must be 'SKIN'",
                                                      "Fatal error: skin parsing failed"}));
  EXPECT_FALSE(h->Logged("Parsing the skin..."));
  EXPECT_FALSE(h->factory.IsPreParsed());
}

TEST_F(SkinUIFactoryTest, EachLoadPreParsesOnceAndAFailedOneLeavesNothingForTheNext) {
  const std::string good = h->WriteSkin("<SKIN/>");
  // An explicit pre-parse is used by the next ParseFile, so the count stays at 1. The second
  // ParseFile finds nothing prepared and runs the pass itself, which makes it 2.
  ASSERT_TRUE(h->factory.PreParseFile(good.c_str()));
  EXPECT_TRUE(h->factory.IsPreParsed());
  ASSERT_TRUE(h->factory.ParseFile(good.c_str()));
  EXPECT_EQ(h->Count("Pre-Parsing the model..."), 1);
  ASSERT_TRUE(h->factory.ParseFile(good.c_str()));
  EXPECT_EQ(h->Count("Pre-Parsing the model..."), 2);

  // A skin cut short in the parse pass (pre-parsed as another file): SKIN,
  // COLUMN and the box pushed and queued, no end ran.
  h->Write("broken.xml", "<SKIN light_mode='false'><COLUMN><TEST_BOX><TEST_PROBE/>");
  // The truncated file already fails in the pre-parse. To reach the parse pass with it, the sound
  // file is pre-parsed first and the broken one is parsed on the strength of that.
  EXPECT_FALSE(h->factory.PreParseFile(h->Path("broken.xml").c_str()));
  EXPECT_FALSE(h->factory.IsPreParsed());
  ASSERT_TRUE(h->factory.PreParseFile(good.c_str()));
  EXPECT_FALSE(h->factory.ParseFile(h->Path("broken.xml").c_str()));
  // With light mode off the three cells are those of SKIN, the column and the box, and the two
  // parents are the window and the box. The probe proves that the stacks were filled before the
  // failure.
  EXPECT_EQ(record.depths.groupCells, 3u);
  EXPECT_EQ(record.depths.parents, 2u);
  // No end handler ran, so the failed load itself has to clear the stacks, the queue of windows to
  // open and the base state. Leftovers would become the parents of the next skin's content.
  EXPECT_EQ(h->Handler().GetStackDepths(), (CSkinUIElementsHandler::CStackDepths{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(h->Handler().GetPendingOpenCount(), 0u);
  EXPECT_EQ(h->Handler().GetBaseState().groupCell, nullptr);

  // A failure in the parse pass alone (an unknown right-click action): the
  // next load pre-parses again.
  const std::string failing = h->WriteSkin("<SKIN right_click_action='nowhere'/>");
  ASSERT_TRUE(h->factory.PreParseFile(failing.c_str()));
  // The log keeps growing within one harness, so the next load is measured against this count.
  const int before = h->Count("Pre-Parsing the model...");
  EXPECT_FALSE(h->factory.ParseFile(failing.c_str()));
  EXPECT_FALSE(h->factory.IsPreParsed());
  EXPECT_TRUE(h->Load("<SKIN><COLUMN><TEST_PROBE/></COLUMN></SKIN>"));
  EXPECT_EQ(h->Count("Pre-Parsing the model..."), before + 1);
  // SKIN's root cell and background cell, then the column.
  EXPECT_EQ(record.depths.groupCells, 3u);
  // The window and the background widget; a column is a layout cell and adds no parent.
  EXPECT_EQ(record.depths.parents, 2u);
  auto* root = h->Handler().GetBaseState().groupCell;
  ASSERT_NE(root, nullptr);
  // A root with a parent would mean that the new skin was hung below a cell left by the failed
  // one.
  EXPECT_FALSE(root->HasParent());
}

TEST_F(SkinUIFactoryTest, TheCollectorsRecordTheIdsTheirElementsName) {
  // In each row the id "no" stands on an attribute that the element's collector must ignore, and
  // the listed ids stand on those it must record.
  struct Case {
    const char* element;
    std::vector<const char*> referenced;
  };
  const Case cases[] = {
      {"<TEXT_EDIT_BOX string_id='s' param_id='no'/>", {"s"}},
      {"<TOOLTIP string_id='s'/>", {"s"}},
      {"<IMAGE_PARAM_KNOB param_id='p' string_id='no'/>", {"p"}},
      {"<PARAM_TOOLTIP param_id='p'/>", {"p"}},
      {"<XYZ_PARAM_SCRATCH_PAD x_param_id='x' y_param_id='y' z_param_id='z' param_id='no'/>", {"x", "y", "z"}},
      {"<XY_PARAM_PAD x_param_id='x' y_param_id='y'/>", {"x", "y"}},
      {"<XY_ZOOM_SELECT_PAD x_param_id='x' y_param_id='y' z_param_id='no' x_zoom_param_id='xz' "
       "y_zoom_param_id='yz' x_offset_param_id='xo' y_offset_param_id='yo'/>",
       {"x", "y", "xz", "yz", "xo", "yo"}},
      {"<RULER param_info_id='i'/>", {"i"}},
      {"<GRID_3D x_param_info_id='a' y_param_info_id='b' z_param_info_id='c' param_info_id='no'/>", {"a", "b", "c"}},
      {"<CURVE_YSCALE curve_id='c'/>", {"c"}},
      {"<XY_CURVES_3D x_curve_id='a' y_curve_id='b' curve_id='no'/>", {"a", "b"}},
      {"<SURFACE_COLORMAP_2DPLOT surface_id='s'/>", {"s"}},
      {"<INVISIBLE_ACTION_BUTTON action_id='a' action='b' param_id='no'/>", {"a", "b"}},
      // Not in the pre-parse vocabulary.
      {"<IMAGE string_id='no' param_id='no'/><VIEW_3D param_id='no'/>", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    Renew();
    // Only the first pass runs, since it alone collects ids. The elements therefore need none of
    // the objects they name.
    ASSERT_TRUE(h->factory.PreParseFile(h->WriteSkin(std::string("<SKIN>") + c.element + "</SKIN>").c_str()));
    for (const char* id : c.referenced) EXPECT_TRUE(h->Referenced(id)) << id;
    EXPECT_FALSE(h->Referenced("no"));
  }
}

TEST_F(SkinUIFactoryTest, HandlerlessWordsAndTheFactorysOwnElementCannotBeRegistered) {
  // All three names are refused in the parse pass although a start handler is supplied: SKIN is
  // handled by the factory itself, and the other two stay unknown tags, as the load below shows.
  for (const char* name : {"SKIN", "IMAGE_ACTIVATE_BUTTON", "SCENE_3D"}) {
    EXPECT_FALSE(CUIElementRegistry::Get().Register({EUIPass::kParse, name, &StartProbe, nullptr})) << name;
  }
  // A name already taken in a pass keeps its first handler. Were it replaced, every later probe in
  // this file would build a box.
  EXPECT_FALSE(CUIElementRegistry::Get().Register({EUIPass::kParse, "TEST_PROBE", &StartBox, nullptr}));
  // The vocabulary comes first in its order, the test elements after it.
  const auto order = CUIElementRegistry::Get().GetInstallOrder(EUIPass::kParse);
  // Guards the two fixed indexes below.
  ASSERT_GE(order.size(), 10u);
  EXPECT_STREQ(order[0]->name, "LOAD_FONT");
  EXPECT_STREQ(order[1]->name, "COLUMN");
  // Test elements of other test files may follow this file's own.
  size_t vocabularyEnd = 0;
  // Ends one past the last name without the TEST_ prefix. With LOAD_FONT, COLUMN and TEST_BOX, for
  // instance, it would be 2, and the search below would start at TEST_BOX.
  for (size_t i = 0; i < order.size(); ++i) {
    if (std::string(order[i]->name).compare(0, 5, "TEST_") != 0) vocabularyEnd = i + 1;
  }
  bool imageAfterVocabulary = false;
  // The element is recognised by its handler and may stand anywhere after the vocabulary, so
  // registrations from other test files do not disturb the check.
  for (size_t i = vocabularyEnd; i < order.size(); ++i) imageAfterVocabulary |= order[i]->start == &StartImage;
  EXPECT_TRUE(imageAfterVocabulary);

  // An unknown tag costs a message and not the load. Its children are still handled, so the probe
  // inside it runs.
  ASSERT_TRUE(h->Load("<SKIN><IMAGE_ACTIVATE_BUTTON><TEST_PROBE/></IMAGE_ACTIVATE_BUTTON><SCENE_3D/></SKIN>"));
  EXPECT_TRUE(h->Logged("Skipping 'IMAGE_ACTIVATE_BUTTON': unknown tag"));
  EXPECT_TRUE(h->Logged("Skipping 'SCENE_3D': unknown tag"));
  // Its content is still read, in SKIN's frame.
  EXPECT_EQ(record.depths.groupCells, 2u);
}

// -------------------------------------------------------------- the window

TEST_F(SkinUIFactoryTest, SkinSettingsReachTheWindow) {
  ASSERT_TRUE(h->Load("<SKIN/>"));
  // These are the settings of a skin that writes none: warnings on, information off. Name and
  // language version stay without a value.
  EXPECT_EQ(h->window.showInfo, 0);
  EXPECT_EQ(h->window.showWarnings, 1);
  EXPECT_EQ(h->window.engineVersion, std::optional<std::string>("1.9.1"));
  EXPECT_EQ(h->window.name, std::nullopt);
  EXPECT_EQ(h->window.languageVersion, std::nullopt);
  EXPECT_EQ(h->window.priority, -1);
  EXPECT_EQ(h->window.opacitySets, 0);

  Renew();
  ASSERT_TRUE(h->Load("<SKIN show_info='true' show_warnings='false' name='N' author='A' comment='' "
                      "language_version='1.2'/>"));
  EXPECT_EQ(h->window.showInfo, 1);
  EXPECT_EQ(h->window.showWarnings, 0);
  EXPECT_EQ(h->window.name, std::optional<std::string>("N"));
  EXPECT_EQ(h->window.author, std::optional<std::string>("A"));
  // An empty comment reaches the window as an empty text, which is not the same as an absent one.
  EXPECT_EQ(h->window.comment, std::optional<std::string>(""));
  EXPECT_EQ(h->window.languageVersion, std::optional<std::string>("1.2"));

  struct Priority {
    const char* text;
    int expected;
  };
  // The words are compared with their case: "High" is not "high" and gives the same 0 as "idle".
  for (const Priority& c : {Priority{"normal", 1}, Priority{"high", 2}, Priority{"idle", 0}, Priority{"High", 0}}) {
    SCOPED_TRACE(c.text);
    Renew();
    ASSERT_TRUE(h->Load(std::string("<SKIN refresh_priority='") + c.text + "'/>"));
    EXPECT_EQ(h->window.priority, c.expected);
  }

  struct Opacity {
    const char* text;
    int sets;
    double expected;
  };
  // A percentage is divided by 100, and numbers outside 0 to 1 are clamped, so 1.7 becomes 1 and
  // -3 becomes 0. An empty text or "nan" sets nothing.
  for (const Opacity& c : {Opacity{"50%", 1, 0.5}, Opacity{"1.7", 1, 1.0}, Opacity{"-3", 1, 0.0}, Opacity{"", 0, 1.0},
                           Opacity{"nan", 0, 1.0}}) {
    SCOPED_TRACE(c.text);
    Renew();
    // Differs from all the expected values, so an opacity that was never set cannot pass for one
    // that was.
    h->window.opacity = 0.75;
    h->Refer("window.opacity");
    ASSERT_TRUE(h->Load(std::string("<SKIN window.opacity='") + c.text + "'/>"));
    EXPECT_EQ(h->window.opacitySets, c.sets);
    if (c.sets > 0) {
      EXPECT_DOUBLE_EQ(h->window.opacity, c.expected);
    }
    // The published default is the opacity the skin set, 1 without one.
    auto* param = h->Param("window.opacity");
    // The wrapper must exist in every row, even where the skin set no opacity. There the default
    // is 1 and not the window's current 0.75.
    ASSERT_NE(param, nullptr);
    EXPECT_DOUBLE_EQ(param->GetInfo().GetDefault(), c.expected);
  }
}

TEST_F(SkinUIFactoryTest, TheBackgroundAndThePreferredSize) {
  h->WritePicture("bg.bmp", 10, 20, 0x336699);
  // The rows combine the picture's own size of 10 x 20 with the skin's settings. Mode 0 is neither
  // repeated nor stretched, 1 is repeated and 2 is stretched; stretch wins when both are given.
  struct Case {
    const char* attributes;
    int fillMode;  // -1: a colour
    C2DSize size;  // of the root cell, with no content
  };
  const Case cases[] = {
      // Natural size unless repeated; width or height alone takes the
      // window's other dimension.
      {"background_image='bg.bmp'", 0, C2DSize(10, 20)},
      {"background_image='bg.bmp' repeat='true'", 1, C2DSize(0, 0)},
      {"background_image='bg.bmp' repeat='true' stretch='true'", 2, C2DSize(0, 0)},
      {"background_image='bg.bmp' stretch='true'", 2, C2DSize(10, 20)},
      {"background_image='bg.bmp' width='300'", 0, C2DSize(300, 150)},
      {"background_image='bg.bmp' height='40'", 0, C2DSize(200, 40)},
      // A colour follows the content in an axis the skin leaves open.
      {"", -1, C2DSize(0, 0)},
      {"width='300'", -1, C2DSize(300, 0)},
      {"background_image='bg.bmp' repeat='true' width='30' height='40'", 1, C2DSize(30, 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    Renew();
    // Written again for each row because Renew replaced the harness that held the picture.
    h->WritePicture("bg.bmp", 10, 20, 0x336699);
    // With light mode off the background goes to the window, where the test can examine it.
    ASSERT_TRUE(h->Load(std::string("<SKIN light_mode='false' ") + c.attributes + "/>"));
    ASSERT_NE(h->window.background, nullptr);
    auto* image = dynamic_cast<Pollux::Graphics::CImageGraphics*>(h->window.background.get());
    if (c.fillMode < 0) {
      EXPECT_EQ(image, nullptr);
    } else {
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->GetFillMode(), c.fillMode);
    }
    auto* root = h->Handler().GetBaseState().groupCell;
    ASSERT_NE(root, nullptr);
    // The skin has no content, so the computed size comes from the settings alone. With only
    // width='300' beside an image the height is the window's 150, giving 300 x 150; with a colour
    // it stays open at 0.
    root->ComputeSize();
    EXPECT_EQ(root->GetSize(), c.size);
  }

  // Without an image the colour is background_color, black by default.
  for (const auto& c : {std::make_pair("", CRGBColor(0, 0, 0)),
                        std::make_pair("background_color='#102030'", CRGBColor(0x10, 0x20, 0x30))}) {
    Renew();
    ASSERT_TRUE(h->Load(std::string("<SKIN light_mode='false' ") + c.first + "/>"));
    // The cast tells a plain colour from a picture before the colour itself is compared.
    auto* color = dynamic_cast<Pollux::Graphics::CColorDrawer*>(h->window.background.get());
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetColor(), c.second);
  }
}

TEST_F(SkinUIFactoryTest, TheContentLiesInOneBackgroundWidgetUnlessLightModeIsOff) {
  ASSERT_TRUE(h->Load("<SKIN background_color='#00FF00' width='120' height='80'><TEST_PROBE/></SKIN>"));
  EXPECT_TRUE(h->factory.IsHostedContent());
  EXPECT_TRUE(h->Handler().GetBaseState().lightMode);
  // In light mode the background is a widget inside the content, so the window is given none.
  EXPECT_EQ(h->window.background, nullptr);
  auto* background = dynamic_cast<Pollux::GUI::LightWidgets::CGraphicsLightWidget*>(record.lightParent);
  ASSERT_NE(background, nullptr);
  EXPECT_NE(dynamic_cast<Pollux::Graphics::CColorDrawer*>(background->GetOwnGraphics()), nullptr);
  // The background covers the whole content area but takes no mouse input itself.
  EXPECT_FALSE(background->IsMouseSensitive());
  // The background's host is the window's one child window, created by the
  // completion.
  auto* host = background->GetHostWidget();
  ASSERT_NE(host, nullptr);
  // The probe's native parent is the background's host and not the window, so native children of
  // the content open inside that host.
  EXPECT_EQ(record.nativeParent, host);
  ASSERT_NE(host->GetHandle(), nullptr);
  EXPECT_EQ(GetParent(host->GetHandle()), h->window.GetHandle());
  // GW_HWNDNEXT asks for the sibling below in the z-order; null means that there is none.
  EXPECT_EQ(GetWindow(host->GetHandle(), GW_HWNDNEXT), nullptr);
  auto* root = h->Handler().GetBaseState().groupCell;
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->IsAutoLayoutEnabled());
  // The size reaches the background only through the layout, which hands the root's 120 x 80 down
  // to it.
  root->LayoutAt(Pollux::Core::C2DPoint(0, 0));
  EXPECT_EQ(background->GetSize(), C2DSize(120, 80));

  Renew();
  // Without light mode the window paints the background and is itself the native parent, so there
  // is no light parent at all.
  ASSERT_TRUE(h->Load("<SKIN light_mode='false'><TEST_PROBE/></SKIN>"));
  EXPECT_FALSE(h->factory.IsHostedContent());
  EXPECT_FALSE(h->Handler().GetBaseState().lightMode);
  EXPECT_NE(h->window.background, nullptr);
  EXPECT_EQ(record.nativeParent, &h->window);
  EXPECT_EQ(record.lightParent, nullptr);

  // A system widget in light mode: the window parents the content too.
  Renew();
  ASSERT_TRUE(h->Load("<SKIN system_widget='true'><TEST_PROBE/></SKIN>"));
  EXPECT_FALSE(h->factory.IsHostedContent());
  // The setting still says light mode: a system widget changes who hosts the content, not the mode
  // of the elements inside it.
  EXPECT_TRUE(h->Handler().GetBaseState().lightMode);
  EXPECT_EQ(record.nativeParent, &h->window);
}

TEST_F(SkinUIFactoryTest, NativeWindowsOpenAfterTheLinkParentFirstInCreationOrder) {
  // The boxes are recorded as their elements start: 0 is the outer one, 1 the one nested in it,
  // and 2 and 3 are its later siblings.
  ASSERT_TRUE(h->Load("<SKIN light_mode='false'><TEST_BOX><TEST_BOX/></TEST_BOX><TEST_BOX/><TEST_BOX/></SKIN>"));
  ASSERT_EQ(record.hosts.size(), 4u);
  // One entry per box, all false: the link commands ran before any of the windows was created.
  EXPECT_EQ(record.createdAtLink, (std::vector<bool>{false, false, false, false}));
  std::vector<HWND> windows;
  for (auto* host : record.hosts) {
    ASSERT_NE(host, nullptr);
    windows.push_back(host->GetHandle());
    ASSERT_NE(windows.back(), nullptr);
  }
  EXPECT_EQ(GetParent(windows[0]), h->window.GetHandle());
  // A child window needs its parent's handle at creation, so box 0 has to be opened before box 1.
  EXPECT_EQ(GetParent(windows[1]), windows[0]);
  EXPECT_EQ(GetParent(windows[2]), h->window.GetHandle());
  // Each above the one closed before it.
  EXPECT_EQ(GetWindow(windows[2], GW_HWNDNEXT), windows[0]);
  // From the top the siblings lie 3, 2, 0. Box 1 is missing from this chain because it lies inside
  // box 0.
  EXPECT_EQ(GetWindow(windows[3], GW_HWNDNEXT), windows[2]);
  // The completion emptied the queue, so a later load cannot open these windows again.
  EXPECT_EQ(h->Handler().GetPendingOpenCount(), 0u);
}

// ------------------------------------------------------ published properties

TEST_F(SkinUIFactoryTest, TheWindowPropertiesExistOnlyWhenReferredTo) {
  ASSERT_TRUE(h->Load("<SKIN/>"));
  EXPECT_EQ(h->Param("window.opacity"), nullptr);
  EXPECT_EQ(h->ConstParam("window.loaded"), nullptr);

  Renew();
  // The references are made before the load because the window properties are published during it.
  h->Refer("window.opacity");
  h->Refer("window.loaded");
  h->window.opacity = 0.5;
  ASSERT_TRUE(h->Load("<SKIN/>"));
  auto* opacity = h->Param("window.opacity");
  ASSERT_NE(opacity, nullptr);
  const auto& info = opacity->GetInfo();
  EXPECT_STREQ(info.GetName(), "Window Opacity");
  EXPECT_EQ(info.GetType(), 2);
  EXPECT_EQ(info.GetMin(), 0.0);
  EXPECT_EQ(info.GetMax(), 1.0);
  // Without an opacity in the skin the property shows the window's own value.
  EXPECT_EQ(opacity->GetValue(), 0.5);
  // The converter allocates the text with new[] and passes it out through the pointer, so the
  // caller has to delete it.
  char* text = nullptr;
  info.GetValueToText()->ValueToText(0.5, text);
  EXPECT_STREQ(text, "0.50");
  delete[] text;
  opacity->SetValue(0.25);
  EXPECT_EQ(h->window.opacity, 0.25);
  // A write goes through to the window and is held to the range of the property: 3 arrives as 1.
  opacity->SetValue(3);
  EXPECT_EQ(h->window.opacity, 1.0);

  auto* loaded = h->ConstParam("window.loaded");
  // Found through the read-only lookup: a skin can watch this state but not set it.
  ASSERT_NE(loaded, nullptr);
  EXPECT_STREQ(loaded->GetInfo().GetName(), "Window Loaded");
  EXPECT_EQ(loaded->GetInfo().GetType(), 0);
  text = nullptr;
  loaded->GetInfo().GetValueToText()->ValueToText(1, text);
  EXPECT_STREQ(text, "Loaded");
  delete[] text;
  // The load leaves the property at 0. It follows the window's own flag, which the test raises
  // below.
  EXPECT_EQ(loaded->GetValue(), 0.0);
  BuilderTest::CCounter changes;
  loaded->GetValueChangedEvent().AddListener(changes);
  h->window.SetLoaded(true);
  EXPECT_EQ(loaded->GetValue(), 1.0);
  // Exactly one notification for one change of state.
  EXPECT_EQ(changes.count, 1);
  loaded->GetValueChangedEvent().RemoveListener(changes);
}

TEST_F(SkinUIFactoryTest, TheRightClickAction) {
  // Absent: cleared.
  h->window.rightClick = &h->Model().GetMissingAction();
  ASSERT_TRUE(h->Load("<SKIN/>"));
  EXPECT_EQ(h->window.rightClick, nullptr);
  EXPECT_EQ(h->window.rightClickSets, 1);

  // Empty: the placeholder action, until the skin is disconnected.
  Renew();
  ASSERT_TRUE(h->Load("<SKIN right_click_action=''/>"));
  EXPECT_EQ(h->window.rightClick, &h->Model().GetMissingAction());
  // The window holds only a pointer into the skin's model, so the disconnection has to take it
  // back.
  h->window.skinUI.Disconnect();
  EXPECT_EQ(h->window.rightClick, nullptr);

  // An action the skin declares is bound at link time, though nothing else
  // refers to it.
  Renew();
  ASSERT_TRUE(h->Load("<SKIN right_click_action='menu'>"
                      "<FUNCTION_INVOKE_ACTION id='menu' function='OpenUrl' arg_url=\"'http://example.com'\"/>"
                      "</SKIN>"));
  // The id is used before its action is declared in the document, which works because the binding
  // waits for the link.
  ASSERT_NE(h->window.rightClick, nullptr);
  EXPECT_NE(h->window.rightClick, &h->Model().GetMissingAction());
  h->window.skinUI.Disconnect();
  EXPECT_EQ(h->window.rightClick, nullptr);

  // An unknown id: reported by the link, no action.
  Renew();
  // The link reports the id first, then the failed load is reported as a whole. The window is left
  // without an action and does not get the placeholder.
  EXPECT_FALSE(h->Load("<SKIN right_click_action='nowhere'/>"));
  EXPECT_TRUE(InOrder(h->Messages(0), {"nowhere: Unknown identifier (object does not exist).",
                                       "Fatal error: skin parsing failed"}));
  EXPECT_EQ(h->window.rightClick, nullptr);
}

// ----------------------------------------------------------- image attributes

TEST_F(SkinUIFactoryTest, ImageAttributesLoadTheirMaskAndMouseMask) {
  // A row tells what the loader returns: transparency comes from the picture's alpha or a named
  // mask, the mouse mask from its own file or the alpha. A named image_mask makes the picture
  // transparent but gives no mouse mask.
  struct Case {
    const char* attributes;
    bool transparent;
    bool hasImage;
    bool hasMouseMask;
  };
  const Case cases[] = {
      {"image='opaque.bmp'", false, true, false},
      {"image='alpha.bmp'", true, true, true},
      {"image='opaque.bmp' image_mouse_mask='mouse.bmp'", false, true, true},
      {"image='opaque.bmp' image_mask='mask.bmp'", true, true, false},
      {"image='opaque.bmp' image_mask='mask.bmp' image_mouse_mask='mouse.bmp'", true, true, true},
      {"image='missing.bmp'", false, false, false},
      {"", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    Renew();
    h->WritePicture("opaque.bmp", 8, 6, 0xFFFFFF);
    h->WritePicture("alpha.bmp", 8, 6, 0xFFFFFF, 0x40);
    h->WritePicture("mask.bmp", 8, 6, 0x808080);
    // Smaller than the pictures, so that the size alone tells whether a mouse mask came from this
    // file or from the alpha.
    h->WritePicture("mouse.bmp", 4, 3, 0xFFFFFF);
    ASSERT_TRUE(h->Load(std::string("<SKIN><TEST_IMAGE ") + c.attributes + "/></SKIN>"));
    EXPECT_EQ(record.transparent, c.transparent);
    EXPECT_EQ(record.hasImage, c.hasImage);
    EXPECT_EQ(record.hasMouseMask, c.hasMouseMask);
    if (c.hasImage) {
      EXPECT_EQ(record.imageSize, C2DSize(8, 6));
    }
    // A named mouse mask is that file; otherwise the picture's alpha.
    if (c.hasMouseMask) {
      const bool named = std::string(c.attributes).find("mouse") != std::string::npos;
      EXPECT_EQ(record.maskSize, named ? C2DSize(4, 3) : C2DSize(8, 6));
    }
  }
  // This is the harness of the last row, where no image is named: an absent attribute is no reason
  // for a warning.
  EXPECT_TRUE(h->Messages(1).empty());
  Renew();
  // A missing picture is a warning and the skin still loads. The message gives the element, the
  // full path, the attribute and the reason.
  ASSERT_TRUE(h->Load("<SKIN><TEST_IMAGE image='missing.bmp'/></SKIN>"));
  ASSERT_EQ(h->Messages(1).size(), 1u);
  EXPECT_EQ(h->Messages(1)[0], "TEST_IMAGE: cannot load the image '" + h->Path("missing.bmp") +
                                   "' (image): file does not exist.");
  // Replayed by a template, the line names what the skin wrote: the
  // template's use.
  Renew();
  ASSERT_TRUE(h->Load("<SKIN><TEMPLATE id='T'><TEST_IMAGE image='missing.bmp'/></TEMPLATE><T/></SKIN>"));
  EXPECT_EQ(h->Messages(1), std::vector<std::string>{"T: cannot load the image '" + h->Path("missing.bmp") +
                                                     "' (image): file does not exist."});

  // A picture, a mask or a mouse mask that is no regular file is refused
  // unopened, and named with what it is.
  Renew();
  h->WritePicture("opaque.bmp", 8, 6, 0xFFFFFF);
  // The pipe must exist before the writer is set up on it, and the skin names it by its file name
  // like an ordinary picture.
  ASSERT_EQ(mkfifo((h->scratch.LinuxPath() + "/pipe.bmp").c_str(), 0600), 0);
  Tests::FifoWriter writer(h->scratch.LinuxPath() + "/pipe.bmp");
  // The pipe takes each of the three roles once, beside a sound picture where the role needs one,
  // so each attribute is shown to check its file before opening it.
  ASSERT_TRUE(
      h->Load("<SKIN><TEST_IMAGE image='pipe.bmp'/><TEST_IMAGE image='opaque.bmp' image_mask='pipe.bmp'/>"
              "<TEST_IMAGE image='opaque.bmp' image_mouse_mask='pipe.bmp'/></SKIN>"));
  const std::string pipe = "'" + h->Path("pipe.bmp") + "' (";
  // One warning for each element, in document order; only the attribute in brackets differs.
  EXPECT_EQ(h->Messages(1), (std::vector<std::string>{
                                "TEST_IMAGE: cannot load the image " + pipe + "image): a pipe, not a regular file.",
                                "TEST_IMAGE: cannot load the image " + pipe + "image_mask): a pipe, not a regular file.",
                                "TEST_IMAGE: cannot load the image " + pipe +
                                    "image_mouse_mask): a pipe, not a regular file."}));
  // Finish reports whether the pipe was opened. The messages alone could not show this, since a
  // file might be opened first and refused afterwards.
  EXPECT_FALSE(writer.Finish()) << "something opened the pipe";
}
