// The effect process of a real-time instance: it owns the host-side instance
// whose worker carries its render entry, keeps the channel pointers of the
// current block and the connection words of its ports, and hands each block
// to RenderAudio, which the plug-in implements.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "host/library/adaptor/AdaptorPlugIn.h"
#include "host/library/effect/EffectPortTables.h"
#include "host/library/effect/EffectProcess.h"

class CEffectProcessRTAS : public virtual CEffectProcess {
 public:
  static constexpr int32_t kDefaultTableLength = 48;
  static constexpr int32_t kFixedBlockLength = 32;
  static constexpr int32_t kKeyedTextKey = 5;

  CEffectProcessRTAS() = default;
  ~CEffectProcessRTAS() override;

  // Takes effect only before the tables exist.
  virtual void SetBufferLength(int32_t length);
  // Makes and publishes the host-side instance with this process's render
  // entry; -9006 out of memory, or the code thrown while it is made.
  virtual int32_t CreateHostInstance(SPlugInIdentification record);
  // One block: the current block's channel buffers and its length.
  virtual void RenderAudio(float** inputs, float** outputs, int32_t sampleCount) = 0;
  // Fills the text the host asks for under key 5 (a C text); nothing here.
  virtual void FillKeyedText(char* /*text*/) {}

  // The host's render entry for every instance of this kind.
  static void RenderCallback(void* renderRecord, void* renderContext);
  // The longest block the host delivers: 32 unless it offers variable blocks.
  static int32_t GetMaximumRTASQuantum();

  void AllocateChannelTables();
  void FreeChannelTables();
  // The connection word of a 0-based port; 0 outside the table.
  uintptr_t GetInputConnection(int32_t port) const;
  uintptr_t GetOutputConnection(int32_t port) const;

  bool IsBypassed() const { return bypassed_.load(std::memory_order_relaxed); }
  CAdaptorPlugIn* GetHostInstance() const { return hostInstance_.get(); }
  const void* GetBlockDescription() const { return blockDescription_; }
  void* GetRenderContext() const { return renderContext_; }
  int32_t GetTableLength() const { return tableLength_; }

  int32_t Initialize() override;
  int32_t Uninitialize() override;
  int32_t GetInstanceShortC(int16_t* value) override;
  int32_t SetControlValue(int32_t index, int32_t value) override;
  int32_t GetKeyedText(int32_t key, uint8_t* text) override;
  // Ports are 1-based. A port inside a stem keeps its word whatever was there
  // before; any other port goes through the slot-table rules (-7106 outside
  // the table, -7100/-7101 when already set, -7107 when clearing an empty one).
  int32_t IsPortLinked(int32_t port, uint8_t* linked) override;
  int32_t IsPortConnectable(int32_t port, uint8_t* connectable) override;
  int32_t IsPortConnected(int32_t port, uint8_t* connected) override;
  int32_t LinkPort(int32_t port, intptr_t word) override;
  int32_t ConnectPort(int32_t port, intptr_t word) override;
  int32_t UnlinkPort(int32_t port) override;
  int32_t DisconnectPort(int32_t port) override;
  // The library's one native stream format.
  int32_t GetStreamFormat(int16_t a, int16_t b, char* format) override;
  int32_t SetStreamFormat(int16_t a, int16_t b, char* format) override;

 protected:
  void SetBypassed(bool bypassed) { bypassed_.store(bypassed, std::memory_order_relaxed); }

 private:
  // The table length when the tables exist, else 0 (every port outside).
  int32_t PortCount() const { return inputConnections_ ? tableLength_ : 0; }
  CEffectPortTables Ports();

  // Written by the host's main thread, read once per block by the audio thread.
  std::atomic<bool> bypassed_{false};
  const void* blockDescription_ = nullptr;
  void* renderContext_ = nullptr;
  bool tablesAllocated_ = false;
  int32_t tableLength_ = kDefaultTableLength;
  std::unique_ptr<float*[]> inputChannels_;
  std::unique_ptr<float*[]> outputChannels_;
  // Connection words hold addresses here, so they are pointer-sized.
  std::unique_ptr<uintptr_t[]> inputConnections_;
  std::unique_ptr<uintptr_t[]> outputConnections_;
  std::unique_ptr<CAdaptorPlugIn> hostInstance_;
};
