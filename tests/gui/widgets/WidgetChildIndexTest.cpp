// The child widgets a native widget files by place and z-order: the
// siblings found from the filing are those a walk of every sibling finds,
// whatever the children did, and finding them looks at the children that
// meet the area alone.
#include "gui/services/ChildVisits.h"
#include "gui/services/WidgetWindow.h"
#include "tests/gui/widgets/support/NativeWidgetTestSupport.h"

#include <condition_variable>
#include <memory>
#include <mutex>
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
  // Both transparent children take their part of the parent's invalidation.
  near.invalidated.clear();
  parent.InvalidateRect(C2DRectangle(0, 0, 200, 150));
  EXPECT_EQ(near.invalidated, std::vector<C2DRectangle>{C2DRectangle(0, 0, 20, 20)});
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(foreign->invalidated, std::vector<C2DRectangle>{C2DRectangle(0, 0, 20, 20)});
    done = true;
    changed.notify_all();
  }
  owner.join();
}

}  // namespace
