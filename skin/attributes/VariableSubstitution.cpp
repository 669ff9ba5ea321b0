/*
 * Replaces delimited variable names in texts by the source's values, within an optional budget.
 * SubstituteVariables builds the result in a separate buffer and swaps it in only when it is
 * complete, so a refusal leaves the text alone. SubstituteAttributeVariables runs it over a whole
 * set. The two share the budget's exhausted state: once a text is refused, later calls do nothing
 * until Lift.
 */
#include "skin/attributes/VariableSubstitution.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace Pollux {
namespace AppEngine {

void CSubstitutionBudget::Lift() {
  m_exhausted = false;
  m_valueTooLong = false;
  m_refusedAttribute.clear();
}

// The first refusal is the one kept. A text past the value bound is reported as too long even if
// it would pass the total as well.
void CSubstitutionBudget::Refuse(size_t bytes) {
  if (m_exhausted) return;
  m_exhausted = true;
  m_valueTooLong = bytes > m_valueBound;
}

// With '$' and w = "10", "a$w$b" finds delimiters at 1 and 3, copies "a", appends "10" and goes on
// from 4, which gives "a10b".
bool SubstituteVariables(const Containers::IConstNamedAttributes& source, Core::CCharString& text, char delimiter,
                         CSubstitutionBudget* budget) {
  int open = text.FindChar(delimiter, 0);
  if (open < 0 || open >= text.GetLength()) return false;
  if (budget != nullptr && budget->IsExhausted()) return false;
  const char* chars = text.GetCString();
  Core::CCharString output;
  Core::CCharString name;
  int copiedUpTo = 0;  // the text before this index is in output
  size_t length = 0;   // of output
  bool replaced = false;
  for (;;) {
    const int close = text.FindChar(delimiter, open + 1);
    if (close < 0 || close >= text.GetLength()) break;
    name.Clear(false);
    name.AppendChars(chars + open + 1, close - open - 1, false);
    const char* value = source.GetAttribute(name.GetCString());
    if (value == nullptr) {
      // The closing delimiter is tried as an opening one: in "$x$w$" with x unknown, "$x" stays
      // and the reference to w is still replaced.
      open = close;
      continue;
    }
    // Measured before it is appended: the text never grows past the budget.
    const size_t valueLength = std::strlen(value);
    // Counts the plain text since the last replacement as well as the value, so length matches
    // what output is about to hold.
    length += static_cast<size_t>(open - copiedUpTo) + valueLength;
    if (budget != nullptr && !budget->Allows(length)) {
      budget->Refuse(length);
      return false;
    }
    output.AppendChars(chars + copiedUpTo, open - copiedUpTo, false);
    output.AppendChars(value, static_cast<int>(valueLength), false);
    copiedUpTo = close + 1;
    replaced = true;
    open = text.FindChar(delimiter, close + 1);
    if (open < 0 || open >= text.GetLength()) break;
  }
  if (!replaced) return false;
  // The rest behind the last replacement counts too: for "a$w$b", 3 bytes so far and 1 more make
  // 4.
  length += static_cast<size_t>(text.GetLength() - copiedUpTo);
  if (budget != nullptr) {
    if (!budget->Allows(length)) {
      budget->Refuse(length);
      return false;
    }
    // Spent once, for the finished text; the checks in the loop only compare, so a refused text
    // costs nothing.
    budget->Spend(length);
  }
  output.Append(chars + copiedUpTo, false);
  text.SetString(output);
  return true;
}

bool SubstituteAttributeVariables(const Containers::IConstNamedAttributes& source,
                                  Containers::INamedAttributes& attributes, char delimiter,
                                  CSubstitutionBudget* budget) {
  if (budget != nullptr && budget->IsExhausted()) return false;
  // Collected first: writing a value back must not disturb the iteration.
  std::vector<std::pair<std::string, Core::CCharString>> changed;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> values(attributes.CreateValuesIterator());
  for (names->Reset(), values->Reset(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next()) {
    Core::CCharString value(values->GetValue());
    if (SubstituteVariables(source, value, delimiter, budget)) {
      // Only changed values are kept, as copies that outlive the iterators.
      changed.emplace_back(names->GetValue(), std::move(value));
    } else if (budget != nullptr && budget->IsExhausted()) {
      // Leaves the loop but not the method: values substituted before the refusal are still
      // written back below.
      budget->SetRefusedAttribute(names->GetValue());
      break;
    }
  }
  // Both iterators are released before the set they walk is modified.
  names.reset();
  values.reset();
  for (const auto& entry : changed) attributes.SetAttribute(entry.first.c_str(), entry.second.GetCString());
  return !changed.empty();
}

}  // namespace AppEngine
}  // namespace Pollux
