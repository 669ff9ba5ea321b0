#include "math/formula/FormulaTree.h"

#include <cstring>

// The generated recognisers define their token types as plain macros (OR,
// FLOAT, BOOLEAN, ...), which would clash with the Win32 names: they are seen
// by this file only, which includes nothing of the framework.
#include "math/Pollux/ViriVuvera/FormulaLexer.h"
#include "math/Pollux/ViriVuvera/FormulaParser.h"

namespace Pollux {
namespace Math {

namespace {

// Error hooks of the recognisers: the runtime's own ones print to standard
// error; ours only count. The parser reports one error per recovery, as the
// runtime does (the next matched token ends the recovery).
void CountSyntaxError(pANTLR3_BASE_RECOGNIZER recognizer) {
  if (recognizer->state->errorRecovery == ANTLR3_TRUE) return;
  recognizer->state->errorRecovery = ANTLR3_TRUE;
  ++recognizer->state->errorCount;
}

void CountLexicalError(pANTLR3_BASE_RECOGNIZER recognizer) { ++recognizer->state->errorCount; }

void CountDisplayedError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8*) {
  // Reached only if the runtime displays an error without reporting it.
  ++recognizer->state->errorCount;
}

// The errors of a formula nested deep with an error on every level
// (unbalanced brackets) must cost what its depth does, not its square. The
// runtime works out, at every mismatched token, what may follow the rule from
// the whole stack of open rules, and again from the whole stack to recover;
// here the first stops at the first open rule that cannot end there (as the
// runtime's own documentation of that set has it), and the second is never
// needed.

// What may follow the current rule where it was called: the follow sets of
// the open rules, innermost first, up to the first that cannot end there.
pANTLR3_BITSET ContextSensitiveFollow(pANTLR3_BASE_RECOGNIZER recognizer) {
  return recognizer->combineFollows(recognizer, ANTLR3_TRUE);
}

// Recovery after a syntax error. The first error already makes the formula
// invalid, so nothing after it needs to be read: the rest of the input is
// passed over, and every rule still open returns at once.
void SkipToEndOfFormula(pANTLR3_BASE_RECOGNIZER recognizer) {
  pANTLR3_PARSER parser = static_cast<pANTLR3_PARSER>(recognizer->super);
  pANTLR3_INT_STREAM input = parser->tstream->istream;
  while (input->_LA(input, 1) != ANTLR3_TOKEN_EOF) input->consume(input);
  recognizer->state->lastErrorIndex = input->index(input);
  recognizer->state->error = ANTLR3_FALSE;
  recognizer->state->failed = ANTLR3_FALSE;
}

// Deepest bracket nesting of the default-channel tokens.
int BracketDepth(pANTLR3_COMMON_TOKEN_STREAM tokens) {
  pANTLR3_VECTOR all = tokens->getTokens(tokens);
  if (all == nullptr) return 0;
  int depth = 0;
  int deepest = 0;
  const ANTLR3_UINT32 count = all->size(all);
  for (ANTLR3_UINT32 i = 0; i < count; ++i) {
    pANTLR3_COMMON_TOKEN token = static_cast<pANTLR3_COMMON_TOKEN>(all->get(all, i));
    if (token == nullptr) continue;
    const ANTLR3_UINT32 type = token->getType(token);
    if (type == LPAREN) {
      if (++depth > deepest) deepest = depth;
    } else if (type == RPAREN && depth > 0)
      --depth;
  }
  return deepest;
}

}  // namespace

struct CFormulaTree::CRecognisers {
  pANTLR3_INPUT_STREAM input = nullptr;
  pFormulaLexer lexer = nullptr;
  pANTLR3_COMMON_TOKEN_STREAM tokens = nullptr;
  pFormulaParser parser = nullptr;

