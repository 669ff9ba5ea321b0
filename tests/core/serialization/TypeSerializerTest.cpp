#include "core/text/BinaryTextEncoding.h"
#include "core/serialization/ObjectFactory.h"
#include "core/serialization/TypeSerializer.h"
#include "tests/support/TestDataStream.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Pollux::Serialization;
using Tests::CTestDataStream;

namespace {

int g_liveValues = 0;

class ITestValue : public virtual ITypeSerializable {
 public:
  static const char* InterfaceId() { return "{3C2B1A09-8F7E-4d6c-B5A4-938271605F4E}"; }
  virtual int Get() const = 0;
};

// Saved as the int "value"; reading fails without it.
class CTestInt : public virtual ITestValue {
 public:
  static const char* ClassId() { return "{6A5B4C3D-2E1F-4a0b-9C8D-7E6F5A4B3C2D}"; }
  CTestInt(int value = 0) : m_value(value) { ++g_liveValues; }
  ~CTestInt() override { --g_liveValues; }
  int Get() const override { return m_value; }
  const char* GetClassId() const override { return ClassId(); }
  bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("value", m_value); }
  bool DeSerialize(IReadDataStream& stream) override { return stream.ReadInt("value", m_value); }
  int m_value;
};

// Holds one typed child of its own: nests records.
class CTestNode : public virtual ITestValue {
 public:
  static const char* ClassId() { return "{1F2E3D4C-5B6A-4978-8695-A4B3C2D1E0F9}"; }
  CTestNode() { ++g_liveValues; }
  ~CTestNode() override {
    delete m_child;
    --g_liveValues;
  }
  int Get() const override { return m_child ? 1 + m_child->Get() : 0; }
  const char* GetClassId() const override { return ClassId(); }
  bool Serialize(IWriteDataStream& stream) const override { return SerializeTypedObject(stream, "child", m_child); }
  bool DeSerialize(IReadDataStream& stream) override {
    ITestValue* child = m_child;
    bool result = DeSerializeRuntimeObject(stream, "child", &child);
    if (child != m_child) delete m_child;
    m_child = child;
    return result;
  }
  ITestValue* m_child = nullptr;
};

// Not registered.
class CTestUnknown : public virtual ITestValue {
 public:
  int Get() const override { return -1; }
  const char* GetClassId() const override { return "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}"; }
  bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("value", -1); }
  bool DeSerialize(IReadDataStream&) override { return true; }
};

const char* ContentKeyOf(const char* classId) {
  static std::string key;
  std::string text = std::string("content") + classId;
  char* encoded = EncodeBase64(text.data(), static_cast<int>(text.size()));
  key = encoded;
  delete[] encoded;
  return key.c_str();
}

class TypeSerializer : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(0, g_liveValues); }
};

}  // namespace

template class Pollux::Runtime::TStaticFactory<CTestInt, ITestValue>;
template class Pollux::Runtime::TStaticFactory<CTestNode, ITestValue>;

TEST_F(TypeSerializer, WritesTheRecordUnderTheBase64ContentKey) {
  CTestDataStream stream;
  CTestUnknown object;
  EXPECT_TRUE(SerializeTypedObject(stream, "member", &object));
  CTestDataStream* record = stream.Child("member");
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(3, record->ItemCount());
  EXPECT_FALSE(record->Find("isNull")->b);
  EXPECT_EQ("{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}", record->Find("type")->text);
  CTestDataStream* content = record->Child("Y29udGVudHs3MkUyRTQ3NS01MjQ4LTQxY2ItQkJFMi05RTFGMUU0QkFGMzB9");
  ASSERT_NE(nullptr, content);
  EXPECT_EQ(-1, content->Find("value")->i);

  EXPECT_TRUE(SerializeTypedObject(stream, "none", nullptr));
  record = stream.Child("none");
  EXPECT_EQ(1, record->ItemCount());
  EXPECT_TRUE(record->Find("isNull")->b);
}

TEST_F(TypeSerializer, FailingWritesAreReported) {
  CTestDataStream stream;
  CTestInt object(1);
  CTypeSerializer serializer(&object);
  stream.FailWrites(true);
  EXPECT_FALSE(serializer.Serialize(stream));
}

TEST_F(TypeSerializer, ReadsNullSameTypeAndNewTypeRecords) {
  CTestDataStream stream;
  CTestInt saved(7);
  CTestNode node;
  ASSERT_TRUE(SerializeTypedObject(stream, "int", &saved));
  ASSERT_TRUE(SerializeTypedObject(stream, "node", &node));
  ASSERT_TRUE(SerializeTypedObject(stream, "null", nullptr));

  // Null: the variable becomes null; its object is the owner's to destroy.
  std::unique_ptr<CTestInt> held(new CTestInt(1));
  ITestValue* target = held.get();
  EXPECT_TRUE(DeSerializeRuntimeObject(stream, "null", &target));
  EXPECT_EQ(nullptr, target);

  // Same class: read into the object already held.
  target = held.get();
  EXPECT_TRUE(DeSerializeRuntimeObject(stream, "int", &target));
  EXPECT_EQ(held.get(), target);
  EXPECT_EQ(7, held->Get());

  // Another class: a new object replaces it in the variable.
  EXPECT_TRUE(DeSerializeRuntimeObject(stream, "node", &target));
  ASSERT_NE(held.get(), target);
  EXPECT_STREQ(CTestNode::ClassId(), target->GetClassId());
  delete target;

  // Into a null variable: a new object.
  target = nullptr;
  EXPECT_TRUE(DeSerializeRuntimeObject(stream, "int", &target));
  ASSERT_NE(nullptr, target);
  EXPECT_EQ(7, target->Get());
  delete target;

  // No variable: only whether the record can be read.
  EXPECT_TRUE(DeSerializeRuntimeObject<ITestValue>(stream, "int", nullptr));
  EXPECT_FALSE(DeSerializeRuntimeObject<ITestValue>(stream, "missing", nullptr));
}

