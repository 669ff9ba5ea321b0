// The product's factory skin (data/Skins/default.xml) through the real
// factory, on a model that holds the objects the plug-in publishes: it loads
// without error, takes the window's 640 x 480, and draws each curve in its own
// colour inside the rectangle its header comment gives, and nowhere else.
#include "datamodel/actions/Action.h"
#include "datamodel/capture/CaptureFunction.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/capture/CaptureString.h"
#include "dsp/scope/ScopeTables.h"
#include "math/functions/ConstantFunction.h"
#include "testdriver/Gdi.h"
#include "testdriver/User.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"
#include "tests/support/FactorySkinGeometry.h"

#include <array>
#include <string>

namespace {

using namespace BuilderTest;
using Pollux::Core::C2DSize;
namespace Objects = Pollux::DataModel::Objects;

using FactorySkin::kHistogramRect;
using FactorySkin::kWaveformRect;
constexpr uint32_t kWaveform = FactorySkin::kWaveformColour;
constexpr uint32_t kHistogram = FactorySkin::kHistogramColour;
constexpr uint32_t kBackground = FactorySkin::kBackgroundColour;

std::string FactorySkinPath() { return std::string(TRACEWELL_DATA_FOLDER) + "/Skins/default.xml"; }

class FactorySkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.reset(new CFactoryHarness);
    h->frame.SetSize(C2DSize(800, 600));
    // The scope's curves with their axes (0x03, as the plug-in publishes what the
    // skin refers to): channel 1 at constant values, channel 2 elsewhere.
    for (int i = 0; i < 4; ++i) {
      const int kind = i % 2 == 0 ? PluginsFilters::kWaveformCurve : PluginsFilters::kHistogramCurve;
      curves[i].GetCurveInfo() = *PluginsFilters::GetOscilloscopeCurvesInfo().GetItem(kind);
    }
    curves[0].SetValue(Pollux::Math::CConstantFunction(0));
    curves[1].SetValue(Pollux::Math::CConstantFunction(0.5));
    curves[2].SetValue(Pollux::Math::CConstantFunction(-0.5));
    curves[3].SetValue(Pollux::Math::CConstantFunction(0.25));
    auto& model = h->Model();
    for (int i = 0; i < 4; ++i)
      ASSERT_TRUE(model.AddCurve(("dsp.output_curve" + std::to_string(i)).c_str(), &curves[i], 0x03, 0));
    // The product's inputs: the bypass, then the scope's six.
    for (int i = 0; i < 7; ++i)
      ASSERT_TRUE(model.AddParam(("dsp.input" + std::to_string(i)).c_str(), &params[i], 0x01, 0));
    presetName.SetValue("Init");
    ASSERT_TRUE(model.AddString("current_preset.name", &presetName, 0x01, 0));
    ASSERT_TRUE(model.AddAction("OpenMenu", &openMenu, 0));
    ASSERT_TRUE(model.AddAction("Undo", &undo, 0));
    ASSERT_TRUE(model.AddAction("Redo", &redo, 0));
  }
  void TearDown() override { h.reset(); }
  Win32TestDriver::BitmapPixels Snapshot() {
    Win32TestDriver::BitmapPixels pixels;
    EXPECT_TRUE(Win32TestDriver::ReadWindowPixels(h->window.GetHandle(), pixels));
    return pixels;
  }

  std::array<Objects::CCaptureCurve, 4> curves;
  std::array<Objects::CCaptureParam, 7> params;
  Objects::CCaptureString presetName;
  Objects::CAction openMenu, undo, redo;
  std::unique_ptr<CFactoryHarness> h;
};

TEST_F(FactorySkinTest, LoadsWithoutErrorAndDrawsEachTraceInItsRectangleOnly) {
  ASSERT_TRUE(h->factory.ParseFile(FactorySkinPath().c_str())) << ::testing::PrintToString(h->Messages());
  EXPECT_EQ(h->window.GetSize(), C2DSize(FactorySkin::kWidth, FactorySkin::kHeight));
  const Win32TestDriver::BitmapPixels pixels = Snapshot();
  ASSERT_GE(pixels.width, FactorySkin::kWidth);
  ASSERT_GE(pixels.height, FactorySkin::kHeight);
  Win32TestDriver::WriteWindowPng(h->window.GetHandle(), "factory_skin.png");
  EXPECT_EQ(pixels.At(5, 5), kBackground);

  // Waveform 0 lies on the centre row, histogram 0.5 half way up.
  const int waveformRow = kWaveformRect.y + kWaveformRect.height / 2;
  const int histogramRow = kHistogramRect.y + kHistogramRect.height / 2;
  int waveformOnRow = 0;
  int histogramOnRow = 0;
  for (int y = 0; y < FactorySkin::kHeight; ++y) {
    for (int x = 0; x < FactorySkin::kWidth; ++x) {
      const uint32_t pixel = pixels.At(x, y);
      if (pixel == kWaveform) {
        EXPECT_TRUE(kWaveformRect.Contains(x, y)) << x << "," << y;
        EXPECT_LE(std::abs(y - waveformRow), 1) << x << "," << y;
        waveformOnRow += 1;
      }
      if (pixel == kHistogram) {
        EXPECT_TRUE(kHistogramRect.Contains(x, y)) << x << "," << y;
        EXPECT_LE(std::abs(y - histogramRow), 1) << x << "," << y;
        histogramOnRow += 1;
      }
    }
  }
  EXPECT_GE(waveformOnRow, kWaveformRect.width * 95 / 100);
  EXPECT_GE(histogramOnRow, kHistogramRect.width * 95 / 100);
}

}  // namespace
