// The skin UI data: the merged capture state of a skin's controls, the order
// in which unloading disconnects and destroys what the skin built, private
// fonts given back, and the one-shot disconnectable.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/events/Command.h"
#include "gui/layout/GroupLayoutCell.h"
#include "gui/layout/LayoutCell.h"
#include "gui/layout/LayoutOptions.h"
#include "graphics/drawers/ColorDrawer.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"
#include "gui/widgets/CustomWidget.h"
#include "gui/widgets/ResourcesManager.h"
#include "skin/builder/SkinUICollectionItem.h"
#include "skin/builder/SkinWidgetOpenList.h"
#include "skin/window/GUISkinData.h"
#include "skin/window/OneShotDisconnectable.h"

using Pollux::AppEngine::CGUISkinData;
using Pollux::AppEngine::COneShotDisconnectable;
using Pollux::AppEngine::ISkinUI;
using Pollux::Core::CCapture;
using Log = std::vector<std::string>;

namespace {

class CCounter : public Pollux::Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

// The skin UI with counters on its two events.
struct CCaptureProbe {
  CCaptureProbe() : data(nullptr, nullptr, nullptr) {
    data.GetCapturedEvent().AddListener(captured);
    data.GetReleasedEvent().AddListener(released);
  }
  CGUISkinData data;
  CCounter captured, released;
};

}  // namespace

TEST(GUISkinDataCapture, TwoGrabsMakeOneCaptureThatEndsWithTheLastRelease) {
  CCapture knob, slider;  // the sources outlive the skin UI
  CCaptureProbe probe;
  probe.data.AddCaptureSource(knob);
  probe.data.AddCaptureSource(slider);
  EXPECT_FALSE(probe.data.IsCaptured());

  knob.Capture();
  slider.Capture();
  EXPECT_TRUE(probe.data.IsCaptured());
  EXPECT_EQ(probe.captured.count, 1);
  knob.Release();
  EXPECT_TRUE(probe.data.IsCaptured());
  EXPECT_EQ(probe.released.count, 0);
  slider.Release();
  EXPECT_FALSE(probe.data.IsCaptured());
  EXPECT_EQ(probe.captured.count, 1);
  EXPECT_EQ(probe.released.count, 1);

  // A release with nothing captured changes nothing.
  probe.data.Release();
  EXPECT_FALSE(probe.data.IsCaptured());
  EXPECT_EQ(probe.released.count, 1);
  // The skin UI's own Capture counts with the sources.
  probe.data.Capture();
  knob.Capture();
  probe.data.Release();
  EXPECT_TRUE(probe.data.IsCaptured());
  knob.Release();
  EXPECT_EQ(probe.captured.count, 2);
  EXPECT_EQ(probe.released.count, 2);
}

TEST(GUISkinDataCapture, ARemovedSourceStopsCountingAndClearResetsSilently) {
  CCapture knob, slider;  // the sources outlive the skin UI
  CCaptureProbe probe;
  probe.data.AddCaptureSource(knob);
  probe.data.AddCaptureSource(slider);
  knob.Capture();
  probe.data.RemoveCaptureSource(knob);
  knob.Release();  // no longer heard: the skin stays captured
  EXPECT_TRUE(probe.data.IsCaptured());
  slider.Capture();
  slider.Release();
  EXPECT_TRUE(probe.data.IsCaptured());
  EXPECT_EQ(probe.released.count, 0);
  probe.data.Release();  // something else releases it
  EXPECT_FALSE(probe.data.IsCaptured());
  EXPECT_EQ(probe.released.count, 1);

  slider.Capture();
  probe.data.Capture();
  probe.data.Clear();
  EXPECT_FALSE(probe.data.IsCaptured());
  EXPECT_EQ(probe.released.count, 1);
  // The sources are let go.
  slider.Release();
  knob.Capture();
  EXPECT_EQ(probe.captured.count, 2);
  EXPECT_FALSE(probe.data.IsCaptured());
}

