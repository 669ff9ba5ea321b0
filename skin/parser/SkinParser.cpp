/*
 * Reads skin XML with a Xerces SAX2 reader and turns its events into calls of the registered start
 * and end handlers. ParseFile and ParseText enclose a run in BeginRun and EndRun; ParseOneFile
 * checks and loads a file, and ParseBuffer feeds the bytes to the reader, whose callbacks lead to
 * DispatchStart and DispatchEnd. There the parser's modes decide whether an element is recorded,
 * defined, replaced by a template or handled. Replayed recordings enter through StartElement and
 * EndElement and are charged to the skin's bounds. Passing a bound sets m_stopped, which ends both
 * reading and replaying.
 */
#include "skin/parser/SkinParser.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <wincrt.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "core/serialization/DataStream.h"
#include "core/system/CompilerHints.h"
#include "core/system/FileSystem.h"
#include "core/system/Paths.h"
#include "skin/attributes/VariableSubstitution.h"
#include "skin/parser/XMLNamedAttributes.h"
#include "skin/parser/XercesSupport.h"

namespace Pollux {
namespace AppEngine {

namespace XC = XERCES_CPP_NAMESPACE;
using CoreUtilities::EFileCheck;
using CoreUtilities::EReadFileResult;

namespace {

// Entity references one document may expand; far beyond any skin.
const XMLSize_t kEntityExpansionLimit = 10000;

// Makes the key by which open files are compared, so "Skin.xml" and "SKIN.XML" count as one file.
// Only the letters A to Z are folded; all other bytes stay as they are.
std::string FoldedPath(const Core::CCharString& path) {
  std::string folded(path.GetCString());
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

Core::CCharString Concat(const char* a, const char* b, const char* c = nullptr) {
  Core::CCharString text(a);
  text.Append(b, false);
  text.Append(c, false);
  return text;
}

// Messages of the element dispatch, built out of line (see DispatchStart).
POLLUX_NOINLINE void LogJoined(Core::IMessageLog* log, int type, const char* a, const char* b,
                               const char* c = nullptr) {
  log->AddMessage(type, Concat(a, b, c).GetCString(), 0);
}

POLLUX_NOINLINE void LogNestingTooDeep(Core::IMessageLog* log, const char* name, int limit) {
  Core::CCharString message;
  message.Format("%s: templates and REPEAT bodies replayed inside one another are nested more than %d deep.", name,
                 limit);
  log->AddMessage(Core::IMessageLog::kError, message.GetCString(), 0);
}

}  // namespace

// The reader's callbacks, handed on to the parser.
class CSkinParser::CReaderEvents : public XC::DefaultHandler {
 public:
  explicit CReaderEvents(CSkinParser* parser) : m_parser(parser) {}

  // The locator belongs to the reader and is valid only while it parses, which is why positions
  // are asked for through m_currentReader during a run.
  void setDocumentLocator(const XC::Locator* const locator) override { m_locator = locator; }

  void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                    const XC::Attributes& attributes) override {
    Core::CCharString name;
    TranscodeFromXML(qname, name);
    CXMLNamedAttributes named;
    for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
      named.AddAttribute(attributes.getQName(i), attributes.getValue(i));
    }
    m_parser->OnReaderStartElement(name.GetCString(), named);
  }

  void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname) override {
    // After a stop the reader may still deliver ends before its loop notices; they are dropped, as
    // OnReaderStartElement drops the starts, so no handler runs for them.
    if (m_parser->m_stopped) return;
    --m_parser->m_readerDepth;
    Core::CCharString name;
    TranscodeFromXML(qname, name);
    m_parser->DispatchEnd(name.GetCString());
  }

  void warning(const XC::SAXParseException& problem) override { Report(Core::IMessageLog::kWarning, "%d: ", problem); }
  void error(const XC::SAXParseException& problem) override { Report(Core::IMessageLog::kError, "line %d: ", problem); }
  void fatalError(const XC::SAXParseException& problem) override {
    Report(Core::IMessageLog::kError, "Fatal error line %d: ", problem);
  }

  // External entities and DTDs are never fetched.
  XC::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override { return nullptr; }

  int GetLine() const { return m_locator != nullptr ? Clamp(m_locator->getLineNumber()) : 0; }
  int GetColumn() const { return m_locator != nullptr ? Clamp(m_locator->getColumnNumber()) : 0; }

 private:
  // The reader's positions have a wider type than int; a larger value becomes INT_MAX instead of
  // wrapping to a negative line.
  static int Clamp(XMLFileLoc value) { return value > XMLFileLoc(INT_MAX) ? INT_MAX : static_cast<int>(value); }

  void Report(int type, const char* format, const XC::SAXParseException& problem) {
    Core::CCharString message;
    TranscodeFromXML(problem.getMessage(), message);
    m_parser->OnReaderProblem(type, format, Clamp(problem.getLineNumber()), message.GetCString());
  }

