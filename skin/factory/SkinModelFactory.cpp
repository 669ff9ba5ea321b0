/*
 * Drives a skin document through the parser and turns it into a linked, enabled model. Each pass
 * empties the parser's handler set, installs its own from the element registry, hands over the
 * constants and parses. During the parse pass, element handlers fill three command queues and two
 * ';'-separated id lists kept here. The end of MODEL calls Link, which works through them in a
 * fixed order and then resets them for the next load. With an outer model set, ids and references
 * go to its dictionary and exposure instead of the model's own.
 */
#include "skin/factory/SkinModelFactory.h"

#include <memory>
#include <string>

#include "core/text/StringTokenizer.h"
#include "datamodel/wrappers/CaptureValueWrapper.h"
#include "dsp/valuetext/EnumToText.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/collections/SkinCollection.h"
#include "skin/factory/ModelVocabulary.h"

namespace Pollux {
namespace AppEngine {

namespace {

namespace W = ModelWords;

// The parser's commands calling a registered handler with the factory.
class CStartHandlerCommand : public CSkinParser::StartCommand {
 public:
  // The factory is held by bare pointer, so the parser must not run this command after the factory
  // is gone.
  CStartHandlerCommand(CSkinModelFactory* factory, ModelStartHandler handler)
      : m_factory(factory), m_handler(handler) {}
  bool Execute(const IConstNamedAttributes& attributes) override { return m_handler(*m_factory, attributes); }

 private:
  CSkinModelFactory* m_factory;
  ModelStartHandler m_handler;
};

class CEndHandlerCommand : public CSkinParser::EndCommand {
 public:
  CEndHandlerCommand(CSkinModelFactory* factory, ModelEndHandler handler) : m_factory(factory), m_handler(handler) {}
  bool Execute() override { return m_handler(*m_factory); }

