// The inherited text style (font and text colour), the text attributes of
// text widgets, private fonts (LOAD_FONT), cursors, and the small readers of
// single attribute words.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/text/CharString.h"
#include "core/text/TextUtilities.h"
#include "graphics/drawers/TextDrawer.h"
#include "gui/widgets/Cursor.h"
#include "gui/widgets/ResourcesManager.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIVocabulary.h"

namespace Pollux {
namespace AppEngine {

namespace W = UIWords;

namespace {

// Font sizes a skin computes are limited to this many pixels.
constexpr int64_t kMaxFontPixels = 1000;

// Clamps to 0..1000 while the value is still 64 bits wide, so the cast to int cannot lose
// anything: 1500 gives 1000 and -5 gives 0.
int LimitPlain(int64_t value) { return static_cast<int>(std::min(std::max<int64_t>(value, 0), kMaxFontPixels)); }

// A size computed from the current one stays on the current one's side of
// 0: a negative height is GDI's character height, a positive one the cell
// height.
int LimitRelative(int64_t value, int current) {
  // With a current size of -12, a computed -1500 becomes -1000 and a computed 3 becomes 0, so the
  // result never turns into a cell height.
  if (current < 0) return static_cast<int>(std::min<int64_t>(std::max(value, -kMaxFontPixels), 0));
  return LimitPlain(value);
}

// Finds the sign anywhere in the text, not just in front. The text must not be null; both callers
// run ReadLeadingInteger first, which turns null away.
bool HasSign(const char* text) { return std::strchr(text, '+') != nullptr || std::strchr(text, '-') != nullptr; }
bool HasPercent(const char* text) { return std::strchr(text, '%') != nullptr; }

// The integer that starts the attribute's text; false when there is none.
bool ReadLeadingInteger(const char* text, int64_t& value) {
  int parsed = 0;
  if (text == nullptr || CoreUtilities::ParseInteger(text, &parsed, 10) <= 0) return false;
  value = parsed;
  return true;
}

// font_height and font_width: a percentage of the current value first, then
// a signed value is added to the current value.
bool ReadRelativeExtent(const char* text, int current, int& result) {
  int64_t value = 0;
  if (!ReadLeadingInteger(text, value)) return false;
  const bool percent = HasPercent(text);
  const bool sign = HasSign(text);
  // The product is formed in 64 bits, so two large ints cannot overflow it, and the division drops
  // the fraction: 50% of 15 is 7.
  if (percent) value = value * current / 100;
  // A sign makes the percentage a change: with a current 50, -20% gives -10 and then 40, while 20%
  // without a sign gives 10.
  if (sign) value += current;
  result = percent || sign ? LimitRelative(value, current) : LimitPlain(value);
  return true;
}

// Takes three forms: a signed number is added to the height, a percentage scales height and width,
// and a plain number becomes the height. A text without a leading integer leaves the font as it
// is.
void ApplyFontSize(Graphics::IFontDescription& font, const char* text) {
  int64_t value = 0;
  if (!ReadLeadingInteger(text, value)) return;
  if (HasSign(text)) {
    const int64_t height = font.GetHeight() + value;
    font.SetHeight(height > 0 ? LimitPlain(height) : 0);
    // Width 0 lets GDI pick the width that suits the new height; a width kept from the old size
    // would stretch or squeeze the letters.
    font.SetWidth(0);
  } else if (HasPercent(text)) {
    const int width = font.GetWidth();
    const int height = font.GetHeight();
    font.SetWidth(LimitRelative(value * width / 100, width));
    font.SetHeight(LimitRelative(value * height / 100, height));
  } else {
    font.SetHeight(LimitPlain(value));
    font.SetWidth(0);
  }
}

struct CCursorName {
  const char* word;
  int kind;
};

// Searched from the front with strcmp for the word after the system:: prefix, so case counts:
// Ibeam is found, ibeam is not.
constexpr CCursorName kSystemCursors[] = {
    {"normal", GUI::kCursorArrow},         {"hand", GUI::kCursorHand},
    {"cross", GUI::kCursorCross},          {"wait", GUI::kCursorWait},
    {"up", GUI::kCursorUpArrow},           {"size", GUI::kCursorSizeAll},
    {"size_h", GUI::kCursorSizeWE},        {"size_v", GUI::kCursorSizeNS},
    {"size_up_left", GUI::kCursorSizeNWSE}, {"size_up_right", GUI::kCursorSizeNESW},
    {"no", GUI::kCursorNo},                {"working", GUI::kCursorAppStarting},
    {"Ibeam", GUI::kCursorIBeam},          {"open_hand", GUI::kCursorGrabHand},
};

}  // namespace

// ------------------------------------------------------------ text style

void CSkinUIElementsHandler::PushTextStyle(const IConstNamedAttributes& attributes) {
  CTextStyle style;
  // Font and colour both start from the current values and the attributes override them one by
  // one, so what an element leaves out is inherited.
  style.font.reset(new Graphics::CSharedFont(GetCurrentFont()));
  ApplyFontAttributes(*style.font, attributes);
  style.color = GetColorAttribute(attributes, W::kTextColor, GetCurrentTextColor());
  m_textStyles.push_back(std::move(style));
  CountPush(&CElementRecord::textStyles);
}

// A word that none of the tests knows leaves the inherited setting. The order matters for the
// extents: font_size comes first because it also sets the width, and font_height and font_width
// then work on its result.
void CSkinUIElementsHandler::ApplyFontAttributes(Graphics::IFontDescription& font,
                                                 const IConstNamedAttributes& attributes) {
  if (const char* face = attributes.GetAttribute(W::kFontFace)) font.SetFaceName(face);
  ApplyFontSize(font, attributes.GetAttribute(W::kFontSize));
  int extent = 0;
  // GetHeight is read after font_size was applied: font_size 20 with font_height 50% gives a
  // height of 10.
  if (ReadRelativeExtent(attributes.GetAttribute(W::kFontHeight), font.GetHeight(), extent)) font.SetHeight(extent);
  if (ReadRelativeExtent(attributes.GetAttribute(W::kFontWidth), font.GetWidth(), extent)) font.SetWidth(extent);
  // Bold and normal each need a test, since normal must be able to undo a bold that came from the
  // enclosing style. The tests for italic, underline and quality work the same way.
  if (AttributeEquals(attributes, W::kFontWeight, W::kBold)) font.SetWeight(700);
  if (AttributeEquals(attributes, W::kFontWeight, W::kNormal)) font.SetWeight(400);
  if (AttributeEquals(attributes, W::kFontStyle, W::kItalic)) font.SetItalic(true);
  if (AttributeEquals(attributes, W::kFontStyle, W::kNormal)) font.SetItalic(false);
  if (AttributeEquals(attributes, W::kTextDecoration, W::kUnderline)) font.SetUnderline(true);
  if (AttributeEquals(attributes, W::kTextDecoration, W::kNone)) font.SetUnderline(false);
  if (AttributeEquals(attributes, W::kFontQuality, W::kClearType)) font.SetQuality(Graphics::kFontQualityClearType);
  if (AttributeEquals(attributes, W::kFontQuality, W::kAntiAlias)) font.SetQuality(Graphics::kFontQualityAntialiased);
  if (AttributeEquals(attributes, W::kFontQuality, W::kNoAntiAlias)) {
    font.SetQuality(Graphics::kFontQualityNotAntialiased);
  }
  if (AttributeEquals(attributes, W::kFontQuality, W::kDefault)) font.SetQuality(Graphics::kFontQualityDefault);
  // Read only when present, since the fallback 0.0 would otherwise straighten an inherited angle.
  if (attributes.GetAttribute(W::kFontEscapement) != nullptr) {
    const double angle = GetDoubleAttribute(attributes, W::kFontEscapement, 0.0);
    if (std::isfinite(angle)) font.SetAngle(static_cast<float>(angle));
  }
}

// Takes font and colour from the current style, so an element's own PushTextStyle has to run
// before this for its font attributes to count. It reports success whatever the attributes say.
bool CSkinUIElementsHandler::ApplyTextAttributes(Graphics::CTextDrawer& drawer,
                                                 const IConstNamedAttributes& attributes) {
  drawer.SetFont(GetCurrentFont());
  drawer.SetTextColor(GetCurrentTextColor());
  drawer.SetTransparent(true);
  uint8_t flags = 0;
  if (!AttributeEquals(attributes, W::kMultiline, W::kTrue)) flags |= Graphics::kTextSingleLine;
  if (AttributeEquals(attributes, W::kWordBreak, W::kTrue)) flags |= Graphics::kTextWordWrap;
  int hAlign = Graphics::kTextHorizontalCenter;
  if (AttributeEquals(attributes, W::kTextHAlign, W::kLeft)) hAlign = Graphics::kTextLeft;
  if (AttributeEquals(attributes, W::kTextHAlign, W::kRight)) hAlign = Graphics::kTextRight;
  int vAlign = Graphics::kTextVerticalCenter;
  if (AttributeEquals(attributes, W::kTextVAlign, W::kTop)) vAlign = Graphics::kTextTop;
  if (AttributeEquals(attributes, W::kTextVAlign, W::kBottom)) vAlign = Graphics::kTextBottom;
  drawer.SetTextFormat(Graphics::CTextFormat(flags, vAlign, hAlign));
  return true;
}

// ----------------------------------------------------------------- fonts

bool CSkinUIElementsHandler::StartLoadFontElement(const IConstNamedAttributes& attributes) {
  Core::CCharString path;
  path.Attach(GetPathAttribute(attributes, W::kFile, m_parser->GetRootFolder()));
  if (path.GetLength() == 0) {
    Log(Core::IMessageLog::kError, "Cannot load font. \"file\" attribute missing.");
    return false;
  }
  // Removed first, so that loading a file again keeps one copy.
  GUI::RemovePrivateFont(path.GetCString());
  // Starts as kRegular, so that a load that fails for another reason than the file check is told
  // apart below and gets the general message.
  CoreUtilities::EFileCheck check = CoreUtilities::EFileCheck::kRegular;
  const bool loaded = GUI::AddPrivateFont(path.GetCString(), &check);
  if (check != CoreUtilities::EFileCheck::kRegular) {
    // Never opened: a pipe would have kept the load waiting.
    Log(Core::IMessageLog::kError,
        (std::string(path.GetCString()) + ": " + CoreUtilities::DescribeFileCheck(check, GUI::kMaxFontFileSize))
            .c_str());
    return false;
  }
  // Recorded before loaded is tested, so the skin UI learns of the file even when the font could
  // not be added.
  m_skinUI->AddFontFile(path.GetCString());
  if (!loaded) {
    Log(Core::IMessageLog::kError, (std::string("Could not load font ") + path.GetCString()).c_str());
  }
  return loaded;
}

// --------------------------------------------------------------- cursors

GUI::CCursor* CSkinUIElementsHandler::GetCursorAttribute(const IConstNamedAttributes& attributes) {
  const char* text = attributes.GetAttribute(W::kCursor);
  if (text == nullptr || text[0] == '\0') return nullptr;
  // The prefix is searched for anywhere in the text, and what follows it must match a table word
  // whole: system::hand gives the word hand.
  if (const char* system = std::strstr(text, W::kSystemCursorPrefix)) {
    const char* word = system + std::strlen(W::kSystemCursorPrefix);
    for (const CCursorName& name : kSystemCursors) {
      if (std::strcmp(name.word, word) == 0) return GUI::CCursor::CreateSystemCursor(name.kind);
    }
    Log(Core::IMessageLog::kWarning,
        (std::string("'") + word + "': unknown system cursor. Using default cursor instead.").c_str());
    return nullptr;
  }
  Core::CCharString path;
  path.Attach(GetPathAttribute(attributes, W::kCursor, m_parser->GetRootFolder()));
  CoreUtilities::EFileCheck check = CoreUtilities::EFileCheck::kRegular;
  GUI::CCursor* cursor = GUI::CCursor::LoadCursorFile(path.GetCString(), &check);
  if (cursor == nullptr) {
    std::string reason;
    if (check != CoreUtilities::EFileCheck::kRegular) {
      reason = " (" + CoreUtilities::DescribeFileCheck(check, GUI::CCursor::kMaxFileSize) + ")";
    }
    Log(Core::IMessageLog::kWarning,
        (std::string("'") + path.GetCString() + "': could not load cursor" + reason + ". Using default cursor instead.")
            .c_str());
  }
  return cursor;
}

// ----------------------------------------------------------- word readers

int CSkinUIElementsHandler::ReadPenStyle(const IConstNamedAttributes& attributes, const char* name) {
  // The numbers are those of GDI's pen styles PS_DASH to PS_DASHDOTDOT, 1 to 4; any other word
  // gives 0, which is PS_SOLID.
  if (AttributeEquals(attributes, name, W::kDash)) return 1;
  if (AttributeEquals(attributes, name, W::kDot)) return 2;
  if (AttributeEquals(attributes, name, W::kDashDot)) return 3;
  if (AttributeEquals(attributes, name, W::kDashDotDot)) return 4;
  return 0;
}

// Gives 0 for points, 1 for wireframe and 2 for anything else.
int CSkinUIElementsHandler::ReadDrawStyle(const IConstNamedAttributes& attributes, const char* prefix) {
  const std::string name = PrefixedAttributeName(prefix, W::kDrawStyle);
  if (AttributeEquals(attributes, name.c_str(), W::kPoints)) return 0;
  if (AttributeEquals(attributes, name.c_str(), W::kWireframe)) return 1;
  return 2;
}

int CSkinUIElementsHandler::ReadResetModifierKey(const IConstNamedAttributes& attributes) {
  return AttributeEquals(attributes, W::kResetModifierKey, W::kCtrl) ? 2 : 0;
}

// Reads 50% as 0.5 and 0.5 as itself; 50 without the mark is limited to 1. An absent or empty
// attribute and NaN answer false and leave value untouched.
bool CSkinUIElementsHandler::ReadOpacityAttribute(const IConstNamedAttributes& attributes, const char* name,
                                                  double& value) {
  const char* text = attributes.GetAttribute(name);
  if (text == nullptr || text[0] == '\0') return false;
  const double read = HasPercent(text) ? GetDoubleAttribute(attributes, name, 100.0) * 0.01
                                       : GetDoubleAttribute(attributes, name, 1.0);
  // NaN has to go before the limits: its comparisons are false, so max and min would hand it
  // through.
  if (std::isnan(read)) return false;
  value = std::min(std::max(read, 0.0), 1.0);
  return true;
}

}  // namespace AppEngine
}  // namespace Pollux