  CSkinParser* m_parser;
  const XC::Locator* m_locator = nullptr;
};

// Both strings are written even if the first one fails.
bool CSkinParser::CPublicState::Serialize(Serialization::IWriteDataStream& stream) const {
  const bool rootWritten = stream.WriteString("rootFilePath", m_parser->GetRootFolder());
  return stream.WriteString("currentFile", m_parser->GetCurrentFile()) && rootWritten;
}

// Each path is replaced only when its own read succeeds, so a missing key leaves the current one
// in place. An incremental reader may lack both and the result is still true.
bool CSkinParser::CPublicState::DeSerialize(Serialization::IReadDataStream& stream) {
  char* text = nullptr;
  const bool rootRead = stream.ReadString("rootFilePath", text);
  if (rootRead) m_parser->m_rootFolder.Attach(text);
  text = nullptr;
  const bool fileRead = stream.ReadString("currentFile", text);
  if (fileRead) m_parser->m_currentFile.Attach(text);
  return (rootRead && fileRead) || stream.IsIncremental();
}

// Keeps the root folder and current file as they are now, because by the time the recording is
// replayed the recording parser may have moved on to another file.
CSkinParser::CRecordingOrigin::CRecordingOrigin(CSkinParser& recording) {
  recording.GetPublicState().Serialize(m_publicState);
}

// Gives the replaying parser the paths the recording was made under. The flag makes
// DispatchNormalStart name each handled element, until the parser reads an element of its own.
void CSkinParser::CRecordingOrigin::HandTo(CSkinParser& replaying) {
  replaying.GetPublicState().DeSerialize(m_publicState);
  replaying.m_nameHandledElements = true;
}

CSkinParser::CSkinParser(Core::IMessageLog* log, std::shared_ptr<CSkinBounds> bounds)
    : m_log(log),
      m_defines(log),
      m_templates(log, "TEMPLATE", "TEMPLATE_INNER_CONTENT"),
      m_repeatTemplates(log, "REPEAT", ""),
      m_publicState(this) {
  SetBounds(std::move(bounds));
  RegisterPreprocessorHandlers();
}

// Without bounds from outside the parser uses its own, which BeginRun renews for each run. Bounds
// that are passed in are kept from run to run, so that several parsers of one skin draw on the
// same budget.
void CSkinParser::SetBounds(std::shared_ptr<CSkinBounds> bounds) {
  m_ownBounds = !bounds;
  m_bounds = std::move(bounds);
}

const std::shared_ptr<CSkinBounds>& CSkinParser::GetBounds() {
  if (!m_bounds) m_bounds = std::make_shared<CSkinBounds>(SSkinLimits(), m_log);
  return m_bounds;
}

// While this object lives the parser charges fresh bounds with the same limits, and the held ones
// are not used up. Clearing m_ownBounds keeps a run begun in the meantime from replacing the
// scratch bounds; the destructor restores both fields.
CSkinParser::CScratchBounds::CScratchBounds(CSkinParser& parser)
    : m_parser(parser), m_held(parser.m_bounds), m_heldOwn(parser.m_ownBounds) {
  parser.m_bounds = std::make_shared<CSkinBounds>(m_held ? m_held->GetLimits() : SSkinLimits(), parser.m_log);
  parser.m_ownBounds = false;
}

CSkinParser::CScratchBounds::~CScratchBounds() {
  m_parser.m_bounds = std::move(m_held);
  m_parser.m_ownBounds = m_heldOwn;
}

CSkinParser::~CSkinParser() {
  // Pending replays refer to the templates: they go first.
  m_templateInstances.clear();
}

// Leaves the parser with the preprocessor handlers alone, whereas ClearElementHandlers by itself
// leaves none at all.
void CSkinParser::ResetElementHandlers() {
  ClearElementHandlers();
  RegisterPreprocessorHandlers();
}

void CSkinParser::ClearElementHandlers() {
  m_startHandlers.Clear();
  m_endHandlers.Clear();
}

// Takes ownership of command in every case: with a null name it is destroyed and false returned.
// The old entry is erased first so that a later registration replaces an earlier one.
bool CSkinParser::AddStartElementHandler(const char* name, StartCommand* command) {
  std::unique_ptr<StartCommand> owned(command);
  if (name == nullptr) return false;
  m_startHandlers.Erase(name);
  m_startHandlers.Insert(name, std::move(owned));
  return true;
}

bool CSkinParser::AddEndElementHandler(const char* name, EndCommand* command) {
  std::unique_ptr<EndCommand> owned(command);
  if (name == nullptr) return false;
  m_endHandlers.Erase(name);
  m_endHandlers.Insert(name, std::move(owned));
  return true;
}

void CSkinParser::RemoveStartElementHandler(const char* name) {
  if (name != nullptr) m_startHandlers.Erase(name);
}

