// The child widgets a native widget files by place and z-order: the
// siblings found from the filing are those a walk of every sibling finds,
// whatever the children did, and finding them looks at the children that
// meet the area alone.
#include "graphics/drawers/ColorDrawer.h"
#include "gui/services/ChildVisits.h"
#include "gui/services/WidgetWindow.h"
#include "gui/services/WindowProperties.h"
#include "tests/gui/widgets/support/NativeWidgetTestSupport.h"

#include "testdriver/Gdi.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using namespace Pollux::GUI;
using WidgetTest::C2DPoint;
using WidgetTest::C2DRectangle;
using WidgetTest::C2DSize;
using WidgetTest::CRecordingGraphics;
using WidgetTest::CTestWidget;

using Met = std::vector<std::tuple<HWND, LONG, LONG, LONG, LONG>>;

Met Described(const std::vector<SSiblingMet>& siblings) {
  Met met;
  for (const SSiblingMet& each : siblings)
    met.emplace_back(each.window, each.common.left, each.common.top, each.common.right, each.common.bottom);
  return met;
}

class WidgetChildIndexTest : public WidgetTest::NativeWidgetFixture {};

// Moves, resizes, raises, places one above another, gives to the other
// parent, destroys and makes again at random; after each change the
// siblings above and below a widget, met by an area, are those the walk
// finds, in the same order.
TEST_F(WidgetChildIndexTest, TheSiblingsFoundAreThoseEveryWalkFindsAfterAnyChanges) {
  std::mt19937 random(20261215);
  const auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const auto place = [&] {
    const bool wide = between(0, 3) == 0;
    return C2DRectangle(between(-30, 140), between(-30, 140), wide ? between(40, 160) : between(1, 25),
                        wide ? between(40, 160) : between(1, 25));
  };
  CTestWidget parents[2];
  Make(parents[0], top_, C2DRectangle(0, 0, 150, 150));
  Make(parents[1], top_, C2DRectangle(150, 0, 150, 150));
  std::vector<std::unique_ptr<CTestWidget>> children;
  const auto make = [&](int parent) {
    auto* child = new CTestWidget;
    Make(*child, parents[parent].GetHandle(), place());
    return child;
  };
  for (int i = 0; i < 80; ++i) children.emplace_back(make(i % 2));
  const auto pick = [&]() -> CTestWidget& { return *children[between(0, static_cast<int>(children.size()) - 1)]; };

  for (int step = 0; step < 600; ++step) {
    CTestWidget& changed = pick();
    switch (between(0, 6)) {
      case 0: {
        const C2DRectangle at = place();
        changed.SetPosition(C2DPoint(at.x, at.y));
        break;
      }
      case 1:
        changed.SetSize(C2DSize(between(1, 160), between(1, 160)));
        break;
      case 2:
        changed.BringToFront();
        break;
      case 3: {
        CTestWidget& other = pick();
        if (::GetParent(other.GetHandle()) == ::GetParent(changed.GetHandle()) && &other != &changed)
          changed.PlaceAbove(other);
        break;
      }
      case 4:
        changed.SetParent(::GetParent(changed.GetHandle()) == parents[0].GetHandle() ? &parents[1] : &parents[0]);
        break;
      case 5:
        for (auto& each : children) {
          if (each.get() == &changed) each.reset(make(between(0, 1)));
        }
        break;
      default:
        ShowWindow(changed.GetHandle(), IsWindowVisible(changed.GetHandle()) ? SW_HIDE : SW_SHOWNA);
    }
    CTestWidget& asked = pick();
    const C2DRectangle area = place();
    POINT origin{0, 0};
    ClientToScreen(::GetParent(asked.GetHandle()), &origin);
    const RECT screen{origin.x + area.x, origin.y + area.y, origin.x + area.x + area.width,
                      origin.y + area.y + area.height};
    for (UINT command : {UINT{GW_HWNDPREV}, UINT{GW_HWNDNEXT}}) {
      ASSERT_EQ(Described(FindSiblingsMeeting(asked, command, screen)),
                Described(GetSiblingsMeeting(asked.GetHandle(), command, screen)))
          << "step " << step << (command == GW_HWNDPREV ? " above" : " below");
    }
  }
  EXPECT_EQ(parents[0].CountFiledChildren() + parents[1].CountFiledChildren(), children.size());
}

