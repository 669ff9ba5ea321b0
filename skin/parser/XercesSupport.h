// The Xerces-C side of the skin parser: the platform started once per
// process, and text conversion between Xerces' UTF-16 and the framework's
// texts (UTF-8, which the stand-in's file system and windows speak too).
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <vector>

#include "core/text/CharString.h"

namespace Pollux {
namespace AppEngine {

// Initialises Xerces-C the first time it is called, under a lock; every call
// tells whether the platform is usable. The platform stays up until exit.
bool InitializeXercesPlatform();

// Appends nothing for a null text.
void TranscodeFromXML(const XMLCh* text, Core::CCharString& out);
// A zero-terminated UTF-16 copy of a UTF-8 text.
std::vector<XMLCh> TranscodeToXML(const char* text);

}  // namespace AppEngine
}  // namespace Pollux