void CSkinParser::RemoveEndElementHandler(const char* name) {
  if (name != nullptr) m_endHandlers.Erase(name);
}

// The flag is separate from the list: with no folders, or only empty names, confinement is still
// on, which differs from the state after ClearIncludeConfinement.
void CSkinParser::ConfineIncludesTo(const std::vector<std::string>& folders) {
  m_includesConfined = true;
  m_includeFolders.clear();
  for (const std::string& folder : folders) {
    if (!folder.empty()) m_includeFolders.emplace_back(folder.c_str());
  }
}

void CSkinParser::ClearIncludeConfinement() {
  m_includesConfined = false;
  m_includeFolders.clear();
}

// BeginRun leaves the variables alone and EndRun clears them, so variables set before a run hold
// for that run only and must be set again for the next.
void CSkinParser::SetVariable(const char* name, const char* text) {
  if (name == nullptr || *name == '\0') return;
  m_variables.SetAttribute(name, text);
}

int CSkinParser::GetCurrentLine() const { return m_currentReader != nullptr ? m_currentReader->GetLine() : 0; }

int CSkinParser::GetCurrentColumn() const { return m_currentReader != nullptr ? m_currentReader->GetColumn() : 0; }

// Negative answers are cached too, under the path exactly as written. Neither BeginRun nor EndRun
// empties this cache.
bool CSkinParser::FileExists(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  if (const bool* cached = m_fileExistsCache.Find(path)) return *cached;
  const bool exists = CoreUtilities::FileExists(path);
  m_fileExistsCache.Insert(path, bool(exists));
  return exists;
}

// Parse runs

bool CSkinParser::BeginRun() {
  // Set before anything can fail; the callers therefore call EndRun even when BeginRun returns
  // false.
  m_inRun = true;
  // Xerces has to be initialised before any of its objects is created, and this hold keeps it so
  // until the end of EndRun.
  m_platform.reset(new CXercesPlatformHold);
  const bool ready = m_platform->IsStarted();
  if (!ready) Log(Core::IMessageLog::kError, "Unknown internal error");
  m_repeatTemplates.ClearTemplates();
  ResetRepeatState();
  m_includedOnce.clear();
  m_openFiles.clear();
  m_rootElementSeen = false;
  m_defineMode = m_undefineMode = m_templateMode = false;
  m_depth = 0;
  m_openElementIds.clear();
  m_replayNesting = 0;
  m_readerDepth = 0;
  m_replayed = 0;
  // Own bounds start afresh with each run, while shared ones keep what earlier runs and other
  // parsers have already charged.
  if (m_ownBounds) m_bounds = std::make_shared<CSkinBounds>(SSkinLimits(), m_log);
  m_stopped = false;
  m_success = true;
  return ready;
}

void CSkinParser::EndRun() {
  // Pending replays refer to the templates cleared below, so they have to go first.
  m_templateInstances.clear();
  m_contentRecorder.reset();
  m_recorderNesting = 0;
  m_recorderValue = 0;
  // Definitions, templates and variables are cleared here but not in BeginRun: what a caller
  // prepares before a run is available in it and gone afterwards.
  m_defines.ClearDefinitions();
  m_templates.ClearTemplates();
  m_repeatTemplates.ClearTemplates();
  ResetRepeatState();
  m_variables.Clear();
  m_localVariables.clear();
  m_includedOnce.clear();
  m_openFiles.clear();
  m_rootElementSeen = false;
  m_defineMode = m_undefineMode = m_templateMode = false;
  m_rootFolder.Clear(true);
  m_depth = 0;
  m_openElementIds.clear();
  m_replayNesting = 0;
  m_readerDepth = 0;
  m_currentReader = nullptr;
  m_replayed = 0;
  m_stopped = false;
  m_inRun = false;
  // Released last, once nothing of the run needs the XML library any more.
  m_platform.reset();
}

bool CSkinParser::ParseFile(const char* path) {
  if (m_inRun) return false;  // a handler cannot start a second run on its own parser
  if (path == nullptr) path = "";
  if (!BeginRun()) {
    EndRun();
    return false;
  }
  Core::CCharString normalized(path);
  CoreUtilities::NormalizePath(normalized);
  // Has to follow BeginRun and precede the parse: messages give file paths relative to this
  // folder, and EndRun clears it.
  m_rootFolder.Attach(CoreUtilities::GetPathFolder(normalized));
  const bool result = ParseOneFile(path);
  EndRun();
  return result;
}

bool CSkinParser::ParseText(const char* text) {
  if (m_inRun) return false;
  bool result = false;
  // A null text gives false, but EndRun still follows because BeginRun has already marked the run
  // as active.
  if (BeginRun() && text != nullptr) result = ParseBuffer(text, std::strlen(text), "");
  EndRun();
  return result;
}