// A row of children side by side: finding what one of them meets looks at
// a few of them, however long the row; the walk looks at all of them.
TEST_F(WidgetChildIndexTest, FindingTheSiblingsOfOneChildLooksAtTheChildrenNearIt) {
  constexpr int kRow = 2000;
  CTestWidget parent;
  Make(parent, top_, C2DRectangle(0, 0, 300, 200));
  std::vector<std::unique_ptr<CTestWidget>> row;
  for (int i = 0; i < kRow; ++i) {
    row.emplace_back(new CTestWidget);
    Make(*row.back(), parent.GetHandle(), C2DRectangle(i * 3, 0, 2, 10));
  }
  EXPECT_EQ(parent.CountFiledChildren(), static_cast<size_t>(kRow));
  CTestWidget& middle = *row[kRow / 2];
  const RECT around{100 + 3 * (kRow / 2) - 3, 100, 100 + 3 * (kRow / 2) + 5, 110};  // it and its neighbours
  ResetChildVisits();
  EXPECT_EQ(FindSiblingsMeeting(middle, GW_HWNDPREV, around).size(), 1u);
  EXPECT_EQ(FindSiblingsMeeting(middle, GW_HWNDNEXT, around).size(), 1u);
  EXPECT_LE(CountChildVisits(), 16u);
  ResetChildVisits();
  GetSiblingsMeeting(middle.GetHandle(), GW_HWNDPREV, around);
  EXPECT_EQ(CountChildVisits(), static_cast<uint64_t>(kRow / 2 - 1));

  // Moving one and invalidating its parent there look at its neighbours.
  ResetChildVisits();
  middle.SetPosition(C2DPoint(3 * (kRow / 2) + 1, 0));
  parent.InvalidateRect(C2DRectangle(3 * (kRow / 2) - 3, 0, 9, 10));
  EXPECT_LE(CountChildVisits(), 32u);
}

// A child made on another thread cannot be filed with its parent, whose
// filing then stands aside: what it misses is found by walking.
TEST_F(WidgetChildIndexTest, AChildOfAnotherThreadLeavesItsParentsFilingToTheWalk) {
  CTestWidget parent;
  Make(parent, top_, C2DRectangle(0, 0, 200, 150));
  CTestWidget near;
  CRecordingGraphics glass(Pollux::Graphics::CRGBColor(255, 0, 0), true);
  near.graphics = &glass;
  Make(near, parent.GetHandle(), C2DRectangle(10, 10, 20, 20));
  std::mutex mutex;
  std::condition_variable changed;
  CTestWidget* foreign = nullptr;
  bool done = false;
  std::thread owner([&] {
    CTestWidget widget;
    widget.graphics = &glass;
    widget.SetPosition(C2DPoint(50, 50));
    widget.SetSize(C2DSize(20, 20));
    const bool created = widget.Create(parent.GetHandle(), true, false, 0);
    std::unique_lock<std::mutex> lock(mutex);
    foreign = created ? &widget : nullptr;
    changed.notify_all();
    changed.wait(lock, [&] { return done; });
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return foreign != nullptr || done; });
  }
  ASSERT_NE(foreign, nullptr);
  EXPECT_EQ(parent.CountFiledChildren(), 1u);
  std::vector<CWidgetBase::SChildMet> met;
  EXPECT_FALSE(parent.FindChildrenMeeting(C2DRectangle(0, 0, 200, 150), CWidgetBase::kNoKeyBelow,
                                          CWidgetBase::kNoKeyAbove, false, met));
  // Both transparent children take their part of the parent's invalidation:
  // the one of this thread through its widget, the other through its window
  // alone, its widget not asked from here.
  near.invalidated.clear();
  HWND foreignWindow = foreign->GetHandle();
  ValidateRect(foreignWindow, nullptr);
  parent.InvalidateRect(C2DRectangle(0, 0, 200, 150));
  EXPECT_EQ(near.invalidated, std::vector<C2DRectangle>{C2DRectangle(0, 0, 20, 20)});
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(foreignWindow, &update, FALSE));
  EXPECT_EQ(std::make_tuple(update.left, update.top, update.right, update.bottom), std::make_tuple(0L, 0L, 20L, 20L));
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(foreign->invalidated.empty());
    done = true;
    changed.notify_all();
  }
  owner.join();
}

// ---------------------------------------------------------------------------
// The filing answers as the walk does, whatever is done behind the toolkit.

using Pollux::Graphics::CRGBColor;

constexpr uint32_t kWhite = 0xFFFFFFFFu;

uint32_t Pixel(CRGBColor colour) {
  return 0xFF000000u | (uint32_t{colour.red} << 16) | (uint32_t{colour.green} << 8) | colour.blue;
}

// A child with graphics of its own: opaque, filling its colour, or
// transparent, drawing nothing, so that what lies below shows through it.
struct CPainted {
  CPainted(CRGBColor colour, bool transparent) : graphics(colour, transparent), colour(colour) {
    if (transparent) graphics.fillArea = C2DRectangle(-10, -10, 1, 1);
    widget.graphics = &graphics;
  }
  CRecordingGraphics graphics;
  CRGBColor colour;
  CTestWidget widget;
};

class WidgetChildFilingTest : public WidgetTest::NativeWidgetFixture {
 protected:
  // The colour each widget window shows; a window without one of these is
  // plain (white).
  std::map<HWND, CPainted*> painted_;

