// What makes the library this particular plug-in: the description accessors
// through which the host adapter and the plug-in shell learn the product's
// identity, create its DSP object and its editor, and read its options.
//
// The DSP object of an instance is the mid/side wrapper around a stereo pair
// of oscilloscopes: input parameters "Stereo Mode" then the oscilloscope's
// five, output curves "Waveform (1)", "Histogram (1)", "Waveform (2)",
// "Histogram (2)" (channel 1 left or mid, channel 2 right or side).
//
// The product and package descriptions are built at load, in that order,
// and live until unload. The creating accessors make a new object on every
// call, owned by the caller.
#pragma once

#include <cstdint>

#include "dsp/filters/Filter.h"
#include "dsp/descriptions/FilterProductInfo.h"
#include "dsp/descriptions/PackageInfo.h"

namespace Pollux {
namespace Audio {
namespace Plugin {
class IPluginGUI;
}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux

// The editor of an instance: a new plug-in skin GUI, or null when the
// allocation fails. Defined with the editor.
Pollux::Audio::Plugin::IPluginGUI* CreatePluginGUI();

// The DSP object of an instance (also made as a temporary from which the
// host adapter reads the process info), or null when the allocation fails.
Pollux::Audio::DSP::IFilter* CreatePluginDSP();

// Maker "Tessaly Audio", name "Tessaly's Tracewell 2", version "2.0", short
// name "TQ Tracewell 2", kind 0.
const Pollux::Audio::DSP::IConstFilterProductInfo& GetPluginProductInfo();
// Company and product name, for the data folders; no extra name.
const Pollux::Audio::Plugin::IPackageInfo& GetPluginPackageInfo();

// The flag the host adapter stores in its process group.
bool GetPluginGroupOption();
// The product's four-character code at the host: '559m'.
std::uint32_t GetPluginProductCode();
// The maker's four-character code at the host, also the creator of the
// state chunk.
std::uint32_t GetPluginMakerCode();
// Display frames per second of the outputs, by default.
double GetPluginDefaultRefreshRate();
// Writes the shell's two option flags into options[0] and options[1]: no
// first option; the plug-in state is saved in the host's chunk and the
// editor may save presets. Returns options.
bool* GetPluginOptions(bool* options);

// Identifiers that nothing in the plug-in reads: a second maker code, the
// maker's reverse-domain name, and two 16-byte identifiers, each copied in
// its in-memory GUID form into a buffer of 16 bytes.
std::uint32_t GetPluginVendorCode();
const char* GetPluginBundleIdentifier();
void GetPluginComponentId(unsigned char* identifier);
void GetPluginControllerId(unsigned char* identifier);
