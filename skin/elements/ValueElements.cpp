// PARAM, STRING and CURVE: the plain value objects of a skin model, and the
// readers of descriptions and number formats that other elements share.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/text/CharString.h"
#include "datamodel/capture/CaptureFunction.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/params/ParamValueCurve.h"
#include "dsp/valuetext/EnumToText.h"
#include "math/functions/ConstantFunction.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/elements/ParamTextEnumValueBuilderString.h"
#include "skin/factory/ModelVocabulary.h"
#include "skin/factory/SkinModelFactory.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

void CParamTextEnumValueBuilderString::AssignValue(const char* text) {
  // The base must store the text first, because the formatter below is built from GetValue() and
  // would otherwise show the previous labels.
  CCaptureString::AssignValue(text);
  const int offset = static_cast<int>(m_info->GetMin() + 0.5);
  // Each new text gets a new formatter, so the number of labels may differ from the last one. The
  // description's minimum and maximum are not changed here.
  m_info->SetValueToText(new CEnumToText(GetValue(), offset), true);
}

}  // namespace Objects
}  // namespace DataModel

namespace AppEngine {
namespace {

namespace W = ModelWords;
using DataModel::Objects::CEnumToText;
using DataModel::Objects::CParamInfo;

bool HasId(const IConstNamedAttributes& attributes) {
  const char* id = attributes.GetAttribute(W::kId);
  return id != nullptr && id[0] != '\0';
}

// Reads the description, starts the value at its default, registers the parameter and finally
// attaches the script. A failed description read does not stop the registration; it only drops the
// script and makes the result false.
bool BuildParam(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  if (!HasId(attributes)) {
    factory.Log(0, "Cannot create parameter, id field is empty.");
    return false;
  }
  const char* id = attributes.GetAttribute(W::kId);
  const int mask = factory.GetExposure().GetParamMask(id);
  // Nothing in the skin refers to this id, so no object is built, and that counts as success.
  if (mask == 0) return true;
  auto* param = new DataModel::Objects::CCaptureParam();
  const bool read = factory.ReadParamInfoAttributes(param->GetParamInfo(), attributes, nullptr);
  // Must follow the reading of the description, which is where the default attribute is applied.
  param->SetValue(param->GetParamInfo().GetDefault());
  if (!factory.GetModel().AddParam(id, param, mask, 1)) return false;
  factory.RecordPersistentAndExposed(attributes, id);

  const char* script = attributes.GetAttribute(W::kOnValueChangedScript);
  IModelScriptHost* host = factory.GetScriptHost();
  // A script needs a complete description, a script host and the attribute. If one of them is
  // absent, the parameter simply works without a script.
  if (read && host != nullptr && script != nullptr) {
    // No command means that nothing is connected, and the builder's result is not affected.
    // Otherwise the connector ties the command to the parameter's value change event and is handed
    // to the model.
    if (Core::ICommand* command = host->CreateScriptCommand(id, script))
      factory.GetModel().AddDisconnectable(new CEventConnector(param->GetValueChangedEvent(), *command, true), 1);
  }
  return read;
}

bool BuildString(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  if (!HasId(attributes)) {
    factory.Log(0, "Cannot create string, id field is empty.");
    return false;
  }
  const char* id = attributes.GetAttribute(W::kId);
  const int mask = factory.GetExposure().GetStringMask(id);
  if (mask == 0) return true;
  auto* text = new DataModel::Objects::CCaptureString();
  DataModel::Objects::CStringInfo& info = text->GetStringInfo();
  // The default is stored in the description first and the value is then taken from there, so both
  // start from the same text.
  info.SetDefaultValue(attributes.GetAttribute(W::kDefault));
  factory.ReadObjectInfoNameAndComment(info, attributes, nullptr);
  text->SetValue(info.GetDefaultValue());
  factory.GetModel().AddString(id, text, mask, 1);
  factory.RecordPersistentAndExposed(attributes, id);
  return true;
}

// A curve has two descriptions, one for each axis, filled by the same reader under different
// prefixes. The curve is registered even if one of them could not be read completely.
bool BuildCurve(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  if (!HasId(attributes)) {
    factory.Log(0, "Cannot create curve, id field is empty.");
    return false;
  }
  const char* id = attributes.GetAttribute(W::kId);
  const int mask = factory.GetExposure().GetCurveMask(id);
  if (mask == 0) return true;
  auto* curve = new DataModel::Objects::CCaptureCurve();
  DataModel::Objects::CCurveInfo& info = curve->GetCurveInfo();
  bool result = factory.ReadParamInfoAttributes(info.GetWritableXInfo(), attributes, W::kXPrefix);
  // The y axis is read even when the x axis failed, since the call stands to the left of &&.
  result = factory.ReadParamInfoAttributes(info.GetWritableYInfo(), attributes, W::kYPrefix) && result;
  // The curve starts flat at the y axis default, so a default of 0.5 gives 0.5 for every x. This
  // needs the y description read above.
  curve->SetValue(Math::CConstantFunction(info.GetYInfo().GetDefault()));
  result = factory.GetModel().AddCurve(id, curve, mask, 1) && result;
  factory.RecordPersistentAndExposed(attributes, id);
  return result;
}

using R = CModelElementRegistration;
constexpr EModelPass kParse = EModelPass::kParse;

// The array exists for its entries' constructors, which run during static initialisation; a new
// value element needs its line here.
const R s_registrations[] = {
    R(kParse, W::kParam, &BuildParam),
    R(kParse, W::kString, &BuildString),
    R(kParse, W::kCurve, &BuildCurve),
};

}  // namespace

// A missing or unknown word gives 2. Integers and enumerations share 1, so a caller that must tell
// them apart has to compare the word again, as ReadParamInfoAttributes does.
int CSkinModelFactory::ParseParamType(const IConstNamedAttributes& attributes, const char* name) {
  if (AttributeEquals(attributes, name, W::kBoolean)) return 0;
  if (AttributeEquals(attributes, name, W::kInteger) || AttributeEquals(attributes, name, W::kEnumeration)) return 1;
  return 2;
}

// The codes have gaps, and no word yields 3 or 9, so a code must not be taken for a position in
// the table. A missing or unknown word gives 6.
int CSkinModelFactory::ParseValueCurve(const IConstNamedAttributes& attributes, const char* name) {
  static const struct {
    const char* word;
    int code;
  } kWords[] = {{"log3", 0}, {"log2", 1},   {"log1", 2},  {"square_root", 4}, {"log", 5},
                {"exp", 7},  {"square", 8}, {"exp1", 10}, {"exp2", 11},       {"exp3", 12}};
  for (const auto& entry : kWords) {
    if (AttributeEquals(attributes, name, entry.word)) return entry.code;
  }
  return 6;
}

// The result is true in every case, so it cannot turn a caller's result false.
bool CSkinModelFactory::ReadObjectInfoNameAndComment(DataModel::IObjectInfo& info,
                                                     const IConstNamedAttributes& attributes, const char* prefix) {
  info.SetName(attributes.GetAttribute(PrefixedAttributeName(prefix, W::kName).c_str()));
  info.SetDescription(attributes.GetAttribute(PrefixedAttributeName(prefix, W::kComment).c_str()));
  return true;
}

bool CSkinModelFactory::ReadValueFormatAttributes(DataModel::Objects::CParamValueToText& formatter,
                                                  const IConstNamedAttributes& attributes) const {
  if (const char* value = attributes.GetAttribute(W::kValueFormat)) {
    // Only the first character is checked here; the text as a whole is left to SetFormat. ".2"
    // becomes "%.2f", and an empty value becomes "%f".
    const bool usable = value[0] == '\0' || std::strchr(".#+- 0123456789", value[0]) != nullptr;
    const std::string format = std::string("%") + value + "f";
    // An unusable text never reaches SetFormat. Either way a bad format is only logged, and the
    // formatter goes on with the one it had.
    if (!usable || !formatter.SetFormat(format.c_str())) {
      std::string text = ", '";
      text += value;
      text += "' : Invalid value format. Using default.";
      LogForElement(1, text.c_str());
    }
  }
  // The template is replaced only when the attribute exists. The settings below are written in any
  // case, so a missing attribute switches its option off or sets the digits to -1.
  if (const char* content = attributes.GetAttribute(W::kContent)) formatter.SetTextTemplate(content);
  formatter.SetUseUnitPrefix(AttributeEquals(attributes, W::kValueSuffix, W::kTrue));
  formatter.SetDropTrailingZeros(AttributeEquals(attributes, W::kDropTrailingZeros, W::kTrue));
  formatter.SetSignificantDigits(GetIntAttribute(attributes, W::kSignificantDigits, -1));
  formatter.SetSpaceAfterValue(AttributeEquals(attributes, W::kAddSpaceAfterValue, W::kTrue));
  return true;
}

// Fills a description in a fixed order: type, range, default, texts, then the formatter. The order
// matters because each number falls back on what the description already holds, and the
// enumeration branch needs the final minimum.
bool CSkinModelFactory::ReadParamInfoAttributes(CParamInfo& info, const IConstNamedAttributes& attributes,
                                                const char* prefix) {
  const std::string typeName = PrefixedAttributeName(prefix, W::kType);
  const int type = ParseParamType(attributes, typeName.c_str());
  info.SetType(type);
  // These bounds become the fallbacks for the attributes read below, so a boolean without min and
  // max ranges from 0 to 1, while explicit attributes still win.
  if (type == 0 || type == 3) {
    info.SetMin(0);
    info.SetMax(1);
  }
  const std::string maxName = PrefixedAttributeName(prefix, W::kMax);
  // Remembered now because GetMax() gives a number whether or not the skin specified one, and the
  // enumeration check must only complain about a specified maximum.
  const bool hasMax = attributes.GetAttribute(maxName.c_str()) != nullptr;
  info.SetMax(GetDoubleAttribute(attributes, maxName.c_str(), info.GetMax()));
  info.SetMin(GetDoubleAttribute(attributes, PrefixedAttributeName(prefix, W::kMin).c_str(), info.GetMin()));
  info.SetDefault(GetDoubleAttribute(attributes, PrefixedAttributeName(prefix, W::kDefault).c_str(), info.GetDefault()));
  info.SetUnit(attributes.GetAttribute(PrefixedAttributeName(prefix, W::kUnit).c_str()));
  bool result = ReadObjectInfoNameAndComment(info, attributes, prefix);

  const std::string enumName = PrefixedAttributeName(prefix, W::kEnumValues);
  const char* labels = attributes.GetAttribute(enumName.c_str());
  // The word is compared again because the type code is the same for a plain integer. An
  // enumeration without labels takes the number formatter below.
  if (AttributeEquals(attributes, typeName.c_str(), W::kEnumeration) && labels != nullptr) {
    // Counts separators, one fewer than labels: "a;b;c" gives 2, which is also the distance from
    // the minimum to the maximum.
    int separators = Core::CCharString(labels).CountOccurrences(";");
    const double span = info.GetMax() - info.GetMin();
    // Compared before the maximum is overwritten below. With min 0, max 3 and "a;b;c" the span is
    // 3 against 2, so a message is logged and the list wins: the maximum becomes 2.
    if (hasMax && !(span == separators)) {
      Log(1, "the number of values in the enumeration list is different from specified min/max range");
    }
    // The labels of all the skin's lists count against its bounds, and the
    // formatter keeps no more than its own most; a list keeps at least its
    // first label.
    const long long listed = static_cast<long long>(separators) + 1;
    // Capped before charging, so that the skin's bounds are not charged for labels the formatter
    // would drop anyway.
    const long long wanted = std::min<long long>(listed, CEnumToText::kMaxLabels);
    const long long kept = std::max(1LL, GetBounds()->ChargeEnumerationLabels(wanted));
    if (kept < listed) {
      // The list is cut, and the skin goes on with it.
      const std::string what = "an enumeration list of " + std::to_string(listed) + " labels";
      const std::string consequence = "the first " + std::to_string(kept) + " are used";
      CSkinBounds& bounds = *GetBounds();
      bounds.SayRefusal(ESkinBound::kEnumerationLabels,
                        bounds.DescribeRefusal(ESkinBound::kEnumerationLabels, m_parser->GetCurrentElementName(),
                                               what.c_str(), consequence.c_str()));
      // The range must shrink with the list: with 300 labels listed and 100 kept, separators
      // becomes 99 and the maximum ends at the minimum plus 99.
      separators = static_cast<int>(kept - 1);
    }
    info.SetMax(info.GetMin() + separators);
    // This branch installs no formatter itself but leaves that to the label string, which takes
    // its first label's position from the minimum. The minimum must therefore be final by now.
    auto* labelString = new DataModel::Objects::CParamTextEnumValueBuilderString(info);
    labelString->SetValue(labels);
    labelString->GetStringInfo().SetName("Enum Values");
    const char* id = attributes.GetAttribute(W::kId);
    // The prefix goes between the id and the dot, so the lists of a curve's x and y axes get
    // different names. Without a prefix, "cutoff" gives "cutoff." followed by the attribute's
    // name.
    const std::string labelId = std::string(id != nullptr ? id : "") + PrefixedAttributeName(prefix, ".") + W::kEnumValues;
    // The list is registered without asking the exposure, and even when result is already false,
    // since the call comes first.
    result =
        m_model->AddString(labelId.c_str(), labelString, kExposeObject | kExposeInfo | kExposeDefault, 1) && result;
  } else {
    // The starting format shows one decimal, so 3 appears as "3.0"; the attributes then override
    // it. Their names carry no prefix, so both axes of a curve read the same format settings.
    auto* formatter = new DataModel::Objects::CParamValueToText("%.1f", false, "{value}");
    ReadValueFormatAttributes(*formatter, attributes);
    info.SetValueToText(formatter, true);
  }
  return result;
}

}  // namespace AppEngine
}  // namespace Pollux
