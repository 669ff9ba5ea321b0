// An elements handler over a real skin UI data and skin model, with its
// parser and log, the layout elements registered, and a root group as the
// base state's group; skin texts are parsed inside a SKIN root that no
// handler takes. Helpers read what a parse left behind: the log, the
// published properties, the cells the root received.
//
// CFactoryHarness: the whole skin UI factory over a fake skin window (a
// native widget in a frame window, recording what the SKIN element sets),
// loading skin files written to a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/events/Command.h"
#include "core/system/MemMessageLog.h"
#include "gui/layout/GroupLayoutCell.h"
#include "gui/layout/LayoutOptions.h"
#include "gui/layout/TableLayoutCell.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/model/ObjectLookup.h"
#include "skin/parser/SkinParser.h"
#include "skin/window/GUISkinData.h"
#include "skin/window/SkinWindow.h"
#include "skin/builder/SkinUIFactory.h"
#include "graphics/drawers/Graphics2D.h"
#include "graphics/images/GraphicResourcesManager.h"
#include "gui/widgets/AdapterRegistry.h"
#include "gui/widgets/CustomWidget.h"
#include "gui/windows/FrameWindow.h"
#include "testdriver/Paths.h"
#include "tests/support/BmpFiles.h"

namespace BuilderTest {

using Pollux::AppEngine::CSkinUIElementsHandler;
using Pollux::Containers::IConstNamedAttributes;

// A vertical root group that keeps every child it is given and the options
// it keeps for it.
class CRecordingGroup : public Pollux::Layout::CGroupLayoutCell {
 public:
  CRecordingGroup() : CGroupLayoutCell(0, 0, 0, 0, 0, Pollux::Layout::kVertical) {}
  Pollux::Layout::ILayoutOptions* AddCell(Pollux::Layout::ILayoutCell* child,
                                          const Pollux::Layout::CLayoutOptions& options, bool owned) override {
    Pollux::Layout::ILayoutOptions* stored = CGroupLayoutCell::AddCell(child, options, owned);
    children.push_back(child);
    options_.push_back(stored);
    return stored;
  }
  // The i-th child as a group (null when it is not one).
  Pollux::Layout::CGroupLayoutCell* Group(size_t i) const {
    return i < children.size() ? dynamic_cast<Pollux::Layout::CGroupLayoutCell*>(children[i]) : nullptr;
  }

  std::vector<Pollux::Layout::ILayoutCell*> children;
  std::vector<Pollux::Layout::ILayoutOptions*> options_;
};

// Counts its executions.
struct CCounter : Pollux::Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};
// Counts the objects added to a dictionary.
struct CAddedCounter : Pollux::Core::TIArgCommand<Pollux::AppEngine::ISkinDynamicObjectsDictionary::Entry&> {
  void Execute(Pollux::AppEngine::ISkinDynamicObjectsDictionary::Entry&) override { ++count; }
  int count = 0;
};

// What a PROBE element saw when it started: the tops of the handler's
// stacks.
struct CProbeRecord {
  std::string name;
  Pollux::Layout::IGroupLayoutCell* group;
  Pollux::Layout::CTableLayoutCell* table;
  Pollux::GUI::IWidget* nativeParent;
  Pollux::GUI::ILightWidget* lightParent;
  int weight;
  int height;
  Pollux::Graphics::CRGBColor color;
  CSkinUIElementsHandler::CStackDepths depths;
};

inline std::vector<std::string> LoggedTexts(const Pollux::CoreUtilities::CMemMessageLog& log, int type) {
  std::vector<std::string> texts;
  for (const auto& entry : log.GetEntries()) {
    if (type < 0 || entry.type == type) texts.push_back(entry.text.GetCString());
  }
  return texts;
}

// Whether the texts hold the expected ones in this order (others may come
// between them).
inline bool InOrder(const std::vector<std::string>& texts, const std::vector<std::string>& expected) {
  size_t next = 0;
  for (const auto& text : texts) {
    if (next < expected.size() && text == expected[next]) ++next;
  }
  return next == expected.size();
}

class CHandlerHarness {
 public:
  CHandlerHarness() : parser(&log), skinUI(nullptr, nullptr, &log), handler(&log, &parser, &skinUI, nullptr, nullptr) {
    CSkinUIElementsHandler::CHandlerState state;
    state.groupCell = &root;
    handler.SetBaseState(state);
    RegisterLayoutElements();
  }
  // The skin UI lets go of what it holds before the root goes.
  ~CHandlerHarness() {
    handler.Reset();
    skinUI.Clear();
  }

