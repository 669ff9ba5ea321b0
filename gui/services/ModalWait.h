// The wait of a modal message loop. Such a loop ends on a condition (its
// window gone, an answer given) that a message served inside WaitMessage can
// meet while leaving nothing in the queue: a message sent to one of the
// window's buttons from elsewhere (BM_CLICK, say) is served there, and the
// wait goes on. Wake then posts a WM_NULL thread message, as EndDialog does
// for a dialog's loop, so that the wait returns and the loop looks at its
// condition again; the loop's caller reads that message as any other.
//
// The loop's own thread only.
#pragma once

namespace Pollux {
namespace GUI {

class CModalWait {
 public:
  // WaitMessage; false when it fails. Once it returns, the loop steps
  // (Core::CNestedLoopScope::Step).
  bool Wait();
  // Inside Wait: posts the wake-up message, once per wait. Otherwise (the
  // loop dispatched the message that ended it and looks again by itself)
  // nothing.
  void Wake();

 private:
  bool m_waiting = false;
  bool m_woken = false;
};

}  // namespace GUI
}  // namespace Pollux
