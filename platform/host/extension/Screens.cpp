// The screen: its devices, each a rectangle on the desktop, and the desktop
// region that holds them all. One device, the 1920 by 1080 screen, unless a
// test sets others.
#include "platform/host/extension/DrawingExtension.h"
#include "platform/host/extension/DrawingState.h"

#include "hostdriver/Drawing.h"

#include <memory>
#include <mutex>
#include <vector>

namespace {

using namespace HostDrawing;

constexpr Rect kScreen = {0, 0, 1080, 1920};

struct Screens {
  // Their addresses stay until the devices are set again, so that a walk of
  // the list stays valid.
  std::vector<std::unique_ptr<GDevice>> devices;
  bool set = false;
};

// Guarded by the drawing state's mutex.
Screens& TheScreens() {
  static auto* screens = new Screens;
  return *screens;
}

// Called with the lock held.
void UseDevices(const std::vector<Rect>& rectangles) {
  Screens& screens = TheScreens();
  screens.set = true;
  screens.devices.clear();
  State().desktop.rects.clear();
  for (const Rect& rect : rectangles) {
    screens.devices.push_back(std::make_unique<GDevice>(GDevice{rect}));
    if (!IsEmpty(rect)) State().desktop.rects.push_back(rect);
  }
}

// Called with the lock held: the devices in force, the screen alone until a
// test sets others.
std::vector<std::unique_ptr<GDevice>>& Devices() {
  if (!TheScreens().set) UseDevices({kScreen});
  return TheScreens().devices;
}

}  // namespace

namespace HostDrawing {

void ResetScreens() {
  std::lock_guard<std::mutex> lock(State().mutex);
  UseDevices({kScreen});
}

}  // namespace HostDrawing

namespace HostExtension {

RgnHandle GetGrayRgn() {
  std::lock_guard<std::mutex> lock(State().mutex);
  Devices();  // the default devices and desktop, the first time
  return reinterpret_cast<RgnHandle>(&State().desktop);
}

GDHandle GetDeviceList() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return Devices().empty() ? nullptr : Devices().front().get();
}

GDHandle GetNextDevice(GDHandle device) {
  std::lock_guard<std::mutex> lock(State().mutex);
  auto& devices = Devices();
  for (size_t i = 0; i + 1 < devices.size(); ++i)
    if (devices[i].get() == device) return devices[i + 1].get();
  return nullptr;
}

}  // namespace HostExtension

namespace HostTestDriver {

void SetScreenDevices(const std::vector<Rect>& devices) {
  std::lock_guard<std::mutex> lock(State().mutex);
  UseDevices(devices);
}

}  // namespace HostTestDriver
