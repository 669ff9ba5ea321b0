// The process group of a library of effect plug-ins: who made it and what it
// is called, the identity of every chunk it saves, the properties it answers,
// and the type that matches a channel configuration when the host converts
// an insert. The MIDI group also numbers its MIDI instances.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "host/library/dspprocess/DSPProcessGroup.h"

class CEffectType;

class CEffectGroup : public CDSPProcessGroup {
 public:
  CEffectGroup() = default;
  ~CEffectGroup() override = default;

  // Name variants ("\n"-separated, longest first) and the maker's identifier.
  void DefineManufacturer(const std::string& names, uint32_t makerID);
  void DefinePlugIn(const std::string& names, uint32_t version);
  // "Plug-Ins/<maker>/<plug-in>/<low byte of the version>", built once, at
  // most 255 characters (and a terminator) into `name`.
  void GetBaseName(char* name);
  // Gives a real-time type the group's host context, then adds it.
  void AddEffectType(CEffectType* type);
  void AddGroupSelector(int32_t selector) { groupSelectors_.insert(selector); }
  uint32_t GetMakerID() const { return makerID_; }
  uint32_t GetVersionNumber() const { return version_; }

  int32_t GetGroupKind() override { return static_cast<int32_t>(version_); }
  int32_t GetGroupName(int32_t maximumLength, char* name) override;
  int32_t GetGroupNameOfLength(char* name, int32_t length) override;
  // Maker, product and type identifier of a 1-based type; -77 when that type
  // is not an effect type.
  int32_t GetTypeIdentifiers(int32_t index, uint32_t* maker, uint32_t* product, uint32_t* type) override;
  int32_t GetGroupVersion() override { return 3; }
  int32_t GetChunk(uint32_t type, int32_t instance, uint32_t chunkID, SFicPlugInChunk* chunk) override;
  // -7157 for a chunk of another maker.
  int32_t SetChunk(uint32_t type, int32_t instance, uint32_t chunkID, SFicPlugInChunk* chunk) override;
  int32_t CompareChunk(uint32_t type, int32_t instance, SFicPlugInChunk* chunk, uint8_t* differs) override;
  int32_t ApplyPlugInSpec(SFicPlugInSpec* spec, int32_t a, int32_t b) override;
  // (spec, kind, inputs, outputs, input format, output format): names in the
  // spec the first effect type of the spec type's family that matches.
  int32_t ResolveStemConnection(SFicPlugInSpec* spec, int32_t kind, uint32_t inputs, int32_t outputs,
                                uint32_t inputFormat, int32_t outputFormat) override;
  int32_t QueryTypeProperty(uint32_t type, int32_t which, int32_t* value) override;
  int32_t CreateProcessTypes() override { return CreateEffectTypes(); }

  // Where the library's group creates its effect types.
  virtual int32_t CreateEffectTypes() = 0;

 private:
  // The effect type of an ID: -7125 when the group has none, -7055 when it
  // is not an effect type (thrown as CDAEError).
  CEffectType& FindEffectType(uint32_t typeID);

  std::string makerNames_;
  uint32_t makerID_ = 0;
  std::string plugInNames_;
  uint32_t version_ = 0;
  std::set<int32_t> groupSelectors_;
  std::string baseName_;
};

class CEffectGroupMIDI : public virtual CEffectGroup {
 public:
  // Sets the library's interface version to 0.
  CEffectGroupMIDI();

  // Takes the first number not in use at or above the given one (1 for 0 or
  // less), else the first from 1 up, records it and writes it back; false,
  // the number unchanged, when every positive number is in use.
  virtual bool ReserveInstanceNumber(int32_t* number);
  virtual void ReleaseInstanceNumber(int32_t number);
  bool IsInstanceNumberInUse(int32_t number) const { return numbers_.count(number) != 0; }

 private:
  // The first number from low to high not in use.
  bool FindFreeInstanceNumber(int32_t low, int32_t high, int32_t& number) const;

  std::set<int32_t> numbers_;
};

// Plug-in spec fields (host byte order) at their offsets.
uint32_t GetPlugInSpecField(const SFicPlugInSpec& spec, size_t offset);
void SetPlugInSpecField(SFicPlugInSpec& spec, size_t offset, uint32_t value);
constexpr size_t kSpecMakerOffset = 32;
constexpr size_t kSpecProductOffset = 36;
constexpr size_t kSpecTypeOffset = 40;
