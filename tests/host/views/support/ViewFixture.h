// What the leaf and description tests share: a port to attach views to, the
// library's resource file holding the shared patterns and whatever resources
// a test adds, dialog items made from a text, and the resources the views
// read (pictures, icons, control resources, string lists).
#pragma once

#include "DigiExtDrawing.h"
#include "host/views/descriptions/DialogItem.h"
#include "host/views/descriptions/ViewDescriptionParser.h"
#include "host/views/leaf/PictureView.h"
#include "host/views/tree/CustomView.h"
#include "hostdriver/Drawing.h"
#include "hostdriver/Extension.h"
#include "tests/host/library/support/PlugInResources.h"
#include "tests/host/views/support/TestViews.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class ViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    HostTestDriver::ResetDrawing();
    port_ = HostTestDriver::NewPort();
    UseResources({});
  }
  void TearDown() override {
    resources_.reset();
    // Views give back every share they took.
    EXPECT_EQ(CCustomView::GetPatternShareCount(), 0);
    EXPECT_EQ(CPictureView::GetPictureManager(), nullptr);
    HostTestDriver::ResetDrawing();
    HostTestDriver::ResetExtension();
  }
  // The library's resource file: the shared patterns and these.
  void UseResources(std::vector<HostResources::Resource> resources) {
    resources_.reset();  // one library file at a time
    resources.push_back(PixelPatternResource(1001));
    resources.push_back(PixelPatternResource(1002));
    resources_ = std::make_unique<ScratchPlugInResources>(resources);
    HostTestDriver::ClearDrawingCalls();
  }
  // The drawing calls since the last clear that start with the prefix.
  static std::vector<std::string> Calls(const std::string& prefix) {
    return Lines(HostTestDriver::DrawingCalls(), prefix);
  }

  GrafPtr port_ = nullptr;
  std::vector<std::string> log_;  // what logging test views report
  std::unique_ptr<ScratchPlugInResources> resources_;
};

// A dialog item with the text, in the rectangle (10, 20, 30, 120) unless given.
class DialogItem {
 public:
  explicit DialogItem(const std::string& text, const Rect& bounds = R(10, 20, 30, 120), bool disabled = false)
      : bytes_(sizeof(DialogItemRecord) + text.size()) {
    DialogItemRecord record{};
    record.bounds = bounds;
    record.type = disabled ? kDialogItemDisabled : 0;
    record.length = static_cast<uint8_t>(text.size());
    std::memcpy(bytes_.data(), &record, sizeof record);
    std::memcpy(bytes_.data() + sizeof record, text.data(), text.size());
  }
  const DialogItemRecord* get() const { return reinterpret_cast<const DialogItemRecord*>(bytes_.data()); }

 private:
  std::vector<uint8_t> bytes_;
};

// The view an item's text describes, owned by the caller; `described` tells
// whether the text was a description.
inline std::unique_ptr<CCustomView> Describe(const std::string& text, bool* described = nullptr,
                                             const Rect& bounds = R(10, 20, 30, 120), bool disabled = false) {
  DialogItem item(text, bounds, disabled);
  bool isDescription = true;
  std::unique_ptr<CCustomView> view(CCustomView::CreateFromDescription(item.get(), &isDescription));
  if (described) *described = isDescription;
  return view;
}

// The library error the view raises reading the description's settings
// (0 for none); the text must parse as a description.
inline int32_t DescriptionError(CCustomView& view, const std::string& text) {
  DialogItem item(text);
  ViewDescriptionParser parser;
  EXPECT_TRUE(parser.Parse(item.get())) << text;
  return Thrown([&] { view.ReadDescription(parser); });
}

inline std::vector<uint8_t> BigEndianShorts(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (int value : values) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
  }
  return bytes;
}

inline void AppendCounted(std::vector<uint8_t>& bytes, const std::string& text) {
  bytes.push_back(static_cast<uint8_t>(text.size()));
  for (char c : text) bytes.push_back(static_cast<uint8_t>(c));
}

inline HostResources::Resource PictureResource(int16_t id) {
  return {MakeOSType('P', 'I', 'C', 'T'), id, "", {0, 10, 0, 0, 0, 0, 0, 32, 0, 32}};
}

inline HostResources::Resource IconResource(int16_t id) {
  return {MakeOSType('I', 'C', 'O', 'N'), id, "", std::vector<uint8_t>(128, 0x55)};
}

// A control resource: bounds, value, visible, maximum, minimum, kind,
// reference and title, big-endian.
inline HostResources::Resource ControlResource(int16_t id, const Rect& bounds, int kind, const std::string& title) {
  std::vector<uint8_t> data =
      BigEndianShorts({bounds.top, bounds.left, bounds.bottom, bounds.right, 0, 1, 1, 0, kind, 0, 0});
  AppendCounted(data, title);
  return {MakeOSType('C', 'N', 'T', 'L'), id, "", data};
}

inline HostResources::Resource StringListResource(int16_t id, const std::vector<std::string>& strings) {
  std::vector<uint8_t> data = BigEndianShorts({static_cast<int>(strings.size())});
  for (const std::string& text : strings) AppendCounted(data, text);
  return {MakeOSType('S', 'T', 'R', '#'), id, "", data};
}

inline std::string TextOf(ConstStringPtr text) {
  return text ? std::string(reinterpret_cast<const char*>(text) + 1, text[0]) : std::string();
}

inline std::vector<unsigned char> Counted(const std::string& text) {
  std::vector<unsigned char> counted(text.size() + 1, static_cast<unsigned char>(text.size()));
  std::memcpy(counted.data() + 1, text.data(), text.size());
  return counted;
}
