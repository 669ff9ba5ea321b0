// tracewell-host editor on the project's module: the picture of the editor
// window with the factory skin, read back with libpng. The rectangles are
// those of the skin's header comment (data/Skins/default.xml).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testdriver/Gdi.h"
#include "testdriver/Paths.h"
#include "tests/platform/host/support/HostProgramRun.h"
#include "tests/support/FactorySkinGeometry.h"

namespace {

using FactorySkin::kHistogramRect;
using FactorySkin::kViewModeControl;
using FactorySkin::kWaveformRect;
using FactorySkin::Rect;
constexpr uint32_t kWaveform = FactorySkin::kWaveformColour;
constexpr uint32_t kHistogram = FactorySkin::kHistogramColour;

// The waveform rectangle of the sine run as it was last reviewed. Set
// TRACEWELL_UPDATE_GOLDEN=1 to write it anew after a deliberate change of
// the skin or of the drawing, and look at the picture before committing it.
const std::string kGoldenWaveform = std::string(TRACEWELL_TEST_GOLDEN_FOLDER) + "/editor-sine-waveform.png";

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class EditorCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The user's folders go to the scratch folder.
    for (const char* variable : {"TRACEWELL_APPDATA", "TRACEWELL_DOCUMENTS", "TRACEWELL_COMMON_APPDATA"}) {
      const std::string folder = scratch.LinuxPath() + "/" + variable;
      setenv(variable, folder.c_str(), 1);
    }
  }
  void TearDown() override {
    for (const char* variable : {"TRACEWELL_APPDATA", "TRACEWELL_DOCUMENTS", "TRACEWELL_COMMON_APPDATA"})
      unsetenv(variable);
  }

  // Runs the command into `file` of the scratch folder; the picture read back.
  Win32TestDriver::BitmapPixels Snapshot(const std::string& file, std::vector<std::string> more) {
    std::vector<std::string> arguments = {"editor", "--snapshot", Path(file)};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const Tests::HostProgramRun run = Tests::RunHostProgram(arguments);
    Win32TestDriver::BitmapPixels pixels;
    lastOutput = run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Win32TestDriver::ReadPngPixels(Path(file), pixels)) << file;
    return pixels;
  }
  std::string Path(const std::string& file) const { return scratch.LinuxPath() + "/" + file; }
  // A copy of the module with its resources in a folder of the scratch
  // folder; with a skin, a data folder whose factory skin it is.
  std::string CopyModule(const std::string& folder, const char* skin) const {
    namespace fs = std::filesystem;
    const fs::path module(TRACEWELL_PLUGIN_MODULE);
    const fs::path copy = fs::path(Path(folder)) / module.filename();
    fs::create_directories(copy.parent_path());
    for (const char* suffix : {"", ".rsr", ".resources", ".version"}) {
      const fs::path from = module.string() + suffix;
      if (fs::exists(from)) fs::copy(from, copy.string() + suffix, fs::copy_options::recursive);
    }
    if (skin != nullptr) {
      const fs::path skins = copy.parent_path() / (copy.stem().string() + " data") / "Skins";
      fs::create_directories(skins);
      std::ofstream((skins / "default.xml").string()) << skin;
    }
    return copy.string();
  }

  Win32TestDriver::ScratchFolder scratch;
  std::string lastOutput;
};

// Every pixel of a colour outside a rectangle, as "x,y" texts.
std::vector<std::string> Outside(const Win32TestDriver::BitmapPixels& pixels, uint32_t colour, const Rect& rect) {
  std::vector<std::string> found;
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x)
      if (pixels.At(x, y) == colour && !rect.Contains(x, y)) found.push_back(std::to_string(x) + "," + std::to_string(y));
  return found;
}

