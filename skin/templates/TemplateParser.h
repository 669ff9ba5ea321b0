// The recording machine behind TEMPLATE elements, REPEAT bodies and the
// content recordings that handlers ask for: it records element starts and
// ends into named templates, which are replayed later.
#pragma once

#include <memory>
#include <vector>

#include "core/objects/NamedAttributes.h"
#include "core/system/MessageLog.h"
#include "core/text/CharString.h"
#include "core/text/TextKeyMap.h"
#include "skin/templates/TemplateNodes.h"

namespace Pollux {
namespace AppEngine {

class CTemplateParser {
 public:
  // A recording is a tree that is copied and destroyed recursively: elements
  // nested deeper inside one are dropped.
  static const int kMaxRecordedDepth = 512;

  class CTemplatesMap : public virtual IParsedTemplatesMap {
   public:
    IParsedTemplate* FindTemplate(const char* id) override;
    IParsedTemplate* DetachTemplate(const char* id) override;
    CTemplateRootNode* Find(const char* id);
    // Takes ownership; false (and the root destroyed) when the id is in use.
    bool Add(const char* id, CTemplateRootNode* root);
    int GetCount() const { return m_templates.GetCount(); }
    void Clear() { m_templates.Clear(); }

   private:
    CoreUtilities::TTextKeyMap<std::unique_ptr<CTemplateRootNode>> m_templates;
  };

  // elementName: the element that opens a recording, counted when nested
  // ("TEMPLATE", "REPEAT", or empty); contentMarkerName: the element that
  // marks where an instantiating element's children go (empty: none). The
  // log may be null: refusals are then silent and not failures.
  CTemplateParser(Core::IMessageLog* log, const char* elementName, const char* contentMarkerName);
  virtual ~CTemplateParser() = default;
  CTemplateParser(const CTemplateParser&) = delete;
  CTemplateParser& operator=(const CTemplateParser&) = delete;

  // Opens a template named by the attribute "id"; the other attributes are
  // its parameter defaults.
  virtual bool StartTemplate(const Containers::IConstNamedAttributes& attributes);
  // Closes the template being recorded.
  virtual bool EndTemplate();
  virtual void RecordStartElement(const char* name, const Containers::IConstNamedAttributes& attributes);
  virtual bool RecordEndElement(const char* name);
  virtual void DefineTemplate(const char* id, const Containers::IConstNamedAttributes& attributes);

  // Open elements of the recording, the template root included.
  int GetOpenNodeCount() const { return static_cast<int>(m_nodes.size()); }
  // Open elements named like the recording element inside the recording.
  int GetNestedCount() const { return m_nestedCount; }
  // True while elements are dropped for their depth.
  bool IsDropping() const { return m_droppedDepth > 0; }

  CTemplatesMap& GetTemplates() { return m_templates; }
  void ClearTemplates();

 private:
  CTemplatesMap m_templates;
  Core::IMessageLog* m_log;
  std::vector<CTemplateNode*> m_nodes;  // not owned
  Core::CCharString m_elementName;
  Core::CCharString m_contentMarkerName;
  bool m_contentMarkerSeen = false;
  int m_nestedCount = 0;
  int m_droppedDepth = 0;  // open elements not recorded for their depth
};

}  // namespace AppEngine
}  // namespace Pollux