  void RegisterLayoutElements() {
    using H = CSkinUIElementsHandler;
    Start("COLUMN", &H::StartColumnElement, &H::EndColumnElement);
    Start("ROW", &H::StartRowElement, &H::EndRowElement);
    Start("CELL", &H::StartCellElement, &H::EndCellElement);
    Start("LAYER_STACK", &H::StartLayerStackElement, &H::EndLayerStackElement);
    Start("TABLE", &H::StartTableElement, &H::EndTableElement);
    Start("TABLE_ROW", &H::StartTableRowElement, &H::EndTableRowElement);
    parser.AddStartElementMethod("LOAD_FONT", &handler, &H::StartLoadFontElement);
    parser.AddStartElementMethod("PROBE", this, &CHandlerHarness::Probe);
  }
  // PROBE (no end handler): records the tops of the stacks under its "name".
  bool Probe(const IConstNamedAttributes& attributes) {
    const char* name = attributes.GetAttribute("name");
    const auto& font = handler.GetCurrentFont();
    probes.push_back(CProbeRecord{name != nullptr ? name : "", handler.GetCurrentGroupCell(),
                                  handler.GetCurrentTable(), handler.GetCurrentNativeParent(),
                                  handler.GetCurrentLightParent(), font.GetWeight(), font.GetHeight(),
                                  handler.GetCurrentTextColor(), handler.GetStackDepths()});
    return true;
  }
  const CProbeRecord& Probed(const std::string& name) const {
    for (const auto& record : probes) {
      if (record.name == name) return record;
    }
    ADD_FAILURE() << "no probe " << name;
    return probes.front();
  }
  void Start(const char* name, bool (CSkinUIElementsHandler::*start)(const IConstNamedAttributes&),
             bool (CSkinUIElementsHandler::*end)()) {
    parser.AddStartElementMethod(name, &handler, start);
    parser.AddEndElementMethod(name, &handler, end);
  }

  // Parses the body inside <SKIN>...</SKIN>.
  bool Parse(const std::string& body) { return parser.ParseText(("<SKIN>" + body + "</SKIN>").c_str()); }
  void Refer(const char* id) { skinUI.GetSkinModel().GetExposure().AddReference(id); }

  std::vector<std::string> Messages(int type = -1) const { return LoggedTexts(log, type); }
  bool Logged(const std::string& text) const { return InOrder(Messages(), {text}); }

  Pollux::DataModel::ICaptureParam* Param(const char* id) {
    return Pollux::AppEngine::GetObjectAs<Pollux::DataModel::ICaptureParam>(skinUI.GetSkinModel().GetObjects(), id,
                                                                           false);
  }
  Pollux::DataModel::IConstCaptureParam* ConstParam(const char* id) {
    return Pollux::AppEngine::GetObjectAs<Pollux::DataModel::IConstCaptureParam>(
        skinUI.GetSkinModel().GetObjects(), id, false);
  }
  bool Has(const char* id) const { return skinUI.GetSkinModel().GetObjects().GetObject(id) != nullptr; }

  Pollux::CoreUtilities::CMemMessageLog log;
  Pollux::AppEngine::CSkinParser parser;
  Pollux::AppEngine::CGUISkinData skinUI;
  CRecordingGroup root;
  CSkinUIElementsHandler handler;
  std::vector<CProbeRecord> probes;
};

// A skin window that records what the skin builder sets on it. Texts are
// copied (nullopt: set to null; "unset" before any call).
class CFakeSkinWindow : public Pollux::GUI::CCustomWidget, public virtual Pollux::AppEngine::ISkinWindow {
 public:
  explicit CFakeSkinWindow(Pollux::Core::IMessageLog* log) : skinUI(nullptr, nullptr, log) {}
  // What the skin built goes before the window.
  ~CFakeSkinWindow() override { skinUI.Clear(); }

  void SetSkinAuthor(const char* text) override { author = Copy(text); }
  void SetSkinComment(const char* text) override { comment = Copy(text); }
  void SetSkinName(const char* text) override { name = Copy(text); }
  void SetLanguageVersion(const char* text) override { languageVersion = Copy(text); }
  void SetEngineVersion(const char* text) override { engineVersion = Copy(text); }
  void SetShowInfo(bool show) override { showInfo = show; }
  void SetShowWarnings(bool show) override { showWarnings = show; }
  const Pollux::AppEngine::ISkinUI& GetSkinUI() const override { return skinUI; }
  Pollux::AppEngine::ISkinUI& GetSkinUI() override { return skinUI; }
  void SetRefreshPriority(int value) override { priority = value; }
  bool IsSkinLoaded() const override { return loaded; }
  Pollux::Core::IEventProvider& GetSkinLoadedChangedEvent() const override { return loadedChanged; }
  void SetBackgroundGraphics(Pollux::Graphics::I2DGraphics& graphics) override { background.reset(&graphics); }
  // The skin's background, as a skin window paints it, once a test asks
  // for it (drawsBackground).
  Pollux::Graphics::I2DGraphics* GetGraphics() override { return drawsBackground ? background.get() : nullptr; }
  void SetWindowOpacity(double value) override {
    opacity = value;
    ++opacitySets;
  }
  double GetWindowOpacity() override { return opacity; }
  void SetRightClickCommand(Pollux::DataModel::Objects::IConstAction* action) override {
    rightClick = action;
    ++rightClickSets;
  }

  void SetLoaded(bool value) {
    loaded = value;
    loadedChanged.Notify();
  }