TEST_F(EditorCommandTest, TheSinesPictureHasTheViewsSizeAndEachTraceInItsRectangle) {
  const Win32TestDriver::BitmapPixels pixels = Snapshot("sine.png", {"--signal", "sine", "--seconds", "1"});
  ASSERT_EQ(pixels.width, FactorySkin::kWidth);
  ASSERT_EQ(pixels.height, FactorySkin::kHeight);
  // The audio thread allocated nothing while the editor was open.
  EXPECT_EQ(lastOutput.find("allocation"), std::string::npos) << lastOutput;
  EXPECT_TRUE(Outside(pixels, kWaveform, kWaveformRect).empty());
  EXPECT_TRUE(Outside(pixels, kHistogram, kHistogramRect).empty());

  // The waveform (amplitude 0.5) between a quarter and three quarters of the
  // height, on at least 45 % of the rows.
  const Rect& w = kWaveformRect;
  int rows = 0;
  for (int y = w.y; y < w.y + w.height; ++y) {
    bool onRow = false;
    for (int x = w.x; x < w.x + w.width; ++x) {
      if (pixels.At(x, y) != kWaveform) continue;
      onRow = true;
      EXPECT_GE(y - w.y, w.height / 4 - 2) << x << "," << y;
      EXPECT_LE(y - w.y, w.height * 3 / 4 + 2) << x << "," << y;
    }
    rows += onRow ? 1 : 0;
  }
  EXPECT_GE(rows, (w.height * 45 + 99) / 100);

  // The histogram above its two bottom rows in the middle half of the width,
  // its tallest columns near the quarter and three-quarter marks.
  const Rect& hr = kHistogramRect;
  const int margin = hr.width * 2 / 100;
  std::vector<int> tops(hr.width, hr.height);
  for (int y = hr.y; y < hr.y + hr.height - 2; ++y) {
    for (int x = hr.x; x < hr.x + hr.width; ++x) {
      if (pixels.At(x, y) != kHistogram) continue;
      EXPECT_GE(x - hr.x, hr.width / 4 - margin) << x << "," << y;
      EXPECT_LE(x - hr.x, hr.width * 3 / 4 + margin) << x << "," << y;
      tops[x - hr.x] = std::min(tops[x - hr.x], y - hr.y);
    }
  }
  int tallest = hr.height;
  for (int top : tops) tallest = std::min(tallest, top);
  ASSERT_LT(tallest, hr.height);
  for (int column = 0; column < hr.width; ++column) {
    if (tops[column] != tallest) continue;
    const int nearest = std::min(std::abs(column - hr.width / 4), std::abs(column - hr.width * 3 / 4));
    EXPECT_LE(nearest, hr.width * 3 / 100) << column;
  }
}

TEST_F(EditorCommandTest, SilenceDrawsTheCentreRowAndTheCentreColumn) {
  const Win32TestDriver::BitmapPixels pixels = Snapshot("silence.png", {"--signal", "silence", "--seconds", "1"});
  ASSERT_EQ(pixels.width, FactorySkin::kWidth);
  EXPECT_TRUE(Outside(pixels, kWaveform, kWaveformRect).empty());
  EXPECT_TRUE(Outside(pixels, kHistogram, kHistogramRect).empty());
  const Rect& w = kWaveformRect;
  int columns = 0;
  for (int x = w.x; x < w.x + w.width; ++x) {
    bool inColumn = false;
    for (int y = w.y; y < w.y + w.height; ++y) {
      if (pixels.At(x, y) != kWaveform) continue;
      inColumn = true;
      EXPECT_LE(std::abs(y - (w.y + w.height / 2)), 1) << x << "," << y;
    }
    columns += inColumn ? 1 : 0;
  }
  EXPECT_GE(columns, w.width * 95 / 100);
  const Rect& hr = kHistogramRect;
  bool reachesTop = false;
  for (int y = hr.y; y < hr.y + hr.height; ++y) {
    for (int x = hr.x; x < hr.x + hr.width; ++x) {
      if (pixels.At(x, y) != kHistogram) continue;
      EXPECT_LE(std::abs(x - (hr.x + hr.width / 2)), hr.width * 2 / 100) << x << "," << y;
      reachesTop = reachesTop || y == hr.y;
    }
  }
  EXPECT_TRUE(reachesTop);
}

// The pixels of a rectangle of a picture.
Win32TestDriver::BitmapPixels Crop(const Win32TestDriver::BitmapPixels& pixels, const Rect& rect) {
  Win32TestDriver::BitmapPixels crop;
  crop.width = rect.width;
  crop.height = rect.height;
  for (int y = rect.y; y < rect.y + rect.height; ++y)
    for (int x = rect.x; x < rect.x + rect.width; ++x) crop.pixels.push_back(pixels.At(x, y));
  return crop;
}

TEST_F(EditorCommandTest, TwoRunsWriteTheSameBytesMatchingTheGoldenAndAControlSettingShows) {
  const Win32TestDriver::BitmapPixels first = Snapshot("first.png", {"--signal", "sine", "--seconds", "1"});
  Snapshot("second.png", {"--signal", "sine", "--seconds", "1"});
  EXPECT_EQ(ReadBytes(Path("first.png")), ReadBytes(Path("second.png")));

  ASSERT_EQ(first.width, FactorySkin::kWidth);
  const Win32TestDriver::BitmapPixels waveform = Crop(first, kWaveformRect);
  const char* update = std::getenv("TRACEWELL_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_TRUE(Win32TestDriver::WritePixelsPng(waveform, kGoldenWaveform));
  }
  Win32TestDriver::BitmapPixels golden;
  ASSERT_TRUE(Win32TestDriver::ReadPngPixels(kGoldenWaveform, golden)) << kGoldenWaveform;
  ASSERT_EQ(golden.width, waveform.width);
  ASSERT_EQ(golden.height, waveform.height);
  size_t same = 0;
  for (size_t i = 0; i < waveform.pixels.size(); ++i) same += waveform.pixels[i] == golden.pixels[i] ? 1 : 0;
  EXPECT_GE(same * 1000, waveform.pixels.size() * 995) << same << " of " << waveform.pixels.size();

  const Win32TestDriver::BitmapPixels loop =
      Snapshot("loop.png", {"--signal", "sine", "--seconds", "1", "--set", "View Mode=Loop"});
  ASSERT_EQ(loop.width, first.width);
  int changed = 0;
  const Rect& c = kViewModeControl;
  for (int y = c.y; y < c.y + c.height; ++y)
    for (int x = c.x; x < c.x + c.width; ++x) changed += first.At(x, y) != loop.At(x, y) ? 1 : 0;
  EXPECT_GT(changed, 0);
}

