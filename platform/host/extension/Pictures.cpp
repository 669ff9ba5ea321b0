// Icons and pictures: drawing one records what it was made from (the
// resource's kind and number, "ICON 128") and the rectangle.
#include "platform/host/extension/DrawingExtension.h"
#include "platform/host/extension/DrawingState.h"
#include "platform/host/extension/Extension.h"

namespace {

using namespace HostDrawing;

void RecordImage(const char* what, Handle image, const Rect* rect) {
  if (image == nullptr || rect == nullptr) return;
  const std::string label = HostExtension::BlockLabel(image);
  std::lock_guard<std::mutex> lock(State().mutex);
  if (State().current) Record(std::string(what) + " " + (label.empty() ? "block" : label) + " " + Text(*rect));
}

}  // namespace

namespace HostExtension {

void PlotIcon(const Rect* rect, Handle icon) { RecordImage("icon", icon, rect); }

void DrawPicture(Handle picture, const Rect* rect) { RecordImage("picture", picture, rect); }

}  // namespace HostExtension
