// Builds the objects a skin document's MODEL section declares into a skin
// model, as element handlers of the skin parser, in three phases:
//
// 1. Pre-parse: a pass whose handlers only record the ids the document
//    refers to in the model's exposure, so that only referenced objects are
//    created (the plug-in's own objects are bound between the two passes).
// 2. Parse: a pass whose handlers build each element's object at once; a
//    reference to another object by id becomes a deferred command.
// 3. Link: the end of MODEL runs the deferred commands (FOREACH sources,
//    collection counts, every other connection), records persistent and
//    exposed objects and enables the model.
//
// The handlers of the single elements are registered with the model element
// registry (ModelElementRegistry.h) by the code that builds them; the
// factory installs the registered set of a pass into its parser. The shared
// readers of descriptions and number formats live here too.
//
// Runs on the thread that parses; takes no lock.
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/events/Command.h"
#include "core/objects/NamedAttributes.h"
#include "core/system/MessageLog.h"
#include "core/text/CharString.h"
#include "dsp/descriptions/ObjectInfo.h"
#include "dsp/descriptions/ParamInfo.h"
#include "dsp/valuetext/ParamValueToText.h"
#include "skin/factory/ConnectCommands.h"
#include "skin/factory/ModelElementRegistry.h"
#include "skin/model/SkinModel.h"
#include "skin/parser/SkinParser.h"

namespace Pollux {
namespace AppEngine {

// An optional scripting host for the model (none is supplied in this
// system): a command per script text, and the finished model.
class IModelScriptHost {
 public:
  // A new command the caller owns, or null.
  virtual Core::ICommand* CreateScriptCommand(const char* id, const char* script) = 0;
  virtual void AttachModel(ISkinModel* model) = 0;
  virtual ~IModelScriptHost() = default;
};

class CSkinModelFactory {
 public:
  // Log, parser and model are required; nothing is owned.
  CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* model, ISkinModel* outerModel,
                    IModelScriptHost* scriptHost);
  CSkinModelFactory(const CSkinModelFactory&) = delete;
  CSkinModelFactory& operator=(const CSkinModelFactory&) = delete;
  virtual ~CSkinModelFactory();

  static const char* GetLanguageVersion() { return "1.9.1"; }

  // A collection item's model resolves ids and references through its
  // outer model.
  void SetOuterModel(ISkinModel* outerModel);
  // The model the next load builds into (a skin window's fresh model after
  // the last one was put aside); the outer model stays.
  void SetModel(ISkinModel* model) {
    m_model = model;
    SetOuterModel(m_outerModel);
  }

  // The pre-parse pass alone.
  bool PreParseFile(const char* path);
  bool PreParseText(const char* text);
  // The parse pass. With preParseFirst and no pre-parse run yet, the
  // pre-parse pass runs first, so that only referenced objects are built;
  // otherwise every declared object is built.
  bool ParseFile(const char* path, bool preParseFirst);
  bool ParseText(const char* text, bool preParseFirst);

  void RegisterPreParseHandlers();
  void RegisterParseHandlers();
  // Hands every constant to the parser as a variable.
  void DefineConstants();
  Containers::CNamedAttributes& GetConstants() { return m_constants; }

  // The start handler of MODEL: refresh times of the objects already in the
  // model, the model's id, the "alive" companion.
  bool BeginModel(const IConstNamedAttributes& attributes);
  // The link phase (the end handler of MODEL); false when a deferred
  // connection failed. The model is enabled in any case.
  bool Link();
  // Drops the id lists and every pending command unexecuted.
  void Reset();

  // Runs the handler registered for name in a pass; true when there is
  // none.
  bool RunStartHandler(EModelPass pass, const char* name, const IConstNamedAttributes& attributes);
  bool RunEndHandler(EModelPass pass, const char* name);

  // What element handlers work with.
  Core::IMessageLog* GetMessageLog() const { return m_log; }
  CSkinParser& GetParser() const { return *m_parser; }
  ISkinModel& GetModel() const { return *m_model; }
  ISkinModel* GetOuterModel() const { return m_outerModel; }
  IModelScriptHost* GetScriptHost() const { return m_scriptHost; }
  // Where deferred commands resolve ids, and where references are recorded:
  // the outer model's when there is one.
  ISkinDynamicObjectsDictionary& GetObjects() const { return *m_objects; }
  ISkinModelExposure& GetExposure() const { return *m_exposure; }
  bool IsPreParsed() const { return m_preParsed; }

  // Logs text as it stands, or after the current element's name.
  void Log(int type, const char* text) const;
  void LogForElement(int type, const char* text) const;

  // References: a text, or the value of an attribute when present.
  void AddReference(const char* id) { m_exposure->AddReference(id); }
  void AddReferencedIdFromAttribute(const IConstNamedAttributes& attributes, const char* name);
  // Every piece of a ';'-separated list (empty pieces too).
  void AddReferencedIdList(const char* ids);

  // Ids the link phase makes persistent or exposes.
  void AddPersistentId(const char* id);
  void AddExposedId(const char* id);
  // "persistent" and "exposed" equal to "true" record id.
  void RecordPersistentAndExposed(const IConstNamedAttributes& attributes, const char* id);

