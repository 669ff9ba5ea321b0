// The recorded form of a template: a tree of elements with their attributes
// as written (references not yet substituted), and the instances that replay
// it into an element handler.
#pragma once

#include <memory>
#include <vector>

#include "core/objects/NamedAttributes.h"
#include "core/text/CharString.h"
#include "skin/templates/ParsedTemplate.h"

namespace Pollux {
namespace AppEngine {

class CParsedTemplateNodeInstance;

// One recorded element.
class CTemplateNode {
 public:
  CTemplateNode(const char* name, const Containers::IConstNamedAttributes* attributes);
  virtual ~CTemplateNode() = default;
  CTemplateNode(const CTemplateNode&) = delete;
  CTemplateNode& operator=(const CTemplateNode&) = delete;

  // Replays this element: null when it ran to its end, otherwise the
  // instance waiting at a content marker (owned by the caller).
  virtual CParsedTemplateNodeInstance* CreateInstance(const Containers::IConstNamedAttributes& parameters,
                                                      IParserElementHandler& handler);

  const char* GetName() const { return m_name.GetCString(); }
  const Containers::CNamedAttributes& GetAttributes() const { return m_attributes; }
  Containers::CNamedAttributes& GetAttributes() { return m_attributes; }
  int GetChildCount() const { return static_cast<int>(m_children.size()); }
  CTemplateNode* GetChild(int index) const { return m_children[static_cast<size_t>(index)].get(); }
  // Takes ownership of child.
  void AddChild(CTemplateNode* child) { m_children.emplace_back(child); }

 private:
  Core::CCharString m_name;
  Containers::CNamedAttributes m_attributes;
  std::vector<std::unique_ptr<CTemplateNode>> m_children;
};

// The place in a template where the instantiating element's own children go.
class CTemplateContentNode : public CTemplateNode {
 public:
  using CTemplateNode::CTemplateNode;
  CParsedTemplateNodeInstance* CreateInstance(const Containers::IConstNamedAttributes& parameters,
                                              IParserElementHandler& handler) override;
};

// A template: named by its id, its attributes are the parameter defaults, its
// children the recorded body. The root itself is never replayed.
class CTemplateRootNode : public CTemplateNode, public virtual IParsedTemplate {
 public:
  using CTemplateNode::CTemplateNode;
  IParsedTemplateInstance* Instantiate(const Containers::IConstNamedAttributes& parameters,
                                       IParserElementHandler& handler) override;
  int GetInstantiationCount() const override { return m_instantiations; }

 private:
  int m_instantiations = 0;
};

// Replays one node: its start (attributes substituted from the parameters),
// its children, its end.
class CParsedTemplateNodeInstance {
 public:
  CParsedTemplateNodeInstance(const CTemplateNode* node, IParserElementHandler* handler)
      : m_node(node), m_handler(handler) {}
  virtual ~CParsedTemplateNodeInstance() = default;
  CParsedTemplateNodeInstance(const CParsedTemplateNodeInstance&) = delete;
  CParsedTemplateNodeInstance& operator=(const CParsedTemplateNodeInstance&) = delete;

  // Goes on from where it stopped; true when the node's end has been sent.
  virtual bool Run(const Containers::IConstNamedAttributes& parameters);

 protected:
  // Creates child instances until one waits; true when every child finished.
  bool RunChildren(const Containers::IConstNamedAttributes& parameters);

  const CTemplateNode* m_node;
  IParserElementHandler* m_handler;

 private:
  int m_nextChild = 0;
  bool m_started = false;
  std::unique_ptr<CParsedTemplateNodeInstance> m_pendingChild;
};

class CParsedTemplateContentNodeInstance : public CParsedTemplateNodeInstance {
 public:
  using CParsedTemplateNodeInstance::CParsedTemplateNodeInstance;
  bool Run(const Containers::IConstNamedAttributes&) override { return true; }
};

// Replays a template's body with its own copy of the parameters.
class CParsedTemplateRootNodeInstance : public CParsedTemplateNodeInstance, public virtual IParsedTemplateInstance {
 public:
  CParsedTemplateRootNodeInstance(const CTemplateRootNode* root, IParserElementHandler* handler,
                                  const Containers::IConstNamedAttributes& parameters);
  bool Resume() override { return RunChildren(m_parameters); }

 private:
  Containers::CNamedAttributes m_parameters;
};

}  // namespace AppEngine
}  // namespace Pollux
