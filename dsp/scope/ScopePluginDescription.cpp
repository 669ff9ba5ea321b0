/*
 * Supplies the plug-in's fixed identity and the factory for its DSP object. Simple facts are
 * returned as constants, the product and package descriptions as references to function-local
 * statics, and flags and identifiers are written into buffers the caller provides. A file-scope
 * object calls the two description accessors during static initialisation, so that callers at run
 * time find both already built. Two local helpers pack the codes and identifiers by shifts, which
 * makes the byte order independent of the machine.
 */
#include "dsp/scope/ScopePluginDescription.h"

#include <cstring>
#include <new>

#include "dsp/filters/MSLRFromStereoFilter.h"
#include "dsp/scope/Oscilloscope.h"
#include "dsp/filters/StereoFromMonoFilter.h"

namespace {

const char* const kMaker = "Tessaly Audio";
const char* const kProduct = "Tessaly's Tracewell 2";

// The first character lands in the top byte: '5', '5', '9', 'm' gives 0x3535396D. Going through
// uint8_t first stops a negative char from sign-extending over the bytes above it.
constexpr std::uint32_t FourCharCode(char a, char b, char c, char d) {
  return std::uint32_t(std::uint8_t(a)) << 24 | std::uint32_t(std::uint8_t(b)) << 16 |
         std::uint32_t(std::uint8_t(c)) << 8 | std::uint32_t(std::uint8_t(d));
}

typedef Pollux::Audio::DSP::TMSLRFromStereoFilter<
    Pollux::Audio::DSP::TStereoFromMonoFilter<PluginsFilters::COscilloscope>>
    CScopeFilter;

// The bytes of a GUID as it lies in memory: the first three fields little
// endian, the last eight bytes as written.
void CopyGuid(unsigned char* target, std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
              const unsigned char (&data4)[8]) {
  // The explicit casts keep the low byte of each shifted value; without them the braced list would
  // hold narrowing conversions and not compile.
  const unsigned char bytes[16] = {std::uint8_t(data1),
                                   std::uint8_t(data1 >> 8),
                                   std::uint8_t(data1 >> 16),
                                   std::uint8_t(data1 >> 24),
                                   std::uint8_t(data2),
                                   std::uint8_t(data2 >> 8),
                                   std::uint8_t(data3),
                                   std::uint8_t(data3 >> 8),
                                   data4[0],
                                   data4[1],
                                   data4[2],
                                   data4[3],
                                   data4[4],
                                   data4[5],
                                   data4[6],
                                   data4[7]};
  std::memcpy(target, bytes, sizeof bytes);
}

// Both descriptions are built at load, the product's first.
struct CBuiltAtLoad {
  // The calls are made for their side effect, the construction of the statics, so the returned
  // references are dropped. kMaker and kProduct are constant-initialised and therefore ready by
  // now.
  CBuiltAtLoad() {
    GetPluginProductInfo();
    GetPluginPackageInfo();
  }
} s_builtAtLoad;

}  // namespace

Pollux::Audio::DSP::IFilter* CreatePluginDSP() {
  // Null stands for exhausted memory alone, including memory requested inside the constructor;
  // another kind of exception passes through to the caller.
  try {
    return new CScopeFilter(false);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

const Pollux::Audio::DSP::IConstFilterProductInfo& GetPluginProductInfo() {
  static const Pollux::Audio::DSP::CFilterProductInfo s_info(
      kMaker, kProduct, "2.0", "Copyright (c) Tessaly Audio. All rights reserved.", "", 0, "TQ Tracewell 2");
  return s_info;
}

const Pollux::Audio::Plugin::IPackageInfo& GetPluginPackageInfo() {
  static const Pollux::Audio::Plugin::CPackageInfo s_info(kMaker, kProduct, "");
  return s_info;
}

bool GetPluginGroupOption() { return true; }

std::uint32_t GetPluginProductCode() { return FourCharCode('5', '5', '9', 'm'); }

std::uint32_t GetPluginMakerCode() { return FourCharCode('T', 's', 'l', 'y'); }

double GetPluginDefaultRefreshRate() { return 50.0; }

bool* GetPluginOptions(bool* options) {
  options[0] = false;
  options[1] = true;
  return options;
}

std::uint32_t GetPluginVendorCode() { return FourCharCode('T', 'e', 's', 'A'); }

const char* GetPluginBundleIdentifier() { return "com.tessalyaudio"; }

void GetPluginComponentId(unsigned char* identifier) {
  static const unsigned char s_tail[8] = {0xBE, 0xC5, 0x24, 0xE6, 0xD9, 0xE0, 0x1B, 0x77};
  // Lies in the buffer as 06 0A B7 52, B0 07, A4 40, followed by the eight tail bytes in their
  // written order.
  CopyGuid(identifier, 0x52B70A06, 0x07B0, 0x40A4, s_tail);
}

void GetPluginControllerId(unsigned char* identifier) {
  static const unsigned char s_tail[8] = {0xB4, 0xF2, 0xB3, 0x10, 0x6A, 0xEF, 0x19, 0x61};
  CopyGuid(identifier, 0xC074E464, 0x4019, 0x4325, s_tail);
}
