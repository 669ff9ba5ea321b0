// The Xerces-C side of the skin parser: the platform started while it has
// users, and text conversion between Xerces' UTF-16 and the framework's
// texts, which are in the local (ANSI) code page, as windows draw them and
// the file calls read them.
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <vector>

#include "core/text/CharString.h"

namespace Pollux {
namespace AppEngine {

// Starts the Xerces-C platform for one user, under a lock: the first start
// initialises it. Every start that answers true is balanced by one
// StopXercesPlatform, and the last stop terminates the platform, so that the
// memory it holds goes with its last user (a skin parse, or a plug-in module
// that keeps it up while it is open).
bool StartXercesPlatform();
void StopXercesPlatform();
// How many users have the platform started now.
int GetXercesPlatformUsers();

// Keeps the platform started for its own lifetime.
class CXercesPlatformHold {
 public:
  CXercesPlatformHold() : m_started(StartXercesPlatform()) {}
  ~CXercesPlatformHold() {
    if (m_started) StopXercesPlatform();
  }
  CXercesPlatformHold(const CXercesPlatformHold&) = delete;
  CXercesPlatformHold& operator=(const CXercesPlatformHold&) = delete;
  // False when the platform could not be initialised.
  bool IsStarted() const { return m_started; }

 private:
  bool m_started;
};

// The text in the local code page, where a character the code page lacks
// becomes '?'; empty for a null text.
void TranscodeFromXML(const XMLCh* text, Core::CCharString& out);
// A zero-terminated UTF-16 copy of a text in the local code page.
std::vector<XMLCh> TranscodeToXML(const char* text);

}  // namespace AppEngine
}  // namespace Pollux