bool CSkinParser::ParseOneFile(const char* path) {
  // Includes call this method again from within a handler, so the file and reader of the outer
  // level are saved here and put back at the end, whatever the outcome.
  const Core::CCharString savedFile(m_currentFile);
  CReaderEvents* const savedReader = m_currentReader;
  m_currentFile = path;
  CoreUtilities::NormalizePath(m_currentFile);
  const std::string key = FoldedPath(m_currentFile);
  bool result = false;
  std::string bytes;
  EFileCheck check = EFileCheck::kMissing;
  if (!FileExists(path)) {
    check = CoreUtilities::CheckRegularFile(path, kMaxFileSize);
    // A link whose target is gone gets its own message. Any other result of the check is reported
    // as a missing file, in line with the answer of FileExists.
    LogFileRefusal(path, check == EFileCheck::kDanglingLink ? check : EFileCheck::kMissing);
  } else if (std::find(m_openFiles.begin(), m_openFiles.end(), key) != m_openFiles.end()) {
    Log(Core::IMessageLog::kError, Concat(path, ": include refused, the file is already being read").GetCString());
  } else if (static_cast<int>(m_openFiles.size()) >= kMaxIncludeDepth) {
    Log(Core::IMessageLog::kError, Concat(path, ": include refused, includes are nested too deeply").GetCString());
  } else if ((check = CoreUtilities::CheckRegularFile(path, kMaxFileSize)) != EFileCheck::kRegular) {
    // A pipe or a device could keep the reader waiting or reading for ever.
    LogFileRefusal(path, check);
  } else if (CoreUtilities::ReadRegularFile(path, kMaxFileSize, bytes) != EReadFileResult::kRead) {
    Log(Core::IMessageLog::kError, Concat(path, ": file cannot be read").GetCString());
  } else {
    // A file is listed only while it is being read: it may be included twice in a row, but a.xml
    // including b.xml including A.XML is refused at the third step. The root file is on the list
    // too and uses one of the kMaxIncludeDepth places.
    m_openFiles.push_back(key);
    result = ParseBuffer(bytes.data(), bytes.size(), m_currentFile.GetCString());
    m_openFiles.pop_back();
  }
  m_currentFile = savedFile;
  m_currentReader = savedReader;
  return result;
}

void CSkinParser::LogFileRefusal(const char* path, CoreUtilities::EFileCheck check) {
  const std::string reason = CoreUtilities::DescribeFileCheck(check, kMaxFileSize);
  Log(Core::IMessageLog::kError, Concat(path, ": ", reason.c_str()).GetCString());
}

bool CSkinParser::ParseBuffer(const char* bytes, size_t size, const char* identifier) {
  CReaderEvents* const savedReader = m_currentReader;
  CReaderEvents events(this);
  XC::SecurityManager security;
  // Nested entities multiply: five levels of ten references each come to over 100000 expansions,
  // far past the limit, from a few lines of text.
  security.setEntityExpansionLimit(kEntityExpansionLimit);
  const std::vector<XMLCh> id = TranscodeToXML(identifier);
  bool result = false;
  // Whatever is thrown inside this block, by the reader or by a handler it calls, ends here as a
  // log line and a false result, so the state saved by the callers is still restored.
  try {
    std::unique_ptr<XC::SAX2XMLReader> reader(XC::XMLReaderFactory::createXMLReader());
    // Skins are only required to be well-formed: no DTD or schema validation takes place, and no
    // external DTD is loaded.
    reader->setFeature(XC::XMLUni::fgSAX2CoreValidation, false);
    reader->setFeature(XC::XMLUni::fgXercesSchema, false);
    reader->setFeature(XC::XMLUni::fgXercesLoadExternalDTD, false);
    // Gives the null returned by resolveEntity its effect. Without this feature the reader would
    // answer a null by opening the external entity itself.
    reader->setFeature(XC::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader->setProperty(XC::XMLUni::fgXercesSecurityManager, &security);
    reader->setContentHandler(&events);
    reader->setErrorHandler(&events);
    reader->setEntityResolver(&events);
    // The source does not adopt the bytes (last argument false), so the caller's buffer must
    // outlive the parse.
    XC::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes), size, id.data(), false);
    m_currentReader = &events;
    // The document is scanned piece by piece instead of in one call, so that m_stopped can be
    // checked between the pieces and end the reading early.
    XC::XMLPScanToken token;
    bool more = reader->parseFirst(source, token);
    while (more && !m_stopped) more = reader->parseNext(token);
    // Only a scan broken off by m_stopped still has more to read; it must be closed explicitly
    // before the reader goes away.
    if (more) reader->parseReset(token);
    // m_success covers the whole run, so an include without errors of its own still returns false
    // if something failed before it.
    result = m_success;
  } catch (const XC::OutOfMemoryException&) {
    Log(Core::IMessageLog::kError, "Out of memory");
  } catch (const XC::XMLException&) {
    Log(Core::IMessageLog::kError, "Internal error");
  } catch (...) {
    Log(Core::IMessageLog::kError, "Internal error");
  }
  // events lives on this stack frame, so the pointer must not outlast it; GetCurrentLine and
  // GetCurrentColumn then answer for the outer file again.
  m_currentReader = savedReader;
  return result;
}

