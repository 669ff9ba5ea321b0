#include "skin/templates/TemplateNodes.h"

#include "core/system/CompilerHints.h"

namespace Pollux {
namespace AppEngine {

CTemplateNode::CTemplateNode(const char* name, const Containers::IConstNamedAttributes* attributes) : m_name(name) {
  if (attributes != nullptr) m_attributes.CopyFrom(*attributes);
}

IParsedTemplateInstance* CTemplateRootNode::Instantiate(const Containers::IConstNamedAttributes& parameters,
                                                        IParserElementHandler& handler) {
  std::unique_ptr<CParsedTemplateRootNodeInstance> instance(
      new CParsedTemplateRootNodeInstance(this, &handler, parameters));
  ++m_instantiations;
  const bool finished = instance->Resume();
  --m_instantiations;
  return finished ? nullptr : instance.release();
}

CParsedTemplateRootNodeInstance::CParsedTemplateRootNodeInstance(const CTemplateRootNode* root,
                                                                 IParserElementHandler* handler,
                                                                 const Containers::IConstNamedAttributes& parameters)
    : m_handler(handler), m_parameters(root->GetAttributes()) {
  m_parameters.CopyFrom(parameters);
  m_open.emplace_back(root, nullptr);
}

// Out of line: Resume recurses through the handler once for each replay
// nested in another, and the list's growth and shrinking would take room in
// each of its frames.
POLLUX_NOINLINE Containers::INamedAttributes& CParsedTemplateRootNodeInstance::Open(const CTemplateNode* node) {
  m_open.emplace_back(node, new Containers::CNamedAttributes(node->GetAttributes()));
  Containers::CNamedAttributes& attributes = *m_open.back().attributes;
  m_handler->SubstituteParameters(node->GetName(), m_parameters, attributes);
  return attributes;
}

POLLUX_NOINLINE const CTemplateNode* CParsedTemplateRootNodeInstance::Close() {
  const CTemplateNode* closed = m_open.back().node;
  m_open.pop_back();
  return closed;
}

bool CParsedTemplateRootNodeInstance::Resume() {
  // Sizes and indexes rather than iterators: in sanitizer builds each
  // iterator would keep a slot of its own in this frame.
  while (m_open.size() > 0) {
    COpenNode& top = m_open[m_open.size() - 1];
    if (top.nextChild == top.node->GetChildCount()) {
      const CTemplateNode* finished = Close();
      if (m_open.size() > 0) m_handler->EndElement(finished->GetName());
      continue;
    }
    const CTemplateNode* child = top.node->GetChild(top.nextChild++);
    // The instantiating element's own children go here.
    if (child->IsContentMarker()) return false;
    m_handler->StartElement(child->GetName(), Open(child));
  }
  return true;
}

}  // namespace AppEngine
}  // namespace Pollux
