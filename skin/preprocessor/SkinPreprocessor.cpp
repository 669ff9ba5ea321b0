// The skin parser's preprocessor elements: INCLUDE, INCLUDE_ONCE, DEFINE,
// UNDEFINE, TEMPLATE, VARIABLE, LOCAL_VARIABLE, REPEAT and SCRIPT.
#include <cmath>
#include <climits>
#include <cstring>
#include <locale>
#include <memory>
#include <sstream>
#include <string>

#include "core/system/CompilerHints.h"
#include "core/system/FileSystem.h"
#include "core/system/Paths.h"
#include "core/text/StringTokenizer.h"
#include "core/text/TextUtilities.h"
#include "math/formula/FormulaBuilder.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/parser/SkinParser.h"

namespace Pollux {
namespace AppEngine {

namespace {

// A whole number in the int range as its decimal text; anything else with
// 20 significant digits in the "C" form (0.1 gives 0.10000000000000000555).
Core::CCharString NumberText(double value) {
  Core::CCharString text;
  // The range is tested before the cast, because converting a double outside the int range is
  // undefined. So 3.0 becomes "3", while 3000000000.0 goes through the stream.
  if (std::isfinite(value) && value >= INT_MIN && value <= INT_MAX && value == std::trunc(value)) {
    CoreUtilities::IntToText(static_cast<int>(value), text);
    return text;
  }
  std::ostringstream stream;
  // The global locale could write a decimal comma or group the digits.
  stream.imbue(std::locale::classic());
  stream.precision(20);
  stream << value;
  text = stream.str().c_str();
  return text;
}

// Compiles a constant formula; false when it does not compile or gives no
// number.
bool EvaluateFormula(const char* formula, double& value) {
  std::unique_ptr<Math::IConstant> constant(Math::CConstantFormulaBuilder().ParseFormula(formula));
  if (!constant) return false;
  value = constant->GetValue();
  return true;
}

}  // namespace

// The prefix says where the formula stands, a variable id or a line: "width" and "2*" give
// width:'2*' is an invalid formula.
Core::CCharString CSkinParser::DescribeInvalidFormula(const char* prefix, const char* formula) {
  Core::CCharString message(prefix);
  message.Append(":'", false);
  message.Append(formula, false);
  message.Append("' is an invalid formula.", false);
  return message;
}

// Elements that finish their work at the start tag have no end handler. DEFINE, UNDEFINE and
// TEMPLATE need both because their mode spans their content, and REPEAT because its body can be
// replayed only once it is recorded completely.
void CSkinParser::RegisterPreprocessorHandlers() {
  AddStartElementMethod("INCLUDE", this, &CSkinParser::OnInclude);
  AddStartElementMethod("INCLUDE_ONCE", this, &CSkinParser::OnIncludeOnce);
  AddStartElementMethod("DEFINE", this, &CSkinParser::OnDefineStart);
  AddEndElementMethod("DEFINE", this, &CSkinParser::OnDefineEnd);
  AddStartElementMethod("UNDEFINE", this, &CSkinParser::OnUndefineStart);
  AddEndElementMethod("UNDEFINE", this, &CSkinParser::OnUndefineEnd);
  AddStartElementMethod("TEMPLATE", this, &CSkinParser::OnTemplateStart);
  AddEndElementMethod("TEMPLATE", this, &CSkinParser::OnTemplateEnd);
  AddStartElementMethod("VARIABLE", this, &CSkinParser::OnVariable);
  AddStartElementMethod("LOCAL_VARIABLE", this, &CSkinParser::OnLocalVariable);
  AddStartElementMethod("REPEAT", this, &CSkinParser::OnRepeatStart);
  AddEndElementMethod("REPEAT", this, &CSkinParser::OnRepeatEnd);
  AddStartElementMethod("SCRIPT", this, &CSkinParser::OnScript);
}

// With confinement on and no folders listed, every include is refused. Both include handlers must
// ask here before they parse the file.
bool CSkinParser::IsIncludeAllowed(const char* path) {
  if (!m_includesConfined) return true;
  bool insideByText = false;
  for (const Core::CCharString& folder : m_includeFolders) {
    insideByText = insideByText || CoreUtilities::IsPathInsideFolder(path, folder.GetCString());
  }
  // The text may lead elsewhere through symbolic links: what decides is
  // where the file really lies (links and ".." followed), inside where a
  // folder really lies. A file that is not there is judged by its text, and
  // refused when it is read.
  bool inside = insideByText;
  std::string real;
  if (CoreUtilities::GetFinalPath(path, real)) {
    // The verdict by text is dropped as soon as the real path is known. A path that only looks
    // inside is refused, and one that looks outside but leads inside is accepted. A folder that
    // cannot be resolved itself matches nothing.
    inside = false;
    std::string realFolder;
    for (const Core::CCharString& folder : m_includeFolders) {
      inside = inside || (CoreUtilities::GetFinalPath(folder.GetCString(), realFolder) &&
                          CoreUtilities::IsPathInsideFolder(real.c_str(), realFolder.c_str()));
    }
  }
  if (inside) return true;
  Core::CCharString message(path);
  message.Append(": include refused, the file lies outside the folders skins may include from", false);
  // Being refused although the text lies inside means the real path was found, so real is filled
  // here.
  if (insideByText) {
    message.Append(" (it leads to ", false);
    message.Append(real.c_str(), false);
    message.Append(")", false);
  }
  Log(Core::IMessageLog::kError, message.GetCString());
  return false;
}

bool CSkinParser::OnInclude(const IConstNamedAttributes& attributes) {
  Core::CCharString path;
  path.Attach(GetPathAttribute(attributes, "file", m_rootFolder.GetCString()));
  if (!IsIncludeAllowed(path.GetCString())) return false;
  return ParseOneFile(path.GetCString());
}

bool CSkinParser::OnIncludeOnce(const IConstNamedAttributes& attributes) {
  Core::CCharString path;
  path.Attach(GetPathAttribute(attributes, "file", m_rootFolder.GetCString()));
  if (!IsIncludeAllowed(path.GetCString())) return false;
  // Recorded before parsing, so a file that includes itself this way stops at the second attempt,
  // which counts as success. A parse that fails is not tried again either. Plain INCLUDE records
  // nothing, so a file read by it is read once more here.
  if (!m_includedOnce.insert(path).second) return true;
  return ParseOneFile(path.GetCString());
}

bool CSkinParser::OnDefineStart(const IConstNamedAttributes&) {
  m_defineMode = true;
  return true;
}

bool CSkinParser::OnDefineEnd() {
  m_defineMode = false;
  return true;
}

bool CSkinParser::OnUndefineStart(const IConstNamedAttributes&) {
  m_undefineMode = true;
  return true;
}

bool CSkinParser::OnUndefineEnd() {
  m_undefineMode = false;
  return true;
}

bool CSkinParser::OnTemplateStart(const IConstNamedAttributes& attributes) {
  // The mode is switched on even if StartTemplate fails; OnTemplateEnd switches it off again.
  m_templateMode = true;
  return m_templates.StartTemplate(attributes);
}

bool CSkinParser::OnTemplateEnd() {
  m_templates.EndTemplate();
  m_templateMode = false;
  return true;
}

bool CSkinParser::OnVariable(const IConstNamedAttributes& attributes) {
  const char* id = attributes.GetAttribute("id");
  if (id == nullptr || *id == '\0') {
    Log(Core::IMessageLog::kError, "mandatory id for VARIABLE attribute empty or missing");
    return false;
  }
  // Only the warning depends on "override"; the new value replaces the old one either way.
  if (m_variables.GetAttribute(id) != nullptr && !AttributeEquals(attributes, "override", "true")) {
    Core::CCharString message(id);
    message.Append(" variable already in use. New definition will overwrite previous one.", false);
    Log(Core::IMessageLog::kWarning, message.GetCString());
  }
  // A formula takes precedence over "value". If it fails, the handler returns before SetVariable,
  // and a variable that existed keeps its value.
  if (const char* formula = attributes.GetAttribute("formula")) {
    double value = 0;
    if (!EvaluateFormula(formula, value) || std::isnan(value)) {
      Log(Core::IMessageLog::kError, DescribeInvalidFormula(id, formula).GetCString());
      return false;
    }
    SetVariable(id, NumberText(value).GetCString());
    return true;
  }
  const char* value = attributes.GetAttribute("value");
  SetVariable(id, value != nullptr ? value : "");
  return true;
}

bool CSkinParser::OnLocalVariable(const IConstNamedAttributes& attributes) {
  const char* id = attributes.GetAttribute("id");
  // Must be read before OnVariable, which creates the variable. Only a name that was new becomes
  // local: for an existing one the value is overwritten and stays after the scope ends.
  const bool existed = id != nullptr && m_variables.GetAttribute(id) != nullptr;
  const Core::CCharString name(id);
  const bool result = OnVariable(attributes);
  // Recorded one level above the current depth, so the variable outlives its own element and
  // serves the siblings after it. Set at depth 5 it is stored with 4, and expires once the depth
  // is 3.
  if (!existed && name.GetLength() > 0) m_localVariables.push_back({m_depth - 1, name});
  return result;
}

void CSkinParser::RemoveExpiredLocalVariables() {
  // Goes from the newest entry back and stops at the first one still in scope.
  while (!m_localVariables.empty() && m_localVariables.back().depth > m_depth) {
    m_variables.RemoveAttribute(m_localVariables.back().name.GetCString());
    m_localVariables.pop_back();
  }
}

// A missing or empty attribute counts as success and leaves value as it was, so the caller must
// have put the default there.
bool CSkinParser::ParseIntOrFormula(const IConstNamedAttributes& attributes, const char* name, int& value) {
  const char* text = attributes.GetAttribute(name);
  if (text == nullptr) text = "";
  int parsed = 0;
  // The text is an integer only if the parse covers all of it: "12" is taken directly, "12+3" goes
  // to the formula.
  if (CoreUtilities::ParseInteger(text, &parsed, 10) == static_cast<int>(std::strlen(text))) {
    if (*text != '\0') value = parsed;
    return true;
  }
  double result = 0;
  if (!EvaluateFormula(text, result) || std::isnan(result)) {
    Core::CCharString prefix;
    prefix.Format("Line %d", GetCurrentLine());
    Log(Core::IMessageLog::kError, DescribeInvalidFormula(prefix.GetCString(), text).GetCString());
    return false;
  }
  // Out-of-range values saturate instead of wrapping.
  if (result >= static_cast<double>(INT_MAX)) {
    value = INT_MAX;
  } else if (result <= static_cast<double>(INT_MIN)) {
    value = INT_MIN;
  } else {
    value = static_cast<int>(std::trunc(result));
  }
  return true;
}

// Leaves count and start at zero, the defaults OnRepeatStart relies on when the attributes are
// missing.
void CSkinParser::ResetRepeatState() {
  m_repeatCount = 0;
  m_repeatStart = 0;
  m_repeatIndexList.Clear(true);
  m_repeatIndexName.Clear(true);
  m_repeatRecording = false;
}

bool CSkinParser::OnRepeatStart(const IConstNamedAttributes& attributes) {
  bool result = true;
  if (!ParseIntOrFormula(attributes, "count", m_repeatCount)) {
    // A bad count means no iterations, but there is no early return: recording must still start so
    // that OnRepeatEnd has a template to take.
    m_repeatCount = 0;
    result = false;
  }
  if (!ParseIntOrFormula(attributes, "start", m_repeatStart)) {
    m_repeatStart = 0;
    result = false;
  }
  m_repeatIndexList = attributes.GetAttribute("index_list");
  if (attributes.GetAttribute("index_list") != nullptr && attributes.GetAttribute("count") != nullptr) {
    Log(Core::IMessageLog::kWarning, "REPEAT: index_list attribute overrides count attribute");
  }
  m_repeatRecording = true;
  Containers::CNamedAttributes templateAttributes;
  // TakeRepeat detaches the body by this same id, so the two must match.
  templateAttributes.SetAttribute("id", "RepeatTemplate");
  m_repeatTemplates.StartTemplate(templateAttributes);
  const char* indexName = attributes.GetAttribute("index_name");
  m_repeatIndexName = indexName != nullptr ? indexName : "index";
  return result;
}

// One REPEAT's replay: its body and where its iterations stand. Kept on the
// heap: a REPEAT may be replayed inside an iteration of another, and this
// would otherwise take room in each nested frame.
class CSkinParser::CRepeatReplay {
 public:
  // Takes ownership of repeatBody and copies the settings, since the parser clears its own before
  // the replay starts.
  CRepeatReplay(IParsedTemplate* repeatBody, int repeatCount, int repeatStart, const Core::CCharString& indexes,
                const Core::CCharString& indexVariable)
      : body(repeatBody), count(repeatCount), start(repeatStart), indexList(indexes), indexName(indexVariable) {}

