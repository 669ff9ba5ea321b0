// The skin document parser. Skins are XML read through Xerces-C's SAX2
// reader; every element becomes a call of the handler registered for its
// name. Before an element reaches a handler the parser applies element
// definitions, substitutes variables into its attribute values, expands
// templates and diverts elements into recordings (TEMPLATE and REPEAT bodies,
// content recordings that handlers ask for). Every problem goes to the
// message log; a parse succeeds only when no handler, rule or included file
// failed and the reader reported no error.
//
// The reader never reaches outside the skin: files are read through the
// platform's file calls (regular files of at most kMaxFileSize only) and
// handed to Xerces as memory, external DTDs and entities are never loaded,
// entity expansion is bounded, elements nest at most kMaxElementDepth deep,
// includes may be confined to given folders, may not cycle and nest at most
// kMaxIncludeDepth deep, and replays nest at most kMaxReplayNesting deep.
// Everything else a run may make counts against the skin's bounds
// (SkinBounds.h): the elements it replays in one run, the text it
// substitutes and replays, the elements it hands to handlers.
//
// A parser is used by one thread at a time; separate parsers may run on
// separate threads at once.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/containers/DynamicVector.h"
#include "core/events/Command.h"
#include "core/objects/NamedAttributes.h"
#include "core/serialization/MemDataObject.h"
#include "core/serialization/Serializable.h"
#include "core/system/FileSystem.h"
#include "core/system/MessageLog.h"
#include "core/text/CharString.h"
#include "core/text/TextKeyMap.h"
#include "skin/attributes/VariableSubstitution.h"
#include "skin/bounds/SkinBounds.h"
#include "skin/preprocessor/DefineParser.h"
#include "skin/preprocessor/ScriptEngine.h"
#include "skin/templates/ParsedTemplate.h"
#include "skin/templates/TemplateParser.h"
#include "skin/parser/XercesSupport.h"

namespace Pollux {
namespace AppEngine {

using Containers::IConstNamedAttributes;

// Parts of an attribute name (and of a file-name insertion), joined in order;
// null entries count as empty.
using CNameParts = Core::TDynamicVector<const char*>;

class CSkinParser : public virtual IParserElementHandler {
 public:
  using StartCommand = Core::TIArgReturnCommand<bool, const IConstNamedAttributes&>;
  using EndCommand = Core::TIReturnCommand<bool>;

  // Instantiations of one template in progress inside one another.
  static const int kMaxTemplateRecursion = 256;
  // Replays in progress inside one another, of any template, their resumes
  // and REPEAT iterations together: each costs a few frames of stack, and a
  // parse may run on a thread with a 1 MiB stack. Above twice the per-template
  // limit, so that a cycle of two templates ends by that limit.
  static const int kMaxReplayNesting = 512;
  static const int kMaxIncludeDepth = 32;
  // Elements the readers deliver nested in one another, included files'
  // elements inside the including one: deeper nesting stops the run.
  static const int kMaxElementDepth = 256;
  // The largest skin file read.
  static const size_t kMaxFileSize = 16u * 1024u * 1024u;

  // The root folder and the current file, as saved state ("rootFilePath",
  // "currentFile").
  class CPublicState : public virtual Serialization::ISerializable {
   public:
    explicit CPublicState(CSkinParser* parser) : m_parser(parser) {}
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(Serialization::IReadDataStream& stream) override;

   private:
    CSkinParser* m_parser;
  };

  // What a parser that replays content another one recorded (a collection
  // item's) takes over from it: the public state. The replaying parser has
  // read no element, so until its own reader delivers one its current
  // element name is the element whose start handler runs, and its handlers'
  // lines do not begin with an empty name.
  class CRecordingOrigin {
   public:
    explicit CRecordingOrigin(CSkinParser& recording);
    void HandTo(CSkinParser& replaying);

   private:
    Serialization::CMemDataObject m_publicState;
  };

  // log is required and not owned; bounds, when given, are those the runs
  // count against (see SetBounds).
  explicit CSkinParser(Core::IMessageLog* log, std::shared_ptr<CSkinBounds> bounds = nullptr);
  ~CSkinParser() override;
  CSkinParser(const CSkinParser&) = delete;
  CSkinParser& operator=(const CSkinParser&) = delete;

