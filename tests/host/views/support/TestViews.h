// Views for tests: each writes what the tree asks of it into a shared log, as
// "name: what".
#pragma once

#include "host/library/errors/DAEError.h"
#include "host/views/tree/CustomView.h"
#include "host/views/tree/PlugInView.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Takes the sides in Rect order, top and left first, and narrows plain ints so that tests can pass
// literals and sums without casts.
inline Rect R(int top, int left, int bottom, int right) {
  return {static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
          static_cast<int16_t>(right)};
}

// Writes the sides in the same order as R takes them, so R(10, 10, 30, 50) is logged as
// "10,10,30,50".
inline std::string Text(const Rect& r) {
  return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
         std::to_string(r.right);
}

inline bool operator==(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

inline bool operator==(const RGBColor& a, const RGBColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The lines of a log that start with the prefix.
inline std::vector<std::string> Lines(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> lines;
  // A line shorter than the prefix does not match, and the kept lines stay in log order.
  std::copy_if(log.begin(), log.end(), std::back_inserter(lines),
               [&](const std::string& line) { return line.compare(0, prefix.size(), prefix) == 0; });
  return lines;
}

// The base is a parameter so that plain and custom views log alike. The log is held by reference
// and must outlive the view.
template <typename Base>
class LoggingView : public Base {
 public:
  LoggingView(std::vector<std::string>& log, std::string name, const Rect& frame, bool enabled = true)
      : log_(log), name_(std::move(name)) {
    this->frame_ = frame;
    this->enabled_ = enabled;
    ++live;
  }
  ~LoggingView() override { --live; }

  bool WantsFocus() override { return wantsFocus; }
  void BeginEdit() override { Log("begin edit"); }
  void EndEdit(bool commit) override {
    // Logged before the hook runs, so whatever a hook does to the tree shows up after this line.
    Log(commit ? "end edit commit" : "end edit cancel");
    if (onEndEdit) onEndEdit();
  }
  void HandleKey(char key, bool* handled) override {
    Log(std::string("key ") + key);
    *handled = true;
  }
  void Click(EventRecord* event) override {
    Log("click");
    Base::Click(event);
  }
  void DrawSelf(const Rect* rect) override {
    // The rectangle is dereferenced here, so it must not be null, although Update may be given
    // null.
    Log("draw " + Text(*rect));
    Base::DrawSelf(rect);
  }
  void SubViewMoved(CPlugInView*) override { Log("moved"); }
  void Idle(EventRecord* event) override {
    Log("idle");
    Base::Idle(event);
  }
  void SetHilite(bool hilite) override {
    // Only changes are logged, so the comparison has to come before the base call.
    if (hilite != this->hilite_) Log(hilite ? "hilite on" : "hilite off");
    Base::SetHilite(hilite);
  }
  PixPatHandle GetBackPattern() override { return backPattern ? backPattern : Base::GetBackPattern(); }

  void Log(const std::string& what) { log_.push_back(name_ + ": " + what); }

  // Counted per instantiation: TestView and TestCustomView each have their own number.
  static int live;
  bool wantsFocus = false;
  PixPatHandle backPattern = nullptr;
  std::function<void()> onEndEdit;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

template <typename Base>
int LoggingView<Base>::live = 0;

using TestView = LoggingView<CPlugInView>;
using TestCustomView = LoggingView<CCustomView>;

// A parent that reports a highlight with the given colour code.
class HighlightingView : public CPlugInView {
 public:
  bool IsHighlighted() override { return highlighted; }
  void GetHighlightInfo(int16_t* colour, int16_t* code, char* name) override {
    *colour = colourCode;
    *code = 0;
    // Empty whether it is read as a C string or as a length-prefixed one.
    name[0] = '\0';
  }
  bool highlighted = true;
  int16_t colourCode = 0;
};

inline EventRecord KeyEvent(char key, bool shift = false) {
  EventRecord event{};
  event.what = 3;
  // Goes through unsigned char so that a key above 127 is not sign-extended into the rest of the
  // message.
  event.message = static_cast<unsigned char>(key);
  event.modifiers = shift ? 0x0200 : 0;
  return event;
}

// Takes the horizontal coordinate first, the reverse of R and of the order in which the Point is
// filled.
inline EventRecord MouseEvent(int h, int v) {
  EventRecord event{};
  event.what = 1;
  event.where = {static_cast<int16_t>(v), static_cast<int16_t>(h)};
  return event;
}

inline Point At(int h, int v) { return {static_cast<int16_t>(v), static_cast<int16_t>(h)}; }

// The array type admits only four characters and the terminator, so a literal of another length
// does not compile.
constexpr OSType Code(const char (&text)[5]) { return MakeOSType(text[0], text[1], text[2], text[3]); }

// The library error code the action threw; 0 when it threw none.
inline int32_t Thrown(const std::function<void()>& action) {
  // Only CDAEError becomes a code; any other exception passes through to the test.
  try {
    action();
  } catch (const CDAEError& error) {
    return error.GetCode();
  }
  return 0;
}
