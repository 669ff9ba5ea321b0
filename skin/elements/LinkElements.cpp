// The MODEL elements that tie existing objects together: the single links
// (PARAM_LINK, PARAM_TO_STRING_LINK, PARAM_ANIMATED_LINK, CURVE_LINK,
// STRING_LINK), the two-way PARAM_CONNECTION and the multiple links
// (PARAM_MULTI_LINK, CURVE_MULTI_LINK, STRING_MULTI_LINK).
//
// Each builder hands its link to the model at once (the model owns it and
// pauses it while disabled), configures it from the attributes, and queues
// the lookups of its ends for the link phase, so that the ends may be
// declared anywhere in the document. A link's "id" only names its companion
// settings; the link itself has no id.
#include <memory>
#include <string>

#include "core/text/CharString.h"
#include "core/text/StringTokenizer.h"
#include "datamodel/links/CaptureCopyLinks.h"
#include "datamodel/links/CaptureParamConnection.h"
#include "datamodel/links/CaptureParamLink.h"
#include "datamodel/links/CaptureParamTimeLink.h"
#include "datamodel/links/CaptureParamToStringLink.h"
#include "datamodel/links/MultipleCaptureLinks.h"
#include "math/formula/Formula.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/elements/LinkAttributeReaders.h"
#include "skin/factory/ModelVocabulary.h"
#include "skin/factory/SkinModelFactory.h"

namespace Pollux {
namespace AppEngine {
namespace {

namespace W = ModelWords;
using namespace DataModel;
using namespace DataModel::Objects;

// A missing attribute gives false, so triggering on modification has to be asked for.
bool IsTriggerOnModify(const IConstNamedAttributes& attributes) {
  return AttributeEquals(attributes, W::kTriggerCondition, W::kModify);
}

// The callers leave from and to uninitialised, so they must return on false before touching either
// pointer.
bool ReadEnds(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const char*& from, const char*& to) {
  return factory.ReadLinkEnds(attributes, W::kFrom, W::kTo, "link", from, to);
}

// A single link whose ends resolve as a read-only source S and a writable
// target T, registered with the model.
template <class Link, class S, class T>
Link* AddSingleLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, Link* link, const char* from,
                    const char* to) {
  // The link is registered before it is configured. A builder that later returns false therefore
  // leaves a link that the model already holds, and must not delete it.
  factory.GetModel().AddLink(link, 1);
  // S and T are spelled out because the setters are named through the base template. They must
  // match the base that Link derives from, or the member pointers do not compile.
  factory.ConnectLater(link, &TBaseCaptureObjectLink<S, T>::SetSource, from);
  factory.ConnectLater(link, &TBaseCaptureObjectLink<S, T>::SetTarget, to);
  link->SetTriggerOnModify(IsTriggerOnModify(attributes));
  return link;
}

// Builds the link, then picks its response (formula or named curve), then applies the shared
// settings. An invalid formula or a failed companion makes the result false, but the link stays
// registered with whatever was set.
bool BuildParamLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* from;
  const char* to;
  // The ends are checked before the link is created, so a failure here leaves nothing to release.
  if (!ReadEnds(factory, attributes, from, to)) return false;
  auto* link = AddSingleLink<CCaptureParamLink, IConstCaptureParam, ICaptureParam>(factory, attributes,
                                                                                   new CCaptureParamLink, from, to);
  // Set here as well as in ReadModeAttribute, because that reader is skipped when an earlier step
  // fails and the link would then miss its mode.
  link->SetDiffMode(AttributeEquals(attributes, W::kMode, W::kDiff));