  // Handler tables. The tables own their commands; one start and one end
  // handler per name, the last registration wins. A null name destroys the
  // command and returns false.
  void ResetElementHandlers();
  void ClearElementHandlers();
  bool AddStartElementHandler(const char* name, StartCommand* command);
  bool AddEndElementHandler(const char* name, EndCommand* command);
  void RemoveStartElementHandler(const char* name);
  void RemoveEndElementHandler(const char* name);
  template <class T, class U>
  bool AddStartElementMethod(const char* name, T* object, bool (U::*member)(const IConstNamedAttributes&)) {
    return AddStartElementHandler(name,
                                  new Core::TArgReturnCommand<T, bool, const IConstNamedAttributes&>(object, member));
  }
  template <class T, class U>
  bool AddEndElementMethod(const char* name, T* object, bool (U::*member)()) {
    return AddEndElementHandler(name, new Core::TReturnCommand<T, bool>(object, member));
  }

  // Confines INCLUDE and INCLUDE_ONCE to files below the folders given (once
  // "." and ".." are resolved; empty texts name no folder): any other include
  // is refused with an error, every include when no folder is given. Until
  // then, and after ClearIncludeConfinement, includes may name any file.
  void ConfineIncludesTo(const std::vector<std::string>& folders);
  void ClearIncludeConfinement();

  // The element every parsed file must have as its root; empty: no check.
  void SetRootElementName(const char* name) { m_rootElementName = name; }
  // Sets a preprocessor variable without any message (null or empty name:
  // nothing). Variables set before a parse are visible in it.
  void SetVariable(const char* name, const char* text);
  const char* GetVariable(const char* name) const { return m_variables.GetAttribute(name); }
  void SetScriptEngine(IScriptEngine* engine) { m_scriptEngine = engine; }
  void ClearFileExistsCache() { m_fileExistsCache.Clear(); }
  // The bounds the runs count against. Bounds handed over are shared by
  // every run (and with whoever else holds them) until others are handed;
  // without any (or after null) the parser makes bounds of its own with the
  // default limits, afresh for each run. Replays made outside a run count
  // against the bounds held then (made at that point when there are none).
  void SetBounds(std::shared_ptr<CSkinBounds> bounds);
  const std::shared_ptr<CSkinBounds>& GetBounds();
  // While it lives, the parser's runs count against fresh bounds of the same
  // limits as those held, then the bounds held before come back: for a
  // pre-parse pass, which builds nothing the skin keeps and must not spend
  // its bounds.
  class CScratchBounds {
   public:
    explicit CScratchBounds(CSkinParser& parser);
    ~CScratchBounds();
    CScratchBounds(const CScratchBounds&) = delete;
    CScratchBounds& operator=(const CScratchBounds&) = delete;

   private:
    CSkinParser& m_parser;
    std::shared_ptr<CSkinBounds> m_held;
    bool m_heldOwn;
  };

  // A parse run over a skin file, or over XML text in memory (null: false).
  // Includes of a text resolve against the working folder.
  bool ParseFile(const char* path);
  bool ParseText(const char* text);

  // Valid during a pass.
  const char* GetRootFolder() const { return m_rootFolder.GetCString(); }
  const char* GetCurrentFile() const { return m_currentFile.GetCString(); }
  // The element the reader delivered last (set before its start is
  // dispatched). Elements replayed from templates, REPEAT and recordings do
  // not change it, and a defined element keeps the name it was written with
  // (but see CRecordingOrigin).
  const char* GetCurrentElementName() const { return m_currentElementName.GetCString(); }
  // An id of the element whose start or end handler runs, unique over the
  // parser's life (0 when no element is open): a start handler and the end
  // handler of the same element see the same id, also when a template's
  // content separates them, and a nested element's id is larger.
  uint64_t GetCurrentElementId() const { return m_openElementIds.empty() ? 0 : m_openElementIds.back(); }
  int GetCurrentLine() const;
  int GetCurrentColumn() const;

  // Records the elements that follow (the children of the element being
  // handled) into a template instead of dispatching them; ignored while a
  // recording runs. Stop hands the template to the caller with the value
  // given at the start; null and 0 without a recording.
  void StartRecordingContent(int value);
  IParsedTemplate* StopRecordingContent(int& value);

  // Cached file-existence test; null or empty paths are missing.
  bool FileExists(const char* path);

