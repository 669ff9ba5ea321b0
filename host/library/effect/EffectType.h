// One effect plug-in type: its identifiers, names, channel counts and stem
// formats, the host properties it answers, the identity it writes into every
// chunk, and the factory of its processes.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "host/library/dspprocess/DSPProcessType.h"
#include "host/library/objects/PlugIn.h"

class CEffectType : public CDSPProcessType {
 public:
  typedef CDSPProcess* (*ProcessFactory)();

  static constexpr int32_t kRealTimeKind = 3;
  static constexpr int32_t kAudioSuiteKind = 1;
  // A new process of neither the real-time nor the AudioSuite kind.
  static constexpr int32_t kNoHostSideProcess = -77;

  // Answers property 7 from the start.
  CEffectType(uint32_t typeID, uint32_t productID, int32_t kind, int32_t category);

  // Adds property 29; each count follows its format unless the format is -1.
  void DefineStemFormats(int32_t inputFormat, int32_t outputFormat, int32_t third);
  // Adds property 29; formats -1.
  void DefineChannelCounts(int16_t inputs, int16_t outputs);
  void SetTypeNames(const std::string& names) { typeNames_ = names; }
  void SetTypeIDText(const std::string& text) { typeIDText_ = text; }
  void SetProcessFactory(ProcessFactory factory, void* /*unused*/ = nullptr) { factory_ = factory; }
  void SetTypeFamily(uint32_t family) { family_ = family; }
  void SetDefaultCardValue(int32_t value) { cardValues_[0] = value; }
  // Card -1 sets the default; 29 and 26 keep the low three bits, 21 and 18 the
  // low bit; other cards are ignored.
  void SetCardValue(int32_t value, int32_t card);
  int32_t GetCardValue(int32_t card) const;
  void GetProductAndFamily(uint32_t* product, uint32_t* family) const;
  virtual void AddSelector(int32_t selector);
  void RemoveSelector(int32_t selector) { selectors_.erase(selector); }
  // The group's host-context word is read through it (real-time types).
  void SetHostContextSource(CProcessGroupInterface* group) { hostContextSource_ = group; }
  uintptr_t GetHostContext() const;

  int32_t GetKind() const { return kind_; }
  uint32_t GetTypeIdentifierCode() const { return typeID_; }
  uint32_t GetProductID() const { return productID_; }
  uint32_t GetTypeFamily() const { return family_; }
  int16_t GetInputChannels() const { return inputs_; }
  int16_t GetOutputChannels() const { return outputs_; }
  const SFicPlugInStemFormats& GetStemFormatValues() const { return formats_; }
  bool HasSelector(int32_t selector) const { return selectors_.count(selector) != 0; }

  int32_t HandleProcessEvent(int32_t instance, EventRecord* event) override;
  int32_t GetTypeName(int32_t maximumLength, char* name) override;
  int32_t GetTypeID(uint32_t* typeID) override;
  int32_t GetStemFormats(int32_t index, SFicPlugInStemFormats* formats) override;
  int32_t GetTypeInputCount(int32_t instance, int16_t* count) override;
  int32_t GetTypeOutputCount(int32_t instance, int16_t* count) override;
  // Writes product, type, chunk identifier and an empty name, then the
  // process's part.
  int32_t GetChunk(int32_t instance, uint32_t chunkID, SFicPlugInChunk* chunk) override;
  // -7157 for a chunk of another product.
  int32_t SetChunk(int32_t instance, uint32_t chunkID, SFicPlugInChunk* chunk) override;
  int32_t CompareChunk(int32_t instance, SFicPlugInChunk* chunk, uint8_t* differs) override;
  int32_t QueryTypeProperty(int32_t which, int32_t* value) override;
  int32_t GetTypeIDText(uint8_t* text) override;
  CDSPProcess* NewProcess() override { return factory_ != nullptr ? factory_() : nullptr; }

  // The record the host-side object of an instance identifies itself with:
  // product, family and type identifier, the host context's low word and
  // the instance's reference.
  SPlugInIdentification MakeCreationRecord(int32_t reference) const;

 protected:
  // The type's creation, then the new process's host-side object: the
  // adaptor of an AudioSuite process, the host instance of a real-time one
  // (-77 for a process of another kind). An instance whose host-side object
  // cannot be made is taken back whole and the reason answered.
  int32_t CreateInstanceWithHostSide(int32_t* instance);

 private:
  std::set<int32_t> selectors_{7};
  std::string typeNames_;
  uint32_t typeID_;
  uint32_t productID_;
  uint32_t family_;
  int32_t kind_;
  int32_t category_;
  int16_t inputs_ = 0;
  int16_t outputs_ = 0;
  SFicPlugInStemFormats formats_{{-1, -1, -1}};
  ProcessFactory factory_ = nullptr;
  std::string typeIDText_;
  int32_t cardValues_[5] = {1, 1, 1, 1, 1};  // default, cards 18, 21, 26, 29
  CProcessGroupInterface* hostContextSource_ = nullptr;
};

// The name variant of a "\n"-separated list that fits the length, as a
// counted string in the caller's buffer (length + 1 bytes, at most 256).
void WriteNameVariant(char* destination, const std::string& variants, int32_t maximumLength);