  bool result = true;
  // A formula takes precedence: the response curve attribute is looked at only when there is no
  // formula, even if the formula turns out to be invalid. Without a variable attribute, the
  // formula is written in "x".
  if (const char* formula = attributes.GetAttribute(W::kFormula)) {
    const char* variable = attributes.GetAttribute(W::kVariable);
    if (Math::IFunction* function = Math::ParseFunctionFormula(formula, variable != nullptr ? variable : "x")) {
      link->SetResponseFunction(function, true);
    } else {
      // Failure is only noted here. The remaining settings are still read, and the false result
      // reaches the caller at the end.
      factory.Log(0, "Cannot create curve for link, invalid formula.");
      result = false;
    }
  } else {
    // A missing or unknown curve word is not an error: ParseValueCurve then answers 6.
    link->SetResponseCurve(CSkinModelFactory::ParseValueCurve(attributes, W::kResponseCurve));
  }
  // The reader stands to the left of && so that it runs even when result is already false.
  // Swapping the operands would skip the setting after a bad formula.
  result = ReadReverseAttribute(factory, *link, attributes, nullptr) && result;
  result = ReadEnabledAttribute(factory, *link, attributes, nullptr) && result;
  link->SetNormalized(AttributeEquals(attributes, W::kNormalized, W::kTrue));
  // The mode companion is registered only when every earlier step succeeded.
  if (result) result = ReadModeAttribute(factory, *link, attributes);
  return result;
}

bool BuildParamAnimatedLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* from;
  const char* to;
  if (!ReadEnds(factory, attributes, from, to)) return false;
  // This link takes the model's timer provider at construction, which the other single links do
  // not need.
  auto* link = AddSingleLink<CCaptureParamTimeLink, IConstCaptureParam, ICaptureParam>(
      factory, attributes, new CCaptureParamTimeLink(factory.GetModel().GetTimerProvider()), from, to);
  bool result = ReadTimeAttribute(factory, *link, attributes, W::kRefreshTimeMs);
  // -1 marks a missing duration, so the link then keeps its own. An explicit -1 has the same
  // effect, while 200 is passed on as it is.
  const int duration = GetIntAttribute(attributes, W::kDurationMs, -1);
  if (duration != -1) link->SetDuration(duration);
  // The enabled reader comes first in the expression so that a failed refresh time companion does
  // not prevent it from running.
  return ReadEnabledAttribute(factory, *link, attributes, nullptr) && result;
}

bool BuildParamToStringLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* from;
  const char* to;
  if (!ReadEnds(factory, attributes, from, to)) return false;
  auto* link = AddSingleLink<CCaptureParamToStringLink, IConstCaptureParam, ICaptureString>(
      factory, attributes, new CCaptureParamToStringLink, from, to);
  // The result is kept aside and combined below, so the number format is read even if the enabled
  // companion could not be registered.
  const bool result = ReadEnabledAttribute(factory, *link, attributes, nullptr);
  return factory.ReadValueFormatAttributes(link->GetFormatter(), attributes) && result;
}

// Beyond its ends and its trigger condition, a curve link takes only the enabled setting from the
// attributes.
bool BuildCurveLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* from;
  const char* to;
  if (!ReadEnds(factory, attributes, from, to)) return false;
  auto* link = AddSingleLink<CCaptureCurveLink, IConstCaptureCurve, ICaptureCurve>(factory, attributes,
                                                                                   new CCaptureCurveLink, from, to);
  return ReadEnabledAttribute(factory, *link, attributes, nullptr);
}

// Follows the curve link step for step, with strings at both ends.
bool BuildStringLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* from;
  const char* to;
  if (!ReadEnds(factory, attributes, from, to)) return false;
  auto* link = AddSingleLink<CCaptureStringLink, IConstCaptureString, ICaptureString>(factory, attributes,
                                                                                      new CCaptureStringLink, from, to);
  return ReadEnabledAttribute(factory, *link, attributes, nullptr);
}

// The two ends are peers, so they come from id1 and id2 instead of from and to, and both are bound
// through the connection's own setters. That is why AddSingleLink is not used, and no trigger
// condition is read here.
bool BuildParamConnection(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* first;
  const char* second;
  if (!factory.ReadLinkEnds(attributes, W::kId1, W::kId2, "connection", first, second)) return false;
  auto* connection = new CCaptureParamConnection;
  factory.GetModel().AddLink(connection, 1);
  factory.ConnectLater(connection, &CCaptureParamConnection::SetFirst, first);
  factory.ConnectLater(connection, &CCaptureParamConnection::SetSecond, second);
  connection->SetResponseCurve(CSkinModelFactory::ParseValueCurve(attributes, W::kResponseCurve));
  connection->SetDiffMode(AttributeEquals(attributes, W::kMode, W::kDiff));
  // The constraint is on unless the attribute is "false", the opposite default to diff mode and
  // normalized, which have to be asked for.
  connection->SetConstraint(!AttributeEquals(attributes, W::kConstraint, W::kFalse));
  bool result = ReadReverseAttribute(factory, *connection, attributes, nullptr);
  result = ReadEnabledAttribute(factory, *connection, attributes, nullptr) && result;
  connection->SetNormalized(AttributeEquals(attributes, W::kNormalized, W::kTrue));
  // As in BuildParamLink, the mode was already set above, so a skipped call costs only the
  // companion.
  if (result) result = ReadModeAttribute(factory, *connection, attributes);
  return result;
}