  // Path lookups against the root folder. Each returns a new text that the
  // caller frees with delete[], or null.
  // name + suffix resolved; else name resolved with insertion put before
  // its extension.
  char* GetPathAttributeVariant(const IConstNamedAttributes& source, const char* name, const char* suffix,
                                const char* insertion);
  // The attribute named by all parts joined, resolved.
  char* GetJoinedPathAttribute(const IConstNamedAttributes& source, const CNameParts& parts);
  // From the longest leading run of parts that names an attribute down to
  // the first part: that attribute's path with the remaining parts inserted
  // before its extension, when such a file exists.
  char* FindExistingPathVariant(const IConstNamedAttributes& source, const CNameParts& parts);
  // The attribute of all parts joined when present; otherwise the first
  // existing variant of all parts, then of fewer and fewer leading parts.
  char* FindImagePath(const IConstNamedAttributes& source, const CNameParts& parts);
  // A companion file (a mask) of an image named by parts.
  char* FindCompanionImagePath(const IConstNamedAttributes& source, const CNameParts& parts,
                               const CNameParts& companionParts);

  // Element dispatch; also the target of template replays.
  bool StartElement(const char* name, Containers::INamedAttributes& attributes) override;
  bool EndElement(const char* name) override;
  void SubstituteParameters(const char* name, const IConstNamedAttributes& parameters,
                            Containers::INamedAttributes& attributes) override;

  CPublicState& GetPublicState() { return m_publicState; }

  // Reads an integer attribute that may hold a constant formula (an integer
  // text is taken as it is; a formula's value is truncated toward zero and
  // saturated to the int range). A missing or empty attribute leaves value
  // unchanged. An invalid formula is logged with the current line; false.
  bool ParseIntOrFormula(const IConstNamedAttributes& attributes, const char* name, int& value);

  // The line every formula of a skin that does not compile is said with:
  // the prefix (an id or a line), then ":'", the formula and "' is an
  // invalid formula.".
  static Core::CCharString DescribeInvalidFormula(const char* prefix, const char* formula);

 private:
  class CReaderEvents;
  friend class CReaderEvents;
  struct LocalVariable {
    int depth;
    Core::CCharString name;
  };

  // Parse run and file parse.
  bool BeginRun();
  void EndRun();
  bool ParseOneFile(const char* path);
  void LogFileRefusal(const char* path, CoreUtilities::EFileCheck check);
  bool ParseBuffer(const char* bytes, size_t size, const char* identifier);
  void OnReaderStartElement(const char* name, Containers::INamedAttributes& attributes);
  void OnReaderProblem(int type, const char* format, int line, const char* message);
  // Element dispatch. A replay recurses through DispatchStart, DispatchNormalStart,
  // InstantiateTemplate, DispatchEnd and ResumeTemplateInstance; the rest is
  // kept out of their frames.
  bool DispatchStart(const char* name, Containers::INamedAttributes& attributes);
  bool DispatchNormalStart(const char* name, Containers::INamedAttributes& attributes);
  bool DispatchDefinition(const char* name, Containers::INamedAttributes& attributes);
  bool AcceptRootElement(const char* name);
  // An element of a defined name, dispatched under the element its
  // definitions stand for, or skipped when they lead too far.
  bool DispatchDefinedStart(const char* name, Containers::INamedAttributes& attributes);
  bool InstantiateTemplate(CTemplateRootNode& found, const char* name, Containers::INamedAttributes& attributes);
  StartCommand* FindStartHandler(const char* name);
  bool DispatchEnd(const char* name);
  EndCommand* FindEndHandler(const char* name);
  void DispatchDefinedEnd(const char* name);
  bool ResumeTemplateInstance(const char* name);
  void PushTemplateInstance(IParsedTemplateInstance* instance);
  // The top of the template instance stack, removed; null when empty.
  IParsedTemplateInstance* PopTemplateInstance();
  // An element dispatched to the handlers opens (one level deeper, a new id)
  // before its start handler runs and closes after its end handler ran.
  void OpenElement();
  void CloseElement();
  // Counts one replayed element or REPEAT iteration (name: what is
  // replayed) against the run's bound and the skin's; false once the run
  // has been stopped.
  bool ConsumeReplayBudget(const char* name);
  // Counts an element handed to its handler against the skin's bounds;
  // false, the run stopped, past them.
  bool ChargeElement(const char* name);
  // Stops the run after the bound was passed: the line (empty: none)
  // logged as an error, and the bounds exhausted.
  void StopRun(ESkinBound bound, const std::string& line);
  // Stops the run and exhausts the bounds after a bound was passed: the
  // refusal of what (by the element name) said unless another parser of the
  // skin exhausted them before.
  void StopExhausted(CSkinBounds& bounds, ESkinBound bound, const char* name, const char* what);
  // False, with the error logged against name, when one more replay would
  // nest deeper than kMaxReplayNesting.
  bool CanNestReplay(const char* name);
  // Substitutes source's texts into the attributes of the element name
  // within the substitution budget; past it, false and the run stopped.
  bool SubstituteWithinBudget(const IConstNamedAttributes& source, const char* name,
                              Containers::INamedAttributes& attributes);
  void Log(int type, const char* text) { m_log->AddMessage(type, text, 0); }

