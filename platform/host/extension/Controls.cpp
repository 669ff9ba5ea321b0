// Host controls: each keeps its window's port, bounds, title, settings and
// how often it was shown and drawn; every call on one is recorded as a line
// naming the control by its number.
#include "platform/host/extension/DrawingExtension.h"
#include "platform/host/extension/DrawingState.h"
#include "platform/host/extension/Extension.h"

#include "hostdriver/Drawing.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace HostDrawing;

struct ControlStates {
  std::map<OpaqueControl*, std::unique_ptr<HostTestDriver::HostControl>> live;
  int nextNumber = 1;
};

ControlStates& Controls() {
  static ControlStates* state = new ControlStates;
  return *state;
}

HostTestDriver::HostControl* ControlOf(ControlHandle control) {
  auto it = Controls().live.find(control);
  return it == Controls().live.end() ? nullptr : it->second.get();
}

std::string Name(const HostTestDriver::HostControl& control) { return "control " + std::to_string(control.number); }

// Called with the lock held.
ControlHandle MakeControl(const PortState* port, const Rect& bounds, const std::string& title, bool visible,
                          int16_t value, int16_t minimum, int16_t maximum, int16_t kind, intptr_t reference) {
  auto control = std::make_unique<HostTestDriver::HostControl>();
  control->number = Controls().nextNumber++;
  control->port = port->number;
  control->bounds = bounds;
  control->title = title;
  control->visible = visible;
  control->value = value;
  control->minimum = minimum;
  control->maximum = maximum;
  control->kind = kind;
  control->reference = reference;
  Record(Name(*control) + " new '" + title + "' " + Text(bounds) + " kind " + std::to_string(kind));
  // The control's handle is the address of its state, which no other control shares.
  auto* handle = reinterpret_cast<OpaqueControl*>(control.get());
  Controls().live[handle] = std::move(control);
  return handle;
}

int16_t BigEndian16(const std::vector<uint8_t>& data, size_t offset) {
  return static_cast<int16_t>((data[offset] << 8) | data[offset + 1]);
}

}  // namespace

namespace HostExtension {

ControlHandle NewControl(WindowRef window, const Rect* bounds, const unsigned char* title, uint8_t visible,
                         int16_t value, int16_t minimum, int16_t maximum, int16_t kind, intptr_t reference) {
  std::lock_guard<std::mutex> lock(State().mutex);
  const PortState* port = PortOfWindow(window);
  if (!port || !bounds) return nullptr;
  const std::string text = title ? std::string(reinterpret_cast<const char*>(title) + 1, title[0]) : std::string();
  return MakeControl(port, *bounds, text, visible != 0, value, minimum, maximum, kind, reference);
}

// A control resource: bounds (top, left, bottom, right), value, visible,
// maximum, minimum and kind, each 16-bit; the reference, 32-bit; the title as
// a counted string. Big-endian.
ControlHandle GetNewControl(int16_t resourceId, WindowRef window) {
  std::vector<uint8_t> data;
  if (!FindCurrentResource(MakeOSType('C', 'N', 'T', 'L'), resourceId, data)) return nullptr;
  constexpr size_t kTitleOffset = 22;
  if (data.size() <= kTitleOffset || data.size() < kTitleOffset + 1 + data[kTitleOffset]) return nullptr;
  std::lock_guard<std::mutex> lock(State().mutex);
  const PortState* port = PortOfWindow(window);
  if (!port) return nullptr;
  const Rect bounds = {BigEndian16(data, 0), BigEndian16(data, 2), BigEndian16(data, 4), BigEndian16(data, 6)};
  const auto reference = static_cast<int32_t>((uint32_t{data[18]} << 24) | (uint32_t{data[19]} << 16) |
                                              (uint32_t{data[20]} << 8) | data[21]);
  const std::string title(reinterpret_cast<const char*>(data.data()) + kTitleOffset + 1, data[kTitleOffset]);
  return MakeControl(port, bounds, title, BigEndian16(data, 10) != 0, BigEndian16(data, 8), BigEndian16(data, 14),
                     BigEndian16(data, 12), BigEndian16(data, 16), reference);
}

void ShowControl(ControlHandle handle) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (HostTestDriver::HostControl* control = ControlOf(handle)) {
    control->visible = true;
    Record(Name(*control) + " show");
  }
}

void Draw1Control(ControlHandle handle) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (HostTestDriver::HostControl* control = ControlOf(handle)) {
    ++control->draws;
    Record(Name(*control) + " draw");
  }
}

void DisposeControl(ControlHandle handle) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (HostTestDriver::HostControl* control = ControlOf(handle)) {
    Record(Name(*control) + " dispose");
    Controls().live.erase(handle);
  }
}

// The button is held while the mouse path lasts; the part is the one under
// the path's last point (the start point when there is no path): 10 in a push
// button, 11 in a check box or radio button, 0 outside.
int16_t TrackControl(ControlHandle handle, Point start, void*) {
  std::lock_guard<std::mutex> lock(State().mutex);
  HostTestDriver::HostControl* control = ControlOf(handle);
  if (!control) return 0;
  Point last = start;
  if (!State().mousePath.empty()) {
    State().lastMouse = State().mousePath.back();
    State().mousePath.clear();
    last = ToLocal(State().lastMouse, State().current);
  }
  const Rect& b = control->bounds;
  const bool inside = last.h >= b.left && last.h < b.right && last.v >= b.top && last.v < b.bottom;
  const int16_t part = inside ? (control->kind == 0 ? 10 : 11) : 0;
  Record(Name(*control) + " track " + Text(last.h, last.v) + " part " + std::to_string(part));
  return part;
}

void MoveControl(ControlHandle handle, int16_t h, int16_t v) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (HostTestDriver::HostControl* control = ControlOf(handle)) {
    Rect& b = control->bounds;
    const int height = b.bottom - b.top, width = b.right - b.left;
    b = {v, h, static_cast<int16_t>(v + height), static_cast<int16_t>(h + width)};
    Record(Name(*control) + " move " + Text(h, v));
  }
}

Rect* GetControlBounds(ControlHandle handle, Rect* bounds) {
  std::lock_guard<std::mutex> lock(State().mutex);
  const HostTestDriver::HostControl* control = ControlOf(handle);
  if (bounds) *bounds = control ? control->bounds : Rect{0, 0, 0, 0};
  return bounds;
}

}  // namespace HostExtension

namespace HostDrawing {

void ResetControls() {
  std::lock_guard<std::mutex> lock(State().mutex);
  Controls().live.clear();
  Controls().nextNumber = 1;
}

}  // namespace HostDrawing

namespace HostTestDriver {

std::vector<HostControl> LiveControls() {
  std::lock_guard<std::mutex> lock(State().mutex);
  std::vector<HostControl> controls;
  for (const auto& entry : Controls().live) controls.push_back(*entry.second);
  std::sort(controls.begin(), controls.end(),
            [](const HostControl& a, const HostControl& b) { return a.number < b.number; });
  return controls;
}

}  // namespace HostTestDriver