 private:
  CSkinModelFactory* m_factory;
  ModelEndHandler m_handler;
};

// Calls f with every piece of a ';'-separated list, empty pieces included;
// an empty list has none.
template <class F>
void ForEachListPiece(const char* list, F f) {
  if (list == nullptr) return;
  Core::CCharString source(list);
  Core::CStringTokenizer tokens(&source, ';');
  for (tokens.GetFirstToken(); !tokens.IsTokenizerDone(); tokens.GetNextToken()) f(tokens.GetTokenString());
}

// Puts the separator before every id but the first: "a" and then "b" give "a;b". An id that itself
// contains ';' would come back as several pieces.
void AppendListId(Core::CCharString& list, const char* id) {
  if (list.GetLength() > 0) list.Append(";", false);
  list.Append(id, false);
}

// "alive": the model's enabled state as a read-only boolean parameter.
using CAliveWrapper = DataModel::TConstCaptureValueWrapper<Core::IConstEnable, bool>;

}  // namespace

// m_model and m_parser must be set before the body runs, because SetOuterModel falls back on the
// first and RegisterParseHandlers calls the second.
CSkinModelFactory::CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* model,
                                     ISkinModel* outerModel, IModelScriptHost* scriptHost)
    : m_log(log), m_parser(parser), m_model(model), m_scriptHost(scriptHost) {
  SetOuterModel(outerModel);
  RegisterParseHandlers();
}

// Pending commands are destroyed here in the body, while the element states, being members, still
// exist.
CSkinModelFactory::~CSkinModelFactory() {
  m_persistentIds.Clear(true);
  m_exposedIds.Clear(true);
  ClearCommands();
}

void CSkinModelFactory::SetOuterModel(ISkinModel* outerModel) {
  m_outerModel = outerModel;
  // Both pointers always come from the same model, so references are recorded beside the objects
  // they are resolved against. SetModel calls this again to move them to the new model.
  ISkinModel* source = outerModel != nullptr ? outerModel : m_model;
  m_objects = &source->GetObjects();
  m_exposure = &source->GetExposure();
}

bool CSkinModelFactory::PreParseFile(const char* path) { return RunPreParse(path, true); }
bool CSkinModelFactory::PreParseText(const char* text) { return RunPreParse(text, false); }
bool CSkinModelFactory::ParseFile(const char* path, bool preParseFirst) { return RunParse(path, true, preParseFirst); }
bool CSkinModelFactory::ParseText(const char* text, bool preParseFirst) { return RunParse(text, false, preParseFirst); }

bool CSkinModelFactory::RunPreParse(const char* fileOrText, bool isFile) {
  const CSkinParser::CScratchBounds scratch(*m_parser);
  // Handlers that build objects are already installed by the constructor or an earlier parse; left
  // in place, they would run during a pass meant only to record ids.
  m_parser->ResetElementHandlers();
  m_parser->SetRootElementName(W::kModel);
  Log(2, "Pre-Parsing the model...");
  RegisterPreParseHandlers();
  DefineConstants();
  // A failed pass leaves the flag false, so a later parse that asks for a pre-parse runs it again.
  m_preParsed = isFile ? m_parser->ParseFile(fileOrText) : m_parser->ParseText(fileOrText);
  return m_preParsed;
}

// When the pre-parse is needed, the same file or text is read twice. If that first reading fails,
// the method returns before any building handler is installed.
bool CSkinModelFactory::RunParse(const char* fileOrText, bool isFile, bool preParseFirst) {
  if (!m_preParsed && preParseFirst) {
    if (!RunPreParse(fileOrText, isFile)) {
      Log(0, "Fatal error: model parsing failed");
      return false;
    }
  } else {
    AddReference("*");
  }
  Log(2, "Parsing the model...");
  m_parser->ResetElementHandlers();
  m_parser->SetRootElementName(W::kModel);
  RegisterParseHandlers();
  DefineConstants();
  // The end handler of MODEL runs Link inside this call, so linking is not a separate step for the
  // caller.
  const bool result = isFile ? m_parser->ParseFile(fileOrText) : m_parser->ParseText(fileOrText);
  if (!result) {
    Log(0, "Fatal error: model parsing failed");
    return false;
  }
  return true;
}

// Installs the registered handlers of one pass. An element may have a start handler, an end
// handler or both; a missing one is simply not installed.
void CSkinModelFactory::RegisterHandlers(EModelPass pass) {
  for (const CModelElementHandlers& handlers : CModelElementRegistry::Get().GetHandlers()) {
    if (handlers.pass != pass) continue;
    if (handlers.start != nullptr)
      m_parser->AddStartElementHandler(handlers.name, new CStartHandlerCommand(this, handlers.start));
    if (handlers.end != nullptr)
      m_parser->AddEndElementHandler(handlers.name, new CEndHandlerCommand(this, handlers.end));
  }
}

// Leaves out BeginModel and Link, which belong to the parse pass: linking here would reset the
// factory and enable a model that has no objects from the document yet.
void CSkinModelFactory::RegisterPreParseHandlers() { RegisterHandlers(EModelPass::kPreParse); }

void CSkinModelFactory::RegisterParseHandlers() {
  m_parser->AddStartElementMethod(W::kModel, this, &CSkinModelFactory::BeginModel);
  m_parser->AddEndElementMethod(W::kModel, this, &CSkinModelFactory::Link);
  RegisterHandlers(EModelPass::kParse);
}

// Names and values are paired by position, so both iterators must advance together; the loop ends
// with the shorter one.
void CSkinModelFactory::DefineConstants() {
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(m_constants.CreateNamesIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> values(m_constants.CreateValuesIterator());
  for (names->Reset(), values->Reset(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
    m_parser->SetVariable(names->GetValue(), values->GetValue());
}

// An element that has only an end handler in this pass also counts as success here.
bool CSkinModelFactory::RunStartHandler(EModelPass pass, const char* name, const IConstNamedAttributes& attributes) {
  const CModelElementHandlers* handlers = CModelElementRegistry::Get().Find(pass, name);
  if (handlers == nullptr || handlers->start == nullptr) return true;
  return handlers->start(*this, attributes);
}

bool CSkinModelFactory::RunEndHandler(EModelPass pass, const char* name) {
  const CModelElementHandlers* handlers = CModelElementRegistry::Get().Find(pass, name);
  if (handlers == nullptr || handlers->end == nullptr) return true;
  return handlers->end(*this);
}

void CSkinModelFactory::Log(int type, const char* text) const {
  if (m_log != nullptr) m_log->AddMessage(type, text, 0);
}

// Adds no separator, so text has to bring its own: element "X" with ": bad value" logs "X: bad
// value".
void CSkinModelFactory::LogForElement(int type, const char* text) const {
  std::string message = m_parser->GetCurrentElementName();
  message += text;
  Log(type, message.c_str());
}

// An attribute that is present but empty is still recorded, as an empty reference; only an absent
// one is skipped.
void CSkinModelFactory::AddReferencedIdFromAttribute(const IConstNamedAttributes& attributes, const char* name) {
  const char* value = attributes.GetAttribute(name);
  if (value != nullptr) AddReference(value);
}

void CSkinModelFactory::AddReferencedIdList(const char* ids) {
  ForEachListPiece(ids, [this](const Core::CCharString& piece) { AddReference(piece.GetCString()); });
}

void CSkinModelFactory::AddPersistentId(const char* id) { AppendListId(m_persistentIds, id); }
void CSkinModelFactory::AddExposedId(const char* id) { AppendListId(m_exposedIds, id); }

void CSkinModelFactory::RecordPersistentAndExposed(const IConstNamedAttributes& attributes, const char* id) {
  if (AttributeEquals(attributes, W::kPersistent, W::kTrue)) AddPersistentId(id);
  if (AttributeEquals(attributes, W::kExposed, W::kTrue)) AddExposedId(id);
}

// Neither output is null afterwards, even on failure. With firstName "from" set, "to" empty and
// kindWord "link", the log reads the element name and ": invalid link, missing to attribute."
bool CSkinModelFactory::ReadLinkEnds(const IConstNamedAttributes& attributes, const char* firstName,
                                     const char* secondName, const char* kindWord, const char*& first,
                                     const char*& second) const {
  first = attributes.GetAttribute(firstName);
  second = attributes.GetAttribute(secondName);
  if (first == nullptr) first = "";
  if (second == nullptr) second = "";
  if (*first != '\0' && *second != '\0') return true;
  // When both ends are empty, only the second is named.
  const char* missing = *second == '\0' ? secondName : firstName;
  std::string text = ": invalid ";
  text += kindWord;
  text += ", missing ";
  text += missing;
  text += " attribute.";
  LogForElement(0, text.c_str());
  return false;
}

bool CSkinModelFactory::BeginModel(const IConstNamedAttributes& attributes) {
  // Runs before the elements inside MODEL are handled, so it reaches only objects that were in the
  // model beforehand.
  ApplyRefreshTimes(attributes);
  m_model->SetId(attributes.GetAttribute(W::kId));
  // Published only for a top-level model, and only when the recorded references ask for it.
  if (m_outerModel == nullptr && m_exposure->GetParamMask(W::kAlive) != 0) PublishAlive();
  return true;
}

// An object's own attribute, named by its id plus the suffix, wins over the model-wide one. With
// 50 for the model and 20 for object "a", "a" gets 20 and the others 50. Since -1 marks an absent
// attribute, writing -1 changes nothing.
void CSkinModelFactory::ApplyRefreshTimes(const IConstNamedAttributes& attributes) {
  const int modelRefreshTime = GetIntAttribute(attributes, W::kRefreshTimeMs, -1);
  ISkinDynamicObjectsDictionary& objects = m_model->GetObjects();
  std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> iterator(objects.CreateIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.CreateIdIterator());
  for (iterator->Reset(), ids->Reset(); !iterator->IsDone() && !ids->IsDone(); iterator->Next(), ids->Next()) {
    auto* refreshTime = static_cast<Core::IRefreshTime*>(
        iterator->GetCurrent()->GetProperty(DataModel::InterfaceIdOf<Core::IRefreshTime>()));
    // Objects without a refresh time of their own kind of interface are passed over.
    if (refreshTime == nullptr) continue;
    const std::string name = std::string(ids->GetValue()) + W::kRefreshTimeSuffix;
    const int ownRefreshTime = GetIntAttribute(attributes, name.c_str(), -1);
    if (ownRefreshTime != -1) {
      refreshTime->SetRefreshTime(ownRefreshTime);
    } else if (modelRefreshTime != -1) {
      refreshTime->SetRefreshTime(modelRefreshTime);
    }
  }
}

void CSkinModelFactory::PublishAlive() {
  Core::IConstEnable* enable = m_model;
  // Reads IsEnabled on demand and follows the enabled-changed event, so it shows 1 once Link has
  // enabled the model.
  auto* alive =
      new CAliveWrapper(enable, &Core::IConstEnable::IsEnabled, &enable->GetEnabledChangedEvent(), nullptr, nullptr);
  DataModel::Objects::CParamInfo& info = alive->GetWrapperInfo();
  info.SetType(0);
  info.SetMin(0);
  info.SetMax(1);
  info.SetDefault(0);
  info.SetName(W::kAlive);
  // The labels count from 0: value 0 reads "asleep" and 1 reads "alive", matching the range set
  // above.
  info.SetValueToText(new DataModel::Objects::CEnumToText("asleep;alive", 0), true);
  m_model->AddDisconnectableConstParam(W::kAlive, alive, kExposeObject | kExposeInfo | kExposeDefault, 1);
}

// AddObject stands left of the &&, so a refused object does not keep the remaining ones from being
// offered. Needs an outer model.
bool CSkinModelFactory::AddObjectsToOuterModel() {
  bool result = true;
  ISkinDynamicObjectsDictionary& objects = m_model->GetObjects();
  ISkinDynamicObjectsDictionary& outer = m_outerModel->GetObjects();
  std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> iterator(objects.CreateIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.CreateIdIterator());
  for (iterator->Reset(), ids->Reset(); !iterator->IsDone() && !ids->IsDone(); iterator->Next(), ids->Next())
    result = outer.AddObject(ids->GetValue(), iterator->GetCurrent(), false) && result;
  return result;
}

void CSkinModelFactory::StoreObjectsInformation() {
  ForEachListPiece(m_persistentIds.GetCString(), [this](const Core::CCharString& piece) {
    // The outer model is asked only after the model itself has agreed. A refusal by either logs a
    // warning and leaves Link's result unchanged.
    bool made = m_model->MakePersistent(piece.GetCString(), true);
    if (made && m_outerModel != nullptr) made = m_outerModel->MakePersistent(piece.GetCString(), true);
    if (!made) {
      std::string text = piece.GetCString();
      text += ": cannot make object persistent (already persistent or unknown object).";
      Log(1, text.c_str());
    }
  });
  ForEachListPiece(m_exposedIds.GetCString(), [this](const Core::CCharString& piece) {
    if (!m_model->Expose(piece.GetCString())) {
      std::string text = piece.GetCString();
      text += ": cannot expose object (already exposed or unknown object).";
      Log(1, text.c_str());
    }
  });
}

bool CSkinModelFactory::Link() {
  bool result = true;
  // Has to come before any command runs, because commands look up ids in the outer model's
  // dictionary and would not find this model's objects there.
  if (m_outerModel != nullptr) result = AddObjectsToOuterModel() && result;

  // Each list is taken out before it runs: a command may queue further
  // commands (a collection's items are built while its count is set).
  Log(2, "Pre-Linking objects (managing dynamic collections)...");
  while (!m_preLinkCommands.empty()) {
    std::vector<std::unique_ptr<CLinkCommand>> commands;
    commands.swap(m_preLinkCommands);
    for (auto& command : commands) result = command->Execute() && result;
  }
  Log(2, "Setting up collections count...");
  {
    // Every collection takes its count before any builds its items, so
    // that what an item writes into a later collection's count (the next
    // of a chain) is not set back by that one's own.
    CSkinCollectionBase::CCountsHold hold;
    while (!m_collectionCountCommands.empty()) {
      std::vector<std::unique_ptr<Core::ICommand>> commands;
      commands.swap(m_collectionCountCommands);
      // The outcome of a count command is not part of Link's result, unlike that of the other two
      // queues.
      for (auto& command : commands) command->Execute();
    }
    // Released before the link commands start, so that they can find the items of the collections.
    hold.Release();
  }
  Log(2, "Linking objects...");
  while (!m_linkCommands.empty()) {
    std::vector<std::unique_ptr<CLinkCommand>> commands;
    commands.swap(m_linkCommands);
    // Execute comes first in the expression, so one failed connection does not stop the others
    // from being made.
    for (auto& command : commands) result = command->Execute() && result;
  }

  Log(2, "Storing objects information...");
  StoreObjectsInformation();
  // The host gets only a top-level model, after its connections are made and before it is enabled.
  if (m_outerModel == nullptr && m_scriptHost != nullptr) m_scriptHost->AttachModel(m_model);

  Log(2, "Cleaning...");
  // Must follow StoreObjectsInformation, which still reads the id lists cleared here.
  Reset();
  m_model->SetEnabled(true);
  return result;
}

// Also clears the pre-parse flag, so the next load records its references afresh. Constants,
// element states and references already in the exposure are kept.
void CSkinModelFactory::Reset() {
  m_persistentIds.Clear(true);
  m_exposedIds.Clear(true);
  m_preParsed = false;
  ClearCommands();
}

void CSkinModelFactory::ClearCommands() {
  m_preLinkCommands.clear();
  m_collectionCountCommands.clear();
  m_linkCommands.clear();
}

}  // namespace AppEngine
}  // namespace Pollux