// Reader events

void CSkinParser::OnReaderStartElement(const char* name, Containers::INamedAttributes& attributes) {
  if (m_stopped) return;
  // The reader's own work per element grows with the nesting: a document
  // nested without bound would keep it busy for minutes.
  if (++m_readerDepth > kMaxElementDepth) {
    m_stopped = true;
    m_success = false;
    Core::CCharString message;
    message.Format("line %d: elements nested more than %d deep; the skin is not read further", GetCurrentLine(),
                   kMaxElementDepth);
    Log(Core::IMessageLog::kError, message.GetCString());
    return;
  }
  // Messages now name the element just read. Clearing the flag ends what HandTo switched on, so
  // elements replayed below this one do not take over the name.
  m_currentElementName = name;
  m_nameHandledElements = false;
  DispatchStart(name, attributes);
}

void CSkinParser::OnReaderProblem(int type, const char* format, int line, const char* message) {
  Core::CCharString file(m_currentFile);
  CoreUtilities::MakePathRelative(file, m_rootFolder.GetCString());
  Core::CCharString text;
  text.Format(format, line);
  text.Append(message, false);
  text.Append(" (", false);
  text.AppendString(file, false);
  text.Append(")", false);
  Log(type, text.GetCString());
  if (type == Core::IMessageLog::kError) m_success = false;
}

// Dispatch

bool CSkinParser::StartElement(const char* name, Containers::INamedAttributes& attributes) {
  // Replays enter here while the reader calls DispatchStart directly, so only replayed elements
  // use up the replay budget.
  if (!ConsumeReplayBudget(name)) return false;
  return DispatchStart(name, attributes);
}

// An end is not charged, because its start already was.
bool CSkinParser::EndElement(const char* name) {
  if (m_stopped) return false;
  return DispatchEnd(name);
}

bool CSkinParser::ConsumeReplayBudget(const char* name) {
  if (m_stopped) return false;
  CSkinBounds& bounds = *GetBounds();
  // Two bounds apply: this one counts the replays of the current run, and ChargeReplay below
  // counts those of all parsers sharing the bounds. With a limit of 1000 the 1000th replay passes
  // and the next stops the run.
  if (++m_replayed > bounds.GetLimits().replaysPerRun) {
    StopExhausted(bounds, ESkinBound::kReplays, name, "the replayed element");
    return false;
  }
  if (bounds.ChargeReplay()) return true;
  StopExhausted(bounds, ESkinBound::kSkinReplays, name, "the replayed element");
  return false;
}

// An empty line means the reason has already been logged. Marking the bounds exhausted passes the
// stop on to the other parsers that share them.
void CSkinParser::StopRun(ESkinBound bound, const std::string& line) {
  m_stopped = true;
  m_success = false;
  if (!line.empty()) Log(Core::IMessageLog::kError, line.c_str());
  GetBounds()->SetExhausted(bound, line);
}

POLLUX_NOINLINE void CSkinParser::StopExhausted(CSkinBounds& bounds, ESkinBound bound, const char* name,
                                                const char* what) {
  // Passed here, or by another parser of the skin before (it said so).
  const bool passedHere = !bounds.IsExhausted();
  // passedHere has to be worked out before this call, because StopRun marks the bounds exhausted
  // itself and the reason would then go unlogged.
  StopRun(bound, passedHere ? bounds.DescribeRefusal(bound, name, what, "skin parsing stopped") : std::string());
}

POLLUX_NOINLINE bool CSkinParser::ChargeElement(const char* name) {
  CSkinBounds& bounds = *GetBounds();
  if (bounds.ChargeElement()) return true;
  StopExhausted(bounds, ESkinBound::kElements, name, "the element");
  return false;
}

void CSkinParser::SubstituteParameters(const char* name, const IConstNamedAttributes& parameters,
                                       Containers::INamedAttributes& attributes) {
  if (m_stopped) return;
  // The values the replay copied, as recorded.
  uint64_t copied = 0;
  {
    // Counts the bytes of the values before substitution, names not included: "12" and "knob" add
    // up to 6. The block ends the iterator's life before the attributes are rewritten.
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(attributes.CreateValuesIterator());
    for (values->Reset(); !values->IsDone(); values->Next()) copied += std::strlen(values->GetValue());
  }
  CSkinBounds& bounds = *GetBounds();
  if (!bounds.ChargeReplayedText(copied)) {
    StopExhausted(bounds, ESkinBound::kReplayedText, name, "the text of a replayed element");
    return;
  }
  SubstituteWithinBudget(parameters, name, attributes);
}

