// An elements handler over a real skin UI data and skin model, with its
// parser and log, the layout elements registered, and a root group as the
// base state's group; skin texts are parsed inside a SKIN root that no
// handler takes. Helpers read what a parse left behind: the log, the
// published properties, the cells the root received.
#pragma once

#include <gtest/gtest.h>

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

  std::vector<std::string> Messages(int type = -1) const {
    std::vector<std::string> texts;
    for (const auto& entry : log.GetEntries()) {
      if (type < 0 || entry.type == type) texts.push_back(entry.text.GetCString());
    }
    return texts;
  }
  bool Logged(const std::string& text) const {
    for (const auto& message : Messages()) {
      if (message == text) return true;
    }
    return false;
  }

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

}  // namespace BuilderTest
