// The words of a skin document's MODEL section: element names, attribute
// names and attribute words. Every model element handler compares against
// these; comparisons are exact and case-sensitive.
#pragma once

namespace Pollux {
namespace AppEngine {
namespace ModelWords {

// Elements.
constexpr const char* kModel = "MODEL";
// In the pre-parse pass PARAM, STRING and CURVE share one handler, which records the element's own
// id, and only when it is marked persistent or exposed.
constexpr const char* kParam = "PARAM";
constexpr const char* kString = "STRING";
constexpr const char* kCurve = "CURVE";
// The five plain links name a single object at each end through from and to, and share one
// pre-parse handler.
constexpr const char* kParamLink = "PARAM_LINK";
constexpr const char* kParamToStringLink = "PARAM_TO_STRING_LINK";
constexpr const char* kParamAnimatedLink = "PARAM_ANIMATED_LINK";
constexpr const char* kCurveLink = "CURVE_LINK";
constexpr const char* kStringLink = "STRING_LINK";
// For the multi links the same from and to attributes hold lists of ids, so they need a handler of
// their own.
constexpr const char* kParamMultiLink = "PARAM_MULTI_LINK";
constexpr const char* kCurveMultiLink = "CURVE_MULTI_LINK";
constexpr const char* kStringMultiLink = "STRING_MULTI_LINK";
// Names its two ends with id1 and id2 instead of from and to.
constexpr const char* kParamConnection = "PARAM_CONNECTION";
constexpr const char* kFunctionInvokeAction = "FUNCTION_INVOKE_ACTION";
constexpr const char* kAction = "ACTION";
// The three list elements are pre-parsed alike: object_ids and param_ids are both read, whichever
// element carries them.
constexpr const char* kPersistentParams = "PERSISTENT_PARAMS";
constexpr const char* kPersistentObjects = "PERSISTENT_OBJECTS";
constexpr const char* kExposedObjects = "EXPOSED_OBJECTS";
constexpr const char* kCollection = "COLLECTION";
constexpr const char* kForEach = "FOREACH";
constexpr const char* kFormulaParam = "FORMULA_PARAM";
constexpr const char* kFormulaCurve = "FORMULA_CURVE";
constexpr const char* kFormulaSurface = "FORMULA_SURFACE";
constexpr const char* kCurveValueParam = "CURVE_VALUE_PARAM";
constexpr const char* kSurfaceValueParam = "SURFACE_VALUE_PARAM";
constexpr const char* kParamAnimator = "PARAM_ANIMATOR";
constexpr const char* kCurveFromParamOverTime = "CURVE_FROM_PARAM_OVER_TIME";
constexpr const char* kSurfaceFromCurveOverTime = "SURFACE_FROM_CURVE_OVER_TIME";

// Attributes of every element, of values and descriptions.
constexpr const char* kId = "id";
constexpr const char* kType = "type";
constexpr const char* kMin = "min";
constexpr const char* kMax = "max";
constexpr const char* kDefault = "default";
constexpr const char* kUnit = "unit";
constexpr const char* kName = "name";
constexpr const char* kComment = "comment";
constexpr const char* kEnumValues = "enum_values";
// Only the word "true" counts here and for exposed; a value such as "1" leaves the element's own
// id unrecorded by the pre-parse pass.
constexpr const char* kPersistent = "persistent";
constexpr const char* kExposed = "exposed";
constexpr const char* kOnValueChangedScript = "on_value_changed_script";
constexpr const char* kXPrefix = "x_";
constexpr const char* kYPrefix = "y_";
constexpr const char* kZPrefix = "z_";

// Number formatting.
constexpr const char* kValueFormat = "value_format";
constexpr const char* kContent = "content";
constexpr const char* kValueSuffix = "value_suffix";
constexpr const char* kDropTrailingZeros = "drop_trailing_zeros";
constexpr const char* kSignificantDigits = "significant_digits";
constexpr const char* kAddSpaceAfterValue = "add_space_after_value";

// Links and connections.
constexpr const char* kFrom = "from";
constexpr const char* kTo = "to";
constexpr const char* kId1 = "id1";
constexpr const char* kId2 = "id2";
constexpr const char* kTriggerCondition = "trigger_condition";
constexpr const char* kEnabled = "enabled";
constexpr const char* kReverse = "reverse";
constexpr const char* kMode = "mode";
constexpr const char* kNormalized = "normalized";
constexpr const char* kResponseCurve = "response_curve";
// Compiled already in the pre-parse pass to collect the names it reads, provided the element has a
// non-empty id.
constexpr const char* kFormula = "formula";
constexpr const char* kVariable = "variable";
constexpr const char* kConstraint = "constraint";
constexpr const char* kMuxFunction = "mux_function";
constexpr const char* kTriggerMin = "trigger_min";
constexpr const char* kTriggerMax = "trigger_max";
constexpr const char* kSeparator = "separator";
constexpr const char* kRefreshTimeMs = "refresh_time_ms";
constexpr const char* kDurationMs = "duration_ms";

// Formulas and time-driven objects.
constexpr const char* kXVariable = "x_variable";
constexpr const char* kYVariable = "y_variable";
// Read by CURVE_VALUE_PARAM for the curve it evaluates and by SURFACE_FROM_CURVE_OVER_TIME for its
// source.
constexpr const char* kCurveId = "curve_id";
constexpr const char* kSurfaceId = "surface_id";
constexpr const char* kParamId = "param_id";
// Used by both curve and surface value parameters, whereas y_param_id is recorded for the surface
// one alone.
constexpr const char* kXParamId = "x_param_id";
constexpr const char* kYParamId = "y_param_id";
constexpr const char* kPaused = "paused";

// Actions, collections and persistence lists.
constexpr const char* kFunction = "function";
// Text in single quotes is taken literally: 'page' is an address, while page without quotes is the
// id of an object.
constexpr const char* kArgUrl = "arg_url";
constexpr const char* kCount = "count";
constexpr const char* kMinCount = "min_count";
constexpr const char* kMaxCount = "max_count";
// Names the variable that stands for an item inside a COLLECTION or FOREACH; item_id is used when
// the attribute is absent.
constexpr const char* kItemName = "item_name";
// May name several collections separated by semicolons; the pre-parse pass gives each its own item
// variable, made of the collection's id, an underscore and the item name.
constexpr const char* kCollectionId = "collection_id";
constexpr const char* kParamIds = "param_ids";
constexpr const char* kObjectIds = "object_ids";

// MODEL: per object, its id followed by this suffix.
constexpr const char* kRefreshTimeSuffix = "_refresh_time";
// The model's own companion.
constexpr const char* kAlive = "alive";

// Attribute words.
constexpr const char* kTrue = "true";
constexpr const char* kFalse = "false";
constexpr const char* kModify = "modify";
constexpr const char* kDiff = "diff";
// The one value of function for which the pre-parse pass looks at arg_url.
constexpr const char* kOpenUrl = "OpenUrl";
constexpr const char* kBoolean = "boolean";
constexpr const char* kInteger = "integer";
constexpr const char* kEnumeration = "enumeration";
// A fallback value for item_name, not an attribute that handlers look up.
constexpr const char* kDefaultItemName = "item_id";

}  // namespace ModelWords
}  // namespace AppEngine
}  // namespace Pollux