// Replaces the '$' variables and returns true only if the budget lasted. On false the run is
// stopped, so callers can return at once without keeping the element counts balanced.
POLLUX_NOINLINE bool CSkinParser::SubstituteWithinBudget(const IConstNamedAttributes& source, const char* name,
                                                         Containers::INamedAttributes& attributes) {
  CSkinBounds& bounds = *GetBounds();
  CSubstitutionBudget& budget = bounds.GetSubstitution();
  // Noted before substituting, to tell a budget used up by another parser, whose message is
  // already out, from one that runs out here and needs a message.
  const bool exhaustedBefore = budget.IsExhausted() || bounds.IsExhausted();
  if (!exhaustedBefore) SubstituteAttributeVariables(source, attributes, '$', &budget);
  if (!exhaustedBefore && !budget.IsExhausted()) return true;
  if (m_stopped) return false;
  if (exhaustedBefore) {
    // Another parser of the skin passed a bound and said so.
    StopRun(ESkinBound::kSubstitutedText, std::string());
  } else if (budget.WasValueTooLong()) {
    const std::string what = "the value of '" + budget.GetRefusedAttribute() + "'";
    StopRun(ESkinBound::kSubstitutedValue,
            bounds.DescribeRefusal(ESkinBound::kSubstitutedValue, name, what.c_str(), "skin parsing stopped"));
  } else {
    StopRun(ESkinBound::kSubstitutedText,
            bounds.DescribeRefusal(ESkinBound::kSubstitutedText, name, "substituted text", "skin parsing stopped"));
  }
  return false;
}

void CSkinParser::OpenElement() {
  ++m_depth;
  // The ids go on rising from run to run, so two elements that follow each other at the same depth
  // can still be told apart.
  m_openElementIds.push_back(++m_lastElementId);
}

void CSkinParser::CloseElement() {
  --m_depth;
  if (!m_openElementIds.empty()) m_openElementIds.pop_back();
}

// Only tests the limit; the callers raise and lower m_replayNesting around the replay itself.
bool CSkinParser::CanNestReplay(const char* name) {
  if (m_replayNesting < kMaxReplayNesting) return true;
  LogNestingTooDeep(m_log, name, kMaxReplayNesting);
  return false;
}

// The dispatch below recurses once for each replay nested in another:
// everything a frame does not need while the replay runs (messages, copies of
// names) is done in functions of its own, so that each frame stays small.

bool CSkinParser::DispatchStart(const char* name, Containers::INamedAttributes& attributes) {
  if (name == nullptr) return false;
  bool result = true;
  // The order of the modes matters: an open REPEAT recording takes every element first, so
  // definitions and templates inside its body are recorded as plain elements and act only when the
  // body is replayed.
  if (m_repeatRecording) {
    m_repeatTemplates.RecordStartElement(name, attributes);
    result = !m_repeatTemplates.IsDropping();
  } else if (m_defineMode) {
    result = DispatchDefinition(name, attributes);
  } else if (m_templateMode) {
    m_templates.RecordStartElement(name, attributes);
    result = !m_templates.IsDropping();
  } else if (m_undefineMode) {
    // Opened although nothing is handled, because the element's end goes through CloseElement like
    // any other.
    OpenElement();
    m_defines.Undefine(name);
  } else {
    result = DispatchNormalStart(name, attributes);
  }
  // Once false, m_success stays false for the rest of the run, while the return value speaks for
  // this element alone.
  m_success = m_success && result;
  return result;
}

POLLUX_NOINLINE bool CSkinParser::DispatchDefinition(const char* name, Containers::INamedAttributes& attributes) {
  // Comes before the refusals, so that a refused definition is also balanced by its end.
  OpenElement();
  if (m_startHandlers.Find(name) != nullptr) {
    LogJoined(m_log, Core::IMessageLog::kError, name,
              ": you cannot redefine reserved elements. Please choose another name for your definition");
    return false;
  }
  // Variables are replaced now, so the definition keeps the values they have here and not those at
  // its later use.
  if (!SubstituteWithinBudget(m_variables, name, attributes)) return false;
  m_defines.Define(name, attributes);
  return true;
}

POLLUX_NOINLINE bool CSkinParser::AcceptRootElement(const char* name) {
  if (!m_rootElementSeen) {
    // Set before the comparison, so a wrong root is reported once. With the root name "SKIN" a
    // first "PAGE" is refused, a later "PAGE" passes and a later "SKIN" is refused. The flag lasts
    // for the run, so the outermost element of an included file counts as a later one.
    m_rootElementSeen = true;
    if (m_rootElementName.EqualsText(name)) return true;
    LogJoined(m_log, Core::IMessageLog::kError, "Invalid file: root element must be '", m_rootElementName.GetCString(),
              "'");
    return false;
  }
  if (!m_rootElementName.EqualsText(name)) return true;
  LogJoined(m_log, Core::IMessageLog::kError, "Invalid file: '", m_rootElementName.GetCString(),
            "' is reserved for root element");
  return false;
}