  ~CRecognisers() {
    if (parser != nullptr) parser->free(parser);
    if (tokens != nullptr) tokens->free(tokens);
    if (lexer != nullptr) lexer->free(lexer);
    if (input != nullptr) input->close(input);
  }
};

CFormulaTree::CFormulaTree(const char* text)
    : m_recognisers(nullptr),
      m_root(nullptr),
      m_syntaxErrors(0),
      m_lexicalErrors(0),
      m_parsed(false),
      m_tooDeep(false) {
  if (text == nullptr) return;
  const size_t length = std::strlen(text);
  if (length > 0x7FFFFFFF) return;

  m_recognisers = new CRecognisers;
  CRecognisers& r = *m_recognisers;
  pANTLR3_UINT8 data = reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text));
  r.input = antlr3StringStreamNew(data, ANTLR3_ENC_8BIT, static_cast<ANTLR3_UINT32>(length), data);
  if (r.input == nullptr) return;
  r.lexer = FormulaLexerNew(r.input);
  if (r.lexer == nullptr) return;
  pANTLR3_BASE_RECOGNIZER lexerRecogniser = r.lexer->pLexer->rec;
  lexerRecogniser->reportError = CountLexicalError;
  lexerRecogniser->displayRecognitionError = CountDisplayedError;

  r.tokens = antlr3CommonTokenStreamSourceNew(1025, TOKENSOURCE(r.lexer));
  if (r.tokens == nullptr) return;
  // Lexing happens here, in one pass over the whole text.
  m_tooDeep = BracketDepth(r.tokens) > kMaxFormulaDepth;
  m_lexicalErrors = static_cast<int>(lexerRecogniser->state->errorCount);
  if (m_tooDeep) return;

  r.parser = FormulaParserNew(r.tokens);
  if (r.parser == nullptr) return;
  pANTLR3_BASE_RECOGNIZER parserRecogniser = r.parser->pParser->rec;
  parserRecogniser->reportError = CountSyntaxError;
  parserRecogniser->displayRecognitionError = CountDisplayedError;
  parserRecogniser->recover = SkipToEndOfFormula;
  parserRecogniser->computeCSRuleFollow = ContextSensitiveFollow;

  m_root = r.parser->formula(r.parser).tree;
  m_syntaxErrors = static_cast<int>(parserRecogniser->state->errorCount);
  m_lexicalErrors = static_cast<int>(lexerRecogniser->state->errorCount);
  m_parsed = true;
}

CFormulaTree::~CFormulaTree() { delete m_recognisers; }

bool CFormulaTree::IsValid() const { return m_parsed && m_syntaxErrors == 0 && m_root != nullptr; }

CFormulaNode CFormulaTree::GetRoot() const { return IsValid() ? CFormulaNode(m_root) : CFormulaNode(); }

EFormulaNode CFormulaNode::GetType() const {
  if (m_node == nullptr) return eFormulaOther;
  switch (m_node->getType(m_node)) {
    case PARAM:
      return eFormulaParam;
    case NEGATE:
      return eFormulaNegate;
    case STRING:
      return eFormulaString;
    case OR:
      return eFormulaOr;
    case AND:
      return eFormulaAnd;
    case EQUALS:
      return eFormulaEquals;
    case NOTEQUALS:
      return eFormulaNotEquals;
    case LTH:
      return eFormulaLth;
    case LTEQ:
      return eFormulaLtEq;
    case GT:
      return eFormulaGt;
    case GTEQ:
      return eFormulaGtEq;
    case PLUS:
      return eFormulaPlus;
    case MINUS:
      return eFormulaMinus;
    case MULT:
      return eFormulaMult;
    case DIV:
      return eFormulaDiv;
    case MOD:
      return eFormulaMod;
    case POW:
      return eFormulaPow;
    case NOT:
      return eFormulaNot;
    case INTEGER:
      return eFormulaInteger;
    case FLOAT:
      return eFormulaFloat;
    case DATETIME:
      return eFormulaDateTime;
    case BOOLEAN:
      return eFormulaBoolean;
    case IDENT:
      return eFormulaIdent;
    default:
      return eFormulaOther;
  }
}

const char* CFormulaNode::GetText() const {
  if (m_node == nullptr) return "";
  pANTLR3_STRING text = m_node->getText(m_node);
  if (text == nullptr || text->chars == nullptr) return "";
  return reinterpret_cast<const char*>(text->chars);
}

int CFormulaNode::GetChildCount() const {
  return m_node == nullptr ? 0 : static_cast<int>(m_node->getChildCount(m_node));
}

CFormulaNode CFormulaNode::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return CFormulaNode();
  return CFormulaNode(static_cast<pANTLR3_BASE_TREE>(m_node->getChild(m_node, static_cast<ANTLR3_UINT32>(index))));
}

}  // namespace Math
}  // namespace Pollux