namespace {

// Objects that record what happens to them in one log.
class CRecordingCell : public Pollux::Layout::CLayoutCell {
 public:
  CRecordingCell(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
  ~CRecordingCell() override { m_log.push_back("destroy " + m_name); }
  void ClearCells() override {}
  void ComputeSize() override {}
  void Place(const Pollux::Core::C2DPoint&, const Pollux::Core::C2DPoint&) override {}
  void EnableAutoLayout(bool enable) override {
    if (!enable) m_log.push_back("layout off " + m_name);
    CLayoutCell::EnableAutoLayout(enable);
  }
  void RemoveFromParent() override {
    m_log.push_back("leave " + m_name);
    CLayoutCell::RemoveFromParent();
  }

 private:
  Log& m_log;
  std::string m_name;
};

class CRecordingRow : public Pollux::Layout::ITableLayoutRow {
 public:
  explicit CRecordingRow(Log& log) : m_log(log) {}
  void RemoveFromTable() override { m_log.push_back("remove row"); }

 private:
  Log& m_log;
};

class CRecordingNativeWidget : public Pollux::GUI::IChildCreate {
 public:
  explicit CRecordingNativeWidget(Log& log) : m_log(log) {}
  ~CRecordingNativeWidget() override { m_log.push_back("destroy native"); }
  bool CreateInWindow(Pollux::GUI::IWindow&) override { return false; }
  bool CreateInWidget(Pollux::GUI::IWidget*) override { return false; }
  bool CreateInLightWidget(Pollux::GUI::ILightWidget&) override { return false; }

 private:
  Log& m_log;
};

class CRecordingLightWidget : public Pollux::GUI::LightWidgets::CGraphicsLightWidget {
 public:
  explicit CRecordingLightWidget(Log& log)
      : CGraphicsLightWidget(new Pollux::Graphics::C2DEmptyGraphics(), true), m_log(log) {}
  ~CRecordingLightWidget() override { m_log.push_back("destroy light"); }
  void SetParent(Pollux::GUI::ILightWidget* parent, bool owned) override {
    // Leaving calls back in from the parent; one leave is logged once.
    if (!parent && GetParent() && !m_leaving) m_log.push_back("light leaves");
    const bool leaving = m_leaving;
    m_leaving = !parent;
    CGraphicsLightWidget::SetParent(parent, owned);
    m_leaving = leaving;
  }

