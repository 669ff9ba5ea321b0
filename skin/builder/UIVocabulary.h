// The words of a skin document's widget section that the elements handler
// compares against: element names, attribute names and attribute words.
// Comparisons are exact and case-sensitive.
#pragma once

namespace Pollux {
namespace AppEngine {
namespace UIWords {

// Layout elements and fonts.
constexpr const char* kColumn = "COLUMN";
constexpr const char* kRow = "ROW";
constexpr const char* kCell = "CELL";
constexpr const char* kLayerStack = "LAYER_STACK";
constexpr const char* kTable = "TABLE";
constexpr const char* kTableRow = "TABLE_ROW";
constexpr const char* kLoadFont = "LOAD_FONT";

// Attributes of every element.
constexpr const char* kId = "id";

// Layout cells.
constexpr const char* kWidth = "width";
constexpr const char* kHeight = "height";
constexpr const char* kMargin = "margin";
constexpr const char* kHMargin = "h_margin";
constexpr const char* kVMargin = "v_margin";
constexpr const char* kSpacing = "spacing";
constexpr const char* kHSpacing = "h_spacing";
constexpr const char* kVSpacing = "v_spacing";
constexpr const char* kLayoutType = "layout_type";
constexpr const char* kInternalHAlign = "internal_h_align";
constexpr const char* kInternalVAlign = "internal_v_align";
constexpr const char* kDisplay = "display";
constexpr const char* kHOffset = "h_offset";
constexpr const char* kVOffset = "v_offset";
constexpr const char* kHAlign = "h_align";
constexpr const char* kVAlign = "v_align";
constexpr const char* kHPosition = "h_position";
constexpr const char* kVPosition = "v_position";
constexpr const char* kFlex = "flex";
constexpr const char* kMinHMargin = "min_h_margin";
constexpr const char* kMaxHMargin = "max_h_margin";
constexpr const char* kMinVMargin = "min_v_margin";
constexpr const char* kMaxVMargin = "max_v_margin";
constexpr const char* kMinSpacing = "min_spacing";
constexpr const char* kMaxSpacing = "max_spacing";

// Common widget attributes.
constexpr const char* kCursor = "cursor";
constexpr const char* kVisible = "visible";
constexpr const char* kAutoFocus = "auto_focus";
constexpr const char* kOffscreenType = "offscreen_type";
constexpr const char* kAntiFlicker = "anti_flicker";
constexpr const char* kBuffered = "buffered";
constexpr const char* kOpacity = "opacity";
constexpr const char* kMouseSensitive = "mouse_sensitive";
constexpr const char* kSystemWidget = "system_widget";

// Text style and text widgets.
constexpr const char* kFontFace = "font_face";
constexpr const char* kFontSize = "font_size";
constexpr const char* kFontHeight = "font_height";
constexpr const char* kFontWidth = "font_width";
constexpr const char* kFontWeight = "font_weight";
constexpr const char* kFontStyle = "font_style";
constexpr const char* kTextDecoration = "text_decoration";
constexpr const char* kFontQuality = "font_quality";
constexpr const char* kFontEscapement = "font_escapement";
constexpr const char* kTextColor = "text_color";
constexpr const char* kMultiline = "multiline";
constexpr const char* kWordBreak = "word_break";
constexpr const char* kTextHAlign = "text_h_align";
constexpr const char* kTextVAlign = "text_v_align";
constexpr const char* kFile = "file";

// Readers of single words.
constexpr const char* kDrawStyle = "draw_style";
constexpr const char* kResetModifierKey = "reset_modifier_key";

// Attribute words.
constexpr const char* kTrue = "true";
constexpr const char* kFalse = "false";
constexpr const char* kLeft = "left";
constexpr const char* kRight = "right";
constexpr const char* kTop = "top";
constexpr const char* kBottom = "bottom";
constexpr const char* kRowWord = "row";
constexpr const char* kLayerStackWord = "layer_stack";
constexpr const char* kCard = "card";
constexpr const char* kNone = "none";
constexpr const char* kBold = "bold";
constexpr const char* kNormal = "normal";
constexpr const char* kItalic = "italic";
constexpr const char* kUnderline = "underline";
constexpr const char* kClearType = "cleartype";
constexpr const char* kAntiAlias = "anti_alias";
constexpr const char* kNoAntiAlias = "no_anti_alias";
constexpr const char* kDefault = "default";
constexpr const char* kSystemCursorPrefix = "system::";
constexpr const char* kDash = "dash";
constexpr const char* kDot = "dot";
constexpr const char* kDashDot = "dash_dot";
constexpr const char* kDashDotDot = "dash_dot_dot";
constexpr const char* kPoints = "points";
constexpr const char* kWireframe = "wireframe";
constexpr const char* kCtrl = "ctrl";

}  // namespace UIWords
}  // namespace AppEngine
}  // namespace Pollux
