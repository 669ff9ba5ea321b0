#include "skin/templates/TemplateNodes.h"

#include "skin/attributes/VariableSubstitution.h"

namespace Pollux {
namespace AppEngine {

CTemplateNode::CTemplateNode(const char* name, const Containers::IConstNamedAttributes* attributes) : m_name(name) {
  if (attributes != nullptr) m_attributes.CopyFrom(*attributes);
}

CParsedTemplateNodeInstance* CTemplateNode::CreateInstance(const Containers::IConstNamedAttributes& parameters,
                                                           IParserElementHandler& handler) {
  std::unique_ptr<CParsedTemplateNodeInstance> instance(new CParsedTemplateNodeInstance(this, &handler));
  return instance->Run(parameters) ? nullptr : instance.release();
}

CParsedTemplateNodeInstance* CTemplateContentNode::CreateInstance(const Containers::IConstNamedAttributes&,
                                                                  IParserElementHandler& handler) {
  // Waits without replaying anything: the instantiating element's own
  // children arrive here before the replay is resumed.
  return new CParsedTemplateContentNodeInstance(this, &handler);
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

bool CParsedTemplateNodeInstance::Run(const Containers::IConstNamedAttributes& parameters) {
  if (!m_started) {
    m_started = true;
    Containers::CNamedAttributes attributes(m_node->GetAttributes());
    SubstituteAttributeVariables(parameters, attributes, '$');
    m_handler->StartElement(m_node->GetName(), attributes);
  }
  if (!RunChildren(parameters)) return false;
  m_handler->EndElement(m_node->GetName());
  return true;
}

bool CParsedTemplateNodeInstance::RunChildren(const Containers::IConstNamedAttributes& parameters) {
  if (m_pendingChild) {
    if (!m_pendingChild->Run(parameters)) return false;
    m_pendingChild.reset();
  }
  while (!m_pendingChild && m_nextChild < m_node->GetChildCount()) {
    m_pendingChild.reset(m_node->GetChild(m_nextChild++)->CreateInstance(parameters, *m_handler));
  }
  return !m_pendingChild;
}

CParsedTemplateRootNodeInstance::CParsedTemplateRootNodeInstance(const CTemplateRootNode* root,
                                                                 IParserElementHandler* handler,
                                                                 const Containers::IConstNamedAttributes& parameters)
    : CParsedTemplateNodeInstance(root, handler), m_parameters(root->GetAttributes()) {
  m_parameters.CopyFrom(parameters);
}

}  // namespace AppEngine
}  // namespace Pollux
