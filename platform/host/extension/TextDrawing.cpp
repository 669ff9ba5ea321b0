// Text in the current port: font, size and style, the metrics of one fixed
// table, runs drawn at the pen and texts wrapped in a box. Nothing is
// rasterised; drawing calls are recorded with their text.
#include "platform/host/extension/DrawingExtension.h"
#include "platform/host/extension/DrawingState.h"

#include <string>

namespace {

using namespace HostDrawing;

// At size 9: ascent 9, descent 2, leading 1, every character 6 pixels wide
// (7 in bold, which is also the widest); other sizes scale by size / 9,
// rounded. Size 0 or below measures as 9.
constexpr int kBaseSize = 9;

// Adding half the base before dividing rounds to the nearest pixel: 6 at size 12 gives (72 + 4) /
// 9 = 8. A null port measures at size 9.
int Scaled(int value, const PortState* port) {
  const int size = port && port->textSize > 0 ? port->textSize : kBaseSize;
  return (value * size + kBaseSize / 2) / kBaseSize;
}

// Bit 0 of the face is bold. The width is chosen before scaling, so bold at size 12 gives (84 + 4)
// / 9 = 9.
int CharacterWidth(const PortState* port) { return Scaled(port && (port->textFace & 1) ? 7 : 6, port); }

// Takes count bytes from offset first, zero bytes included, so the caller's buffer must reach
// first + count. Null text, a negative offset or a count of 0 or less gives an empty run.
std::string Run(const void* text, int32_t first, int32_t count) {
  if (text == nullptr || count <= 0 || first < 0) return std::string();
  return std::string(static_cast<const char*>(text) + first, static_cast<size_t>(count));
}

}  // namespace

namespace HostExtension {

void TextFont(int16_t font) {
  std::lock_guard<std::mutex> lock(State().mutex);
  // Without a current port nothing is stored and no line is recorded.
  if (!State().current) return;
  State().current->textFont = font;
  Record("text font " + std::to_string(font));
}

void TextSize(int16_t size) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!State().current) return;
  State().current->textSize = size;
  Record("text size " + std::to_string(size));
}

void TextFace(int16_t style) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!State().current) return;
  State().current->textFace = style;
  Record("text face " + std::to_string(style));
}

int16_t GetPortTextFont(GrafPtr port) {
  std::lock_guard<std::mutex> lock(State().mutex);
  // The port asked about need not be the current one; when PortOf finds no state for it, the
  // answer is 0.
  const PortState* state = PortOf(port);
  return state ? state->textFont : 0;
}

int16_t GetPortTextFace(GrafPtr port) {
  std::lock_guard<std::mutex> lock(State().mutex);
  const PortState* state = PortOf(port);
  return state ? state->textFace : 0;
}

int16_t GetPortTextSize(GrafPtr port) {
  std::lock_guard<std::mutex> lock(State().mutex);
  const PortState* state = PortOf(port);
  return state ? state->textSize : 0;
}

int16_t GetPortTextMode(GrafPtr port) {
  std::lock_guard<std::mutex> lock(State().mutex);
  const PortState* state = PortOf(port);
  return state ? state->textMode : 0;
}

// Works without a current port, then answering the size 9 values. The widest character is the bold
// 7 whatever the face, so size 18 gives ascent 18, descent 4, widest 14 and leading 2.
void GetFontInfo(FontInfo* info) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!info) return;
  const PortState* port = State().current;
  *info = {static_cast<int16_t>(Scaled(9, port)), static_cast<int16_t>(Scaled(2, port)),
           static_cast<int16_t>(Scaled(7, port)), static_cast<int16_t>(Scaled(1, port))};
}

// The offset is ignored because all characters are equally wide. This takes the state's mutex,
// which is not recursive, so callers must not hold it.
int16_t TextWidth(const void* text, int16_t, int16_t count) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (text == nullptr || count <= 0) return 0;
  return static_cast<int16_t>(count * CharacterWidth(State().current));
}

void DrawText(const void* text, int16_t first, int16_t count) {
  std::lock_guard<std::mutex> lock(State().mutex);
  PortState* port = State().current;
  const std::string run = Run(text, first, count);
  if (!port || run.empty()) return;
  // Recorded before the pen moves, so the line shows where the run starts.
  Record("text '" + run + "' at " + Text(port->pen.h, port->pen.v));
  // The pen advances by what TextWidth answers for the run, so consecutive runs join: three plain
  // characters at size 9 move it 18 pixels.
  port->pen.h = static_cast<int16_t>(port->pen.h + static_cast<int>(run.size()) * CharacterWidth(port));
}

int16_t StringWidth(const unsigned char* text) {
  if (text == nullptr) return 0;
  // Byte 0 is the length and the characters follow it. No lock is taken here, since TextWidth
  // takes it.
  return TextWidth(text + 1, 0, text[0]);
}

void DrawString(const unsigned char* text) {
  if (text != nullptr) DrawText(text + 1, 0, text[0]);
}

void TETextBox(const void* text, int32_t length, const Rect* box, int16_t justification) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!State().current || !box) return;
  // Unlike DrawText, an empty text is still recorded, and the pen stays where it is.
  Record("text box '" + Run(text, 0, length) + "' " + Text(*box) + " just " + std::to_string(justification));
}

}  // namespace HostExtension
