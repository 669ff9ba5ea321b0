// The scrollable pane: a child window with scroll bars that holds one
// content widget larger than itself and scrolls it with the bars, the arrow
// and page keys and the mouse wheel. The ranges follow the content's size
// and the pages the pane's own client size.
#pragma once

#include "core/events/Command.h"
#include "core/objects/Ownership.h"
#include "graphics/drawers/ColorDrawer.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/widgets/NativeWidget.h"

namespace Pollux {
namespace GUI {
namespace Widgets {

class CScrollablePane : public CWidget {
 public:
  // Painted in the window background colour; line steps of 1 pixel.
  CScrollablePane();
  // Lets the content go (an owned one is destroyed).
  ~CScrollablePane() override;

  using CWidget::Create;
  // A framework child window under the parent's, clipping its children.
  bool Create(IWidget* parent) override;
  // Scroll-bar requests, and the page sizes on WM_SIZE.
  void HandleNativeEvent(INativeEvent& event) override;
  Graphics::I2DGraphics* GetGraphics() override { return &m_background; }
  IMouseTarget* GetMouseTarget() override { return &m_paneMouseTarget; }
  IKeyboardTarget* GetKeyboardTarget() override { return &m_paneKeyboardTarget; }

  // Pixels per line of the arrows and the wheel.
  void SetHLineStep(int step) { m_hLineStep = step; }
  void SetVLineStep(int step) { m_vLineStep = step; }
  int GetHLineStep() const { return m_hLineStep; }
  int GetVLineStep() const { return m_vLineStep; }

  // The bars (WS_HSCROLL, WS_VSCROLL); chosen before Create, they come with
  // the window. The pages follow the client area the bars leave.
  void SetHScrollBar(bool bar);
  void SetVScrollBar(bool bar);
  bool HasHScrollBar() const;
  bool HasVScrollBar() const;

  // The widget scrolled (null for none): placed at (0, 0) in the pane, its
  // size followed from now on. An owned previous content is destroyed.
  void SetContentWidget(IWidget* content, bool owned);
  IWidget* GetContentWidget() const { return m_content.Get(); }
  // The content's size when the ranges were last set.
  Core::C2DSize GetContentSize() const { return m_contentSize; }
  // Sets the ranges to the content's size when it changed.
  void UpdateScrollRange();

  // By lines of the line step (negative: left or up), as far as the range
  // allows.
  void ScrollHorizontally(int lines);
  void ScrollVertically(int lines);
  // By one vertical page.
  void ScrollVerticallyByPage(bool down);

 private:
  class CPaneMouseTarget : public CMouseTarget {
   public:
    CPaneMouseTarget(CScrollablePane& pane, IMouseTarget* defaultTarget)
        : CMouseTarget(defaultTarget), m_pane(pane) {}
    // With a vertical bar, a notch away from the user scrolls up a line.
    bool OnMouseWheel(const IMouseWheelEvent& event) override;

   private:
    CScrollablePane& m_pane;
  };

  class CPaneKeyboardTarget : public CKeyboardTarget {
   public:
    CPaneKeyboardTarget(CScrollablePane& pane, IKeyboardTarget* defaultTarget)
        : CKeyboardTarget(defaultTarget), m_pane(pane) {}
    // Arrows scroll by lines (times the repeat count), Page Up and Down by pages.
    void OnKeyDown(const IKeyEvent& event) override;
    // The arrows and page keys when the pane has the bar they move.
    bool WantsKey(const IKeyEvent& event) override;

   private:
    CScrollablePane& m_pane;
  };

  // Both bars: range 0 to the content size, the client size as page.
  void SetRanges(const Core::C2DSize& clientSize);
  void SetBar(DWORD style, bool set);
  bool HasBar(DWORD style) const;
  // Moves the bar to position (the system clamps it) and scrolls the window
  // by what the position really moved.
  void ScrollTo(int bar, long long position);
  void ScrollBy(int bar, long long pixels);
  void OnScrollRequest(int bar, int request);

  Graphics::CColorDrawer m_background;
  Core::C2DSize m_contentSize{0, 0};
  // The bars chosen; the window's style tells while it exists.
  DWORD m_bars = 0;
  int m_hLineStep = 1;
  int m_vLineStep = 1;
  Core::TOwnership<IWidget> m_content;
  Core::TCommand<CScrollablePane> m_contentSizeCommand;
  CPaneMouseTarget m_paneMouseTarget;
  CPaneKeyboardTarget m_paneKeyboardTarget;
};

}  // namespace Widgets
}  // namespace GUI
}  // namespace Pollux