 private:
  Log& m_log;
  bool m_leaving = false;
};

class CRecordingDisconnectable : public Pollux::Core::IDisconnect {
 public:
  CRecordingDisconnectable(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
  ~CRecordingDisconnectable() override {
    if (m_owned) m_log.push_back("destroy " + m_name);
  }
  void Disconnect() override { m_log.push_back("disconnect " + m_name); }
  // The skin UI's disconnectables are handed over; the model's object is not.
  bool m_owned = true;

 private:
  Log& m_log;
  std::string m_name;
};

}  // namespace

TEST(GUISkinDataUnload, DisconnectThenClearFollowTheUnloadOrder) {
  Log log;
  // What the skin builder places things into; outlives the skin UI, so a
  // cell or light widget destroyed while still inside would show.
  Pollux::Layout::CGroupLayoutCell group(0, 0, 0, 0, 0, Pollux::Layout::kVertical);
  Pollux::Graphics::C2DEmptyGraphics nothing;
  Pollux::GUI::LightWidgets::CGraphicsLightWidget lightParent(&nothing, false);
  CRecordingDisconnectable modelObject(log, "model object");
  modelObject.m_owned = false;
  {
    CGUISkinData data(nullptr, nullptr, nullptr);
    ISkinUI& ui = data;
    ui.SetRefreshPriority(2);
    ASSERT_TRUE(ui.GetSkinModel().AddDisconnectable(&modelObject, 0));

    auto* first = new CRecordingCell(log, "cell 1");
    auto* second = new CRecordingCell(log, "cell 2");
    group.AddCell(first, Pollux::Layout::CLayoutOptions(), true);
    group.AddCell(second, Pollux::Layout::CLayoutOptions(), true);
    first->EnableAutoLayout(true);
    second->EnableAutoLayout(true);
    ui.AddLayoutCell(first);
    ui.AddLayoutCell(second);
    CRecordingRow row(log);
    ui.AddTableRow(&row);
    ui.AddNativeWidget(new CRecordingNativeWidget(log));
    auto* light = new CRecordingLightWidget(log);
    lightParent.AddChild(light, true);
    ui.AddLightWidget(light);
    ui.AddDisconnectable(new CRecordingDisconnectable(log, "binding 1"));
    ui.AddDisconnectable(new CRecordingDisconnectable(log, "binding 2"));

    ui.Disconnect();
    EXPECT_EQ(log, (Log{"layout off cell 2", "layout off cell 1", "disconnect model object", "leave cell 2",
                        "leave cell 1", "light leaves", "disconnect binding 1", "destroy binding 1",
                        "disconnect binding 2", "destroy binding 2"}));
    EXPECT_FALSE(first->HasParent());
    EXPECT_FALSE(first->IsAutoLayoutEnabled());
    EXPECT_EQ(light->GetParent(), nullptr);

    log.clear();
    data.Clear();
    Log destroyed;
    for (const std::string& entry : log) {
      if (entry.compare(0, 8, "destroy ") == 0 || entry == "remove row") destroyed.push_back(entry);
    }
    EXPECT_EQ(destroyed, (Log{"destroy cell 2", "destroy cell 1", "remove row", "destroy native", "destroy light"}));
    EXPECT_EQ(data.GetRefreshPriority(), 2);

    // Cleared, the skin UI holds nothing: unloading again does nothing.
    log.clear();
    data.Clear();
    EXPECT_TRUE(log.empty());
  }
  EXPECT_TRUE(log.empty());
}

namespace {

// A child cell of fixed size that counts how often a layout pass places it.
class CPlacedCounter : public Pollux::Layout::CLayoutCell {
 public:
  explicit CPlacedCounter(int& places) : m_places(places) { SetFixedSize(Pollux::Core::C2DSize(40, 1)); }
  void ClearCells() override {}
  void ComputeSize() override {}
  void Place(const Pollux::Core::C2DPoint& pos, const Pollux::Core::C2DPoint& positionInParent) override {
    ++m_places;
    SetPlacementPosition(pos);
    SetPositionInParent(positionInParent);
  }

 private:
  int& m_places;
};

}  // namespace

TEST(GUISkinDataUnload, CollectionItemsLeavingTheirColumnLayNothingOut) {
  // The skin's column, laid out as it changes, holds one cell of each item
  // of a collection of the skin's model; the items' cells belong to them.
  constexpr int kItems = 64;
  int places = 0;
  CGUISkinData data(nullptr, nullptr, nullptr);
  auto* column = new Pollux::Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Pollux::Layout::kVertical);
  data.AddLayoutCell(column);
  column->EnableAutoLayout(true);
  std::vector<std::unique_ptr<Pollux::AppEngine::CSkinUICollectionItem>> items;
  for (int i = 0; i < kItems; ++i) {
    items.emplace_back(new Pollux::AppEngine::CSkinUICollectionItem(data));
    auto* cell = new CPlacedCounter(places);
    column->AddCell(cell, Pollux::Layout::CLayoutOptions(), false);
    items.back()->GetSkinData().AddLayoutCell(cell);
    ASSERT_TRUE(data.GetSkinModel().AddDisconnectable(items.back().get(), 0));
  }
  column->Relayout();
  ASSERT_EQ(column->GetSize().height, kItems);
  ASSERT_GE(places, kItems);

  places = 0;
  data.Clear();
  // Each item leaving used to lay the column out again for those still in
  // it: kItems * (kItems - 1) / 2 placements.
  EXPECT_EQ(places, 0);
}

namespace {

constexpr const char* kSansCondensed = "Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSansCondensed.ttf";
constexpr const char* kSerifCondensed = "Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSerifCondensed.ttf";

// The width of a sample text in the face; a face that is not found falls
// back to the default one.
LONG TextWidth(const char* face) {
  LOGFONTA description{};
  description.lfHeight = -16;
  description.lfWeight = FW_NORMAL;
  std::strncpy(description.lfFaceName, face, LF_FACESIZE - 1);
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontIndirectA(&description);
  HGDIOBJ old = SelectObject(dc, font);
  const char sample[] = "Delay 12.5 ms Wave";
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, sample, static_cast<int>(std::strlen(sample)), &size);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return size.cx;
}

}  // namespace