// The ends of a multiple link: one deferred command per piece of the
// ';'-separated lists (empty pieces too, which then fail in the link phase),
// sources first, in list order.
template <class S, class T>
bool ReadMultipleEnds(CSkinModelFactory& factory, const IConstNamedAttributes& attributes,
                      TMultipleCaptureObjectLink<S, T>* link) {
  using Link = TMultipleCaptureObjectLink<S, T>;
  // Link is already registered with the model when this template runs, so the early return below
  // leaves it there without ends.
  link->SetTriggerOnModify(IsTriggerOnModify(attributes));
  const char* from;
  const char* to;
  if (!ReadEnds(factory, attributes, from, to)) return false;
  // The tokenizer is given the address of this copy, so the copy must live until the loop ends.
  // For "a;b;c" the loop queues AddSource for a, then b, then c.
  const Core::CCharString sources(from);
  Core::CStringTokenizer sourceTokens(&sources, ';');
  for (sourceTokens.GetFirstToken(); !sourceTokens.IsTokenizerDone(); sourceTokens.GetNextToken())
    factory.ConnectLater(link, &Link::AddSource, sourceTokens.GetTokenString().GetCString());
  const Core::CCharString targets(to);
  Core::CStringTokenizer targetTokens(&targets, ';');
  for (targetTokens.GetFirstToken(); !targetTokens.IsTokenizerDone(); targetTokens.GetNextToken())
    factory.ConnectLater(link, &Link::AddTarget, targetTokens.GetTokenString().GetCString());
  // The result also decides whether the caller goes on: each multiple link builder returns at once
  // on false and leaves its remaining attributes unread.
  return ReadEnabledAttribute(factory, *link, attributes, nullptr);
}

// Unlike the single links, the link is created and registered before its ends are read, so missing
// ends still leave an empty link in the model.
bool BuildParamMultiLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  auto* link = new CMultipleCaptureParamLink;
  factory.GetModel().AddLink(link, 1);
  if (!ReadMultipleEnds(factory, attributes, link)) return false;
  link->SetMuxFunction(ParseMuxFunction(attributes));
  link->SetNormalized(AttributeEquals(attributes, W::kNormalized, W::kTrue));
  // The result is held back until the triggers below are set, so a failed companion does not cost
  // the link its thresholds.
  const bool result = ReadReverseAttribute(factory, *link, attributes, nullptr);
  // The presence of the attribute switches the threshold on, not its value: a trigger minimum of
  // "0" enables it at 0, which no default value could tell apart from a missing attribute.
  if (attributes.GetAttribute(W::kTriggerMin) != nullptr) {
    link->EnableTriggerMin(true);
    link->SetTriggerMin(GetFloatAttribute(attributes, W::kTriggerMin, 0));
  }
  // Independent of the minimum, so a link may have either threshold, both or neither.
  if (attributes.GetAttribute(W::kTriggerMax) != nullptr) {
    link->EnableTriggerMax(true);
    link->SetTriggerMax(GetFloatAttribute(attributes, W::kTriggerMax, 0));
  }
  return result;
}

bool BuildCurveMultiLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  auto* link = new CMultipleCaptureCurveLink;
  factory.GetModel().AddLink(link, 1);
  if (!ReadMultipleEnds(factory, attributes, link)) return false;
  // The operation is needed only during this call. It is destroyed when the function returns, so
  // the link must not depend on the reference it is given.
  std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> operation(ParseCurveOperation(attributes));
  // A missing or unknown word gives no operation and is not an error; the link keeps the one it
  // was built with.
  if (operation) link->SetOperation(*operation);
  return true;
}

bool BuildStringMultiLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  auto* link = new CMultipleCaptureStringLink;
  factory.GetModel().AddLink(link, 1);
  if (!ReadMultipleEnds(factory, attributes, link)) return false;
  // The attribute is passed on as it is, so the link receives null when no separator is given.
  link->SetSeparator(attributes.GetAttribute(W::kSeparator));
  return true;
}

using R = CModelElementRegistration;
constexpr EModelPass kParse = EModelPass::kParse;

// Nothing here reads this array: its entries matter for what their constructors do during static
// initialisation. A new link element needs a builder above and a line here.
const R s_registrations[] = {
    R(kParse, W::kParamLink, &BuildParamLink),
    R(kParse, W::kParamToStringLink, &BuildParamToStringLink),
    R(kParse, W::kParamMultiLink, &BuildParamMultiLink),
    R(kParse, W::kParamConnection, &BuildParamConnection),
    R(kParse, W::kCurveLink, &BuildCurveLink),
    R(kParse, W::kCurveMultiLink, &BuildCurveMultiLink),
    R(kParse, W::kStringLink, &BuildStringLink),
    R(kParse, W::kStringMultiLink, &BuildStringMultiLink),
    R(kParse, W::kParamAnimatedLink, &BuildParamAnimatedLink),
};

}  // namespace
}  // namespace AppEngine
}  // namespace Pollux
