// The memory data object read from its saved form, and incremental
// snapshots. The input is a small script of writes (see WriteItems) in two
// parts. Each part is written into a plain stream from which a memory data
// object reads itself (part two also as a stream of changes applied to the
// first object), and a typed function is read from it. The two objects read
// are then snapshotted one on top of the other; applying the difference
// between the snapshots must turn the first state into the second and back.

#include "core/serialization/IncrementalMemDataObject.h"
#include "core/serialization/MemDataObject.h"
#include "core/serialization/TypeSerializer.h"
#include "fuzz/FuzzChecks.h"
#include "math/functions/FunctionInterfaces.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

using namespace Pollux::Serialization;
using FuzzSupport::Check;

namespace {

// Reads the script's bytes; past the end every byte reads as 0xFF.
class CScript {
 public:
  CScript(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool AtEnd() const { return m_position >= m_size; }
  size_t GetPosition() const { return m_position; }
  void SetPosition(size_t position) { m_position = position; }
  uint8_t Byte() { return AtEnd() ? 0xFF : m_data[m_position++]; }
  std::string Bytes(size_t count) {
    std::string bytes;
    while (count-- > 0 && !AtEnd()) bytes += static_cast<char>(m_data[m_position++]);
    return bytes;
  }
  template <class T>
  T Number() {
    const std::string bytes = Bytes(sizeof(T));
    T value = T();
    std::memcpy(&value, bytes.data(), bytes.size());
    return value;
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_position = 0;
};

// Names a reader of this format looks for, so that short scripts hit them.
const char* const kNames[] = {"ItemsCount", "type",      "value",      "ItemName0", "Item0",  "ItemName1",
                              "Item1",      "ItemName2", "Item2",      "isNull",    "f",      "content",
                              "functions",  "itemCount", "item0",      "table",     "values", "valuesCount",
                              "min",        "max",       "valueCount", "value0",    "times",  "timeCount"};
const int kMaxDepth = 24;

void WriteItems(CScript& script, IWriteDataStream& out, int depth);

// Writes a nested level from the script when it is asked to serialize.
class CScriptObject : public ISerialize {
 public:
  CScriptObject(CScript& script, int depth) : m_script(script), m_depth(depth) {}
  bool Serialize(IWriteDataStream& stream) const override {
    WriteItems(m_script, stream, m_depth);
    return true;
  }

 private:
  CScript& m_script;
  int m_depth;
};

// One operation per step: the low three bits choose what is written (7 ends
// the level), bit 3 chooses a known name (next byte) or a name of its own
// (a length byte, then the bytes).
void WriteItems(CScript& script, IWriteDataStream& out, int depth) {
  while (!script.AtEnd()) {
    const uint8_t op = script.Byte();
    if ((op & 7) == 7) return;
    std::string name;
    if (op & 8)
      name = kNames[script.Byte() % (sizeof(kNames) / sizeof(kNames[0]))];
    else
      name = script.Bytes(script.Byte() % 16);
    switch (op & 7) {
      case 0:
        out.WriteInt(name.c_str(), script.Number<int32_t>());
        break;
      case 1:
        out.WriteDouble(name.c_str(), script.Number<double>());
        break;
      case 2:
        out.WriteFloat(name.c_str(), script.Number<float>());
        break;
      case 3:
        out.WriteBool(name.c_str(), (script.Byte() & 1) != 0);
        break;
      case 4:
        out.WriteString(name.c_str(), script.Bytes(script.Byte() % 32).c_str());
        break;
      case 5: {
        const std::string bytes = script.Bytes(script.Byte() % 64);
        out.WriteData(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
        break;
      }
      default:
        if (depth < kMaxDepth) out.WriteObject(name.c_str(), CScriptObject(script, depth + 1));
        break;
    }
  }
}

// Writes every item it is given into one text, nested levels in braces, so
// that two states compare as texts.
class CDumpStream : public IWriteDataStream {
 public:
  const std::string& GetText() const { return m_text; }
  bool WriteObject(const char* name, const ISerialize& object) override {
    CDumpStream nested;
    object.Serialize(nested);
    Add(name, "o", nested.m_text.data(), nested.m_text.size());
    return true;
  }
  bool WriteData(const char* name, const void* bytes, int size) override {
    Add(name, "d", bytes, bytes != nullptr && size > 0 ? size : 0);
    return true;
  }
  bool WriteString(const char* name, const char* text) override {
    Add(name, "s", text, text != nullptr ? std::strlen(text) : 0);
    return true;
  }
  bool WriteDouble(const char* name, const double& value) override { return Bytes(name, "D", value); }
  bool WriteFloat(const char* name, const float& value) override { return Bytes(name, "F", value); }
  bool WriteInt(const char* name, const int& value) override { return Bytes(name, "I", value); }
  bool WriteBool(const char* name, const bool& value) override { return Bytes(name, "B", value); }

 private:
  template <class T>
  bool Bytes(const char* name, const char* kind, const T& value) {
    Add(name, kind, &value, sizeof(T));
    return true;
  }
  void Add(const char* name, const char* kind, const void* bytes, size_t size) {
    m_text += std::to_string(std::strlen(name)) + ":" + name + kind + std::to_string(size) + ":";
    m_text.append(static_cast<const char*>(bytes), size);
  }
  std::string m_text;
};

std::string Dump(const CMemDataObject& state) {
  CDumpStream dump;
  state.Serialize(dump);
  return dump.GetText();
}

std::unique_ptr<CIncrementalMemDataObject> Snapshot(const CMemDataObject& state, CIncrementalMemDataObject* base) {
  std::unique_ptr<CIncrementalMemDataObject> snapshot(new CIncrementalMemDataObject(base));
  state.Serialize(*snapshot);
  return snapshot;
}

void ReadFunction(IReadDataStream& stream) {
  Pollux::Math::IFunction* function = nullptr;
  Pollux::Serialization::DeSerializeRuntimeObject<Pollux::Math::IFunction>(stream, "f", &function);
  if (function != nullptr) function->Evaluate(0.5);
  delete function;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CScript script(data, size);
  CMemDataObject first;
  WriteItems(script, first, 0);
  const size_t secondPart = script.GetPosition();
  CMemDataObject second;
  WriteItems(script, second, 0);

  CMemDataObject before;
  before.DeSerialize(first);
  CMemDataObject after;
  after.DeSerialize(second);
  ReadFunction(first);
  ReadFunction(second);

  // Part two as changes against the first state.
  CIncrementalMemDataObject changes(nullptr, true);
  script.SetPosition(secondPart);
  WriteItems(script, changes, 0);
  CMemDataObject changed;
  changed.DeSerialize(first);
  changed.DeSerialize(changes);
  ReadFunction(changes);

  // Snapshots of the two states: the difference turns one into the other.
  std::unique_ptr<CIncrementalMemDataObject> older = Snapshot(before, nullptr);
  std::unique_ptr<CIncrementalMemDataObject> newer = Snapshot(after, older.get());
  CMemDataObject state;
  state.DeSerialize(*older);
  Check(Dump(state) == Dump(before), "a state reads back from its snapshot");
  CIncrementalMemDataObject redo;
  Check(MakeDifference(*older, *newer, redo), "a snapshot and its base make a difference");
  state.DeSerialize(redo);
  Check(Dump(state) == Dump(after), "the difference to the newer snapshot gives the newer state");
  CIncrementalMemDataObject undo;
  Check(MakeDifference(*newer, *older, undo), "a base and its snapshot make a difference");
  state.DeSerialize(undo);
  Check(Dump(state) == Dump(before), "the difference back gives the older state");
  return 0;
}