// A copy of the module with its resources and without its data folder: the
// fallback chain's boxes and dialog are answered, and the command gives up.
TEST_F(EditorCommandTest, AModuleWithoutItsSkinExitsFourAfterTheFallbackChain) {
  const Tests::HostProgramRun run = Tests::RunHostProgram(
      {"editor", "--snapshot", Path("none.png"), "--seconds", "0.1", "--module", CopyModule("none", nullptr)});
  EXPECT_EQ(run.status, 4) << run.output;
  EXPECT_NE(run.output.find("Could not load skin. Please choose a valid skin file."), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Could not load factory default skin. Please reinstall the software."), std::string::npos)
      << run.output;
}

// A skin larger than a snapshot may be: the line says so, with the bound,
// and no file is left behind.
TEST_F(EditorCommandTest, AWindowLargerThanASnapshotMayBeIsRefusedWithTheBound) {
  const char* skin = "<SKIN width='16384' height='16384'><TEXT value='hi' width='100' height='20'/></SKIN>";
  const Tests::HostProgramRun run = Tests::RunHostProgram(
      {"editor", "--snapshot", Path("large.png"), "--seconds", "0.1", "--module", CopyModule("large", skin)});
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("could not write " + Path("large.png") +
                            ": the window is 16384 x 16384 pixels, more than the 67108864 (8192 x 8192) a "
                            "snapshot may hold"),
            std::string::npos)
      << run.output;
  EXPECT_FALSE(std::filesystem::exists(Path("large.png")));
}

// A skin that loads with a warning box shows: the box is printed and the
// picture written.
TEST_F(EditorCommandTest, ASkinThatLoadsWithAWarningIsShown) {
  const struct {
    const char* name;
    const char* skin;
    const char* warning;
  } cases[] = {
      {"script", "<SKIN width='120' height='60'><SCRIPT src='x.js'/><TEXT value='hi' width='100' height='20'/></SKIN>",
       "SCRIPT: "},
      {"knob",
       "<SKIN width='120' height='60'><IMAGE_PARAM_KNOB param_id='dsp.input4' images_count='0' width='20' "
       "height='20'/></SKIN>",
       "'images_count' must be at least 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Win32TestDriver::BitmapPixels pixels =
        Snapshot(std::string(c.name) + ".png", {"--seconds", "0.1", "--module", CopyModule(c.name, c.skin)});
    EXPECT_EQ(pixels.width, 120);
    EXPECT_NE(lastOutput.find("message box \"Skin Parsing Warning\""), std::string::npos) << lastOutput;
    EXPECT_NE(lastOutput.find(c.warning), std::string::npos) << lastOutput;
  }
}

// The plug-in's texts are in the local code page (1252); the program prints
// them as UTF-8 and takes a module path typed in UTF-8. Here a module in a
// folder named "Plug-ins ä" whose skin redefines a variable named "Grüß".
TEST_F(EditorCommandTest, TextsOfTheLocalCodePageArePrintedAsUtf8) {
  const std::string name = "Gr\xC3\xBC\xC3\x9F";
  const std::string skin = "<SKIN width='120' height='60'><VARIABLE id='" + name + "' value='1'/><VARIABLE id='" +
                           name + "' value='2'/><TEXT value='hi' width='100' height='20'/></SKIN>";
  const Win32TestDriver::BitmapPixels pixels =
      Snapshot("named.png", {"--seconds", "0.1", "--module", CopyModule("Plug-ins \xC3\xA4", skin.c_str())});
  EXPECT_EQ(pixels.width, 120);
  EXPECT_NE(lastOutput.find("message box \"Skin Parsing Warning\""), std::string::npos) << lastOutput;
  EXPECT_NE(lastOutput.find(name + " variable"), std::string::npos) << lastOutput;
  EXPECT_EQ(lastOutput.find("Gr\xFC\xDF"), std::string::npos) << lastOutput;
}

}  // namespace
