/*
 * Offers the host's connection functions as one interface object, each method forwarding to its
 * Fic function, and reads and writes 32-bit words inside a plug-in spec.
 */
#include "host/library/connections/ConnectionsAPI.h"

#include <cstring>

#include "DAE.h"
#include "DAEConnections.h"

namespace {

struct SPIFicConnectionsAPI final : SFicConnectionsAPI {
  OSErr ReactivateTalker(SFicPlugInSpec* spec, int16_t channel) override { return FicReactivateTalker(spec, channel); }
  OSErr DeactivateTalker(SFicPlugInSpec* spec, int16_t channel) override { return FicDeactivateTalker(spec, channel); }
  OSErr ReactivateListener(SFicPlugInSpec* spec, int16_t channel) override {
    return FicReactivateListener(spec, channel);
  }
  OSErr DeactivateListener(SFicPlugInSpec* spec, int16_t channel) override {
    return FicDeactivateListener(spec, channel);
  }
  OSErr Gestalt(OSType selector, LONG_PTR* response) override { return FicGestalt(selector, response); }
  OSErr PrepareForConnections(int16_t prepare) override { return FicPrepareForConnections(nullptr, prepare); }
  uint8_t IsPreparedForConnections() override { return FicPrepareForConnectionsStatus(nullptr) ? 1 : 0; }
  OSErr CreatePlugInSpec(SFicPlugInSpec* spec) override {
    // The same spec is both source and destination: the three words are read as arguments before
    // the call starts, so they must be set beforehand. It is dereferenced here and must not be
    // null.
    return FicCreatePlugInSpec(GetSpecWord(*spec, 32), GetSpecWord(*spec, 36), GetSpecWord(*spec, 40), spec);
  }
};

SPIFicConnectionsAPI g_api;

}  // namespace

SFicConnectionsAPI& GetPIFicConnectionsAPI() { return g_api; }

// Uses the machine's own byte order; the caller keeps offset + 4 within the spec's bytes.
uint32_t GetSpecWord(const SFicPlugInSpec& spec, size_t offset) {
  uint32_t word;
  std::memcpy(&word, spec.bytes + offset, 4);
  return word;
}

void SetSpecWord(SFicPlugInSpec& spec, size_t offset, uint32_t word) { std::memcpy(spec.bytes + offset, &word, 4); }
