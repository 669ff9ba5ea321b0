// Walks a CCharString token by token, split at one separator character,
// forwards or backwards. Empty tokens (between adjacent separators, before a
// leading and after a trailing separator) are reported.
//
//   tokenizer.InitTokenizer(&text, ',');
//   for (tokenizer.GetFirstToken(); !tokenizer.IsTokenizerDone(); tokenizer.GetNextToken())
//     use(tokenizer.GetTokenString());
#pragma once

#include "core/text/CharString.h"

namespace Pollux {
namespace Core {

// The tokenizer is itself the string holding the current token.
class CStringTokenizer : public CCharString {
 public:
  CStringTokenizer() = default;
  // source is not owned and must outlive the tokenizer.
  CStringTokenizer(const CCharString* source, char separator) { InitTokenizer(source, separator); }

  void InitTokenizer(const CCharString* source, char separator);
  void GetFirstToken();
  void GetNextToken();
  void GetLastToken();
  void GetPreviousToken();
  bool IsTokenizerDone() const { return m_done; }
  CCharString& GetTokenString() { return *this; }
  const CCharString& GetTokenString() const { return *this; }

 private:
  int SourceLength() const { return m_source != nullptr ? m_source->GetLength() : 0; }
  void StepForward();
  void StepBackward();
  void Finish();
  void TakeToken(int first, int end);

  const CCharString* m_source = nullptr;
  char m_separator = ',';
  int m_position = 0;   // separator (or end) bounding the token on the side of travel
  int m_direction = 0;  // 1 forwards, -1 backwards, 0 idle or finished
  bool m_done = false;
};

}  // namespace Core
}  // namespace Pollux
