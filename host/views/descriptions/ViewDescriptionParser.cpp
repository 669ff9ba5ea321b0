#include "host/views/descriptions/ViewDescriptionParser.h"

#include "DigiExtDrawing.h"
#include "host/library/errors/DAEError.h"
#include "host/library/module/LibraryVersion.h"
#include "host/library/resources/PlugInResourceFile.h"
#include "host/views/descriptions/DialogItem.h"
#include "host/views/descriptions/ViewKeywords.h"
#include "host/views/tree/CustomView.h"
#include "host/views/tree/HostCall.h"

#include <cstring>
#include <new>
#include <string>

namespace {

bool IsSeparator(unsigned char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ','; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int HexDigit(unsigned char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The character an escape stands for, or -1 when the escape is not one.
int Escaped(unsigned char c) {
  switch (c) {
    case '\'':
      return '\'';
    case '\\':
      return '\\';
    case 'a':
      return 7;
    case 'b':
      return 8;
    case 'f':
      return 12;
    case 'n':
      return 10;
    case 'r':
      return 13;
    case 't':
      return 9;
    case 'v':
      return 11;
    default:
      return -1;
  }
}

}  // namespace

bool ViewDescriptionParser::Parse(const DialogItemRecord* item) {
  item_ = item;
  nodes_ = nullptr;
  fill_ = 0;
  nextList_ = element_ = nullptr;
  if (item == nullptr) return false;
  position_ = GetDialogItemText(*item);
  end_ = position_ + item->length;
  try {
    if (!ReadList(0, nodes_) || !IsDescription()) return false;
    // Calls are evaluated once the whole text was read, over every list.
    if (!ResolveCalls(nodes_)) return false;
  } catch (const std::bad_alloc&) {
    // Running out of memory is no missing description: the caller's error
    // mapping reports it.
    throw;
  } catch (...) {
    // Reading a string list can fail with the resource file: no description.
    return false;
  }
  nextList_ = nodes_->next->next->List();
  return true;
}

ViewFactory ViewDescriptionParser::GetViewFactory() const {
  return nodes_ && nodes_->next ? nodes_->next->Factory() : nullptr;
}

// The start sign, a view class, and a list whose elements are all lists.
bool ViewDescriptionParser::IsDescription() const {
  const ViewDescriptionNode* start = nodes_;
  if (!start || start->kind != kDescriptionStart) return false;
  const ViewDescriptionNode* viewClass = start->next;
  if (!viewClass || viewClass->kind != kDescriptionViewClass) return false;
  const ViewDescriptionNode* outer = viewClass->next;
  if (!outer || outer->kind != kDescriptionList || outer->next) return false;
  for (const ViewDescriptionNode* list = outer->List(); list; list = list->next)
    if (list->kind != kDescriptionList) return false;
  return true;
}

void ViewDescriptionParser::SkipSeparators() {
  while (position_ < end_ && IsSeparator(*position_)) ++position_;
}

ViewDescriptionNode* ViewDescriptionParser::NewNode() {
  const size_t align = alignof(ViewDescriptionNode);
  const size_t at = (fill_ + align - 1) / align * align;
  if (at + sizeof(ViewDescriptionNode) > kArenaSize) return nullptr;
  fill_ = at + sizeof(ViewDescriptionNode);
  return new (arena_ + at) ViewDescriptionNode();
}

unsigned char* ViewDescriptionParser::StoreText(const unsigned char* characters, size_t length) {
  if (length > kMaxCountedStringLength || fill_ + 1 + length > kArenaSize) return nullptr;
  unsigned char* text = arena_ + fill_;
  text[0] = static_cast<unsigned char>(length);
  if (length > 0) std::memcpy(text + 1, characters, length);
  fill_ += 1 + length;
  return text;
}

// A list runs to its closing delimiter (0 at the top level: the end of the
// text or a NUL byte). Reading stops at anything that is no token, at a name
// the keyword table lacks and at an error; the list is accepted only when it
// stopped at its delimiter.
bool ViewDescriptionParser::ReadList(unsigned char closing, ViewDescriptionNode*& first) {
  first = nullptr;
  ViewDescriptionNode** tail = &first;
  for (;;) {
    SkipSeparators();
    if (position_ == end_ || *position_ == 0) return closing == 0;
    const unsigned char c = *position_;
    if (closing != 0 && c == closing) {
      ++position_;
      return true;
    }
    ViewDescriptionNode* node = NewNode();
    if (node == nullptr) return false;
    if (c == '!') {
      ++position_;
      node->kind = kDescriptionStart;
    } else if (c == '"') {
      unsigned char text[kMaxCountedStringLength + 1];
      if (!ReadQuoted('"', text)) return false;
      const unsigned char* stored = StoreText(text + 1, text[0]);
      if (stored == nullptr) return false;
      node->kind = kDescriptionText;
      node->value = reinterpret_cast<intptr_t>(stored);
    } else if (c == '\'') {
      if (!ReadCharacters(*node)) return false;
    } else if (c == '(' || c == '[') {
      ++position_;
      ViewDescriptionNode* inner = nullptr;
      if (!ReadList(c == '(' ? ')' : ']', inner)) return false;
      node->kind = kDescriptionList;
      node->value = reinterpret_cast<intptr_t>(inner);
    } else if (c == '-' || c == '.' || IsDigit(c)) {
      if (!ReadNumber(*node)) return false;
    } else if (IsLetter(c)) {
      if (!ReadName(*node)) return false;
    } else {
      return false;
    }
    *tail = node;
    tail = &node->next;
  }
}

// The characters up to the matching quote, with escapes, into a counted
// string; false for an unknown escape or a text without its closing quote.
bool ViewDescriptionParser::ReadQuoted(unsigned char quote, unsigned char* text) {
  text[0] = 0;
  ++position_;  // the opening quote
  while (position_ < end_) {
    unsigned char c = *position_++;
    if (c == quote) return true;
    if (c == '\\') {
      if (position_ == end_) return false;
      const int escaped = Escaped(*position_++);
      if (escaped < 0) return false;
      c = static_cast<unsigned char>(escaped);
    }
    if (text[0] == kMaxCountedStringLength) return false;
    text[++text[0]] = c;
  }
  return false;
}

// '' and one character are a character constant, four characters a
// four-character code (the first most significant); other lengths are errors.
bool ViewDescriptionParser::ReadCharacters(ViewDescriptionNode& node) {
  unsigned char text[kMaxCountedStringLength + 1];
  if (!ReadQuoted('\'', text)) return false;
  switch (text[0]) {
    case 0:
      node.kind = kDescriptionCharacter;
      node.value = 0;
      return true;
    case 1:
      node.kind = kDescriptionCharacter;
      node.value = text[1];
      return true;
    case 4:
      node.kind = kDescriptionFourCharCode;
      node.value = static_cast<intptr_t>(MakeOSType(text[1], text[2], text[3], text[4]));
      return true;
    default:
      return false;
  }
}

// An optional '-' (separators may follow it), then "0x" and hexadecimal
// digits, or decimal digits with an optional '.' and fraction. Digits
// accumulate in unsigned 32-bit arithmetic; the sign is applied last.
bool ViewDescriptionParser::ReadNumber(ViewDescriptionNode& node) {
  bool negative = false;
  if (*position_ == '-') {
    negative = true;
    ++position_;
    SkipSeparators();
    if (position_ == end_ || !(IsDigit(*position_) || *position_ == '.')) return false;
  }
  uint32_t whole = 0;
  if (*position_ == '0' && end_ - position_ > 1 && (position_[1] == 'x' || position_[1] == 'X')) {
    position_ += 2;
    const unsigned char* digits = position_;
    for (int digit; position_ < end_ && (digit = HexDigit(*position_)) >= 0; ++position_)
      whole = whole * 16u + static_cast<uint32_t>(digit);
    if (position_ == digits) return false;
  } else {
    for (; position_ < end_ && IsDigit(*position_); ++position_) whole = whole * 10u + (*position_ - '0');
    if (position_ < end_ && *position_ == '.') {
      ++position_;
      double real = whole, scale = 0.1;
      for (; position_ < end_ && IsDigit(*position_); ++position_, scale /= 10) real += (*position_ - '0') * scale;
      node.kind = kDescriptionReal;
      node.SetReal(static_cast<float>(negative ? -real : real));
      return true;
    }
  }
  node.kind = kDescriptionInteger;
  node.value = static_cast<int32_t>(negative ? 0u - whole : whole);
  return true;
}

bool ViewDescriptionParser::ReadName(ViewDescriptionNode& node) {
  const unsigned char* start = position_;
  while (position_ < end_ && (IsLetter(*position_) || IsDigit(*position_))) ++position_;
  ViewKeyword keyword;
  if (!FindViewKeyword(std::string(reinterpret_cast<const char*>(start), position_ - start), keyword)) return false;
  node.kind = keyword.kind;
  node.value = keyword.value;
  return true;
}

// Each call becomes a text node: getString with its (list id, index)
// argument list, shortVersion and longVersion alone. Any other function is
// an error, and so is a result longer than 253 characters or one the arena
// cannot hold.
bool ViewDescriptionParser::ResolveCalls(ViewDescriptionNode* list) {
  for (ViewDescriptionNode* node = list; node; node = node->next) {
    if (node->kind == kDescriptionList) {
      if (!ResolveCalls(node->List())) return false;
      continue;
    }
    if (node->kind != kDescriptionFunction) continue;
    unsigned char result[kMaxCountedStringLength + 1] = {0};
    ViewDescriptionNode* after = node->next;
    switch (node->Integer()) {
      case kDescribedGetString: {
        const ViewDescriptionNode* arguments = node->next;
        if (!arguments || arguments->kind != kDescriptionList) return false;
        const ViewDescriptionNode* id = arguments->List();
        const ViewDescriptionNode* index = id ? id->next : nullptr;
        if (!index || index->next || id->kind != kDescriptionInteger || index->kind != kDescriptionInteger)
          return false;
        CPlugInResourceFileScope resources;
        HostCall(DigiExt::GetIndString, result, static_cast<int16_t>(id->Integer()),
                 static_cast<int16_t>(index->Integer()));
        after = arguments->next;
        break;
      }
      case kDescribedShortVersion:
      case kDescribedLongVersion: {
        char version[kLibraryVersionTextSize] = {};
        FormatLibraryVersion(version);
        SetCountedString(result, version);
        break;
      }
      default:
        return false;
    }
    if (result[0] > kMaxCallResultLength) return false;
    const unsigned char* text = StoreText(result + 1, result[0]);
    if (text == nullptr) return false;
    node->kind = kDescriptionText;
    node->value = reinterpret_cast<intptr_t>(text);
    node->next = after;
  }
  return true;
}

void ViewDescriptionParser::BeginList() {
  if (nextList_ == nullptr) throw CDAEError(DAEErrorCode::kNullPointer);
  element_ = nextList_->List();
  nextList_ = nextList_->next;
}

const ViewDescriptionNode& ViewDescriptionParser::NextElement() {
  if (element_ == nullptr) throw CDAEError(DAEErrorCode::kNullPointer);
  const ViewDescriptionNode& element = *element_;
  element_ = element_->next;
  return element;
}

int32_t ViewDescriptionParser::NextInteger() {
  const ViewDescriptionNode& element = NextElement();
  ThrowDAEErrorIfFalse(element.kind == kDescriptionInteger);
  return element.Integer();
}

OSType ViewDescriptionParser::NextFourCharCode() {
  const ViewDescriptionNode& element = NextElement();
  ThrowDAEErrorIfFalse(element.kind == kDescriptionFourCharCode);
  return static_cast<OSType>(element.value);
}

ConstStringPtr ViewDescriptionParser::NextText() {
  const ViewDescriptionNode& element = NextElement();
  ThrowDAEErrorIfFalse(element.kind == kDescriptionText);
  return element.Text();
}

int32_t ViewDescriptionParser::NextConstant() {
  const ViewDescriptionNode& element = NextElement();
  ThrowDAEErrorIfFalse(element.kind == kDescriptionConstant);
  return element.Integer();
}

void ViewDescriptionParser::EndList() { ThrowDAEErrorIfFalse(AtListEnd()); }

CCustomView* CCustomView::CreateFromDescription(const DialogItemRecord* item, bool* isDescription) {
  if (isDescription) *isDescription = false;
  if (item == nullptr) throw CDAEError(DAEErrorCode::kNullPointer);
  ViewDescriptionParser parser;
  const bool described = parser.Parse(item);
  if (isDescription) *isDescription = described;
  if (!described) return nullptr;
  ViewFactory factory = parser.GetViewFactory();
  CCustomView* view = factory ? factory() : nullptr;
  if (view == nullptr) throw CDAEError(DAEErrorCode::kNullPointer);
  try {
    view->SetEnabled((item->type & kDialogItemDisabled) == 0);
    view->SetSize(item->bounds);
    view->ReadDialogItem(item);
    view->ReadDescription(parser);
  } catch (const std::bad_alloc&) {
    delete view;
    throw;
  } catch (...) {
    // A description the class cannot read makes no view: the item is then
    // no description, and its caller makes the item's ordinary view.
    delete view;
    if (isDescription) *isDescription = false;
    return nullptr;
  }
  return view;
}
