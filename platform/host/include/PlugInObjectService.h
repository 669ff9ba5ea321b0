// The host's plug-in object service, handed out through the host callback:
// request 18, a null component, and in place of a block the address of the
// service pointer the host fills. The layout is ours (see platform/README.md).
#pragma once

#include <cstdint>

// A published description: words that are numbers or object addresses, all
// pointer-sized. The record and its buffer belong to the publisher and go as
// soon as PublishObject returns: the host copies what it keeps.
struct SPlugInObjectMessageBlock {
  const uintptr_t* words;  // the first word
  uintptr_t* buffer;       // the storage the record owns; null when it owns none
  int32_t length;          // in bytes: sizeof(uintptr_t) per word
};

// The kinds an object registers with.
enum EPlugInObjectKind : int32_t {
  kPlugInObjectGroup = 1,
  kPlugInObjectType = 2,
  kPlugInObjectPlugIn = 3,
  kPlugInObjectInput = 4,
  kPlugInObjectOutput = 5,
  kPlugInObjectControl = 6,
  kPlugInObjectWorker = 7,
  kPlugInObjectData = 8,
};

struct IHostPlugInObjectService {
  virtual int32_t RegisterObject(void* object, int32_t kind) = 0;
  virtual int32_t UnregisterObject(void* object) = 0;
  virtual int32_t PublishObject(void* object, const SPlugInObjectMessageBlock* block) = 0;

 protected:
  ~IHostPlugInObjectService() = default;
};

// The host callback's request code for the service.
constexpr int16_t kHostPlugInObjectServiceRequest = 18;

// What the host hands a worker's render entry for each block (layouts ours):
// the instance record, with the address of the published custom data block
// and one channel buffer per input (and side-chain) and then per output; and
// the block context, with the buffer outputs fall back to, the block's
// length in samples and the words the MIDI read of the block uses.
struct SPlugInInstanceRecord {
  const void* customData;
  float** channels;  // as many as the plug-in's input and output ports
};

struct SPlugInBlockContext {
  float* fallbackBuffer;
  int32_t blockLength;
  // For the MIDI read of the block: the word the instance's MIDI input node
  // carries this block, and the block's position in samples.
  int32_t midiNodeWord;
  int32_t midiBlockPosition;
  // Non-zero when the MIDI read of this block would deliver no event to any
  // of the instance's buffered input nodes, so that it may be left out; 0
  // when the host does not say.
  int32_t midiNothingQueued;
};

// A worker's render entry.
typedef void (*PlugInRenderProc)(void* instanceRecord, void* blockContext);
