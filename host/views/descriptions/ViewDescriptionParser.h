// Reads a view description from the text of a dialog item, for example
// !StaticText(('tx01' plate 0)(center)): the start sign, a view class named in
// the keyword table, and one outer list of settings lists, the first read by
// CCustomView, each further one by the next class down the class chain.
//
// Every node and text lives in the parser's 4,096-byte arena, so a
// description's texts are valid only while its parser lives: views copy what
// they keep.
#pragma once

#include "HostTypes.h"
#include "host/views/descriptions/ViewDescriptionNode.h"

#include <cstddef>
#include <cstdint>

struct DialogItemRecord;

class ViewDescriptionParser {
 public:
  static constexpr size_t kArenaSize = 4096;
  // Texts that function calls produce (getString, shortVersion, longVersion).
  static constexpr int kMaxCallResultLength = 253;

  ViewDescriptionParser() = default;
  ViewDescriptionParser(const ViewDescriptionParser&) = delete;
  ViewDescriptionParser& operator=(const ViewDescriptionParser&) = delete;

  // Reads the item's text and evaluates its function calls; true when the
  // text is a description. A text that is not one is no error: nothing is
  // reported and nothing escapes.
  bool Parse(const DialogItemRecord* item);
  const DialogItemRecord* GetItem() const { return item_; }
  // The described class's factory (null before a successful Parse).
  ViewFactory GetViewFactory() const;
  // The top-level nodes read by the last Parse.
  const ViewDescriptionNode* GetNodes() const { return nodes_; }

  // Reading the settings, one list per class level. Each class calls
  // BeginList for its own list, then takes its elements. A missing list or
  // element is CDAEError -7053; an element of the wrong kind, or one left
  // when EndList is called, is -7400.
  void BeginList();
  bool AtListEnd() const { return element_ == nullptr; }
  const ViewDescriptionNode& NextElement();
  int32_t NextInteger();
  OSType NextFourCharCode();
  ConstStringPtr NextText();
  int32_t NextConstant();
  void EndList();

 private:
  bool ReadList(unsigned char closing, ViewDescriptionNode*& first);
  bool ReadQuoted(unsigned char quote, unsigned char* text);
  bool ReadCharacters(ViewDescriptionNode& node);
  bool ReadNumber(ViewDescriptionNode& node);
  bool ReadName(ViewDescriptionNode& node);
  bool ResolveCalls(ViewDescriptionNode* list);
  bool IsDescription() const;
  void SkipSeparators();
  ViewDescriptionNode* NewNode();
  // A counted string of the arena holding the text; null when it does not fit.
  unsigned char* StoreText(const unsigned char* characters, size_t length);

  const DialogItemRecord* item_ = nullptr;
  ViewDescriptionNode* nodes_ = nullptr;
  const unsigned char* position_ = nullptr;
  const unsigned char* end_ = nullptr;
  alignas(ViewDescriptionNode) unsigned char arena_[kArenaSize];
  size_t fill_ = 0;
  const ViewDescriptionNode* nextList_ = nullptr;  // the settings list the next class reads
  const ViewDescriptionNode* element_ = nullptr;   // the next element of the list being read
};
