/*
 * Keeps messages in memory in the order they were added and prints them to standard output. Levels
 * are filtered twice: AddMessage drops what lies above the threshold, and counting and printing
 * ask Passes about each entry that was kept. Counts can therefore be lower than the number of
 * entries stored.
 */
#include "core/system/MemMessageLog.h"

#include <algorithm>
#include <cstdio>

namespace Pollux {
namespace CoreUtilities {

// With a threshold of 2, level 2 is kept and level 3 is lost for good, even if the threshold rises
// later. A null text is stored as an empty one.
void CMemMessageLog::AddMessage(int type, const char* text, unsigned int level) {
  if (level > m_threshold) return;
  m_entries.push_back(Entry{type, Core::CCharString(text ? text : ""), level});
}

// Removes entries by type alone, including those Passes would hide.
void CMemMessageLog::RemoveMessages(int type) {
  m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [type](const Entry& e) { return e.type == type; }),
                  m_entries.end());
}

void CMemMessageLog::Clear() { m_entries.clear(); }

int CMemMessageLog::CountMessages(int type) {
  return static_cast<int>(
      std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.type == type && Passes(e); }));
}

int CMemMessageLog::CountAllMessages() {
  return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return Passes(e); }));
}

const char* CMemMessageLog::GetTypeName(int type) {
  switch (type) {
    case kError:
      return "Error";
    case kWarning:
      return "Warning";
    case kInfo:
      return "Info";
    default:
      return "Message";
  }
}

void CMemMessageLog::PrintMessage(const Entry& entry) const {
  if (Passes(entry)) std::printf("%s: %s\n", GetTypeName(entry.type), entry.text.GetCString());
}

void CMemMessageLog::PrintAll() const {
  for (const Entry& entry : m_entries) PrintMessage(entry);
}

void CMemMessageLog::PrintLast() const {
  // Searches from the newest entry back, so an older message is printed when newer ones do not
  // pass, and nothing when none does.
  for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
    if (Passes(*it)) {
      PrintMessage(*it);
      return;
    }
  }
}

void CMemMessageLog::PrintLastOfType(int type) const {
  for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
    if (it->type == type && Passes(*it)) {
      PrintMessage(*it);
      return;
    }
  }
}

}  // namespace CoreUtilities
}  // namespace Pollux