bool CSkinParser::DispatchNormalStart(const char* name, Containers::INamedAttributes& attributes) {
  if (m_rootElementName.GetLength() > 0 && !AcceptRootElement(name)) {
    // Its end still comes, as every refused element's does.
    OpenElement();
    return false;
  }

  // Definitions are resolved first, because the dispatch starts over under the base name, which
  // may itself be a template or a handled element.
  if (m_defines.GetBaseType(name) != nullptr) return DispatchDefinedStart(name, attributes);

  // On failure the run has been stopped and no end will be dispatched, so OpenElement is not
  // needed here.
  if (!SubstituteWithinBudget(m_variables, name, attributes)) return false;

  // An element named after a template is replaced by the template's body;
  // its end resumes a replay that stopped at the content marker.
  if (CTemplateRootNode* found = m_templates.GetTemplates().Find(name)) {
    return InstantiateTemplate(*found, name, attributes);
  }

  // Tested after the templates, so a content recording receives the elements a template expands to
  // and not the template's name. The nesting count lets DispatchEnd tell recorded ends from the
  // end of the enclosing element.
  if (m_contentRecorder) {
    ++m_recorderNesting;
    m_contentRecorder->RecordStartElement(name, attributes);
    return !m_contentRecorder->IsDropping();
  }

  OpenElement();
  if (StartCommand* handler = FindStartHandler(name)) {
    // A parser replaying another's recording has no element of its reader
    // to name until it reads one: its handlers' lines name the element they
    // handle.
    if (m_nameHandledElements) m_currentElementName = name;
    // The element is charged before its handler runs, so none is executed beyond the bound.
    // Recorded and unknown elements are not charged here.
    return ChargeElement(name) && handler->Execute(attributes);
  }
  // An unknown element is only noted as information and does not fail the run; its children are
  // dispatched as usual.
  LogJoined(m_log, Core::IMessageLog::kInfo, "Skipping '", name, "': unknown tag");
  return true;
}

POLLUX_NOINLINE CSkinParser::StartCommand* CSkinParser::FindStartHandler(const char* name) {
  std::unique_ptr<StartCommand>* handler = m_startHandlers.Find(name);
  return handler != nullptr ? handler->get() : nullptr;
}

POLLUX_NOINLINE bool CSkinParser::DispatchDefinedStart(const char* name, Containers::INamedAttributes& attributes) {
  // Defined, so null means too long a way.
  const char* resolved = m_defines.Resolve(name, &attributes);
  if (resolved == nullptr) {
    Core::CCharString message;
    message.Format("%s: its definition leads through more than %d definitions; the element is skipped", name,
                   CDefineParser::kMaxChainLength);
    Log(Core::IMessageLog::kError, message.GetCString());
    OpenElement();  // its end still comes
    return false;
  }
  const Core::CCharString base(resolved);  // the definitions may change during the dispatch
  // The inner result is not passed on, but a failure is not lost: the nested DispatchStart has
  // already cleared m_success.
  DispatchStart(base.GetCString(), attributes);
  return true;
}

bool CSkinParser::InstantiateTemplate(CTemplateRootNode& found, const char* name,
                                      Containers::INamedAttributes& attributes) {
  if (found.GetInstantiationCount() >= kMaxTemplateRecursion) {
    LogJoined(m_log, Core::IMessageLog::kWarning, "Recursion detected: '", name,
              " has been recursively instantiated more than 256 times.");
    // Each way through this method pushes exactly one instance, here a null one, because
    // ResumeTemplateInstance pops one at the end of the element. Without the placeholder that end
    // would resume the replay of an outer template.
    PushTemplateInstance(nullptr);
    return false;
  }
  if (!CanNestReplay(name)) {
    PushTemplateInstance(nullptr);
    return false;
  }
  // The body runs one level deeper, but no id is added to m_openElementIds. The depth is lowered
  // again before RemoveExpiredLocalVariables is called, the same order as at an ordinary element's
  // end.
  ++m_depth;
  ++m_replayNesting;
  // A replay that stopped at the content marker waits on the stack while the element's own content
  // is dispatched; the element's end then resumes it.
  PushTemplateInstance(found.Instantiate(attributes, *this));
  --m_replayNesting;
  --m_depth;
  RemoveExpiredLocalVariables();
  return true;
}

