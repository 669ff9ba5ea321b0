// What the deriving classes of the check box and the drop-down list give
// them to call on the user's clicks and choices.
#pragma once

#include <cstdint>

namespace Pollux {
namespace GUI {

// Called after the user clicked a check box (its check state has already
// toggled).
class IButtonEventsHandler {
 public:
  virtual void OnClick() = 0;
  virtual ~IButtonEventsHandler() = default;
};

// Called for the three outcomes of a drop-down list's opening, in the order
// the list notifies them: a choice is accepted (then the selection changes,
// unless the item chosen was selected already), or the list closes without
// one.
class IDropDownListEventsHandler {
 public:
  virtual void OnSelectionEndOk() = 0;
  virtual void OnSelectionChanged(std::int32_t index) = 0;
  virtual void OnSelectionEndCancel() = 0;
  virtual ~IDropDownListEventsHandler() = default;
};

}  // namespace GUI
}  // namespace Pollux