  // Preprocessor handlers.
  void RegisterPreprocessorHandlers();
  // False, with the refusal logged, for an include outside the include folders.
  bool IsIncludeAllowed(const char* path);
  bool OnInclude(const IConstNamedAttributes& attributes);
  bool OnIncludeOnce(const IConstNamedAttributes& attributes);
  bool OnDefineStart(const IConstNamedAttributes& attributes);
  bool OnDefineEnd();
  bool OnUndefineStart(const IConstNamedAttributes& attributes);
  bool OnUndefineEnd();
  bool OnTemplateStart(const IConstNamedAttributes& attributes);
  bool OnTemplateEnd();
  bool OnVariable(const IConstNamedAttributes& attributes);
  bool OnLocalVariable(const IConstNamedAttributes& attributes);
  bool OnRepeatStart(const IConstNamedAttributes& attributes);
  bool OnRepeatEnd();
  class CRepeatReplay;
  // Ends the REPEAT recording: its replay, or null without a body.
  CRepeatReplay* TakeRepeat();
  bool OnScript(const IConstNamedAttributes& attributes);
  void RemoveExpiredLocalVariables();
  void ResetRepeatState();

  char* FindExistingPathVariant(const IConstNamedAttributes& source, const char* const* parts, int count);

  Core::IMessageLog* m_log;
  bool m_success = true;
  Core::CCharString m_currentElementName;
  // Replaying another parser's recording, and no element read since: the
  // current element name follows the elements handed to their handlers.
  bool m_nameHandledElements = false;
  bool m_rootElementSeen = false;
  CoreUtilities::TTextKeyMap<bool> m_fileExistsCache;
  CoreUtilities::TTextKeyMap<std::unique_ptr<StartCommand>> m_startHandlers;
  CoreUtilities::TTextKeyMap<std::unique_ptr<EndCommand>> m_endHandlers;
  CDefineParser m_defines;
  CTemplateParser m_templates;
  CTemplateParser m_repeatTemplates;
  int m_repeatCount = 0;
  int m_repeatStart = 0;
  Core::CCharString m_repeatIndexList;
  Core::CCharString m_repeatIndexName;
  bool m_repeatRecording = false;
  std::unique_ptr<CTemplateParser> m_contentRecorder;
  int m_recorderValue = 0;
  int m_recorderNesting = 0;
  bool m_defineMode = false;
  bool m_undefineMode = false;
  bool m_templateMode = false;
  CReaderEvents* m_currentReader = nullptr;  // the reader of the file being read
  Containers::CNamedAttributes m_variables;
  Core::CCharString m_rootElementName;
  Core::CCharString m_currentFile;
  Core::CCharString m_rootFolder;
  std::set<Core::CCharString> m_includedOnce;
  bool m_includesConfined = false;
  std::vector<Core::CCharString> m_includeFolders;
  std::vector<std::string> m_openFiles;  // files being read, outermost first, folded to lower case
  std::vector<std::unique_ptr<IParsedTemplateInstance>> m_templateInstances;  // entries may be null
  std::vector<LocalVariable> m_localVariables;
  int m_depth = 0;
  std::vector<uint64_t> m_openElementIds;  // of the elements open in the dispatch, outermost first
  uint64_t m_lastElementId = 0;
  int m_readerDepth = 0;    // elements open in the readers, across includes
  int m_replayNesting = 0;  // instantiations, resumes and REPEAT iterations in progress, nested
  IScriptEngine* m_scriptEngine = nullptr;
  CPublicState m_publicState;
  bool m_inRun = false;
  std::unique_ptr<CXercesPlatformHold> m_platform;  // during a parse run
  std::shared_ptr<CSkinBounds> m_bounds;            // null until handed or needed
  bool m_ownBounds = true;                          // made by the parser, afresh for each run
  long long m_replayed = 0;
  bool m_stopped = false;
};

}  // namespace AppEngine
}  // namespace Pollux
