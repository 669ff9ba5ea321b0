// An insertion-ordered set of pointers, used by the plug-in object model.
// Nodes are linked in the order elements were added; an ordered index from
// element to node answers membership. Allocation failures throw the bare
// 16-bit value -1, which the host boundary maps to a library error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <new>
#include <vector>

// How many sets are alive, and the highest count seen, under the record's
// name "Maximum # of CSet<T>".
struct SetCountRecord {
  const char* name;
  int32_t maximum;
};
int32_t GetLiveSetCount();
const SetCountRecord& GetMaximumSetRecord();
// Back to 0: at load and at unload.
void ResetSetCountRecord();

namespace SetCounting {
void CountNewSet();
void CountDeletedSet();
}  // namespace SetCounting

template <class T>
class CSet {
 public:
  struct Node {
    T* element;
    Node* next;
    Node* previous;
  };

  class Iterator {
   public:
    explicit Iterator(const Node* node) : m_node(node) {}
    bool IsValid() const { return m_node != nullptr; }
    T* Current() const { return m_node->element; }
    void Advance() { m_node = m_node->next; }

   private:
    const Node* m_node;
  };

  CSet() {
    m_index = new (std::nothrow) Index;
    if (m_index == nullptr) throw static_cast<int16_t>(-1);
    SetCounting::CountNewSet();
  }
  ~CSet() {
    SetCounting::CountDeletedSet();
    Clear();
    delete m_index;
  }
  CSet(const CSet&) = delete;
  CSet& operator=(const CSet&) = delete;

  // Nothing when present; otherwise appended at the end.
  void Add(T* element) {
    if (Contains(element)) return;
    Append(element);
  }
  void Remove(T* element) {
    auto it = m_index->find(element);
    if (it == m_index->end()) return;
    Unlink(it->second);
    m_index->erase(it);
  }
  bool Contains(T* element) const { return m_index->count(element) != 0; }
  Node* Find(T* element) const {
    auto it = m_index->find(element);
    return it != m_index->end() ? it->second : nullptr;
  }
  void Clear() {
    while (m_first != nullptr) {
      Node* node = m_first;
      m_index->erase(node->element);
      Unlink(node);
    }
  }
  // The n-th element in insertion order (1-based); null outside 1..count.
  T* GetAt(int n) const {
    if (n < 1 || n > m_count) return nullptr;
    const Node* node = m_first;
    while (--n > 0) node = node->next;
    return node->element;
  }
  void AddAll(const CSet& other) {
    for (Iterator it = other.Begin(); it.IsValid(); it.Advance()) Add(it.Current());
  }
  // Clears, then appends the other set's elements in order.
  void Assign(const CSet& other) {
    if (&other == this) return;
    Clear();
    for (Iterator it = other.Begin(); it.IsValid(); it.Advance()) Append(it.Current());
  }
  // Deletes each element, then clears.
  void DeleteAllElements() {
    for (Iterator it = Begin(); it.IsValid(); it.Advance()) delete it.Current();
    Clear();
  }
  // Releases each element's memory without running a destructor, then clears.
  void FreeAllElements() {
    for (Iterator it = Begin(); it.IsValid(); it.Advance()) ::operator delete(static_cast<void*>(it.Current()));
    Clear();
  }
  void CopyToVector(std::vector<T*>& vector) const {
    vector.reserve(vector.size() + static_cast<size_t>(m_count));
    for (Iterator it = Begin(); it.IsValid(); it.Advance()) vector.push_back(it.Current());
  }

  int32_t GetCount() const { return m_count; }
  Node* GetFirst() const { return m_first; }
  Node* GetLast() const { return m_last; }
  Iterator Begin() const { return Iterator(m_first); }

 private:
  typedef std::map<T*, Node*> Index;

  void Append(T* element) {
    Node* node = new (std::nothrow) Node{element, nullptr, m_last};
    if (node == nullptr) throw static_cast<int16_t>(-1);
    try {
      (*m_index)[element] = node;
    } catch (const std::bad_alloc&) {
      delete node;
      throw static_cast<int16_t>(-1);
    }
    (m_last != nullptr ? m_last->next : m_first) = node;
    m_last = node;
    ++m_count;
  }
  // Takes the node out of the chain and frees it; the index is the caller's.
  void Unlink(Node* node) {
    (node->previous != nullptr ? node->previous->next : m_first) = node->next;
    (node->next != nullptr ? node->next->previous : m_last) = node->previous;
    delete node;
    --m_count;
  }

  Node* m_first = nullptr;
  Node* m_last = nullptr;
  int32_t m_count = 0;
  Index* m_index = nullptr;
};
