// A message log kept in memory, to be counted and printed after a build.
#pragma once

#include <vector>

#include "core/text/CharString.h"
#include "core/system/MessageLog.h"

namespace Pollux {
namespace CoreUtilities {

class CMemMessageLog : public virtual Core::IMessageLog {
 public:
  struct Entry {
    int type;
    Core::CCharString text;
    unsigned int level;
  };

  // The threshold starts with every bit set: every level passes.
  CMemMessageLog() = default;
  CMemMessageLog(const CMemMessageLog&) = delete;
  CMemMessageLog& operator=(const CMemMessageLog&) = delete;
  ~CMemMessageLog() override = default;

  // Keeps the message when level <= threshold (a null text is kept empty).
  void AddMessage(int type, const char* text, unsigned int level) override;
  // Removes every entry of that type, whatever its level; the others keep their order.
  virtual void RemoveMessages(int type);
  virtual void Clear();
  // Entries of that type, or all entries, whose level passes the threshold.
  virtual int CountMessages(int type);
  virtual int CountAllMessages();

  // Entries already kept stay; from now on they count and print only when
  // their level passes the new threshold.
  void SetLevel(unsigned int threshold) { m_threshold = threshold; }
  unsigned int GetLevel() const { return m_threshold; }

  // Writes "<type name>: <text>\n" to standard output when the entry's level passes.
  void PrintMessage(const Entry& entry) const;
  void PrintAll() const;
  // The last entry that passes, and the last one of a type that passes.
  void PrintLast() const;
  void PrintLastOfType(int type) const;

  // Every kept entry in arrival order, whether it passes the threshold or not.
  const std::vector<Entry>& GetEntries() const { return m_entries; }

  // "Error", "Warning", "Info", or "Message" for any other type.
  static const char* GetTypeName(int type);

 private:
  bool Passes(const Entry& entry) const { return entry.level <= m_threshold; }

  unsigned int m_threshold = ~0u;
  std::vector<Entry> m_entries;
};

}  // namespace CoreUtilities
}  // namespace Pollux
