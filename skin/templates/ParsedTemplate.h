// What the skin parser and its templates see of each other: the element
// handler that replayed elements are sent to, and recorded templates with
// their running instances.
#pragma once

#include "core/objects/NamedAttributes.h"

namespace Pollux {
namespace AppEngine {

// Receives elements one start and one end at a time. The handler may rewrite
// the attribute values it is given.
class IParserElementHandler {
 public:
  virtual bool StartElement(const char* name, Containers::INamedAttributes& attributes) = 0;
  virtual bool EndElement(const char* name) = 0;
  // Substitutes a replay's parameters into the attribute values of the
  // element name before its start is sent; the handler bounds the text this
  // makes (past its bound it refuses the elements that follow).
  virtual void SubstituteParameters(const char* name, const Containers::IConstNamedAttributes& parameters,
                                    Containers::INamedAttributes& attributes) = 0;
  virtual ~IParserElementHandler() = default;
};

// A replay stopped at a content marker, waiting for the rest to be sent.
class IParsedTemplateInstance {
 public:
  // Sends the rest; true when the replay has finished.
  virtual bool Resume() = 0;
  virtual ~IParsedTemplateInstance() = default;
};

class IParsedTemplate {
 public:
  // Replays the recorded body into handler with the template's parameter
  // defaults overridden by parameters. Null when the replay ran to its end;
  // otherwise the unfinished instance, which the caller owns and resumes.
  virtual IParsedTemplateInstance* Instantiate(const Containers::IConstNamedAttributes& parameters,
                                               IParserElementHandler& handler) = 0;
  // Instantiations of this template in progress (nested replays).
  virtual int GetInstantiationCount() const = 0;
  virtual ~IParsedTemplate() = default;
};

class IParsedTemplatesMap {
 public:
  virtual IParsedTemplate* FindTemplate(const char* id) = 0;
  // Removes the template from the map; the caller owns it. Null when absent.
  virtual IParsedTemplate* DetachTemplate(const char* id) = 0;
  virtual ~IParsedTemplatesMap() = default;
};

}  // namespace AppEngine
}  // namespace Pollux