TEST(GUISkinDataUnload, ClearGivesThePrivateFontsBack) {
  const LONG sansBefore = TextWidth("DejaVu Sans Condensed");
  const LONG serifBefore = TextWidth("DejaVu Serif Condensed");
  CGUISkinData data(nullptr, nullptr, nullptr);
  for (const char* file : {kSansCondensed, kSerifCondensed}) {
    ASSERT_TRUE(Pollux::GUI::AddPrivateFont(file));
    data.AddFontFile(file);
  }
  ASSERT_NE(TextWidth("DejaVu Sans Condensed"), sansBefore);
  ASSERT_NE(TextWidth("DejaVu Serif Condensed"), serifBefore);
  data.Clear();
  EXPECT_EQ(TextWidth("DejaVu Sans Condensed"), sansBefore);
  EXPECT_EQ(TextWidth("DejaVu Serif Condensed"), serifBefore);
  // Each file was given back once: a second removal finds nothing.
  EXPECT_FALSE(RemoveFontResourceExA(kSansCondensed, FR_PRIVATE, nullptr));
  EXPECT_FALSE(RemoveFontResourceExA(kSerifCondensed, FR_PRIVATE, nullptr));
}

namespace {

class CDestroyCounter : public Pollux::Core::ICommand {
 public:
  CDestroyCounter(int& runs, int& destroyed) : m_runs(runs), m_destroyed(destroyed) {}
  ~CDestroyCounter() override { ++m_destroyed; }
  void Execute() override { ++m_runs; }

 private:
  int& m_runs;
  int& m_destroyed;
};

}  // namespace

TEST(OneShotDisconnectable, RunsItsCommandAtTheFirstDisconnectOnly) {
  int runs = 0, destroyed = 0;
  {
    COneShotDisconnectable once(new CDestroyCounter(runs, destroyed));
    once.Disconnect();
    once.Disconnect();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(destroyed, 1);
  }
  {
    COneShotDisconnectable never(new CDestroyCounter(runs, destroyed));
  }
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(destroyed, 2);
  COneShotDisconnectable empty(nullptr);
  empty.Disconnect();

  // Through the skin UI, at unload.
  CGUISkinData data(nullptr, nullptr, nullptr);
  data.AddDisconnectable(new COneShotDisconnectable(new CDestroyCounter(runs, destroyed)));
  data.Clear();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(destroyed, 3);
}

TEST(GUISkinData, RemovesThePendingOpenCommandOfEachNativeWidgetOldestFirst) {
  // The queue of a build: counters under their keys; a removal takes the
  // first one queued under the key.
  struct CQueue : Pollux::AppEngine::ISkinWidgetOpenList {
    void AddOpenCommand(const void* key, Pollux::Core::ICommand* command) override {
      entries.emplace_back(key, command);
    }
    bool RemoveOpenCommand(const void* key) override {
      removed.push_back(key);
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->first != key) continue;
        entries.erase(it);
        return true;
      }
      return false;
    }
    std::vector<std::pair<const void*, Pollux::Core::ICommand*>> entries;
    std::vector<const void*> removed;
  } queue;
  CCounter first, other, second;
  auto* older = new Pollux::GUI::CCustomWidget;
  auto* newer = new Pollux::GUI::CCustomWidget;
  Pollux::GUI::IChildCreate* olderKey = older;
  Pollux::GUI::IChildCreate* newerKey = newer;
  int unrelated = 0;
  queue.AddOpenCommand(olderKey, &first);
  queue.AddOpenCommand(&unrelated, &other);
  queue.AddOpenCommand(newerKey, &second);

  CGUISkinData data(nullptr, nullptr, nullptr);
  data.AddNativeWidget(older);
  data.AddNativeWidget(newer);
  data.RemoveOpenWindowCommands(queue);
  EXPECT_EQ(queue.removed, (std::vector<const void*>{olderKey, newerKey}));
  ASSERT_EQ(queue.entries.size(), 1u);
  EXPECT_EQ(queue.entries[0].second, &other);
}