  Pollux::AppEngine::CGUISkinData skinUI;
  std::optional<std::string> author{"unset"}, comment{"unset"}, name{"unset"}, languageVersion{"unset"},
      engineVersion{"unset"};
  int showInfo = -1;
  int showWarnings = -1;
  int priority = -1;
  bool loaded = false;
  mutable Pollux::Core::CEventProvider loadedChanged;
  std::unique_ptr<Pollux::Graphics::I2DGraphics> background;
  bool drawsBackground = false;
  double opacity = 1.0;
  int opacitySets = 0;
  Pollux::DataModel::Objects::IConstAction* rightClick = nullptr;
  int rightClickSets = 0;

 private:
  static std::optional<std::string> Copy(const char* text) {
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
  }
};

// The factory over a 200 x 150 fake window shown in a frame window, with an
// image cache; skins and pictures go to a scratch folder.
class CFactoryHarness {
 public:
  CFactoryHarness() : parser(&log), window(&log), factory(&log, &parser, &window, &images) {
    frame.SetPosition(Pollux::Core::C2DPoint(50, 50));
    frame.SetSize(Pollux::Core::C2DSize(400, 300));
    EXPECT_TRUE(frame.Create(nullptr));
    window.SetSize(Pollux::Core::C2DSize(200, 150));
    EXPECT_TRUE(window.CreateInWindow(frame));
  }
  ~CFactoryHarness() { Pollux::GUI::ReleaseRegisteredAdapters(); }

  // The Windows path of a file of the scratch folder.
  std::string Path(const std::string& file) const { return scratch.WindowsPath() + "\\" + file; }
  void Write(const std::string& file, const std::string& bytes) {
    EXPECT_TRUE(Tests::WriteFileBytes(scratch.LinuxPath() + "/" + file, bytes));
  }
  // Writes the text as skin.xml; its path.
  std::string WriteSkin(const std::string& text) {
    Write("skin.xml", text);
    return Path("skin.xml");
  }
  bool Load(const std::string& text) { return factory.ParseFile(WriteSkin(text).c_str()); }
  // Hands the factory new bounds of these limits for the loads from now on.
  std::shared_ptr<Pollux::AppEngine::CSkinBounds> Bound(const Pollux::AppEngine::SSkinLimits& limits) {
    auto bounds = std::make_shared<Pollux::AppEngine::CSkinBounds>(limits, &log);
    factory.SetBounds(bounds);
    return bounds;
  }
  // A w x h picture of one colour: 24-bit, or 32-bit with the alpha given.
  void WritePicture(const std::string& file, int w, int h, uint32_t rgb, int alpha = -1) {
    Tests::BmpPicture picture;
    picture.width = w;
    picture.height = h;
    if (alpha >= 0) {
      picture.bits = 32;
      picture.compression = 3;
      picture.infoBytes = 108;
      picture.masks[0] = 0x00FF0000;
      picture.masks[1] = 0x0000FF00;
      picture.masks[2] = 0x000000FF;
      picture.masks[3] = 0xFF000000;
    }
    const uint32_t pixel = alpha >= 0 ? (static_cast<uint32_t>(alpha) << 24) | rgb : rgb;
    for (int y = 0; y < h; ++y)
      picture.rows.push_back(Tests::PixelBytes(std::vector<uint32_t>(w, pixel), alpha >= 0 ? 4 : 3));
    Write(file, Tests::MakeBmp(picture));
  }

  std::vector<std::string> Messages(int type = -1) const { return LoggedTexts(log, type); }
  bool Logged(const std::string& text) const { return InOrder(Messages(), {text}); }
  int Count(const std::string& text) const {
    int count = 0;
    for (const auto& message : Messages()) count += message == text ? 1 : 0;
    return count;
  }
  Pollux::AppEngine::ISkinModel& Model() { return window.skinUI.GetSkinModel(); }
  void Refer(const char* id) { Model().GetExposure().AddReference(id); }
  bool Referenced(const char* id) { return Model().GetExposure().IsReferenced(id); }
  Pollux::DataModel::ICaptureParam* Param(const char* id) {
    return Pollux::AppEngine::GetObjectAs<Pollux::DataModel::ICaptureParam>(Model().GetObjects(), id, false);
  }
  Pollux::DataModel::IConstCaptureParam* ConstParam(const char* id) {
    return Pollux::AppEngine::GetObjectAs<Pollux::DataModel::IConstCaptureParam>(Model().GetObjects(), id, false);
  }
  CSkinUIElementsHandler& Handler() { return factory.GetElementsHandler(); }

  Win32TestDriver::ScratchFolder scratch;
  Pollux::CoreUtilities::CMemMessageLog log;
  Pollux::Graphics::CGraphicResourcesManager images;
  Pollux::AppEngine::CSkinParser parser;
  Pollux::GUI::CFrameWindow frame;
  CFakeSkinWindow window;
  Pollux::AppEngine::CSkinUIFactory factory;
};

}  // namespace BuilderTest
