// The pre-parse pass: each element only records the ids it refers to, so
// that the parse pass and the plug-in binding create only what the document
// uses. Missing link ends are reported here too, without failing the pass.
#include <memory>
#include <string>
#include <vector>

#include "core/text/CharString.h"
#include "core/text/StringTokenizer.h"
#include "math/formula/ParametrizedFormulaBuilder.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/factory/ModelVocabulary.h"
#include "skin/factory/SkinModelFactory.h"

namespace Pollux {
namespace AppEngine {
namespace {

namespace W = ModelWords;

// An element that declares an object refers to it itself when it is to be
// persistent or exposed.
void ReferenceOwnId(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  // Either mark is enough. Without one, the id gets recorded only if some other element refers to
  // it, so an object that nothing uses stays out of the references.
  if (AttributeEquals(attributes, W::kPersistent, W::kTrue) || AttributeEquals(attributes, W::kExposed, W::kTrue))
    factory.AddReferencedIdFromAttribute(attributes, W::kId);
}

bool PreParseLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* from;
  const char* to;
  // The two pointers start uninitialised and may be read only when ReadLinkEnds answers true. With
  // an end missing, neither id is recorded.
  if (factory.ReadLinkEnds(attributes, W::kFrom, W::kTo, "link", from, to)) {
    factory.AddReference(from);
    factory.AddReference(to);
  }
  return true;
}

bool PreParseMultiLink(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* from;
  const char* to;
  if (factory.ReadLinkEnds(attributes, W::kFrom, W::kTo, "link", from, to)) {
    // Each end is a list, so it goes through the list call; AddReference would take the whole text
    // as one id.
    factory.AddReferencedIdList(from);
    factory.AddReferencedIdList(to);
  }
  return true;
}

bool PreParseConnection(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* first;
  const char* second;
  if (factory.ReadLinkEnds(attributes, W::kId1, W::kId2, "connection", first, second)) {
    factory.AddReference(first);
    factory.AddReference(second);
  }
  return true;
}

bool PreParseValue(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  ReferenceOwnId(factory, attributes);
  return true;
}

bool PreParseParamOverTime(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  // The source is recorded whether or not this element is itself persistent, exposed or used by
  // another.
  factory.AddReferencedIdFromAttribute(attributes, W::kParamId);
  ReferenceOwnId(factory, attributes);
  return true;
}

bool PreParseCurveOverTime(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  factory.AddReferencedIdFromAttribute(attributes, W::kCurveId);
  ReferenceOwnId(factory, attributes);
  return true;
}

bool PreParseCurveValueParam(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  // The curve and the parameter giving the x position are both inputs, so both have to be recorded
  // for the value to be computable later.
  factory.AddReferencedIdFromAttribute(attributes, W::kCurveId);
  factory.AddReferencedIdFromAttribute(attributes, W::kXParamId);
  ReferenceOwnId(factory, attributes);
  return true;
}

bool PreParseSurfaceValueParam(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  factory.AddReferencedIdFromAttribute(attributes, W::kSurfaceId);
  factory.AddReferencedIdFromAttribute(attributes, W::kXParamId);
  factory.AddReferencedIdFromAttribute(attributes, W::kYParamId);
  ReferenceOwnId(factory, attributes);
  return true;
}

// A formula element refers to every parameter, curve and surface its
// formula reads; a formula that does not compile fails the pass, said with
// the element's id and formula as the other formula lines say it (the parse
// pass, which would say it too, does not run then).
template <class I, class Builder, class... Variables>
bool ReferenceFormulaNames(CSkinModelFactory& factory, const IConstNamedAttributes& attributes,
                           Variables... variables) {
  const char* id = attributes.GetAttribute(W::kId);
  bool result = true;
  // Without an id the formula is not compiled at all: its names are not recorded, and an error in
  // it does not fail this pass.
  if (id != nullptr && id[0] != '\0') {
    Math::TParametrizedFunction<I> formula;
    // The variables are the names of the formula's own arguments: none for a parameter, x for a
    // curve, x and y for a surface.
    Builder builder(&formula, variables...);
    const char* text = attributes.GetAttribute(W::kFormula);
    I* function = builder.ParseFormula(text);
    if (function == nullptr) {
      factory.Log(0, CSkinParser::DescribeInvalidFormula(id, text != nullptr ? text : "").GetCString());
      result = false;
    } else {
      formula.SetFunction(function);
      // Plain parameters, curves and surfaces come from separate iterators. All three are created
      // before the first turn and each turn takes ownership of one, so the loop must not be left
      // early or the remaining ones leak.
      for (auto* names : {formula.CreateParamsIterator(), formula.CreateFunctionParamsIterator(),
                          formula.CreateBinaryFunctionParamsIterator()}) {
        std::unique_ptr<Containers::IConstValueIterator<const char*>> owned(names);
        for (owned->Reset(); !owned->IsDone(); owned->Next()) factory.AddReference(owned->GetValue());
      }
    }
  }
  // Runs after a failed formula too, so the element's own id is recorded in either case.
  ReferenceOwnId(factory, attributes);
  return result;
}

bool PreParseFormulaParam(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  return ReferenceFormulaNames<Math::IConstant, Math::TParametrizedFunctionFormulaBuilder<Math::IConstant>>(factory,
                                                                                                            attributes);
}
bool PreParseFormulaCurve(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  return ReferenceFormulaNames<Math::IFunction, Math::CParametrizedFunctionFormulaBuilder>(factory, attributes, "x");
}
bool PreParseFormulaSurface(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  return ReferenceFormulaNames<Math::IBinaryFunction, Math::CParametrizedBinaryFunctionFormulaBuilder>(
      factory, attributes, "x", "y");
}

// An OpenUrl address is an id unless it is a quoted literal.
bool PreParseFunctionInvokeAction(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  // Other functions contribute no reference and still count as success.
  if (!AttributeEquals(attributes, W::kFunction, W::kOpenUrl)) return true;
  const char* url = attributes.GetAttribute(W::kArgUrl);
  if (url == nullptr) return true;
  const std::string text = url;
  // The length check keeps a lone quote character from serving as both the opening and the closing
  // quote. Two quotes with nothing between them are a literal.
  const bool literal = text.size() >= 2 && text.front() == '\'' && text.back() == '\'';
  if (!literal) factory.AddReference(url);
  return true;
}

bool PreParseIdLists(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  factory.AddReferencedIdList(attributes.GetAttribute(W::kObjectIds));
  factory.AddReferencedIdList(attributes.GetAttribute(W::kParamIds));
  return true;
}

// COLLECTION and FOREACH: the content is recorded and replayed once with the
// item variable standing for every item ("id[*]"), so references made
// through it become patterns over the items.
struct CRecordedCollections {
  // Used as a stack: the start handler pushes a copy of the attributes and the matching end
  // handler takes it back by its number, which is one more than its index.
  std::vector<std::unique_ptr<Containers::CNamedAttributes>> attributes;
};

bool PreParseCollectionStart(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  auto& recorded = factory.GetElementState<CRecordedCollections>();
  // Copied because the end handler receives no attributes, yet needs the id, item_name and
  // collection_id given at the start.
  recorded.attributes.emplace_back(new Containers::CNamedAttributes(attributes));
  // The number is the stack size after the push, so the first open collection gets 1 and a second
  // one started before it ends gets 2. Zero is left to mean that nothing was recorded.
  factory.GetParser().StartRecordingContent(static_cast<int>(recorded.attributes.size()));
  return true;
}

bool ReplayCollectionContent(CSkinModelFactory& factory, bool forEach) {
  int index = 0;
  // Must come before the range check, since this call fills in index; the recorded content is
  // owned from here on.
  std::unique_ptr<IParsedTemplate> content(factory.GetParser().StopRecordingContent(index));
  auto& recorded = factory.GetElementState<CRecordedCollections>();
  if (index <= 0 || index > static_cast<int>(recorded.attributes.size())) return true;
  // The attributes are moved out before the resize destroys their slot. Both happen before the
  // replay, because a collection inside the content may run these handlers again and push onto the
  // same stack.
  std::unique_ptr<Containers::CNamedAttributes> attributes = std::move(recorded.attributes[index - 1]);
  recorded.attributes.resize(index - 1);
  // Checked only after the stack has been cut back, so missing content leaves no stale entry
  // behind.
  if (content == nullptr) return true;

  const char* itemName = attributes->GetAttribute(W::kItemName);
  const std::string item = itemName != nullptr ? itemName : W::kDefaultItemName;
  const char* id = attributes->GetAttribute(W::kId);
  Containers::CNamedAttributes variables;
  // With id "voices" and no item_name, the variable item_id becomes "voices[*]". A missing id
  // gives just "[*]".
  variables.SetAttribute(item.c_str(), (std::string(id != nullptr ? id : "") + "[*]").c_str());
  // A FOREACH also needs a variable for each collection it walks. For collection_id "a;b" and item
  // name item_id, a_item_id becomes "a[*]" and b_item_id becomes "b[*]".
  if (forEach) {
    const char* sources = attributes->GetAttribute(W::kCollectionId);
    if (sources != nullptr) {
      // The tokenizer is given a pointer to this copy, so the copy is declared first and outlives
      // it.
      Core::CCharString list(sources);
      Core::CStringTokenizer tokens(&list, ';');
      for (tokens.GetFirstToken(); !tokens.IsTokenizerDone(); tokens.GetNextToken()) {
        const std::string piece = tokens.GetTokenString().GetCString();
        variables.SetAttribute((piece + "_" + item).c_str(), (piece + "[*]").c_str());
      }
    }
  }
  // The returned instance is held only so that it is destroyed on return. Its state is not
  // examined, so the replay does not change the result of the end handler.
  std::unique_ptr<IParsedTemplateInstance> unfinished(content->Instantiate(variables, factory.GetParser()));
  return true;
}

bool PreParseCollectionEnd(CSkinModelFactory& factory) { return ReplayCollectionContent(factory, false); }
bool PreParseForEachEnd(CSkinModelFactory& factory) { return ReplayCollectionContent(factory, true); }

using R = CModelElementRegistration;
constexpr EModelPass kPre = EModelPass::kPreParse;

// Constructing the array performs the registrations. Only COLLECTION and FOREACH pass an end
// handler; the other rows leave it null. MODEL and ACTION have no row, as nothing is recorded for
// them here. A new element that names other objects needs a row, or its references go unrecorded
// in this pass.
const R s_registrations[] = {
    R(kPre, W::kParamLink, &PreParseLink),
    R(kPre, W::kParamToStringLink, &PreParseLink),
    R(kPre, W::kCurveLink, &PreParseLink),
    R(kPre, W::kStringLink, &PreParseLink),
    R(kPre, W::kParamAnimatedLink, &PreParseLink),
    R(kPre, W::kParamMultiLink, &PreParseMultiLink),
    R(kPre, W::kCurveMultiLink, &PreParseMultiLink),
    R(kPre, W::kStringMultiLink, &PreParseMultiLink),
    R(kPre, W::kParamConnection, &PreParseConnection),
    R(kPre, W::kParam, &PreParseValue),
    R(kPre, W::kCurve, &PreParseValue),
    R(kPre, W::kString, &PreParseValue),
    R(kPre, W::kParamAnimator, &PreParseParamOverTime),
    R(kPre, W::kCurveFromParamOverTime, &PreParseParamOverTime),
    R(kPre, W::kSurfaceFromCurveOverTime, &PreParseCurveOverTime),
    R(kPre, W::kCurveValueParam, &PreParseCurveValueParam),
    R(kPre, W::kSurfaceValueParam, &PreParseSurfaceValueParam),
    R(kPre, W::kFormulaParam, &PreParseFormulaParam),
    R(kPre, W::kFormulaCurve, &PreParseFormulaCurve),
    R(kPre, W::kFormulaSurface, &PreParseFormulaSurface),
    R(kPre, W::kFunctionInvokeAction, &PreParseFunctionInvokeAction),
    R(kPre, W::kPersistentParams, &PreParseIdLists),
    R(kPre, W::kPersistentObjects, &PreParseIdLists),
    R(kPre, W::kExposedObjects, &PreParseIdLists),
    R(kPre, W::kCollection, &PreParseCollectionStart, &PreParseCollectionEnd),
    R(kPre, W::kForEach, &PreParseCollectionStart, &PreParseForEachEnd),
};

}  // namespace
}  // namespace AppEngine
}  // namespace Pollux
