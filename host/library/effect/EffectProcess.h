// The library's base of one effect instance: the chunks it keeps in the
// host's document with the "Complete Controls State" chunk of every saved
// control, the bypass control, the channel counts of its effect type, the
// answers to the host's meter queries, its stems, keyed texts and the base of
// its shared-data names.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "host/library/chunks/ChunkDataParser.h"
#include "host/library/dspprocess/DSPProcess.h"
#include "host/library/meters/MeterTracker.h"
#include "host/library/stems/StemList.h"

namespace Pollux {
namespace Core {
class IMessageLog;
}
}  // namespace Pollux

constexpr uint32_t kControlsChunkID = MakeOSType('e', 'l', 'c', 'k');

class CEffectProcess : public CDSPProcess, public CMeterOwner {
 public:
  CEffectProcess();
  ~CEffectProcess() override;

  // The host's event for this instance; nothing here.
  virtual int32_t HandleEvent(EventRecord* /*event*/) { return 0; }
  // Where a subclass creates its controls and meters; nothing here.
  virtual void CreateControls() {}
  virtual bool HandleKeyDown(EventRecord* /*event*/) { return false; }
  // Sets one control from the parsed controls chunk: directly or as the host
  // would. 0 when the chunk has no entry for it; -7401 for a control that is
  // neither continuous nor discrete.
  virtual int32_t ApplyChunkValue(int32_t index, bool direct);
  virtual int32_t ParseControlsChunk(SFicPlugInChunk* chunk);
  virtual void OnSideChainConnected() { sideChainConnected_ = 1; }
  virtual void OnSideChainDisconnected() { sideChainConnected_ = 0; }

  // The size is answered (plus the header) for a registered chunk no owner
  // answers first.
  void AddChunk(uint32_t chunkID, const std::string& name, int32_t size);
  // Records the index; a discrete control there with an identifier is left
  // out of the controls chunk (true).
  bool SetBypassControlIndex(int32_t index);
  void ExcludeControlFromChunk(uint32_t id) { excluded_.insert(id); }
  void AddKeyedText(int32_t key, const std::string& text) { keyedTexts_.push_back({key, text}); }
  // The tracker owns the meter; null throws -7053.
  void AddMeter(CMeter* meter);
  // Every meter, as the process's own reader.
  void ReadAllMeters(int32_t* values, uint8_t* clips);
  int32_t AddStem(CAOSInfo* stem) { return stems_.AddStem(stem); }
  int32_t GetNumStemPorts() const { return stems_.GetTotalChannels(); }
  bool IsPortInStem(int32_t port) const { return stems_.IsPortInStem(port); }
  void SetViewResourceID(int16_t id) { viewResourceID_ = id; }
  int16_t GetViewResourceID() const { return viewResourceID_; }
  void BuildControlsChunk();
  // Where a controls chunk that cannot be applied is reported; none by default.
  void SetMessageLog(Pollux::Core::IMessageLog* log) { log_ = log; }

  int16_t GetInputCount() const { return inputs_; }
  int16_t GetOutputCount() const { return outputs_; }
  // The 1-based port of the side-chain input, 0 without one.
  int32_t GetSideChainPort() const { return sideChainPort_; }
  int32_t GetSideChainChannel() const { return sideChainConnected_ ? sideChainPort_ - 1 : -42; }
  int32_t GetSavedControlCount() const { return savedControlCount_; }
  int32_t GetKind() const { return kind_; }
  ChunkDataParser& Parser() { return parser_; }