  CPainted& Paint(std::unique_ptr<CPainted>& holder, HWND parent, C2DRectangle place, CRGBColor colour,
                  bool transparent) {
    holder.reset(new CPainted(colour, transparent));
    Make(holder->widget, parent, place);
    painted_[holder->widget.GetHandle()] = holder.get();
    return *holder;
  }
  bool SeeThrough(HWND window) {
    const auto found = painted_.find(window);
    return found != painted_.end() && found->second->graphics.IsTransparent();
  }
  uint32_t OwnColour(HWND window) {
    const auto found = painted_.find(window);
    return found == painted_.end() ? kWhite : Pixel(found->second->colour);
  }
  // What a window shows at a point of its client area, looking through
  // transparent widgets down the z-order: nothing when all is see-through.
  std::optional<uint32_t> Within(HWND window, POINT point) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (!IsWindowVisible(child)) continue;
      RECT outer{};
      GetWindowRect(child, &outer);
      POINT origin{0, 0};
      ClientToScreen(window, &origin);
      POINT inChild{point.x + origin.x - outer.left, point.y + origin.y - outer.top};
      if (inChild.x < 0 || inChild.y < 0 || inChild.x >= outer.right - outer.left ||
          inChild.y >= outer.bottom - outer.top)
        continue;
      if (std::optional<uint32_t> shown = Within(child, inChild)) return shown;
    }
    if (SeeThrough(window)) return std::nullopt;
    return OwnColour(window);
  }
  // Every window of the scene painted afresh, then the picture.
  Win32TestDriver::BitmapPixels Picture() {
    std::function<void(HWND)> invalidate = [&](HWND window) {
      ::InvalidateRect(window, nullptr, TRUE);
      for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) invalidate(child);
    };
    invalidate(top_);
    Win32TestDriver::BitmapPixels pixels;
    EXPECT_TRUE(Win32TestDriver::ReadWindowPixels(top_, pixels));
    return pixels;
  }
  // The siblings above and below the window, as the filing and the walk
  // find them.
  void ExpectSiblingsAsTheWalk(CTestWidget& asked, const C2DRectangle& area, const std::string& where) {
    POINT origin{0, 0};
    ClientToScreen(GetTreeParent(asked.GetHandle()), &origin);
    const RECT screen{origin.x + area.x, origin.y + area.y, origin.x + area.x + area.width,
                      origin.y + area.y + area.height};
    for (UINT command : {UINT{GW_HWNDPREV}, UINT{GW_HWNDNEXT}}) {
      EXPECT_EQ(Described(FindSiblingsMeeting(asked, command, screen)),
                Described(GetSiblingsMeeting(asked.GetHandle(), command, screen)))
          << where << (command == GW_HWNDPREV ? " above" : " below");
    }
  }
  // What a parent's invalidation reaches: each visible transparent child
  // the area meets, once, with its part (a walk over every child).
  void ExpectInvalidationAsTheWalk(IWidget& parent, const C2DRectangle& area, const std::string& where) {
    for (auto& each : painted_) each.second->widget.invalidated.clear();
    parent.InvalidateRect(area);
    for (auto& each : painted_) {
      HWND window = each.first;
      if (!IsWindow(window) || GetTreeParent(window) != parent.GetHandle()) continue;
      std::vector<C2DRectangle> expected;
      CTestWidget& child = each.second->widget;
      const C2DRectangle place(child.GetPositionInParent(), child.GetSize());
      C2DRectangle part = C2DRectangle::Intersection(area, place);
      if (SeeThrough(window) && IsWindowVisible(window) && part.width > 0 && part.height > 0) {
        part += Pollux::Core::C2DVector(-place.x, -place.y);
        expected.push_back(part);
      }
      EXPECT_EQ(child.invalidated, expected) << where;
    }
  }
};

const CRGBColor kGreen(0, 200, 0), kYellow(230, 230, 0), kGrey(90, 90, 90), kBlue(0, 0, 220), kRed(220, 0, 0);

