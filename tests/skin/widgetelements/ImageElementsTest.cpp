// The picture elements through the real factory: IMAGE at its picture's
// size, with given extents, and repeated in a cell that grows with its
// content; IMAGE_GROUP_BOX with its nine pictures by suffix, stretching,
// its given size, and a picture that cannot be loaded.
#include "gui/lightwidgets/BitmapLightWidget.h"
#include "gui/skinwidgets/images/ImageGroupBox.h"
#include "skin/builder/UIElementRegistry.h"
#include "graphics/images/PictureBudget.h"
#include "tests/graphics/imagefiles/support/PngFiles.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

#include <string>

namespace {

using namespace BuilderTest;
using Pollux::AppEngine::CUIElementRegistration;
using Pollux::AppEngine::EUIPass;
using Pollux::Core::C2DSize;
using Pollux::DataModel::GUIWidgets::CGUIImageGroupBox;
using Pollux::GUI::LightWidgets::CBitmapLightWidget;
namespace Box = Pollux::DataModel::GUIWidgets::ImageGroupBox;

// TEST_LAST_IMAGE records the light widget the element before it placed.
Pollux::GUI::ILightWidget* g_last = nullptr;
// Works only as the element right after the one under test, since it asks the handler for the
// light widget closed last.
bool StartLastImage(CSkinUIElementsHandler& handler, const IConstNamedAttributes&) {
  g_last = handler.GetLastClosedLightWidget();
  return true;
}
const CUIElementRegistration s_lastImage(EUIPass::kParse, "TEST_LAST_IMAGE", &StartLastImage);

class ImageElementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_last = nullptr;
    h->WritePicture("p.bmp", 12, 8, 0x336699);
  }
  // The recorded pointer refers to a widget of the harness's skin, so it is cleared along with the
  // harness and no later test can follow it.
  void TearDown() override {
    h.reset();
    g_last = nullptr;
  }
  // The recorder is a sibling placed after the element, so the element is closed, children
  // included, by the time it runs.
  bool Load(const std::string& element) { return h->Load("<SKIN>" + element + "<TEST_LAST_IMAGE/></SKIN>"); }
  // Null when nothing was recorded or when the widget is of another type, so tests assert on it
  // before use.
  CBitmapLightWidget* Image() { return dynamic_cast<CBitmapLightWidget*>(g_last); }

  std::unique_ptr<CFactoryHarness> h{new CFactoryHarness};
};

TEST_F(ImageElementsTest, AnImageTakesItsPicturesSizeWithTheGivenExtentsReplacingIt) {
  struct Case {
    const char* attributes;
    C2DSize size;
    int fillMode;
  };
  // Fill mode 0 is the plain picture, 1 repeats and 2 stretches. The fourth case sets both
  // attributes and expects 2, so stretch wins over repeat. An extent that is not given stays the
  // picture's: height='20' alone gives 12 x 20.
  for (const Case& c : {Case{"", {12, 8}, 0}, Case{"width='30'", {30, 8}, 0},
                        Case{"height='20' stretch='true'", {12, 20}, 2},
                        Case{"repeat='true' stretch='true' width='5' height='6'", {5, 6}, 2},
                        Case{"repeat='true' width='40' height='9'", {40, 9}, 1}}) {
    SCOPED_TRACE(c.attributes);
    h.reset(new CFactoryHarness);
    // SetUp wrote the picture through the harness just replaced, so the new one has to write its
    // own.
    h->WritePicture("p.bmp", 12, 8, 0x336699);
    ASSERT_TRUE(Load(std::string("<IMAGE image='p.bmp' ") + c.attributes + "/>"));
    ASSERT_NE(Image(), nullptr);
    EXPECT_EQ(Image()->GetSize(), c.size);
    // The given extents change the widget only; the picture itself still reports 12 x 8.
    EXPECT_EQ(Image()->GetImageGraphics().GetImageSize(), C2DSize(12, 8));
    EXPECT_EQ(Image()->GetImageGraphics().GetFillMode(), c.fillMode);
    EXPECT_FALSE(Image()->IsMouseSensitive());
  }
}

TEST_F(ImageElementsTest, APictureNamedWithCharactersBeyondAsciiLoads) {
  // The name is spelled as UTF-8 bytes. The literal is split before "e.bmp" because a hex escape
  // takes every hex digit that follows, and the e would become part of \x9F.
  h->WritePicture("caf\xC3\xA9 \xE2\x80\x93 Gr\xC3\xB6\xC3\x9F" "e.bmp", 7, 5, 0x336699);
  ASSERT_TRUE(Load("<IMAGE image='caf\xC3\xA9 \xE2\x80\x93 Gr\xC3\xB6\xC3\x9F" "e.bmp'/>"));
  ASSERT_NE(Image(), nullptr);
  EXPECT_EQ(Image()->GetImageGraphics().GetImageSize(), C2DSize(7, 5));
}