  int32_t Initialize() override;
  int32_t HandleViewKey(EventRecord* event, uint8_t* handled) override;
  int32_t SetBypass(int32_t index, uint8_t bypass) override;
  int32_t GetNumInputs(int16_t* count) override;
  int32_t GetNumOutputs(int16_t* count) override;
  int32_t GetBypassControlIndex(int32_t* index) override;
  int32_t GetBypass(int32_t index, uint8_t* bypass) override;
  int32_t GetNumMeters(int32_t* count) override;
  // An index outside 1..count writes 0 and answers -7300.
  int32_t GetMeterValues(int32_t index, int32_t* value) override;
  int32_t GetMeterOrientation(int32_t index, EMeterOrientation* orientation) override;
  int32_t GetNumMetersOfType(EMeterType type, int32_t* count) override;
  int32_t GetMeterOfType(EMeterType type, int32_t index, int32_t* meter) override;
  int32_t GetMeterClip(uint8_t* clip) override;
  int32_t ClearMeterClip() override;
  int32_t GetNumChunks(int32_t* count) override;
  int32_t GetChunkID(int32_t index, uint32_t* chunkID) override;
  int32_t GetChunkName(uint32_t chunkID, uint8_t* name) override;
  int32_t GetChunkSize(uint32_t chunkID, int32_t* size) override;
  int32_t GetChunk(uint32_t chunkID, SFicPlugInChunk* chunk) override;
  // 'elck' sets every saved control but the bypass from the chunk; a damaged
  // chunk changes nothing and answers -7401, a control that cannot be set
  // answers its code; both are written to the message log. Other chunks are
  // accepted and ignored.
  int32_t SetChunk(uint32_t chunkID, SFicPlugInChunk* chunk) override;
  // Writes 1 to `equal` when every saved control shows the same text (or
  // step) as the chunk holds for it; chunks other than 'elck' are equal.
  int32_t CompareChunk(SFicPlugInChunk* chunk, uint8_t* equal) override;
  int32_t GetSharedDataBaseName(char* name) override;
  int32_t GetKeyedText(int32_t key, uint8_t* text) override;
  int32_t GetNumStems(int32_t* count) override;
  int32_t GetStemInfo(int32_t index, SFicPlugInStemInfo* info) override;
  CPlugInView* CreateView() override;

  // CMeterOwner: the type's kind, the meters-updated flag, and the values of
  // every meter (none in the library: a plug-in that adds meters fills them).
  int32_t GetMeterOwnerKind() override { return kind_; }
  uint8_t GetMetersUpdated() const override { return CProcess::GetMetersUpdated(); }
  void SetMetersUpdated(uint8_t updated) override { CProcess::SetMetersUpdated(updated); }
  void FetchMeterValues(int32_t* /*values*/, uint8_t* /*clips*/) override {}

 protected:
  // The chunk identifier's own size; -7157 when this process does not know it.
  int32_t RegisteredChunkSize(uint32_t chunkID, int32_t* size) const;
  bool IsRegisteredChunk(uint32_t chunkID) const;
  void Report(const std::string& text);

 private:
  struct ChunkEntry {
    uint32_t id;
    std::string name;
    int32_t size;
  };
  struct KeyedText {
    int32_t key;
    std::string text;
  };

  ChunkDataParser parser_;
  uint8_t sideChainConnected_ = 0;
  int32_t kind_ = 0;
  int32_t sideChainPort_ = 0;
  int32_t bypassIndex_ = 0;
  int32_t meterCount_ = 0;
  std::vector<int32_t> meterValues_;
  std::vector<uint8_t> meterClips_;
  CStemList stems_;
  std::vector<ChunkEntry> chunks_;
  uint8_t otherChunks_ = 0;
  CMeterTracker tracker_;
  int32_t controlsChunkSize_ = 0;
  std::set<uint32_t> excluded_;
  int32_t savedControlCount_ = 0;
  SFicPlugInStemFormats stemFormats_{{-1, -1, -1}};
  int16_t viewResourceID_ = -1;
  std::vector<KeyedText> keyedTexts_;
  int16_t inputs_ = 0;
  int16_t outputs_ = 0;
  uint8_t meterClip_ = 0;
  Pollux::Core::IMessageLog* log_ = nullptr;
};

// A control identifier as the four characters of its chunk entry.
std::string ControlKey(uint32_t id);
