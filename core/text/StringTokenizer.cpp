/*
 * Moves m_position from separator to separator and copies the text it passes over into the
 * tokenizer itself. Index -1 and the source's length act as separators around the text. Once
 * Finish has set m_done, stepping does nothing until GetFirstToken or GetLastToken starts a new
 * walk.
 */
#include "core/text/StringTokenizer.h"

namespace Pollux {
namespace Core {

void CStringTokenizer::InitTokenizer(const CCharString* source, char separator) {
  m_source = source;
  m_separator = separator;
  m_position = 0;
  m_direction = 0;
  m_done = false;
  Clear(false);
}

void CStringTokenizer::TakeToken(int first, int end) {
  if (end > first)
    AssignSubstring(*m_source, first, end - 1, false);
  else
    Clear(false);
}

void CStringTokenizer::Finish() {
  m_direction = 0;
  Clear(false);
  m_done = true;
  m_position = SourceLength() + 1;
}

void CStringTokenizer::GetFirstToken() {
  if (SourceLength() == 0) {
    Finish();
    return;
  }
  m_direction = 1;
  m_done = false;
  Clear(false);
  if (m_source->GetCString()[0] == m_separator) {
    m_position = 0;
    return;
  }
  m_position = -1;
  GetNextToken();
}

void CStringTokenizer::GetNextToken() {
  if (m_done) return;
  if (m_direction == -1) {
    m_direction = 1;
    StepForward();
  }
  StepForward();
}

void CStringTokenizer::StepForward() {
  const int length = SourceLength();
  const int from = m_position;
  // A trailing separator still leaves one empty token: in "a," position 1 is below the length 2.
  if (from >= length) {
    Finish();
    return;
  }
  const int next = m_source->FindChar(m_separator, from + 1);
  m_position = next >= 0 && next < length ? next : length;
  TakeToken(from + 1, m_position);
}

void CStringTokenizer::GetLastToken() {
  const int length = SourceLength();
  if (length == 0) {
    Finish();
    return;
  }
  m_direction = -1;
  m_position = length;
  m_done = false;
  Clear(false);
  GetPreviousToken();
}

void CStringTokenizer::GetPreviousToken() {
  if (m_done) return;
  // m_position lies at the far end of the current token, so on a turn the first step only yields
  // that token again and the second reaches its neighbour. In "a,b,c" at "c", the steps give "c"
  // and then "b".
  if (m_direction == 1) {
    m_direction = -1;
    StepBackward();
  }
  StepBackward();
}

void CStringTokenizer::StepBackward() {
  const int to = m_position;
  if (to < 0) {
    Finish();
    return;
  }
  m_position = to < 1 ? -1 : m_source->ReverseFindChar(m_separator, to - 1);
  TakeToken(m_position + 1, to);
}

}  // namespace Core
}  // namespace Pollux
