// FUNCTION_INVOKE_ACTION, ACTION and the persistence and exposure lists of a
// model section.
#include <string>

#include "core/objects/DestroyAdapter.h"
#include "datamodel/actions/Action.h"
#include "datamodel/capture/CaptureString.h"
#include "skin/actions/CustomActionFactories.h"
#include "skin/actions/OpenUrlCommand.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/factory/ModelVocabulary.h"
#include "skin/factory/SkinModelFactory.h"

namespace Pollux {
namespace AppEngine {
namespace {

namespace W = ModelWords;

// Null stands for a missing attribute here, and counts the same as an empty one.
bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

// Checks the attributes first and touches the model only once they have all passed, so a failing
// element leaves nothing half built behind. The one function it knows is W::kOpenUrl.
bool BuildFunctionInvokeAction(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* id = attributes.GetAttribute(W::kId);
  if (IsEmpty(id)) {
    factory.Log(0, "Cannot create action, id field is empty.");
    return false;
  }
  // A mask of 0 means no use of this id is recorded. The element then succeeds without an action,
  // and its function and URL go unchecked.
  if (factory.GetExposure().GetStringMask(id) == 0) return true;
  const char* function = attributes.GetAttribute(W::kFunction);
  if (IsEmpty(function)) {
    factory.Log(0, "Cannot create action, 'function' field is empty.");
    return false;
  }
  if (std::string(function) != W::kOpenUrl) {
    factory.Log(0, (std::string(function) + ": unkown function").c_str());
    return false;
  }
  const char* url = attributes.GetAttribute(W::kArgUrl);
  // Only a missing attribute fails. An empty one goes on and, having no quotes, takes the
  // ConnectLater branch below.
  if (url == nullptr) {
    factory.Log(0, "Cannot create action, 'arg_url' field is empty.");
    return false;
  }

  ISkinModel& model = factory.GetModel();
  auto* command = new COpenUrlFunctionWrapperCommand(&model);
  model.AddDisconnectable(command, 0);
  const std::string text = url;
  // Text in single quotes is a literal, so 'home' (6 characters) gives substr(1, 4), home, and two
  // quotes alone give an empty literal. The size test keeps a lone quote, which is both front and
  // back, from passing as a pair.
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
    auto* literal = new DataModel::Objects::CConstCaptureString(text.substr(1, text.size() - 2).c_str());
    // The command is only connected to the literal; the model holds it, through the adapter, for
    // as long as the command may read it.
    model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<DataModel::Objects::CConstCaptureString>(literal));
    command->Connect(literal);
  } else {
    // Unquoted text names an object to connect to. The factory does that later, since the object
    // may not exist yet at this point of the parse.
    factory.ConnectLater(command, &COpenUrlFunctionWrapperCommand::Connect, url);
  }
  model.AddAction(id, new DataModel::Objects::CAction(command, true), 1);
  return true;
}

void LogUnknownActionType(CSkinModelFactory& factory, const char* type) {
  // The null test is needed because a std::string must not be constructed from a null pointer, and
  // type is null when the attribute is missing.
  factory.Log(0, (std::string(type != nullptr ? type : "") + ": unkown action type").c_str());
}

bool BuildCustomAction(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* type = attributes.GetAttribute(W::kType);
  CCustomActionFactoryRecord* record = FindCustomActionFactory(factory, type);
  if (record == nullptr) {
    LogUnknownActionType(factory, type);
    return false;
  }
  // An action that could not be built fails the element, as it does in the
  // pre-parse: its error is in the log.
  return record->Build(attributes);
}

// Finds the record by the same lookup as BuildCustomAction, so an unknown type fails in this pass
// as well as in the parse.
bool PreParseCustomAction(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* type = attributes.GetAttribute(W::kType);
  CCustomActionFactoryRecord* record = FindCustomActionFactory(factory, type);
  if (record == nullptr) {
    LogUnknownActionType(factory, type);
    return false;
  }
  return record->PreParse(attributes);
}

// Only "param_ids" counts when both lists are given.
bool RecordPersistentIds(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* ids = attributes.GetAttribute(W::kParamIds);
  // The fallback is for a missing "param_ids" only: one that is present but empty still wins, and
  // then nothing is recorded.
  if (ids == nullptr) ids = attributes.GetAttribute(W::kObjectIds);
  if (!IsEmpty(ids)) factory.AddPersistentId(ids);
  return true;
}

bool RecordExposedIds(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  const char* ids = attributes.GetAttribute(W::kObjectIds);
  if (!IsEmpty(ids)) factory.AddExposedId(ids);
  return true;
}

using R = CModelElementRegistration;
constexpr EModelPass kParse = EModelPass::kParse;

// W::kAction stands here twice, once for each pass; the other elements are handled in the parse
// pass alone. The handlers are local to this unit and named nowhere else, so a new one has no
// effect until it is added here.
const R s_registrations[] = {
    R(kParse, W::kFunctionInvokeAction, &BuildFunctionInvokeAction),
    R(kParse, W::kAction, &BuildCustomAction),
    R(EModelPass::kPreParse, W::kAction, &PreParseCustomAction),
    R(kParse, W::kPersistentParams, &RecordPersistentIds),
    R(kParse, W::kPersistentObjects, &RecordPersistentIds),
    R(kParse, W::kExposedObjects, &RecordExposedIds),
};

}  // namespace
}  // namespace AppEngine
}  // namespace Pollux
