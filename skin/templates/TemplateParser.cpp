/*
 * Records a stream of element starts and ends into trees kept by id, for later replay. The map
 * owns each root and every node owns its children, while m_nodes is only the path of open nodes,
 * root first. A start hangs its node under the last one on that path and becomes the new last one,
 * and an end removes it, so starts and ends have to arrive in matching pairs. A template refused
 * while nothing is open leaves the path empty, and its body is then ignored.
 */
#include "skin/templates/TemplateParser.h"

#include <utility>

namespace Pollux {
namespace AppEngine {

IParsedTemplate* CTemplateParser::CTemplatesMap::FindTemplate(const char* id) { return Find(id); }

CTemplateRootNode* CTemplateParser::CTemplatesMap::Find(const char* id) {
  if (id == nullptr) return nullptr;
  std::unique_ptr<CTemplateRootNode>* found = m_templates.Find(id);
  return found != nullptr ? found->get() : nullptr;
}

IParsedTemplate* CTemplateParser::CTemplatesMap::DetachTemplate(const char* id) {
  if (id == nullptr) return nullptr;
  std::unique_ptr<CTemplateRootNode>* found = m_templates.Find(id);
  if (found == nullptr) return nullptr;
  // Ownership is taken out before Erase, which destroys the map's entry and would otherwise delete
  // the root being returned.
  CTemplateRootNode* root = found->release();
  m_templates.Erase(id);
  return root;
}

bool CTemplateParser::CTemplatesMap::Add(const char* id, CTemplateRootNode* root) {
  std::unique_ptr<CTemplateRootNode> owned(root);
  if (id == nullptr) return false;
  return m_templates.Insert(id, std::move(owned)).second;
}

CTemplateParser::CTemplateParser(Core::IMessageLog* log, const char* elementName, const char* contentMarkerName)
    : m_log(log), m_elementName(elementName), m_contentMarkerName(contentMarkerName) {}

bool CTemplateParser::StartTemplate(const Containers::IConstNamedAttributes& attributes) {
  const char* id = attributes.GetAttribute("id");
  if (id == nullptr) {
    if (m_log == nullptr) return true;
    m_log->AddMessage(Core::IMessageLog::kError, "id attribute missing in template definition.", 0);
    return false;
  }
  if (m_templates.Find(id) != nullptr) {
    if (m_log == nullptr) return true;
    Core::CCharString message("'");
    message.Append(id, false);
    message.Append("': template already defined.", false);
    m_log->AddMessage(Core::IMessageLog::kError, message.GetCString(), 0);
    return false;
  }
  DefineTemplate(id, attributes);
  return true;
}

void CTemplateParser::DefineTemplate(const char* id, const Containers::IConstNamedAttributes& attributes) {
  Core::CCharString name(id);  // id may point into attributes
  CTemplateRootNode* root = new CTemplateRootNode(name.GetCString(), &attributes);
  // A replay copies the root's attributes as its parameter defaults, so the id is removed to keep
  // it from becoming one.
  root->GetAttributes().RemoveAttribute("id");
  // Add has already destroyed a root it rejects, so only an accepted one may be put on the path.
  if (m_templates.Add(name.GetCString(), root)) m_nodes.push_back(root);
}

bool CTemplateParser::EndTemplate() {
  if (!m_nodes.empty()) m_nodes.pop_back();
  m_contentMarkerSeen = false;
  return true;
}

void CTemplateParser::RecordStartElement(const char* name, const Containers::IConstNamedAttributes& attributes) {
  // Counted ahead of the early returns because RecordEndElement counts down for dropped elements
  // too.
  if (m_elementName.GetLength() > 0 && m_elementName.EqualsText(name)) ++m_nestedCount;
  if (m_nodes.empty()) return;  // a refused template: its body is dropped
  // The root is part of the size, so 512 levels of elements below it are recorded and the 513th is
  // the first dropped.
  if (m_droppedDepth > 0 || static_cast<int>(m_nodes.size()) > kMaxRecordedDepth) {
    if (m_droppedDepth++ == 0 && m_log != nullptr) {
      Core::CCharString message(name);
      message.Append(": elements nested this deep in a TEMPLATE or REPEAT are ignored", false);
      m_log->AddMessage(Core::IMessageLog::kError, message.GetCString(), 0);
    }
    return;
  }
  CTemplateNode* node = nullptr;
  // Inside a nested recording element the marker belongs to that inner template, so it is recorded
  // as an ordinary element.
  if (m_contentMarkerName.GetLength() > 0 && m_contentMarkerName.EqualsText(name) && m_nestedCount == 0) {
    if (m_contentMarkerSeen && m_log != nullptr) {
      Core::CCharString message(name);
      message.Append(": cannot be used multiple times within a TEMPLATE", false);
      m_log->AddMessage(Core::IMessageLog::kWarning, message.GetCString(), 0);
      node = new CTemplateNode(name, &attributes);
    } else {
      node = new CTemplateContentNode(name, &attributes);
      m_contentMarkerSeen = true;
    }
  } else {
    node = new CTemplateNode(name, &attributes);
  }
  m_nodes.back()->AddChild(node);
  m_nodes.push_back(node);
}

bool CTemplateParser::RecordEndElement(const char* name) {
  // Dropped elements never joined the path, so their ends are used up here before any node is
  // popped.
  if (m_droppedDepth > 0) {
    --m_droppedDepth;
  } else if (!m_nodes.empty()) {
    m_nodes.pop_back();
  }
  if (m_elementName.GetLength() > 0 && m_elementName.EqualsText(name)) --m_nestedCount;
  return true;
}

void CTemplateParser::ClearTemplates() {
  m_nodes.clear();
  m_templates.Clear();
  m_contentMarkerSeen = false;
  m_nestedCount = 0;
  m_droppedDepth = 0;
}

}  // namespace AppEngine
}  // namespace Pollux