  // Deferred commands, owned from now on. Pre-link commands bind FOREACH
  // collections to their sources; collection count commands give every
  // collection its items; link commands make every other connection.
  void AddPreLinkCommand(CLinkCommand* command) { m_preLinkCommands.emplace_back(command); }
  void AddCollectionCountCommand(Core::ICommand* command) { m_collectionCountCommands.emplace_back(command); }
  void AddLinkCommand(CLinkCommand* command) { m_linkCommands.emplace_back(command); }
  // Shorthands queueing a link command that resolves id as I. The binding
  // lets go when the object it found leaves the model (ConnectCommands.h):
  // through the end given, or, without one, by disconnecting the target when
  // it can be (a link, a formula...).
  template <class T, class I, class U>
  void ConnectLater(T* target, void (U::*connect)(I*), const char* id) {
    ConnectLater(target, connect, id, CBindingEnd::Disconnecting(*m_model, target));
  }
  template <class T, class I, class U>
  void ConnectLater(T* target, void (U::*connect)(I*), const char* id, CBindingEnd end) {
    AddLinkCommand(new TConnectCommand<T, I>(*m_objects, target, connect, id, std::move(end)));
  }
  template <class T, class I, class U>
  void ConnectByRefLater(T* target, void (U::*connect)(I&), const char* id) {
    ConnectByRefLater(target, connect, id, CBindingEnd::Disconnecting(*m_model, target));
  }
  template <class T, class I, class U>
  void ConnectByRefLater(T* target, void (U::*connect)(I&), const char* id, CBindingEnd end) {
    AddLinkCommand(new TConnectByRefCommand<T, I>(*m_objects, target, connect, id, std::move(end)));
  }
  template <class T, class I, class U>
  void ConnectByRefWithIdLater(T* target, void (U::*connect)(const char*, I&), const char* id) {
    AddLinkCommand(new TConnectByRefWithIdCommand<T, I>(*m_objects, target, connect, id,
                                                        CBindingEnd::Disconnecting(*m_model, target)));
  }
  // The end of a binding whose binder goes with this factory's model.
  CBindingEnd MakeBindingEnd(std::function<void()> letGo) const { return CBindingEnd(*m_model, std::move(letGo)); }
  size_t GetPendingCommandCount() const {
    return m_preLinkCommands.size() + m_collectionCountCommands.size() + m_linkCommands.size();
  }

  // The two ends of a link or connection element (firstName, secondName:
  // "from" and "to", or "id1" and "id2"); an absent end reads as empty. An
  // empty end logs the element name followed by ": invalid " + kindWord +
  // ", missing " + the attribute + " attribute." (naming the second end when
  // it is empty, else the first) and gives false.
  bool ReadLinkEnds(const IConstNamedAttributes& attributes, const char* firstName, const char* secondName,
                    const char* kindWord, const char*& first, const char*& second) const;

  // The bounds of the skin being parsed: the parser's.
  const std::shared_ptr<CSkinBounds>& GetBounds() const { return m_parser->GetBounds(); }

  // State that element handlers keep per factory (pending collections and
  // the like), created default on first use and destroyed with the
  // factory.
  template <class S>
  S& GetElementState() {
    auto& slot = m_elementStates[std::type_index(typeid(S))];
    if (!slot) slot.reset(new TElementState<S>());
    return static_cast<TElementState<S>*>(slot.get())->state;
  }

  // Shared readers of the value elements.
  // Fills a parameter description from the attributes named prefix + base
  // name (prefix may be null); an enumeration registers its label string
  // under the element's id + prefix + ".enum_values".
  bool ReadParamInfoAttributes(DataModel::Objects::CParamInfo& info, const IConstNamedAttributes& attributes,
                               const char* prefix);
  // Name from prefix + "name", description text from prefix + "comment".
  bool ReadObjectInfoNameAndComment(DataModel::IObjectInfo& info, const IConstNamedAttributes& attributes,
                                    const char* prefix);
  // Number formatting: "value_format", "content", "value_suffix",
  // "drop_trailing_zeros", "significant_digits", "add_space_after_value".
  bool ReadValueFormatAttributes(DataModel::Objects::CParamValueToText& formatter,
                                 const IConstNamedAttributes& attributes) const;
  // "boolean" 0, "integer" and "enumeration" 1, anything else 2.
  static int ParseParamType(const IConstNamedAttributes& attributes, const char* name);
  // The value-curve code of a curve word; linear (6) for anything else.
  static int ParseValueCurve(const IConstNamedAttributes& attributes, const char* name);

 private:
  struct IElementState {
    virtual ~IElementState() = default;
  };
  template <class S>
  struct TElementState : IElementState {
    S state;
  };

  bool RunPreParse(const char* fileOrText, bool isFile);
  bool RunParse(const char* fileOrText, bool isFile, bool preParseFirst);
  void RegisterHandlers(EModelPass pass);
  void PublishAlive();
  void ApplyRefreshTimes(const IConstNamedAttributes& attributes);
  bool AddObjectsToOuterModel();
  void StoreObjectsInformation();
  void ClearCommands();

  std::vector<std::unique_ptr<CLinkCommand>> m_preLinkCommands;
  std::vector<std::unique_ptr<Core::ICommand>> m_collectionCountCommands;
  std::vector<std::unique_ptr<CLinkCommand>> m_linkCommands;
  Core::CCharString m_persistentIds;
  Core::CCharString m_exposedIds;
  Core::IMessageLog* m_log;
  CSkinParser* m_parser;
  ISkinModel* m_model;
  ISkinModel* m_outerModel = nullptr;
  IModelScriptHost* m_scriptHost;
  ISkinDynamicObjectsDictionary* m_objects = nullptr;
  ISkinModelExposure* m_exposure = nullptr;
  bool m_preParsed = false;
  Containers::CNamedAttributes m_constants;
  std::unordered_map<std::type_index, std::unique_ptr<IElementState>> m_elementStates;
};

}  // namespace AppEngine
}  // namespace Pollux