bool CSkinParser::DispatchEnd(const char* name) {
  if (name == nullptr) return false;
  bool result = true;
  // The end that closes the recording itself must not be recorded but has to reach its handler.
  // For a REPEAT within a REPEAT the inner end is recorded while GetNestedCount() is above 0; the
  // outer one then falls through to the branches below.
  if (m_repeatRecording && m_repeatTemplates.GetOpenNodeCount() != 1 &&
      (std::strcmp(name, "REPEAT") != 0 || m_repeatTemplates.GetNestedCount() > 0)) {
    m_repeatTemplates.RecordEndElement(name);
  } else if (m_templateMode && m_templates.GetOpenNodeCount() != 1 &&
             (std::strcmp(name, "TEMPLATE") != 0 || m_templates.GetNestedCount() > 0)) {
    m_templates.RecordEndElement(name);
  } else if (!m_defineMode && !m_undefineMode && m_defines.GetBaseType(name) != nullptr) {
    DispatchDefinedEnd(name);
  } else if (m_templates.GetTemplates().Find(name) != nullptr) {
    // Every end with a template's name pops one instance, matching the one its start pushed.
    result = ResumeTemplateInstance(name);
  } else if (m_contentRecorder && m_recorderNesting > 0) {
    // If a handler starts recording and its content is an element a holding an element b, the
    // count goes 1, 2, 1, 0. The next end finds 0, is not recorded, and so reaches the handler of
    // the enclosing element.
    --m_recorderNesting;
    m_contentRecorder->RecordEndElement(name);
  } else {
    // The handler runs before CloseElement, so it still sees the depth and the local variables of
    // its element.
    if (EndCommand* handler = FindEndHandler(name)) result = handler->Execute();
    CloseElement();
    RemoveExpiredLocalVariables();
  }
  m_success = m_success && result;
  return result;
}

POLLUX_NOINLINE CSkinParser::EndCommand* CSkinParser::FindEndHandler(const char* name) {
  std::unique_ptr<EndCommand>* handler = m_endHandlers.Find(name);
  return handler != nullptr ? handler->get() : nullptr;
}

POLLUX_NOINLINE void CSkinParser::DispatchDefinedEnd(const char* name) {
  // No attributes are needed at an end; the chain is followed only to find the base name under
  // which the start was dispatched.
  const char* resolved = m_defines.Resolve(name, nullptr);
  if (resolved == nullptr) {
    // Skipped at its start.
    CloseElement();
    RemoveExpiredLocalVariables();
    return;
  }
  const Core::CCharString base(resolved);
  DispatchEnd(base.GetCString());
}

POLLUX_NOINLINE void CSkinParser::PushTemplateInstance(IParsedTemplateInstance* instance) {
  m_templateInstances.emplace_back(instance);
}

// Passes ownership to the caller. Null stands for a refused instantiation as well as for an empty
// stack.
POLLUX_NOINLINE IParsedTemplateInstance* CSkinParser::PopTemplateInstance() {
  if (m_templateInstances.empty()) return nullptr;
  IParsedTemplateInstance* const instance = m_templateInstances.back().release();
  m_templateInstances.pop_back();
  return instance;
}

bool CSkinParser::ResumeTemplateInstance(const char* name) {
  // Taken off the stack before the replay goes on, because the rest of the body may push and pop
  // instances of its own.
  IParsedTemplateInstance* const instance = PopTemplateInstance();
  // The start has already reported the refusal, so its end does not fail a second time.
  if (instance == nullptr) return true;
  bool result = CanNestReplay(name);
  if (result) {
    ++m_replayNesting;
    instance->Resume();
    --m_replayNesting;
  }
  // The instance is destroyed even when the nesting limit kept it from being resumed; the rest of
  // its body is then left out.
  delete instance;
  return result;
}

// Content recordings

void CSkinParser::StartRecordingContent(int value) {
  // A recording in progress goes on unchanged, and the value of the second call is ignored.
  if (m_contentRecorder) return;
  // Its one template is never refused, so the log only ever reports
  // elements dropped for their depth.
  m_contentRecorder.reset(new CTemplateParser(m_log, "", ""));
  Containers::CNamedAttributes attributes;
  attributes.SetAttribute("id", "RecordedContent");
  // Opens the one template that receives all recorded elements; StopRecordingContent detaches it
  // under the same id.
  m_contentRecorder->StartTemplate(attributes);
  m_recorderValue = value;
  m_recorderNesting = 0;
}

// Closes the recording and passes the recorded template to the caller, who owns it from then on;
// value returns the number given at the start. Without a recording the result is null and value 0.
IParsedTemplate* CSkinParser::StopRecordingContent(int& value) {
  value = 0;
  if (!m_contentRecorder) return nullptr;
  m_contentRecorder->EndTemplate();
  // Detached before the recorder is destroyed, which would otherwise take the template with it.
  IParsedTemplate* recorded = m_contentRecorder->GetTemplates().DetachTemplate("RecordedContent");
  m_contentRecorder.reset();
  m_recorderNesting = 0;
  value = m_recorderValue;
  m_recorderValue = 0;
  return recorded;
}

}  // namespace AppEngine
}  // namespace Pollux
