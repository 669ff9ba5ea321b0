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

// One recorded element.
class CTemplateNode {
 public:
  CTemplateNode(const char* name, const Containers::IConstNamedAttributes* attributes);
  virtual ~CTemplateNode() = default;
  CTemplateNode(const CTemplateNode&) = delete;
  CTemplateNode& operator=(const CTemplateNode&) = delete;

  // True for the place where an instantiating element's children go.
  virtual bool IsContentMarker() const { return false; }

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
  bool IsContentMarker() const override { return true; }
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

// Replays a template's body with its own copy of the parameters: each
// element's start (attributes substituted from the parameters), its children,
// its end. The open elements are kept here rather than on the call stack, so
// a deeply nested body costs no stack; the walk stops at a content marker,
// whose own start, end and children are never sent, and goes on when resumed.
class CParsedTemplateRootNodeInstance : public virtual IParsedTemplateInstance {
 public:
  CParsedTemplateRootNodeInstance(const CTemplateRootNode* root, IParserElementHandler* handler,
                                  const Containers::IConstNamedAttributes& parameters);
  CParsedTemplateRootNodeInstance(const CParsedTemplateRootNodeInstance&) = delete;
  CParsedTemplateRootNodeInstance& operator=(const CParsedTemplateRootNodeInstance&) = delete;
  bool Resume() override;

 private:
  // Adds node to the open elements; the attributes its start is sent with.
  Containers::INamedAttributes& Open(const CTemplateNode* node);
  // Removes the innermost open element; that element.
  const CTemplateNode* Close();

  struct COpenNode {
    COpenNode(const CTemplateNode* openNode, Containers::CNamedAttributes* sent) : node(openNode), attributes(sent) {}
    const CTemplateNode* node;
    int nextChild = 0;
    // What the element's start was sent with, kept off the stack.
    std::unique_ptr<Containers::CNamedAttributes> attributes;
  };

  IParserElementHandler* m_handler;
  Containers::CNamedAttributes m_parameters;
  std::vector<COpenNode> m_open;  // the root first; the root itself is never sent
};

}  // namespace AppEngine
}  // namespace Pollux