// Two parents in one place, the second on top; a transparent child given
// from one to the other by a raw SetParent shows, and is found by, its new
// siblings alone, from the first question on; and back, and to a window
// without a widget and from it.
TEST_F(WidgetChildFilingTest, ARawSetParentIsSeenFromBothSides) {
  std::unique_ptr<CPainted> p1, p2, a, b, t;
  Paint(p1, top_, C2DRectangle(0, 0, 100, 100), kGrey, false);
  Paint(p2, top_, C2DRectangle(0, 0, 100, 100), kBlue, false);
  Paint(a, p1->widget.GetHandle(), C2DRectangle(10, 10, 40, 40), kGreen, false);
  Paint(b, p2->widget.GetHandle(), C2DRectangle(10, 10, 40, 40), kYellow, false);
  Paint(t, p1->widget.GetHandle(), C2DRectangle(20, 20, 20, 20), kRed, true);
  HWND plain = Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, top_, 150, 0, 100, 100);
  const C2DRectangle area(0, 0, 100, 100);
  Picture();

  const struct {
    HWND to;
    const char* name;
    uint32_t shown;  // at the middle of t
  } moves[] = {{p2->widget.GetHandle(), "to p2", Pixel(kYellow)},
               {p1->widget.GetHandle(), "back to p1", Pixel(kYellow)},  // p2 hides p1 and all in it
               {plain, "to a window without a widget", kWhite},
               {p2->widget.GetHandle(), "from it to p2", Pixel(kYellow)}};
  for (const auto& move : moves) {
    ::SetParent(t->widget.GetHandle(), move.to);
    ExpectSiblingsAsTheWalk(t->widget, area, move.name);
    if (IWidget* parent = GetFrameworkWidget(move.to)) ExpectInvalidationAsTheWalk(*parent, area, move.name);
    ExpectInvalidationAsTheWalk(p1->widget, area, move.name);
    const Win32TestDriver::BitmapPixels pixels = Picture();
    const int x = (move.to == plain ? 150 : 0) + 30;
    EXPECT_EQ(pixels.At(x, 30), move.shown) << move.name;
  }
}

