#pragma once

// The parsed form of a skin formula: the tree that the generated formula
// parser builds from a text, with the parse's error counts.

struct ANTLR3_BASE_TREE_struct;

namespace Pollux {
namespace Math {

// The kind of a tree node: the token it was made from.
enum EFormulaNode {
  eFormulaParam = 4,  // a bare identifier: PARAM over an IDENT leaf
  eFormulaNegate,     // unary minus over its operand
  eFormulaString,
  eFormulaOr,
  eFormulaAnd,
  eFormulaEquals,
  eFormulaNotEquals,
  eFormulaLth,
  eFormulaLtEq,
  eFormulaGt,
  eFormulaGtEq,
  eFormulaPlus,
  eFormulaMinus,
  eFormulaMult,
  eFormulaDiv,
  eFormulaMod,
  eFormulaPow,
  eFormulaNot,
  eFormulaInteger,
  eFormulaFloat,
  eFormulaDateTime,
  eFormulaBoolean,
  eFormulaIdent,  // an identifier; with children, a call
  eFormulaOther   // anything a valid tree never holds
};

// Formulas nested deeper than this are refused like invalid ones: texts whose
// brackets nest deeper before they are parsed, so that the recursive parser
// cannot exhaust the stack, and trees deeper than this by their walkers. At
// the limit the parser takes under half of a 1 MB thread stack.
const int kMaxFormulaDepth = 200;

// A view of one node of a CFormulaTree, valid while the tree lives.
class CFormulaNode {
 public:
  CFormulaNode() : m_node(nullptr) {}

  bool IsNull() const { return m_node == nullptr; }
  EFormulaNode GetType() const;
  // The token's text: a literal exactly as written, "PARAM", "NEGATE", an
  // operator's own characters, an identifier's name. Never null.
  const char* GetText() const;
  int GetChildCount() const;
  // A null node when index is out of range.
  CFormulaNode GetChild(int index) const;

 private:
  friend class CFormulaTree;
  explicit CFormulaNode(ANTLR3_BASE_TREE_struct* node) : m_node(node) {}

  ANTLR3_BASE_TREE_struct* m_node;
};

// Lexer, token stream and parser of one formula text and the tree they build.
// The text is parsed at construction and read in place: it must outlive the
// tree. Nothing is printed; errors are only counted.
class CFormulaTree {
 public:
  explicit CFormulaTree(const char* text);
  ~CFormulaTree();
  CFormulaTree(const CFormulaTree&) = delete;
  CFormulaTree& operator=(const CFormulaTree&) = delete;

  // True when the text was parsed without a syntax error.
  bool IsValid() const;
  // Syntax errors the parser reported.
  int GetSyntaxErrorCount() const { return m_syntaxErrors; }
  // Characters the lexer could not read and dropped. They make a formula
  // invalid only when the tokens that remain do not form one.
  int GetLexicalErrorCount() const { return m_lexicalErrors; }
  // True when the text was refused for nesting deeper than kMaxFormulaDepth.
  bool IsTooDeep() const { return m_tooDeep; }
  // The tree of the whole text; a null node unless IsValid.
  CFormulaNode GetRoot() const;

 private:
  struct CRecognisers;

  CRecognisers* m_recognisers;
  ANTLR3_BASE_TREE_struct* m_root;
  int m_syntaxErrors;
  int m_lexicalErrors;
  bool m_parsed;
  bool m_tooDeep;
};

}  // namespace Math
}  // namespace Pollux
