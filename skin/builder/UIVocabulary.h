// The words of a skin document's widget section that the elements handler
// compares against: element names, attribute names and attribute words.
// Comparisons are exact and case-sensitive.
#pragma once

namespace Pollux {
namespace AppEngine {
namespace UIWords {

// The version of the skin engine a SKIN element reports to its window.
constexpr const char* kEngineVersion = "1.9.1";

// The root element of the widget section, and its attributes.
constexpr const char* kSkin = "SKIN";
constexpr const char* kShowInfo = "show_info";
constexpr const char* kShowWarnings = "show_warnings";
constexpr const char* kName = "name";
constexpr const char* kAuthor = "author";
constexpr const char* kComment = "comment";
constexpr const char* kLanguageVersion = "language_version";
constexpr const char* kRefreshPriority = "refresh_priority";
constexpr const char* kRightClickAction = "right_click_action";
constexpr const char* kBackgroundImage = "background_image";
constexpr const char* kBackgroundColor = "background_color";
constexpr const char* kRepeat = "repeat";
constexpr const char* kStretch = "stretch";
constexpr const char* kLightMode = "light_mode";
constexpr const char* kHigh = "high";
// The skin's published window properties.
constexpr const char* kWindowOpacity = "window.opacity";
constexpr const char* kWindowLoaded = "window.loaded";

// Widget elements.
constexpr const char* kText = "TEXT";
// Listed for both passes, as are the other words of this block apart from IMAGE and
// IMAGE_GROUP_BOX. The registry finds an element by this text, so changing it changes what a skin
// has to write.
constexpr const char* kTextField = "TEXT_FIELD";
constexpr const char* kTextEditBox = "TEXT_EDIT_BOX";
// Stands in the parse list only, so a pre-parse registration of it would be installed after the
// listed words.
constexpr const char* kImage = "IMAGE";
// Parse list only, like IMAGE; there it follows TABLE_ROW and comes ahead of the text elements.
constexpr const char* kImageGroupBox = "IMAGE_GROUP_BOX";
constexpr const char* kImageParamButton = "IMAGE_PARAM_BUTTON";
constexpr const char* kImageParamToggleSwitch = "IMAGE_PARAM_TOGGLE_SWITCH";
constexpr const char* kInvisibleParamToggleSwitch = "INVISIBLE_PARAM_TOGGLE_SWITCH";
constexpr const char* kImageParamSlider = "IMAGE_PARAM_SLIDER";
constexpr const char* kImageParamMeter = "IMAGE_PARAM_METER";
constexpr const char* kImageParamLinearMeter = "IMAGE_PARAM_LINEAR_METER";
constexpr const char* kImageParamKnob = "IMAGE_PARAM_KNOB";
constexpr const char* kImageParamMenuButton = "IMAGE_PARAM_MENU_BUTTON";
constexpr const char* kInvisibleParamMenuButton = "INVISIBLE_PARAM_MENU_BUTTON";
constexpr const char* kXYZParamScratchPad = "XYZ_PARAM_SCRATCH_PAD";
constexpr const char* kXYZImageParamJoystick = "XYZ_IMAGE_PARAM_JOYSTICK";
constexpr const char* kXYParamPad = "XY_PARAM_PAD";
constexpr const char* kXYZoomSelectPad = "XY_ZOOM_SELECT_PAD";
constexpr const char* kParamText = "PARAM_TEXT";
constexpr const char* kParamTextEditBox = "PARAM_TEXT_EDIT_BOX";
constexpr const char* kInvisibleParamButton = "INVISIBLE_PARAM_BUTTON";
constexpr const char* kParamTextControl = "PARAM_TEXT_CONTROL";
constexpr const char* kParamTooltip = "PARAM_TOOLTIP";
// Installed after PARAM_TOOLTIP in the parse pass, but right after TEXT_EDIT_BOX in the pre-parse
// pass.
constexpr const char* kTooltip = "TOOLTIP";
constexpr const char* kRuler = "RULER";
constexpr const char* kColorScale = "COLOR_SCALE";
constexpr const char* kGrid = "GRID";
constexpr const char* kCurveGraph = "CURVE_GRAPH";
constexpr const char* kXYCurvesGraph = "XY_CURVES_GRAPH";
constexpr const char* kCurveGrid = "CURVE_GRID";
constexpr const char* kCurveXScale = "CURVE_XSCALE";
constexpr const char* kCurveYScale = "CURVE_YSCALE";
constexpr const char* kSurfaceColormap2DPlot = "SURFACE_COLORMAP_2DPLOT";
constexpr const char* kImageActionButton = "IMAGE_ACTION_BUTTON";
constexpr const char* kInvisibleActionButton = "INVISIBLE_ACTION_BUTTON";
// Comes before the other 3-D elements in the parse list and last of all in the pre-parse list.
constexpr const char* kView3D = "VIEW_3D";
constexpr const char* kXYCurves3D = "XY_CURVES_3D";
constexpr const char* kColorSurface3D = "COLOR_SURFACE_3D";
constexpr const char* kGrid3D = "GRID_3D";
// Model elements also accepted in the widget section.
constexpr const char* kCollection = "COLLECTION";
// Last word of the parse list, after COLLECTION; neither has a place in the pre-parse list.
constexpr const char* kForEach = "FOREACH";
// Words of the vocabulary that no handler takes: the parser skips them.
constexpr const char* kImageActivateButton = "IMAGE_ACTIVATE_BUTTON";
// Refused by CUIElementRegistry::Register through IsReserved, and in neither pass's word list.
constexpr const char* kScene3D = "SCENE_3D";

// Attributes that name model objects.
constexpr const char* kStringId = "string_id";
constexpr const char* kParamId = "param_id";
constexpr const char* kParamInfoId = "param_info_id";
constexpr const char* kCurveId = "curve_id";
constexpr const char* kSurfaceId = "surface_id";
constexpr const char* kAction = "action";
constexpr const char* kActionId = "action_id";
// These names are spelled out whole and do not come from the axis prefixes below, so a change to
// x_ or y_ does not reach them.
constexpr const char* kXZoomParamId = "x_zoom_param_id";
constexpr const char* kYZoomParamId = "y_zoom_param_id";
constexpr const char* kXOffsetParamId = "x_offset_param_id";
constexpr const char* kYOffsetParamId = "y_offset_param_id";

// Suffixes of image attributes and prefixes of axes.
constexpr const char* kMaskSuffix = "_mask";
constexpr const char* kMouseSuffix = "_mouse";
constexpr const char* kDisabledSuffix = "_disabled";
constexpr const char* kHoverSuffix = "_hover";
constexpr const char* kPushedSuffix = "_pushed";
constexpr const char* kFocusSuffix = "_focus";
constexpr const char* kSelectedSuffix = "_selected";
constexpr const char* kTopLeftSuffix = "_top_left";
// Also the beginning of _top_left and _top_right, so the three can be told apart only by comparing
// whole suffixes, not by how they begin.
constexpr const char* kTopSuffix = "_top";
constexpr const char* kTopRightSuffix = "_top_right";
constexpr const char* kLeftSuffix = "_left";
constexpr const char* kCenterSuffix = "_center";
constexpr const char* kRightSuffix = "_right";
constexpr const char* kBottomLeftSuffix = "_bottom_left";
constexpr const char* kBottomSuffix = "_bottom";
constexpr const char* kBottomRightSuffix = "_bottom_right";
constexpr const char* kXPrefix = "x_";
// The trailing underscore belongs to the prefix: y_ in front of zoom reads y_zoom.
constexpr const char* kYPrefix = "y_";
constexpr const char* kZPrefix = "z_";

// Layout elements and fonts.
constexpr const char* kColumn = "COLUMN";
// Differs from the attribute word row (kRowWord) in case alone; since comparisons are
// case-sensitive, the two constants cannot stand in for each other.
constexpr const char* kRow = "ROW";
constexpr const char* kCell = "CELL";
constexpr const char* kLayerStack = "LAYER_STACK";
constexpr const char* kTable = "TABLE";
constexpr const char* kTableRow = "TABLE_ROW";
// Heads the parse list, so its handler, once registered, is installed before all others of that
// pass.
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
// Applied after the face and before font_height and font_width. 18 sets the height, +2 adds to it,
// and 150% scales height and width together.
constexpr const char* kFontSize = "font_size";
// With a current 20, 120% gives 24, +4 gives 24 as well, and a bare 24 sets it outright; results
// are kept within 1000 pixels.
constexpr const char* kFontHeight = "font_height";
// Same forms as font_height, measured against the width that font_size left: after a plain
// font_size that is 0, and any percentage of it stays 0.
constexpr const char* kFontWidth = "font_width";
// bold gives weight 700 and normal 400; a number or another word leaves the inherited weight.
constexpr const char* kFontWeight = "font_weight";
constexpr const char* kFontStyle = "font_style";
constexpr const char* kTextDecoration = "text_decoration";
// Knows the words cleartype, anti_alias, no_anti_alias and default; another one leaves the
// inherited quality.
constexpr const char* kFontQuality = "font_quality";
// Read as a floating-point number and used only when finite; leaving it out keeps the inherited
// angle.
constexpr const char* kFontEscapement = "font_escapement";
constexpr const char* kTextColor = "text_color";
// Only the word true allows several lines; otherwise the text is drawn as a single line.
constexpr const char* kMultiline = "multiline";
constexpr const char* kWordBreak = "word_break";
// Takes left or right; anything else centres the text. text_v_align does the same with top and
// bottom.
constexpr const char* kTextHAlign = "text_h_align";
constexpr const char* kTextVAlign = "text_v_align";
// Resolved against the parser's root folder; LOAD_FONT fails with a logged error when the
// resulting path is empty.
constexpr const char* kFile = "file";
// The text colours of the parameter text control's other looks.
constexpr const char* kTextColorDisabled = "text_color_disabled";
constexpr const char* kTextColorHover = "text_color_hover";
constexpr const char* kTextColorFocus = "text_color_focus";
constexpr const char* kTextColorPushed = "text_color_pushed";

// Readers of single words.
constexpr const char* kDrawStyle = "draw_style";
constexpr const char* kResetModifierKey = "reset_modifier_key";
constexpr const char* kLoop = "loop";

// Sliders, meters and pads.
constexpr const char* kMarginBefore = "margin_before";
constexpr const char* kMarginAfter = "margin_after";
constexpr const char* kHCenter = "h_center";
constexpr const char* kVCenter = "v_center";
constexpr const char* kThumbHCenter = "thumb_h_center";
constexpr const char* kThumbVCenter = "thumb_v_center";
constexpr const char* kThumbImage = "thumb_image";

// Display mapping (each read behind the axis prefix), controls, curve
// viewers, pushable widgets and native edit boxes.
constexpr const char* kPositionsCount = "positions_count";
constexpr const char* kResponseCurve = "response_curve";
constexpr const char* kZoom = "zoom";
constexpr const char* kOffset = "offset";
constexpr const char* kEnablePositionsZoom = "enable_positions_zoom";
constexpr const char* kPositionsZoomBaseFactor = "positions_zoom_base_factor";
constexpr const char* kMaxPositionsZoom = "max_positions_zoom";
constexpr const char* kScale = "scale";
constexpr const char* kUseParameterCurve = "use_parameter_curve";
constexpr const char* kMaxZoom = "max_zoom";
constexpr const char* kFineRatio = "fine_ratio";
constexpr const char* kValue = "value";
constexpr const char* kOrientation = "orientation";
constexpr const char* kPushed = "pushed";
// Named apart from kImage, the element IMAGE, from which this attribute name differs in case
// alone.
constexpr const char* kImageAttribute = "image";
constexpr const char* kBackgroundEditColor = "background_edit_color";
constexpr const char* kShowEdges = "show_edges";
constexpr const char* kChangeOnType = "change_on_type";

// Attribute words.
constexpr const char* kTrue = "true";
// ApplyTextAttributes does not test for this word: multiline and word_break look for true, so
// false has the effect of any other word there.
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
// Serves two attributes: as font_weight it gives 400, as font_style it clears italic. The system
// cursor word normal is spelled in the cursor table, not taken from here.
constexpr const char* kNormal = "normal";
constexpr const char* kItalic = "italic";
constexpr const char* kUnderline = "underline";
constexpr const char* kClearType = "cleartype";
constexpr const char* kAntiAlias = "anti_alias";
constexpr const char* kNoAntiAlias = "no_anti_alias";
// As font_quality this replaces an inherited quality with the default one, which leaving the
// attribute out does not do.
constexpr const char* kDefault = "default";
// GetCursorAttribute skips exactly this text's length to reach the cursor word, so system::wait
// leaves wait; a cursor value without the prefix is read as a file path.
constexpr const char* kSystemCursorPrefix = "system::";
// ReadPenStyle turns dash, dot, dash_dot and dash_dot_dot into 1 to 4; the words are compared
// whole, so dash_dot is not taken for dash.
constexpr const char* kDash = "dash";
constexpr const char* kDot = "dot";
constexpr const char* kDashDot = "dash_dot";
constexpr const char* kDashDotDot = "dash_dot_dot";
// ReadDrawStyle gives 0 for points and 1 for wireframe; its third result, 2, has no word and comes
// from any other text.
constexpr const char* kPoints = "points";
constexpr const char* kWireframe = "wireframe";
constexpr const char* kCtrl = "ctrl";

// The knob and data-display elements.
constexpr const char* kImagesCount = "images_count";
constexpr const char* kPixelRange = "pixel_range";
constexpr const char* kImageOrientation = "image_orientation";
constexpr const char* kHorizontal = "horizontal";
constexpr const char* kColor = "color";
constexpr const char* kPenStyle = "pen_style";
constexpr const char* kGraphStyle = "graph_style";
constexpr const char* kBarGraph = "bargraph";
constexpr const char* kSampleRate = "sample_rate";
constexpr const char* kOriginColor = "origin_color";
constexpr const char* kOriginPenStyle = "origin_pen_style";
constexpr const char* kSubdivColor = "subdiv_color";
constexpr const char* kSubdivPenStyle = "subdiv_pen_style";
constexpr const char* kXSubdivCount = "x_subdiv_count";
constexpr const char* kYSubdivCount = "y_subdiv_count";
constexpr const char* kLog = "log";
constexpr const char* kVertical = "vertical";
constexpr const char* kCurve = "curve";
constexpr const char* kCenter = "center";
constexpr const char* kLowColor = "low_color";
constexpr const char* kHighColor = "high_color";
// The prefixes of the two curve viewers of an XY curves graph.
constexpr const char* kXCurvePrefix = "x_curve.";
// The dot is part of the prefix: y_curve. in front of color reads y_curve.color.
constexpr const char* kYCurvePrefix = "y_curve.";

}  // namespace UIWords
}  // namespace AppEngine
}  // namespace Pollux