// Restacked with raw calls: the order the filing answers in is the windows'.
TEST_F(WidgetChildFilingTest, RawRestacksKeepTheWindowsOrder) {
  std::unique_ptr<CPainted> parent, children[4];
  Paint(parent, top_, C2DRectangle(0, 0, 200, 150), kGrey, false);
  for (int i = 0; i < 4; ++i)
    Paint(children[i], parent->widget.GetHandle(), C2DRectangle(10 * i, 10 * i, 60, 60), i % 2 ? kGreen : kBlue, i == 2);
  const C2DRectangle area(0, 0, 200, 150);
  HWND c[4];
  for (int i = 0; i < 4; ++i) c[i] = children[i]->widget.GetHandle();
  const std::vector<std::function<void()>> restacks = {
      [&] { SetWindowPos(c[0], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
      [&] { BringWindowToTop(c[3]); },
      [&] { SetWindowPos(c[3], c[1], 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
      [&] { SetWindowPos(c[2], c[0], 5, 5, 70, 70, 0); },
      [&] { SetWindowPos(c[1], nullptr, 40, 40, 30, 30, SWP_NOZORDER); },
  };
  int step = 0;
  for (const auto& restack : restacks) {
    restack();
    const std::string where = "restack " + std::to_string(step++);
    for (auto& child : children) ExpectSiblingsAsTheWalk(child->widget, area, where);
    ExpectInvalidationAsTheWalk(parent->widget, area, where);
  }
}

// A window without a widget below a transparent one shows through it from
// the first paint on; an adapter made over a window whose children exist
// already answers for them from the first question on.
TEST_F(WidgetChildFilingTest, WindowsWithoutAWidgetAreSeenFromTheFirstCall) {
  std::unique_ptr<CPainted> parent, glass, late;
  Paint(parent, top_, C2DRectangle(0, 0, 200, 150), kGrey, false);
  Paint(glass, parent->widget.GetHandle(), C2DRectangle(0, 0, 100, 100), kRed, true);
  EXPECT_EQ(Picture().At(30, 30), Pixel(kGrey));
  // A new child window goes to the bottom, below the glass.
  HWND foreign = Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, parent->widget.GetHandle(), 10, 10, 50, 50);
  EXPECT_EQ(Picture().At(30, 30), kWhite);
  ExpectSiblingsAsTheWalk(glass->widget, C2DRectangle(0, 0, 200, 150), "foreign below");
  MoveWindow(foreign, 60, 60, 20, 20, TRUE);
  EXPECT_EQ(Picture().At(30, 30), Pixel(kGrey));
  EXPECT_EQ(Picture().At(65, 65), kWhite);

  HWND plain = Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, top_, 200, 0, 100, 150);
  Paint(late, plain, C2DRectangle(10, 10, 30, 30), kRed, true);
  IWidget* adapter = GetWidgetForWindow(plain);
  ASSERT_NE(adapter, nullptr);
  ExpectInvalidationAsTheWalk(*adapter, C2DRectangle(0, 0, 100, 150), "late adapter");
  EXPECT_EQ(late->widget.invalidated.size(), 1u);
  ExpectSiblingsAsTheWalk(late->widget, C2DRectangle(0, 0, 100, 150), "late adapter");
}

// A frame that changes around a client area that stays empty and in place:
// the filing follows the outer rectangle.
TEST_F(WidgetChildFilingTest, AFrameChangingAroundAnEmptyClientAreaIsFiledAgain) {
  std::unique_ptr<CPainted> parent, framed, glass;
  Paint(parent, top_, C2DRectangle(0, 0, 200, 150), kGrey, false);
  Paint(framed, parent->widget.GetHandle(), C2DRectangle(10, 10, 2, 2), kGreen, false);
  HWND window = framed->widget.GetHandle();
  SetWindowLongPtrA(window, GWL_STYLE, GetWindowLongPtrA(window, GWL_STYLE) | WS_BORDER);
  SetWindowLongPtrA(window, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
  Paint(glass, parent->widget.GetHandle(), C2DRectangle(0, 0, 100, 100), kRed, true);
  ExpectSiblingsAsTheWalk(glass->widget, C2DRectangle(13, 13, 3, 3), "before");
  SetWindowPos(window, nullptr, 0, 0, 6, 6, SWP_NOMOVE | SWP_NOZORDER);
  RECT client{};
  GetClientRect(window, &client);
  ASSERT_EQ(client.right, 0);
  ExpectSiblingsAsTheWalk(glass->widget, C2DRectangle(13, 13, 3, 3), "after");
  EXPECT_EQ(FindSiblingsMeeting(glass->widget, GW_HWNDNEXT, RECT{113, 113, 116, 116}).size(), 1u);
}

// Placing children between the same two neighbours again and again: each
// placement looks at about as many children whatever their number.
TEST_F(WidgetChildFilingTest, PlacingBetweenTheSameTwoNeighboursCostsAboutTheSameEachTime) {
  for (const int n : {500, 1000, 2000, 4000}) {
    SCOPED_TRACE(n);
    std::unique_ptr<CPainted> parent;
    Paint(parent, top_, C2DRectangle(0, 0, 200, 150), kGrey, false);
    std::vector<std::unique_ptr<CTestWidget>> children;
    for (int i = 0; i < n; ++i) {
      children.emplace_back(new CTestWidget);
      Make(*children.back(), parent->widget.GetHandle(), C2DRectangle(i % 190, i % 140, 10, 10));
    }
    // Each goes just above the first, below the one placed there before.
    ResetChildVisits();
    for (int i = 2; i < n; ++i) children[i]->PlaceAbove(*children[0]);
    EXPECT_LE(CountChildVisits(), 32u * n);
    ExpectSiblingsAsTheWalk(*children[n / 2], C2DRectangle(0, 0, 200, 150), "placed");
    ExpectSiblingsAsTheWalk(*children[1], C2DRectangle(0, 0, 200, 150), "placed");
    children.clear();
  }
}

// A grandchild moved on another thread while the parent is invalidated on
// this one: each filing is read and changed on its own window's thread, the
// others walk. Run under ThreadSanitizer, this shows any filing shared
// between the threads.
TEST_F(WidgetChildFilingTest, AFilingIsReadAndChangedOnItsOwnThreadAlone) {
  std::unique_ptr<CPainted> parent;
  Paint(parent, top_, C2DRectangle(0, 0, 200, 150), kGrey, false);
  std::atomic<bool> made{false}, stop{false};
  std::atomic<int> moves{0};
  // Transparent widgets that record nothing, so that both threads may
  // invalidate them.
  struct CGlass : CCustomWidget {
    Pollux::Graphics::C2DEmptyGraphics glass;
    Pollux::Graphics::I2DGraphics* GetGraphics() override { return &glass; }
  };
  std::thread owner([&] {
    CGlass child, grandchild;
    child.SetPosition(C2DPoint(10, 10));
    child.SetSize(C2DSize(100, 100));
    ASSERT_TRUE(child.Create(parent->widget.GetHandle(), true, false, 0));
    grandchild.SetSize(C2DSize(20, 20));
    ASSERT_TRUE(grandchild.Create(child.GetHandle(), true, false, 0));
    made = true;
    for (int i = 0; !stop; ++i) {
      grandchild.SetPosition(C2DPoint(i % 80, (i / 80) % 80));
      ++moves;
    }
  });
  while (!made) std::this_thread::yield();
  for (int i = 0; i < 2000 || moves < 1000; ++i) parent->widget.InvalidateRect(C2DRectangle(0, 0, 200, 150));
  std::vector<CWidgetBase::SChildMet> met;
  EXPECT_FALSE(parent->widget.FindChildrenMeeting(C2DRectangle(0, 0, 200, 150), CWidgetBase::kNoKeyBelow,
                                                  CWidgetBase::kNoKeyAbove, true, met));
  stop = true;
  owner.join();
  // The child went with its thread: the parent's filing answers again.
  EXPECT_TRUE(parent->widget.FindChildrenMeeting(C2DRectangle(0, 0, 200, 150), CWidgetBase::kNoKeyBelow,
                                                 CWidgetBase::kNoKeyAbove, true, met));
}

// Everything at once, at random: the toolkit's own changes, raw SetParent
// both ways (also to and from a window without a widget), raw restacks and
// moves, windows without a widget made, moved, given away and destroyed,
// also given without WS_CHILD and restyled once given, an adapter made over
// a window that has children, a hidden child of a second thread given from
// one parent to the other. After each change the
// siblings of every child, what a parent's invalidation reaches and the
// pixels shown are those of the walk.
TEST_F(WidgetChildFilingTest, TheFilingAnswersAsTheWalkWhateverIsDoneBehindTheToolkit) {
  std::mt19937 random(20261216);
  const auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const auto place = [&] {
    const bool wide = between(0, 3) == 0;
    return C2DRectangle(between(-20, 130), between(-20, 130), wide ? between(30, 140) : between(4, 30),
                        wide ? between(30, 140) : between(4, 30));
  };
  const CRGBColor palette[] = {kGreen, kYellow, kBlue, kRed, CRGBColor(0, 150, 150)};
  std::unique_ptr<CPainted> parents[2];
  Paint(parents[0], top_, C2DRectangle(0, 0, 150, 150), kGrey, false);
  Paint(parents[1], top_, C2DRectangle(150, 0, 150, 150), CRGBColor(60, 20, 20), false);
  HWND plain = Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, top_, 0, 150, 300, 50);
  IWidget* plainAdapter = nullptr;
  const auto parentWindow = [&](int which) { return which < 2 ? parents[which]->widget.GetHandle() : plain; };

  std::vector<std::unique_ptr<CPainted>> children(40);
  const auto make = [&](std::unique_ptr<CPainted>& holder) {
    if (holder) painted_.erase(holder->widget.GetHandle());
    holder.reset();
    Paint(holder, parentWindow(between(0, 1)), place(), palette[between(0, 4)], between(0, 2) == 0);
  };
  for (auto& child : children) make(child);
  std::vector<HWND> foreign;

  // A hidden child of another thread, which keeps its parent's filing to
  // the walk while it is there; it serves the calls made on its window.
  std::atomic<HWND> remote{nullptr};
  std::atomic<bool> stop{false};
  std::thread owner([&] {
    CTestWidget widget;
    widget.SetVisible(false);
    Make(widget, parentWindow(1), C2DRectangle(30, 30, 40, 40));
    remote = widget.GetHandle();
    MSG message;
    while (!stop) {
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
      std::this_thread::yield();
    }
  });
  while (!remote) std::this_thread::yield();

  for (int step = 0; step < 500; ++step) {
    std::unique_ptr<CPainted>& holder = children[between(0, static_cast<int>(children.size()) - 1)];
    CTestWidget& changed = holder->widget;
    HWND window = changed.GetHandle();
    CTestWidget& otherWidget = children[between(0, static_cast<int>(children.size()) - 1)]->widget;
    HWND other = otherWidget.GetHandle();
    switch (between(0, 15)) {
      case 0:
        changed.SetPosition(C2DPoint(between(-20, 130), between(-20, 130)));
        break;
      case 1:
        changed.SetSize(C2DSize(between(1, 140), between(1, 140)));
        break;
      case 2:
        changed.BringToFront();
        break;
      case 3:
        if (::GetParent(other) == ::GetParent(window) && other != window) changed.PlaceAbove(otherWidget);
        break;
      case 4:
        ::SetParent(window, parentWindow(between(0, 2)));
        break;
      case 5:
        if (::GetParent(other) == ::GetParent(window) && other != window)
          SetWindowPos(window, between(0, 1) ? other : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        break;
      case 6: {
        const C2DRectangle at = place();
        SetWindowPos(window, nullptr, at.x, at.y, at.width, at.height, SWP_NOZORDER);
        break;
      }
      case 7:
        BringWindowToTop(window);
        break;
      case 8:
        ShowWindow(window, IsWindowVisible(window) ? SW_HIDE : SW_SHOWNA);
        break;
      case 9: {
        // A window without a widget comes, moves, goes elsewhere or goes.
        const int what = foreign.empty() ? 0 : between(0, 3);
        if (what == 0) {
          const C2DRectangle at = place();
          foreign.push_back(Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, parentWindow(between(0, 2)), at.x, at.y,
                                   at.width, at.height));
        } else {
          const size_t which = static_cast<size_t>(between(0, static_cast<int>(foreign.size()) - 1));
          if (what == 1) {
            const C2DRectangle at = place();
            MoveWindow(foreign[which], at.x, at.y, at.width, at.height, TRUE);
          } else if (what == 2) {
            ::SetParent(foreign[which], parentWindow(between(0, 2)));
          } else {
            DestroyWindow(foreign[which]);
            foreign.erase(foreign.begin() + static_cast<std::ptrdiff_t>(which));
          }
        }
        break;
      }
      case 10:
        if (!plainAdapter) plainAdapter = GetWidgetForWindow(plain);
        break;
      case 11:
        ::SetParent(remote, parentWindow(between(0, 1)));
        break;
      case 12:
        changed.SetParent(&parents[between(0, 1)]->widget);
        break;
      case 13: {
        // Another program's window, given without WS_CHILD.
        const C2DRectangle at = place();
        HWND embedded = Create(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS, nullptr, at.x, at.y, at.width, at.height);
        ::SetParent(embedded, parentWindow(between(0, 2)));
        foreign.push_back(embedded);
        break;
      }
      case 14:
        // A window without a widget that gains or loses WS_CHILD where it is.
        if (!foreign.empty()) {
          HWND restyled = foreign[static_cast<size_t>(between(0, static_cast<int>(foreign.size()) - 1))];
          const LONG_PTR style = GetWindowLongPtrA(restyled, GWL_STYLE);
          SetWindowLongPtrA(restyled, GWL_STYLE,
                            (style & WS_CHILD) ? (style & ~LONG_PTR{WS_CHILD}) | WS_POPUP
                                               : (style & ~LONG_PTR{WS_POPUP}) | WS_CHILD);
        }
        break;
      default:
        make(holder);
    }
    const std::string where = "step " + std::to_string(step);
    for (auto& child : children) ExpectSiblingsAsTheWalk(child->widget, place(), where);
    ExpectInvalidationAsTheWalk(parents[between(0, 1)]->widget, place(), where);
    if (plainAdapter) ExpectInvalidationAsTheWalk(*plainAdapter, place(), where);
    if (step % 5 == 0) {
      const Win32TestDriver::BitmapPixels pixels = Picture();
      for (int i = 0; i < 40; ++i) {
        const POINT point{between(0, 299), between(0, 199)};
        EXPECT_EQ(pixels.At(point.x, point.y), Within(top_, point).value_or(kWhite))
            << where << " at " << point.x << "," << point.y;
      }
    }
    if (HasFailure()) break;
  }
  stop = true;
  owner.join();
}

// A window given to a widget's window without WS_CHILD, as another
// program's window is embedded, lies among its children: it shows through a
// transparent sibling above it and is found as the walk finds it, also once
// it gains WS_CHILD or loses it again.
TEST_F(WidgetChildFilingTest, AWindowGivenWithoutChildStyleIsAmongTheChildren) {
  std::unique_ptr<CPainted> parent, glass;
  Paint(parent, top_, C2DRectangle(0, 0, 200, 150), kGrey, false);
  Paint(glass, parent->widget.GetHandle(), C2DRectangle(0, 0, 100, 100), kRed, true);
  const C2DRectangle all(0, 0, 200, 150);
  EXPECT_EQ(Picture().At(30, 30), Pixel(kGrey));
  HWND embedded = Create(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS, nullptr, 10, 10, 50, 50);
  ::SetParent(embedded, parent->widget.GetHandle());
  glass->widget.BringToFront();
  EXPECT_EQ(Picture().At(30, 30), kWhite);
  ExpectSiblingsAsTheWalk(glass->widget, all, "given");
  const LONG_PTR style = GetWindowLongPtrA(embedded, GWL_STYLE);
  const struct {
    LONG_PTR style;
    const char* name;
  } restyles[] = {{(style & ~LONG_PTR{WS_POPUP}) | WS_CHILD, "made a child"},
                  {style, "a pop-up again"}};
  int x = 60;
  for (const auto& restyle : restyles) {
    SetWindowLongPtrA(embedded, GWL_STYLE, restyle.style);
    MoveWindow(embedded, x, x, 20, 20, TRUE);
    ExpectSiblingsAsTheWalk(glass->widget, all, restyle.name);
    const Win32TestDriver::BitmapPixels pixels = Picture();
    EXPECT_EQ(pixels.At(30, 30), Pixel(kGrey)) << restyle.name;
    EXPECT_EQ(pixels.At(x + 5, x + 5), kWhite) << restyle.name;
    x += 10;
  }
}

// Children made beside a child of another thread: the filing cannot be
// whole while that child is there, and it is not made afresh for each new
// child, so making n children looks at about n children, not n x n. Once
// the other thread's child has gone, it answers for all of them again.
TEST_F(WidgetChildFilingTest, ChildrenMadeBesideAChildOfAnotherThreadCostWhatTheyAre) {
  std::unique_ptr<CPainted> parent;
  Paint(parent, top_, C2DRectangle(0, 0, 200, 150), kGrey, false);
  HWND parentWindow = parent->widget.GetHandle();
  std::atomic<HWND> remote{nullptr};
  std::atomic<bool> stop{false};
  std::thread owner([&] {
    CTestWidget widget;
    widget.SetVisible(false);
    Make(widget, parentWindow, C2DRectangle(30, 30, 40, 40));
    remote = widget.GetHandle();
    // Serves what comes, waiting in between.
    while (!stop) {
      WaitMessage();
      WidgetTest::Pump();
    }
  });
  while (!remote) std::this_thread::yield();
  std::vector<std::unique_ptr<CTestWidget>> children;
  for (const int n : {200, 400, 800}) {
    ResetChildVisits();
    for (int i = 0; i < n; ++i) {
      children.emplace_back(new CTestWidget);
      Make(*children.back(), parentWindow, C2DRectangle(i % 190, i % 140, 10, 10));
    }
    EXPECT_LE(CountChildVisits(), 4u * n) << n << " children made";
  }
  std::vector<CWidgetBase::SChildMet> met;
  const C2DRectangle all(0, 0, 200, 150);
  EXPECT_FALSE(parent->widget.FindChildrenMeeting(all, CWidgetBase::kNoKeyBelow, CWidgetBase::kNoKeyAbove, true, met));
  stop = true;
  PostMessageA(remote, WM_NULL, 0, 0);
  owner.join();  // its widget and window go with it
  EXPECT_TRUE(parent->widget.FindChildrenMeeting(all, CWidgetBase::kNoKeyBelow, CWidgetBase::kNoKeyAbove, true, met));
  EXPECT_EQ(parent->widget.CountFiledChildren(), children.size());
  ExpectSiblingsAsTheWalk(*children[children.size() / 2], all, "after");
}

// A parent that is not asked while windows are made and destroyed under it
// keeps a few of them waiting at most; asked, it files what is there.
TEST_F(WidgetChildFilingTest, AParentThatIsNotAskedKeepsAFewArrivalsAtMost) {
  std::unique_ptr<CPainted> parent;
  Paint(parent, top_, C2DRectangle(0, 0, 200, 150), kGrey, false);
  HWND parentWindow = parent->widget.GetHandle();
  ShowWindow(parentWindow, SW_HIDE);
  HWND kept = nullptr;
  for (int i = 0; i < 5000; ++i) {
    HWND window = CreateWindowExA(0, WidgetTest::kClassName, "", WS_CHILD | WS_VISIBLE, i % 100, 0, 5, 5, parentWindow,
                                  nullptr, WidgetTest::kInstance, nullptr);
    ASSERT_NE(window, nullptr);
    if (i == 2500) {
      kept = window;
    } else {
      DestroyWindow(window);
    }
    ASSERT_LE(parent->widget.CountWaitingArrivals(), 64u) << i;
  }
  std::vector<CWidgetBase::SChildMet> met;
  EXPECT_TRUE(parent->widget.FindChildrenMeeting(C2DRectangle(0, 0, 200, 150), CWidgetBase::kNoKeyBelow,
                                                 CWidgetBase::kNoKeyAbove, true, met));
  ASSERT_EQ(met.size(), 1u);
  EXPECT_EQ(met[0].widget->GetHandle(), kept);
  DestroyWindow(kept);
}

// Windows that come and go again between two questions cost nothing when
// the next question comes: however many there were, the parent keeps those
// that stayed and answers from its filing, looking at the children near
// the area alone, not at all of them.
TEST_F(WidgetChildFilingTest, WindowsThatCameAndWentBetweenQuestionsCostNothing) {
  constexpr int kChildren = 1000;
  std::unique_ptr<CPainted> parent;
  Paint(parent, top_, C2DRectangle(0, 0, 200, 150), kGrey, false);
  HWND parentWindow = parent->widget.GetHandle();
  std::vector<std::unique_ptr<CTestWidget>> children;
  for (int i = 0; i < kChildren; ++i) {
    children.emplace_back(new CTestWidget);
    Make(*children.back(), parentWindow, C2DRectangle(5 * (i % 40), 5 * (i / 40), 5, 5));
  }
  std::vector<CWidgetBase::SChildMet> met;
  const C2DRectangle corner(0, 0, 5, 5);
  ASSERT_TRUE(
      parent->widget.FindChildrenMeeting(corner, CWidgetBase::kNoKeyBelow, CWidgetBase::kNoKeyAbove, true, met));
  std::vector<std::unique_ptr<CTestWidget>> stayed;
  for (const int comeAndGo : {65, 200, 1000}) {
    ResetChildVisits();
    for (int i = 0; i < comeAndGo; ++i) {
      HWND window = CreateWindowExA(0, WidgetTest::kClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, parentWindow,
                                    nullptr, WidgetTest::kInstance, nullptr);
      ASSERT_NE(window, nullptr);
      DestroyWindow(window);
    }
    EXPECT_LE(parent->widget.CountWaitingArrivals(), 64u);
    // And a widget that comes and stays.
    stayed.emplace_back(new CTestWidget);
    Make(*stayed.back(), parentWindow, corner);
    EXPECT_TRUE(
        parent->widget.FindChildrenMeeting(corner, CWidgetBase::kNoKeyBelow, CWidgetBase::kNoKeyAbove, true, met))
        << comeAndGo;
    EXPECT_LE(CountChildVisits(), 64u) << comeAndGo << " came and went";
    // Those that stayed are among the children found.
    EXPECT_EQ(met.size(), 1u + stayed.size()) << comeAndGo;
  }
  ExpectSiblingsAsTheWalk(*children.front(), corner, "after");
}

}  // namespace
