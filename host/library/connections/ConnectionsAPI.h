// The engine's connection calls behind one abstract set of operations, so
// that the talker and listener routines can run on any implementation; the
// library keeps one that calls DAE.
#pragma once

#include "HostTypes.h"

struct SFicConnectionsAPI {
  virtual OSErr ReactivateTalker(SFicPlugInSpec* spec, int16_t channel) = 0;
  virtual OSErr DeactivateTalker(SFicPlugInSpec* spec, int16_t channel) = 0;
  virtual OSErr ReactivateListener(SFicPlugInSpec* spec, int16_t channel) = 0;
  virtual OSErr DeactivateListener(SFicPlugInSpec* spec, int16_t channel) = 0;
  virtual OSErr Gestalt(OSType selector, LONG_PTR* response) = 0;
  virtual OSErr PrepareForConnections(int16_t prepare) = 0;
  virtual uint8_t IsPreparedForConnections() = 0;
  // Fills the spec for the manufacturer, product and type words it holds at
  // offsets 32, 36 and 40.
  virtual OSErr CreatePlugInSpec(SFicPlugInSpec* spec) = 0;

 protected:
  ~SFicConnectionsAPI() = default;
};

// The library's one DAE implementation.
SFicConnectionsAPI& GetPIFicConnectionsAPI();

// Reads and writes a 32-bit word of a plug-in spec at a byte offset.
uint32_t GetSpecWord(const SFicPlugInSpec& spec, size_t offset);
void SetSpecWord(SFicPlugInSpec& spec, size_t offset, uint32_t word);
