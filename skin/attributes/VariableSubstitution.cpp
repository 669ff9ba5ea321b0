#include "skin/attributes/VariableSubstitution.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Pollux {
namespace AppEngine {

bool SubstituteVariables(const Containers::IConstNamedAttributes& source, Core::CCharString& text, char delimiter) {
  int open = text.FindChar(delimiter, 0);
  if (open < 0 || open >= text.GetLength()) return false;
  const char* chars = text.GetCString();
  Core::CCharString output;
  Core::CCharString name;
  int copiedUpTo = 0;  // the text before this index is in output
  bool replaced = false;
  for (;;) {
    const int close = text.FindChar(delimiter, open + 1);
    if (close < 0 || close >= text.GetLength()) break;
    name.Clear(false);
    name.AppendChars(chars + open + 1, close - open - 1, false);
    const char* value = source.GetAttribute(name.GetCString());
    if (value == nullptr) {
      open = close;
      continue;
    }
    output.AppendChars(chars + copiedUpTo, open - copiedUpTo, false);
    output.Append(value, false);
    copiedUpTo = close + 1;
    replaced = true;
    open = text.FindChar(delimiter, close + 1);
    if (open < 0 || open >= text.GetLength()) break;
  }
  if (!replaced) return false;
  output.Append(chars + copiedUpTo, false);
  text.SetString(output);
  return true;
}

bool SubstituteAttributeVariables(const Containers::IConstNamedAttributes& source,
                                  Containers::INamedAttributes& attributes, char delimiter) {
  // Collected first: writing a value back must not disturb the iteration.
  std::vector<std::pair<std::string, Core::CCharString>> changed;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> values(attributes.CreateValuesIterator());
  for (names->Reset(), values->Reset(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next()) {
    Core::CCharString value(values->GetValue());
    if (SubstituteVariables(source, value, delimiter)) changed.emplace_back(names->GetValue(), std::move(value));
  }
  names.reset();
  values.reset();
  for (const auto& entry : changed) attributes.SetAttribute(entry.first.c_str(), entry.second.GetCString());
  return !changed.empty();
}

}  // namespace AppEngine
}  // namespace Pollux