  // Sets the next index into the parameters; false after the last.
  bool Next();

  const std::unique_ptr<IParsedTemplate> body;
  Containers::CNamedAttributes parameters;

 private:
  // Wider than the parser's int values, so that start + next cannot overflow: a start of
  // 2147483647 with count 2 goes on to 2147483648.
  const long long count;
  const long long start;
  const Core::CCharString indexList;
  const Core::CCharString indexName;
  Core::CStringTokenizer tokens;
  long long next = 0;
};

// A list "a;b;c" yields a, b, c whatever the count is; without a list, start 5 and count 3 yield
// 5, 6, 7. A count of zero or less yields nothing. Kept out of line so that its temporary strings
// take no room in the frames of nested REPEATs.
POLLUX_NOINLINE bool CSkinParser::CRepeatReplay::Next() {
  if (indexList.GetLength() > 0) {
    // With a list, next only tells the first call from later ones. The tokenizer is given the
    // address of indexList, which is a member and so lives as long as it does.
    if (next++ == 0) {
      tokens.InitTokenizer(&indexList, ';');
      tokens.GetFirstToken();
    } else {
      tokens.GetNextToken();
    }
    if (tokens.IsTokenizerDone()) return false;
    parameters.SetAttribute(indexName.GetCString(), tokens.GetTokenString().GetCString());
    return true;
  }
  if (next >= count) return false;
  Core::CCharString index;
  index.Format("%lld", start + next++);
  parameters.SetAttribute(indexName.GetCString(), index.GetCString());
  return true;
}

// Moves the recorded REPEAT out of the parser's members into an object the caller owns, or gives
// null when there is no body. The settings must be copied before ResetRepeatState, and the members
// must be free before the replay, because a nested REPEAT records into the same ones.
POLLUX_NOINLINE CSkinParser::CRepeatReplay* CSkinParser::TakeRepeat() {
  m_repeatTemplates.EndTemplate();
  m_repeatRecording = false;
  IParsedTemplate* body = m_repeatTemplates.GetTemplates().DetachTemplate("RepeatTemplate");
  CRepeatReplay* replay =
      body != nullptr ? new CRepeatReplay(body, m_repeatCount, m_repeatStart, m_repeatIndexList, m_repeatIndexName)
                      : nullptr;
  ResetRepeatState();
  m_repeatTemplates.ClearTemplates();  // a REPEAT met in the replay starts afresh
  return replay;
}

bool CSkinParser::OnRepeatEnd() {
  // Taken before the nesting check, so the recording state is reset even when the replay is
  // refused.
  const std::unique_ptr<CRepeatReplay> replay(TakeRepeat());
  if (!replay) return true;
  if (!CanNestReplay("REPEAT")) return false;
  // Next comes first, so budget is asked for only when there is another iteration. A refusal ends
  // the loop, but the handler still answers true.
  while (replay->Next() && ConsumeReplayBudget("REPEAT")) {
    // Counts the body as one level deeper than the REPEAT, so that the cleanup after the depth is
    // back down can drop the locals an iteration left before the next one begins.
    ++m_depth;
    ++m_replayNesting;
    delete replay->body->Instantiate(replay->parameters, *this);  // a REPEAT body has no content marker
    --m_replayNesting;
    --m_depth;
    RemoveExpiredLocalVariables();
  }
  return true;
}

bool CSkinParser::OnScript(const IConstNamedAttributes& attributes) {
  const char* source = attributes.GetAttribute("src");
  if (source == nullptr) {
    Log(Core::IMessageLog::kError, "SCRIPT: missing mandatory src attribute.");
    return false;
  }
  // Without an engine the script is skipped with a warning and the element counts as handled,
  // whereas a missing "src" is an error even then.
  if (m_scriptEngine == nullptr) {
    Log(Core::IMessageLog::kWarning, "SCRIPT: current engine does not supports scripts.");
    return true;
  }
  Core::CCharString path(m_rootFolder);
  CoreUtilities::AppendPathComponent(path, source);
  return m_scriptEngine->RunScript(path.GetCString(), m_log);
}

}  // namespace AppEngine
}  // namespace Pollux