TEST_F(ImageElementsTest, ARepeatedImageWithoutWidthGrowsWithItsCellAndAPlainOneKeepsItsPicturesWidth) {
  // The image holds a 50-pixel cell.
  const char* inner = "><CELL width='50' height='4'/></IMAGE>";
  ASSERT_TRUE(Load(std::string("<IMAGE image='p.bmp' repeat='true' height='8'") + inner));
  ASSERT_NE(Image(), nullptr);
  // The width comes from the 50-pixel cell, while the given height of 8 wins over the cell's 4.
  EXPECT_EQ(Image()->GetSize(), C2DSize(50, 8));

  h.reset(new CFactoryHarness);
  h->WritePicture("p.bmp", 12, 8, 0x336699);
  ASSERT_TRUE(Load(std::string("<IMAGE image='p.bmp' height='8'") + inner));
  ASSERT_NE(Image(), nullptr);
  // Without repeat the same cell does not widen the image: it keeps the picture's 12.
  EXPECT_EQ(Image()->GetSize(), C2DSize(12, 8));
}

TEST_F(ImageElementsTest, AnImageThatCannotBeLoadedFailsTheElementAndLeavesItEmpty) {
  EXPECT_FALSE(Load("<IMAGE image='missing.bmp'/>"));
  // The load reports failure, yet parsing goes on to the recorder and the widget exists, with no
  // picture and no size.
  ASSERT_NE(Image(), nullptr);
  EXPECT_EQ(Image()->GetSize(), C2DSize(0, 0));
  bool logged = false;
  for (const std::string& text : h->Messages(1)) logged = logged || text.find("missing.bmp") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(ImageElementsTest, AGroupBoxLoadsItsNinePicturesBySuffix) {
  const char* suffixes[] = {"_top_left",    "_top",    "_top_right", "_left",        "_center",
                            "_right",       "_bottom_left", "_bottom", "_bottom_right"};
  std::string attributes;
  for (int i = 0; i < 9; ++i) {
    const std::string file = std::string("b") + suffixes[i] + ".bmp";
    // Each picture gets its own width, 1 to 9, so a width read back later tells which file a piece
    // received.
    h->WritePicture(file, i + 1, 3, 0x808080);
    attributes += std::string(" image") + suffixes[i] + "='" + file + "'";
  }
  ASSERT_TRUE(Load("<IMAGE_GROUP_BOX" + attributes + " stretch='true' width='100' height='60'/>"));
  auto* box = dynamic_cast<CGUIImageGroupBox*>(g_last);
  ASSERT_NE(box, nullptr);
  // The suffixes in attribute order go to these pieces.
  const int pieces[] = {Box::kTopLeft, Box::kTop,        Box::kTopRight, Box::kLeft,       Box::kCenter,
                        Box::kRight,   Box::kBottomLeft, Box::kBottom,   Box::kBottomRight};
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(box->GetBoxGraphics().GetPiece(pieces[i]).GetImageSize().width, i + 1) << suffixes[i];
  EXPECT_EQ(box->GetBoxGraphics().GetFillMode(), 2);
  EXPECT_EQ(box->GetSize(), C2DSize(100, 60));
  // The bottom right picture is the ninth and so 9 wide; flush with the right edge of a box 100
  // wide, it starts at 91.
  EXPECT_EQ(box->GetBoxGraphics().GetPieceRectangle(Box::kBottomRight).x, 100 - 9);
  EXPECT_FALSE(box->IsMouseSensitive());
}

TEST_F(ImageElementsTest, AGroupBoxRepeatsByDefaultAndFitsAMissingExtentToItsContent) {
  h->WritePicture("c.bmp", 4, 4, 0x808080);
  ASSERT_TRUE(Load("<IMAGE_GROUP_BOX image_center='c.bmp' height='30'><CELL width='70' height='5'/>"
                   "</IMAGE_GROUP_BOX>"));
  auto* box = dynamic_cast<CGUIImageGroupBox*>(g_last);
  ASSERT_NE(box, nullptr);
  // Neither stretch nor repeat is given, and the box repeats, where a plain IMAGE would have fill
  // mode 0.
  EXPECT_EQ(box->GetBoxGraphics().GetFillMode(), 1);
  // The missing width is taken from the 70-pixel cell; the given height of 30 stays.
  EXPECT_EQ(box->GetSize(), C2DSize(70, 30));
  // With no border pictures loaded nothing is set aside at the edges, so the centre piece covers
  // the whole box.
  EXPECT_EQ(box->GetBoxGraphics().GetPieceRectangle(Box::kCenter), Pollux::Core::C2DRectangle(0, 0, 70, 30));
}

// 64 x 64 pictures of zeros: 16 KiB each once decoded.
std::string ZeroPng() {
  ImageFileTest::PngPicture picture;
  picture.width = 64;
  picture.height = 64;
  // Each row holds 64 pixels of three bytes, 192 in all.
  picture.rows.assign(64, std::string(64 * 3, '\0'));
  return ImageFileTest::MakePng(picture);
}
// The budget counts decoded pixels at four bytes each, 16384 per picture, whatever the size of the
// file.
constexpr uint64_t kZeroPngBytes = 64 * 64 * 4;

TEST_F(ImageElementsTest, ASkinsPicturesShareOneBudgetThatCountsEachPictureOnce) {
  Pollux::AppEngine::SSkinLimits limits;
  // Two pictures take 32768 of the 40960 bytes; a third would need 49152.
  limits.pictureBytes = 40 * 1024;  // room for two
  std::string twelve, same;
  for (int i = 0; i < 12; ++i) {
    const std::string file = "p" + std::to_string(i) + ".png";
    h->Write(file, ZeroPng());
    twelve += "<IMAGE image='" + file + "'/>";
    same += "<IMAGE image='p0.png'/>";
  }
  // Twelve elements, one picture.
  auto bounds = h->Bound(limits);
  EXPECT_TRUE(Load(same));
  // All twelve elements name p0.png, so it is charged once. Charged per element, the third would
  // already be refused.
  EXPECT_EQ(bounds->GetPictures().GetUsed(), kZeroPngBytes);

  // Twelve pictures: two load, the others are refused like broken ones.
  h->log.Clear();
  // Binding the limits again gives this load a budget of its own, so the figures below do not
  // include the previous skin.
  bounds = h->Bound(limits);
  EXPECT_FALSE(Load(twelve));
  EXPECT_EQ(bounds->GetPictures().GetUsed(), 2 * kZeroPngBytes);
  // Twelve pictures less the two that fit.
  EXPECT_EQ(bounds->GetPictures().GetRefusals(), 10);
  const std::string past = "' (image) is refused, past the skin's bound of 40960 bytes of pictures.";
  int refused = 0;
  for (const std::string& text : h->Messages(1))
    refused += text.find("IMAGE: the image '") == 0 && text.find(past) != std::string::npos;
  EXPECT_EQ(refused, 10);
  EXPECT_TRUE(h->Logged("IMAGE: the image '" + h->Path("p11.png") + past));

  // The items of a collection count against their skin's budget, each
  // picture once whatever the number of items naming it.
  bounds = h->Bound(limits);
  // The load's result is left unchecked because only the budget matters here. The figures fit p7
  // and p8 being charged once each and p9 being refused in each of the three items.
  Load("<COLUMN><COLLECTION id='c' count='3'><IMAGE image='p7.png'/><IMAGE image='p8.png'/>"
       "<IMAGE image='p9.png'/></COLLECTION></COLUMN>");
  EXPECT_EQ(bounds->GetPictures().GetUsed(), 2 * kZeroPngBytes);
  EXPECT_EQ(bounds->GetPictures().GetRefusals(), 3);
}

TEST_F(ImageElementsTest, AMaskOrMouseMaskPastTheBudgetIsSaidAndThePictureShowsWithoutIt) {
  Pollux::AppEngine::SSkinLimits limits;
  // That makes 16484 bytes, the bound quoted in the messages below. Once the picture is loaded 100
  // bytes remain, too few for a second picture of the same size.
  limits.pictureBytes = kZeroPngBytes + 100;  // the picture, not its mask
  h->Write("p.png", ZeroPng());
  h->Write("m.png", ZeroPng());
  struct Case {
    const char* attributes;
    // %m stands for the mask's full path, which is known only at run time and is filled in before
    // the comparison.
    const char* line;
  } const cases[] = {
      {"image_mask='m.png'", "IMAGE: the mask '%m' (image_mask) is refused, past the skin's bound of 16484 bytes of "
                             "pictures; the picture shows unmasked."},
      {"image_mouse_mask='m.png'",
       "IMAGE: the mouse mask '%m' (image_mouse_mask) is refused, past the skin's bound of 16484 bytes of pictures; "
       "the whole picture takes the mouse."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    h->log.Clear();
    h->Bound(limits);
    // Unlike a refused picture, a refused mask does not fail the load.
    EXPECT_TRUE(Load(std::string("<IMAGE image='p.png' ") + c.attributes + "/>"));
    ASSERT_NE(Image(), nullptr);
    EXPECT_EQ(Image()->GetImageGraphics().GetImageSize(), C2DSize(64, 64));
    std::string line = c.line;
    line.replace(line.find("%m"), 2, h->Path("m.png"));
    EXPECT_TRUE(h->Logged(line));
  }
}

}  // namespace
