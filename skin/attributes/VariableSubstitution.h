// Variable references in texts: a name between two delimiters ("$width$"
// with the delimiter '$'), replaced by the source's text for that name.
// There is no escape; a reference to a name the source lacks stays as
// written, and its closing delimiter may open the next reference. Inserted
// values are not scanned again.
//
// Substitution can multiply text (a value made of ten references to another
// made the same way), so it may run against a budget: each text it writes
// holds at most the value bound, and the texts it writes together at most
// the total bound. A text is measured while it is built, so nothing past a
// bound is ever made: the substitution that would pass one leaves its text
// as it was, and the budget stays exhausted until its owner lifts that.
// Texts that are gone may be given back; what is written may also be added
// up in a tally of the caller's.
#pragma once

#include <cstddef>
#include <string>

#include "core/objects/NamedAttributes.h"
#include "core/text/CharString.h"

namespace Pollux {
namespace AppEngine {

class CSubstitutionBudget {
 public:
  static constexpr size_t kDefaultValueBytes = size_t{1} << 20;
  static constexpr size_t kDefaultTotalBytes = size_t{16} << 20;

  void SetBounds(size_t valueBytes, size_t totalBytes) {
    m_valueBound = valueBytes;
    m_totalBound = totalBytes;
  }
  size_t GetValueBound() const { return m_valueBound; }
  size_t GetTotalBound() const { return m_totalBound; }

  // Whether a text of this many bytes may be written now.
  bool Allows(size_t bytes) const { return bytes <= m_valueBound && bytes <= m_totalBound - m_written; }
  // Counts a text written (one the budget allowed).
  void Spend(size_t bytes) {
    m_written += bytes;
    if (m_tally != nullptr) *m_tally += bytes;
  }
  // Takes back texts written before (no longer held).
  void GiveBack(size_t bytes) { m_written -= bytes < m_written ? bytes : m_written; }
  size_t GetWritten() const { return m_written; }
  // Where texts written are also added up from now on (null: nowhere).
  void SetTally(size_t* tally) { m_tally = tally; }
  // Records that a text of this many bytes was not written.
  void Refuse(size_t bytes);
  // Names the attribute whose value was refused, for the caller's message.
  void SetRefusedAttribute(const char* name) { m_refusedAttribute = name != nullptr ? name : ""; }

  bool IsExhausted() const { return m_exhausted; }
  // Substitutes again (texts were given back): the refusal is forgotten.
  void Lift();
  // After a refusal: whether the one value was too long (otherwise the
  // total was passed), and the attribute it was for.
  bool WasValueTooLong() const { return m_valueTooLong; }
  const std::string& GetRefusedAttribute() const { return m_refusedAttribute; }

 private:
  size_t m_valueBound = kDefaultValueBytes;
  size_t m_totalBound = kDefaultTotalBytes;
  size_t m_written = 0;
  size_t* m_tally = nullptr;
  bool m_exhausted = false;
  bool m_valueTooLong = false;
  std::string m_refusedAttribute;
};

// True when something was replaced; otherwise text is untouched (also when
// the budget, if given, refuses the result or is exhausted already).
bool SubstituteVariables(const Containers::IConstNamedAttributes& source, Core::CCharString& text, char delimiter,
                         CSubstitutionBudget* budget = nullptr);
// Substitutes into every value of attributes and writes back the values that
// changed; true when any did. Stops at the first value the budget refuses
// and names its attribute in the budget.
bool SubstituteAttributeVariables(const Containers::IConstNamedAttributes& source,
                                  Containers::INamedAttributes& attributes, char delimiter,
                                  CSubstitutionBudget* budget = nullptr);

}  // namespace AppEngine
}  // namespace Pollux