TEST_F(TypeSerializer, ReadsContentUnderThePlainKey) {
  CTestDataStream stream;
  CTestDataStream& record = stream.AddChild("member");
  record.WriteBool("isNull", false);
  record.WriteString("type", CTestInt::ClassId());
  record.AddChild("content").WriteInt("value", 5);
  ITestValue* target = nullptr;
  EXPECT_TRUE(DeSerializeRuntimeObject(stream, "member", &target));
  ASSERT_NE(nullptr, target);
  EXPECT_EQ(5, target->Get());
  delete target;
}

TEST_F(TypeSerializer, UnreadableRecordsFail) {
  struct Case {
    const char* name;
    const char* type;  // null: no "type" item
    bool withContent;
    bool withIsNull;
    bool targetBecomesNull;
  } cases[] = {
      {"unregistered class", "{00000000-0000-0000-0000-000000000000}", true, true, true},
      {"class in another case", "{6A5B4C3D-2E1F-4A0B-9C8D-7E6F5A4B3C2D}", true, true, true},
      {"content missing", CTestInt::ClassId(), false, true, true},
      {"type missing", nullptr, true, true, false},
      {"isNull missing", CTestInt::ClassId(), true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTestDataStream stream;
    CTestDataStream& record = stream.AddChild("member");
    if (c.withIsNull) record.WriteBool("isNull", false);
    if (c.type) record.WriteString("type", c.type);
    if (c.withContent) record.AddChild("content").WriteInt("value", 3);

    // Held object of another class, so that a new one would be created.
    CTestNode held;
    ITestValue* target = &held;
    EXPECT_FALSE(DeSerializeRuntimeObject(stream, "member", &target));
    EXPECT_EQ(c.targetBecomesNull ? nullptr : &held, target);
    EXPECT_EQ(1, g_liveValues);  // a new object that could not be read is destroyed
  }
}

TEST_F(TypeSerializer, IncrementalRecordWithoutTypeReadsIntoTheHeldObject) {
  CTestDataStream stream(true);
  CTestDataStream& record = stream.AddChild("member");
  record.AddChild(ContentKeyOf(CTestInt::ClassId())).WriteInt("value", 9);
  record.AddChild("empty");

  CTestInt held(1);
  ITestValue* target = &held;
  EXPECT_TRUE(DeSerializeRuntimeObject(stream, "member", &target));
  EXPECT_EQ(&held, target);
  EXPECT_EQ(9, held.Get());

  // The content is not there: the result says so.
  CTestDataStream stream2(true);
  stream2.AddChild("member").WriteInt("unrelated", 0);
  EXPECT_FALSE(DeSerializeRuntimeObject(stream2, "member", &target));
  EXPECT_EQ(&held, target);

  // Nothing held: nothing to read into.
  target = nullptr;
  EXPECT_FALSE(DeSerializeRuntimeObject(stream, "member", &target));

  // The same record in a complete stream fails and keeps the object.
  stream.SetIncremental(false);
  stream.Child("member")->SetIncremental(false);
  target = &held;
  EXPECT_FALSE(DeSerializeRuntimeObject(stream, "member", &target));
  EXPECT_EQ(&held, target);
  EXPECT_EQ(9, held.Get());
}

TEST_F(TypeSerializer, NestingDeeperThanTheLimitFails) {
  // Node records nested level by level, as a hostile file holds them, the
  // last one a null record. Made without recursion: a chain written by the
  // nodes themselves would cost the ThreadSanitizer build minutes, which
  // records each allocation with the whole stack beneath it.
  auto nest = [](CTestDataStream& stream, int records) {
    CTestDataStream* record = &stream.AddChild("root");
    for (int i = 1; i < records; ++i) {
      record->WriteBool("isNull", false);
      record->WriteString("type", CTestNode::ClassId());
      record = &record->AddChild(ContentKeyOf(CTestNode::ClassId())).AddChild("child");
    }
    record->WriteBool("isNull", true);
  };
  for (int records : {kMaxTypedObjectDepth, kMaxTypedObjectDepth + 1, 5000}) {
    SCOPED_TRACE(records);
    CTestDataStream stream;
    nest(stream, records);

    ITestValue* target = nullptr;
    const bool read = DeSerializeRuntimeObject(stream, "root", &target);
    EXPECT_EQ(records <= kMaxTypedObjectDepth, read);
    if (read)
      EXPECT_EQ(records - 2, target->Get());  // the nodes below the root
    else
      EXPECT_EQ(nullptr, target);
    delete target;
  }
}
